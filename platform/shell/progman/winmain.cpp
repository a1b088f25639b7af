// Program Manager of this platform: its groups are read at start, shown in its window and
// changed by the PROGMAN execute strings other programs send it by DDE. A second start brings
// the first forward and ends.
#include "app.h"
#include "store.h"
#include "view.h"

using namespace progman;

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    if (HWND first = FindWindow(kMainClass, nullptr)) {
        if (IsIconic(first)) ShowWindow(first, SW_RESTORE);
        BringWindowToTop(first);
        return 0;
    }
    if (!registerMainClass(instance)) return 1;
    app().groups = loadGroups();
    HWND hwnd = createMainWindow(instance);
    if (!hwnd) return 1;
    // Without the service nobody can add groups, but those there are still work.
    startServer();
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    UnregisterClass(kMainClass, instance);
    return (int)msg.wParam;
}
