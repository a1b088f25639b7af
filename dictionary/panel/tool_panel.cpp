#include "panel/tool_panel.h"

#include <cstring>

#include "app/globals.h"
#include "app/table_window.h"
#include "data/ordering.h"
#include "panel/builder.h"
#include "panel/controls.h"
#include "panel/placement.h"
#include "panel/settings.h"
#include "report.h"

const PanelItem panelDescription[] = {
    {"&Phrase <Enter>:", 1},
    {"#from clipboard", PANEL_FROM_CLIPBOARD},
    {"\n", 0},
    {"$", PANEL_PHRASE_ID},
    {"#find", PANEL_FIND},
    {"\n", 0},
    {"", 0},
};

int16_t panelToggle = 0;

namespace {

// The control that had the focus when the panel was last deactivated or minimized: given the
// focus again (back from its icon, the Task List, a click on its caption), the panel hands it on
// there, so that typing goes on where it was, and into the phrase field at first.
HWND lastFocus = 0;

void rememberFocus(HWND panel) {
    HWND focus = GetFocus();
    if (focus && IsChild(panel, focus)) lastFocus = focus;
}

void tellTable(int id) { SendMessage(mainWindow, WM_COMMAND, (WPARAM)id, 0); }

// Reads the phrase, searches, then has the table gather what was found. The first byte alone picks
// the argument: "apple" goes in as the second, a phrase starting with byte 0xC4 as the third.
void find(HWND panel) {
    char phrase[PHRASE_SIZE];
    phrase[0] = 0;
    GetDlgItemText(panel, PANEL_PHRASE_ID, phrase, sizeof phrase);
    // Without the cast, a signed char would be negative for such bytes and the test would never
    // hold.
    if ((unsigned char)phrase[0] >= 0x80) searchEntries(entryTable, nullptr, phrase);
    else searchEntries(entryTable, phrase, nullptr);
    tellTable(CMD_GATHER_FOUND);
}

// SendMessage returns only after the table window has handled the command, so orderColumn has to
// be set before it.
void orderBy(int column, int id) {
    orderColumn = column;
    tellTable(id);
}

// Whether a command of the panel brings the table window to the top afterwards.
bool raisesTable(int id) {
    // The range covers every id from 9 to 18, so a new command numbered within it raises the table
    // as well.
    return id == PANEL_GATHER || (id >= PANEL_FIND && id <= PANEL_FROM_CLIPBOARD) ||
           id == PANEL_HELP || id == PANEL_CLOSE;
}

void command(HWND panel, int id) {
    switch (id) {
    case PANEL_GATHER: tellTable(CMD_GATHER); break;
    case PANEL_FIND: find(panel); break;
    case PANEL_ORDER_SUBJECT:
        orderBy(COLUMN_SUBJECT, CMD_ORDER_SUBJECT);
        Yield();
        break;
    case PANEL_ORDER_ENGLISH: orderBy(COLUMN_ENGLISH, CMD_ORDER_ENGLISH); break;
    case PANEL_ORDER_CHINESE: orderBy(COLUMN_CHINESE, CMD_ORDER_CHINESE); break;
    case PANEL_ORDER_LENGTH: orderBy(ORDER_CHINESE_LENGTH, CMD_ORDER_LENGTH); break;
    case PANEL_DELETE_MARKED: tellTable(CMD_DELETE_MARKED); break;
    case PANEL_MARK_ALL: tellTable(CMD_MARK_ALL); break;
    case PANEL_INVERT_MARKS: tellTable(CMD_INVERT_MARKS); break;
    case PANEL_TOGGLE:
        CheckDlgButton(panel, PANEL_TOGGLE, (UINT)panelToggle);
        panelToggle = panelToggle ? 0 : 1;
        break;
    case PANEL_FROM_CLIPBOARD: {
        // At most 91 bytes with the terminator, which the PHRASE_SIZE buffer in find can take back
        // whole.
        char phrase[CLIPBOARD_PHRASE_LIMIT + 1];
        // With no text on the clipboard phrase is empty, so the field is cleared and the search
        // still runs.
        readClipboardText(phrase, CLIPBOARD_PHRASE_LIMIT);
        SendDlgItemMessage(panel, PANEL_PHRASE_ID, WM_SETTEXT, 0, (LPARAM)phrase);
        SendMessage(panel, WM_COMMAND, PANEL_FIND, 0);
        break;
    }
    case PANEL_HELP: WinHelp(0, "temp.hlp", HELP_INDEX, 0); break;
    case PANEL_CLOSE: SendMessage(panel, WM_CLOSE, 0, 0); break;
    default: break;   // the phrase field's notifications among them
    }
}

// The panel stays active and the typing position stays where it was; after a look-up it is in
// the phrase field with the phrase selected, so that the next word typed replaces it.
void focusStep(HWND panel, int id) {
    HWND focus = GetFocus();
    if (raisesTable(id)) BringWindowToTop(mainWindow);
    SetActiveWindow(panel);
    if (id == PANEL_FIND || id == PANEL_FROM_CLIPBOARD) {
        HWND field = GetDlgItem(panel, PANEL_PHRASE_ID);
        SetFocus(field);
        SendMessage(field, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        return;
    }
    SetFocus(focus);
}

void placePanel(HWND panel) {
    int x = panelSettings[SETTING_X], y = panelSettings[SETTING_Y];
    int width = panelSettings[SETTING_WIDTH], height = panelSettings[SETTING_HEIGHT];
    if (panelSettings[SETTING_ONTOP]) {
        SetWindowPos(panel, HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW);
    } else {
        // The window is created with WS_EX_TOPMOST; sending it to the bottom takes that status
        // away, and HWND_TOP then puts it above the ordinary windows only.
        SetWindowPos(panel, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
        SetWindowPos(panel, HWND_TOP, x, y, width, height, SWP_SHOWWINDOW);
    }
}

// A copied line usually ends in a line end, which the field would hold unseen and no entry holds.
void copyPhrase(char* buffer, const char* text, int limit) {
    int n = 0;
    while (text[n]) {
        int step = (int)(AnsiNext(text + n) - (text + n));
        if (n + step > limit) break;
        n += step;
    }
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) n--;
    memcpy(buffer, text, (size_t)n);
    buffer[n] = 0;
}

// The restored rectangle: closed while minimized, the panel comes back at its size, not the icon's.
void saveRectangle(HWND panel) {
    RECT r = panelRestoredRect(panel);
    panelSettings[SETTING_X] = (int16_t)r.left;
    panelSettings[SETTING_Y] = (int16_t)r.top;
    panelSettings[SETTING_WIDTH] = (int16_t)(r.right - r.left);
    panelSettings[SETTING_HEIGHT] = (int16_t)(r.bottom - r.top);
    savePanelSettings();
}

}  // namespace

int registerPanelClasses(HINSTANCE instance) {
    registerEditClass(instance);
    registerButtonClass(instance);
    registerCrossClass(instance);
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DICWNDPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, "TVDIC");
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = PANEL_CLASS;
    if (!RegisterClass(&wc)) errorIf(1, "can't reg. dic");
    return 0;
}

// A class can be unregistered only once no window of it exists, so the panel must be destroyed
// first.
int unregisterPanelClasses(HINSTANCE instance) {
    UnregisterClass(PANEL_CLASS, instance);
    UnregisterClass(TVEDIT_CLASS, instance);
    UnregisterClass(TVBUTTON_CLASS, instance);
    UnregisterClass(TVCROSS_CLASS, instance);
    return 0;
}

HWND createToolPanel(HINSTANCE instance, int x, int y, int width, int height) {
    loadPanelSettings();
    HWND panel = CreateWindowEx(WS_EX_TOPMOST, PANEL_CLASS, "panel", WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                x, y, width, height, 0, 0, instance, nullptr);
    if (!panel) {
        errorIf(1, "can't mk <%s> Window", PANEL_CLASS);
        return 0;
    }
    buildPanelControl(panel, "!", 0);
    for (const PanelItem* item = panelDescription; item->description[0]; item++) {
        HWND control = buildPanelControl(panel, item->description, item->id);
        // Tab goes from control to control, past the labels.
        if (control && item->description[0] != '&')
            SetWindowLong(control, GWL_STYLE, GetWindowLong(control, GWL_STYLE) | WS_TABSTOP);
    }
    if (panelPlaceSaved) keepPanelOnScreen(panel);
    else placePanelFirstTime(panel, mainWindow);
    SetFocus(GetDlgItem(panel, PANEL_PHRASE_ID));
    return panel;
}

BOOL panelKey(const MSG* msg) {
    if (!toolPanel || msg->message != WM_KEYDOWN || msg->wParam != VK_TAB) return FALSE;
    if (!msg->hwnd || GetParent(msg->hwnd) != toolPanel) return FALSE;
    HWND next = GetNextDlgTabItem(toolPanel, msg->hwnd, GetKeyState(VK_SHIFT) < 0);
    if (next) {
        SetFocus(next);
        if (GetDlgCtrlID(next) == PANEL_PHRASE_ID) SendMessage(next, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    }
    return TRUE;
}

// Gives an empty string and 0 when the clipboard can't be opened or holds no CF_TEXT.
int readClipboardText(char* buffer, int limit) {
    buffer[0] = 0;
    BOOL opened = OpenClipboard(toolPanel);
    if (opened) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            // The memory belongs to the clipboard, so the text is copied out before CloseClipboard
            // and the handle is not freed.
            if (const char* text = (const char*)GlobalLock(data)) copyPhrase(buffer, text, limit);
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    return (int)strlen(buffer);
}

LRESULT DICWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        toolPanel = window;
        placePanel(window);
        return 0;
    case WM_CLOSE:
        saveRectangle(window);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATE:
        if (wParam == WA_INACTIVE) rememberFocus(window);
        break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) rememberFocus(window);   // an icon holds no focus
        break;
    case WM_SETFOCUS: {
        HWND to = lastFocus && IsChild(window, lastFocus) && IsWindowEnabled(lastFocus)
                      ? lastFocus
                      : GetDlgItem(window, PANEL_PHRASE_ID);
        if (to) SetFocus(to);
        return 0;
    }
    case WM_COMMAND:
        command(window, wParam);
        // The field tells it lost the focus when the panel is being deactivated (another
        // program's window activated): taking the activation back then would keep it forever.
        if (HIWORD(lParam) != EN_KILLFOCUS) focusStep(window, wParam);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
