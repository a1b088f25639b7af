// tarvolex: start-up, the one message loop, and shutdown.
#include "app/about_window.h"
#include "app/globals.h"
#include "app/resource_set.h"
#include "app/startup.h"
#include "app/tab_edit.h"
#include "app/table_window.h"
#include "data/entry_table.h"
#include "panel/tool_panel.h"
#include "report.h"

namespace {

const int kTableLeft = 10, kTableTop = 10, kTableWidth = 620, kTableHeight = 450;
const int kPanelLeft = 40, kPanelTop = 120, kPanelWidth = 280, kPanelHeight = 100;

// Another copy runs: bring its window up instead.
void bringFirstCopyForward() {
    // Searches by class alone, because the caption changes with each search.
    if (HWND first = FindWindow(TABLE_CLASS, nullptr))
        SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
}

// Runs after the message loop, when the table window is gone: a class cannot be unregistered while
// a window of it exists. Clearing entryTable makes entryCount answer 0 from then on.
void shutDown() {
    freeEntryTable(entryTable);
    entryTable = nullptr;
    unregisterTabEditClass(appInstance);
    unregisterAboutClass(appInstance);
    unregisterTableClass(appInstance);
    unregisterPanelClasses(appInstance);
    freeSubjects();
}

}  // namespace

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int cmdShow) {
    // Comes first because registerTableClass loads its icon through this global.
    appInstance = hInstance;
    if (hPrevInstance) {
        bringFirstCopyForward();
        return 0;
    }
    registerTableClass(appInstance);
    registerTabEditClass(appInstance);
    registerAboutClass(appInstance);
    registerPanelClasses(appInstance);
    findProgramFolder();

    currentSubject = 0;
    buildDataPath("tarvolex", ".tvl");
    // Loaded before the window is made, since createTableWindow fills its cells from the table.
    entryTable = loadEntryFile(nullptr, dataPath);
    if (!entryTable) {
        reportResourceError(STRING_CANT_OPEN_FILE, dataPath);
        return 0;
    }
    resetSubjects();

    HWND window = createTableWindow(appInstance, kTableLeft, kTableTop, kTableWidth, kTableHeight);
    // Submenus count from 0, so this is the third one; toggleSubject later sets its check marks by
    // command id.
    subjectMenu = GetSubMenu(GetMenu(window), 2);
    CheckMenuItem(subjectMenu, 0, MF_BYPOSITION | MF_CHECKED);
    loadSubjectIndex(window);
    if (!window) {
        askContinue("can't create Window");
        return -1;
    }
    mainWindow = window;
    ShowWindow(mainWindow, cmdShow);
    UpdateWindow(mainWindow);
    toolPanel = createToolPanel(appInstance, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);

    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) {
        // A message that panelKey reports as handled goes no further, so it is neither translated
        // nor dispatched.
        if (panelKey(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    shutDown();
    // Carries the value given to PostQuitMessage, which is 0 when the table window is destroyed.
    return msg.wParam;
}
