// numedit: a field that takes digits only, made by subclassing an edit control the way Win16
// programs do it: the old procedure read with GetWindowLong(GWL_WNDPROC), the new one set with
// SetWindowLong, everything not filtered passed on with CallWindowProc, and the old one put
// back before the field goes. Enter in the field shows the number below it.
#include <cstdio>

#include "windows.h"

namespace {

constexpr char NUMEDIT_CLASS[] = "numedit";
constexpr char NUMEDIT_TITLE[] = "Number";
constexpr int IDC_LABEL = 10, IDC_FIELD = 11, IDC_RESULT = 12;
constexpr WORD IDM_ENTERED = 100;   // the field's Enter, told to the main window

WNDPROC lpfnOldField = nullptr;
WNDPROC lpfnDigitsOnly = nullptr;
HWND hwndField = 0;

LRESULT CALLBACK DigitsOnlyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        if (wParam == '\r') {
            SendMessage(GetParent(hwnd), WM_COMMAND, IDM_ENTERED, MAKELPARAM(hwnd, 0));
            return 0;
        }
        if (wParam != '\b' && (wParam < '0' || wParam > '9')) {
            MessageBeep(0);
            return 0;
        }
        break;
    case WM_DESTROY:
        // The field goes back to its own procedure before it is gone.
        SetWindowLong(hwnd, GWL_WNDPROC, (LONG)lpfnOldField);
        break;
    }
    return CallWindowProc(lpfnOldField, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        HINSTANCE hInstance = (HINSTANCE)GetWindowWord(hwnd, GWW_HINSTANCE);
        CreateWindow("static", "Digits only:", WS_CHILD | WS_VISIBLE | SS_LEFT, 16, 16, 100, 16,
                     hwnd, (HMENU)IDC_LABEL, hInstance, NULL);
        hwndField = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                 120, 14, 120, 20, hwnd, (HMENU)IDC_FIELD, hInstance, NULL);
        CreateWindow("static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 16, 48, 224, 16, hwnd,
                     (HMENU)IDC_RESULT, hInstance, NULL);
        lpfnDigitsOnly = DigitsOnlyProc;
        lpfnOldField = (WNDPROC)GetWindowLong(hwndField, GWL_WNDPROC);
        SetWindowLong(hwndField, GWL_WNDPROC, (LONG)lpfnDigitsOnly);
        return 0;
    }
    case WM_SETFOCUS:
        SetFocus(hwndField);
        return 0;
    case WM_COMMAND:
        if (wParam == IDM_ENTERED) {
            char number[32], line[64];
            GetWindowText(hwndField, number, sizeof number);
            wsprintf(line, "The number is %s.", (LPSTR)number);
            SetDlgItemText(hwnd, IDC_RESULT, line);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int cmdShow) {
    if (!hPrevInstance) {
        WNDCLASS wc{};
        wc.lpfnWndProc = MainWndProc;
        wc.hInstance = hInstance;
        wc.hIcon = LoadIcon(0, IDI_APPLICATION);
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = NUMEDIT_CLASS;
        if (!RegisterClass(&wc)) return 0;
    }
    HWND hwnd = CreateWindow(NUMEDIT_CLASS, NUMEDIT_TITLE, WS_OVERLAPPEDWINDOW, 100, 100, 280,
                             120, 0, 0, hInstance, NULL);
    if (!hwnd) return 0;
    ShowWindow(hwnd, cmdShow);
    UpdateWindow(hwnd);
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}
