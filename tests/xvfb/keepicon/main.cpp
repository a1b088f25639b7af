// keepicon: a window that starts as an icon and refuses to be opened (WM_QUERYOPEN answered
// FALSE), as a Win16 program that lives as an icon does; beside it a plain window with a field,
// so that the program has something else to switch to. Alt+F4 on the icon ends it.
#include "windows.h"

namespace {

constexpr char KEEP_CLASS[] = "keepicon";
constexpr char FIELD_CLASS[] = "keepfield";
HWND hwndField = 0;

LRESULT CALLBACK KeepWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYOPEN:
        return FALSE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FieldWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        HINSTANCE hInstance = (HINSTANCE)GetWindowWord(hwnd, GWW_HINSTANCE);
        hwndField = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                 8, 8, 160, 20, hwnd, (HMENU)10, hInstance, NULL);
        return 0;
    }
    case WM_SETFOCUS:
        SetFocus(hwndField);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int) {
    if (!hPrevInstance) {
        WNDCLASS wc{};
        wc.lpfnWndProc = KeepWndProc;
        wc.hInstance = hInstance;
        wc.hIcon = LoadIcon(0, IDI_APPLICATION);
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = KEEP_CLASS;
        if (!RegisterClass(&wc)) return 0;
        wc.lpfnWndProc = FieldWndProc;
        wc.lpszClassName = FIELD_CLASS;
        if (!RegisterClass(&wc)) return 0;
    }
    HWND field = CreateWindow(FIELD_CLASS, "Field", WS_OVERLAPPEDWINDOW, 200, 100, 200, 80, 0, 0,
                              hInstance, NULL);
    HWND keep = CreateWindow(KEEP_CLASS, "Kept", WS_OVERLAPPEDWINDOW, 100, 100, 200, 120, 0, 0,
                             hInstance, NULL);
    if (!field || !keep) return 0;
    ShowWindow(field, SW_SHOWNORMAL);
    ShowWindow(keep, SW_SHOWMINNOACTIVE);
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}
