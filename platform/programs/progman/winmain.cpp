// Program Manager of this platform: its groups are read at start, shown in its window and
// changed by the PROGMAN execute strings other programs send it by DDE. A second start brings
// the first forward and ends.
#include "app.h"
#include "store.h"
#include "view.h"

using namespace progman;

namespace {

// The window of a Program Manager already running; when another instance is starting (previous
// is set) but has no window yet, it is waited for a while.
HWND firstInstanceWindow(HINSTANCE previous) {
    HWND first = FindWindow(kMainClass, nullptr);
    if (first || !previous) return first;
    UINT timer = SetTimer(0, 0, 50, nullptr);
    MSG msg;
    for (int ticks = 0; !first && ticks < 40 && GetMessage(&msg, 0, 0, 0);) {
        if (msg.message == WM_TIMER && msg.wParam == timer) {
            ++ticks;
            first = FindWindow(kMainClass, nullptr);
        } else {
            DispatchMessage(&msg);
        }
    }
    KillTimer(0, timer);
    return first;
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    if (HWND first = firstInstanceWindow(previous)) {
        if (IsIconic(first)) ShowWindow(first, SW_RESTORE);
        BringWindowToTop(first);
        return 0;
    }
    // Another instance that never showed a window: this one does not serve in its place.
    if (previous) return 0;
    if (!registerMainClass(instance)) return 1;
    app().groups = loadGroups();
    // The first group is the active one until another is chosen.
    if (!app().groups.list.empty()) app().groups.current = 0;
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
