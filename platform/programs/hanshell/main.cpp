// hanshell: the suite's Chinese shell as it comes on the installation disk. It opens one window
// that says what it is and ends when that window is closed.
#include "windows.h"

namespace {

// Shows a fixed text in a single window and runs a message loop until that window is destroyed.
// WinMain registers the class and creates the window; DispatchMessage then leads to
// shellWindowProc, which paints the lines and, on WM_DESTROY, posts the quit message that ends the
// loop.
constexpr char SHELL_CLASS[] = "hanshell";
constexpr char SHELL_TITLE[] = "Chinese Shell";
constexpr char SHELL_ICON[] = "HANSHELL";   // resources.cpp
const char* const lines[] = {
    "\xa4\xa4\xa4\xe5\xa5\x7e\xb4\xdf" /* 中文外殼 */ "  Chinese Shell",
    "",
    "The Velmora shell of the Korimo 4 suite.",
    "It comes with the Tarvolex dictionary.",
};

LRESULT shellWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        // BeginPaint and EndPaint must stay paired: they mark the area as painted, and without
        // them WM_PAINT would keep coming.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        SetBkMode(dc, TRANSPARENT);
        int y = 16;
        for (const char* line : lines) {
            // The length is in bytes, so a double-byte character counts as two. The empty line
            // draws nothing but still moves y on by 20.
            TextOut(dc, 16, y, line, lstrlen(line));
            y += 20;
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int cmdShow) {
    if (hPrevInstance) {
        // A second start brings the first window, or the popup last active over it, to the front
        // and ends.
        if (HWND first = FindWindow(SHELL_CLASS, NULL)) BringWindowToTop(GetLastActivePopup(first));
        return 0;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = shellWindowProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(hInstance, SHELL_ICON);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = SHELL_CLASS;
    if (!RegisterClass(&wc)) return 0;
    HWND window = CreateWindow(SHELL_CLASS, SHELL_TITLE, WS_OVERLAPPEDWINDOW, 120, 120, 400, 160, 0,
                               0, hInstance, NULL);
    if (!window) return 0;
    ShowWindow(window, cmdShow);
    UpdateWindow(window);
    MSG msg{};
    // GetMessage returns 0 for the quit message, whose wParam, the 0 given to PostQuitMessage,
    // becomes the exit code.
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}
