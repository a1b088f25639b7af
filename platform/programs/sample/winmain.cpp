// A small program of the platform's own: a window with a greeting in Big5, a menu, a button that
// opens the Settings dialog, and a question in a message box. It shows what the platform draws.
#include <cstring>

#include "sample.h"
#include "windows.h"

namespace {

// What the Settings dialog chooses; the window shows the name in the chosen font.
struct Settings {
    // Big5 bytes written as escapes, two for each character. The array holds 63 bytes of name and
    // the closing null.
    char name[64] = "\xa5\x40\xac\xc9" /* 世界 */;
    bool bold = false;
    bool large = false;
};
// Written only when the dialog ends with OK; makeNameFont and paint read it.
Settings g_settings;
// Owned by this file: made in WM_CREATE, replaced after each OK and deleted in WM_DESTROY.
HFONT g_nameFont = 0;

const char kGreeting[] = "Hello, \xa7\x41\xa6\x6e\xa1\x41\xa5\x40\xac\xc9" /* Hello, 你好，世界 */;
const char kCaption[] = "Platform sample";
constexpr int kMargin = 16;

// The controls hold the user's changes until OK copies them into g_settings, so Cancel has nothing
// to undo.
BOOL CALLBACK settingsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // One byte less than the array, so that the text read back on OK fits with its null and is
        // not cut.
        SendDlgItemMessage(dlg, CONTROL_NAME, EM_LIMITTEXT, sizeof g_settings.name - 1, 0);
        SetDlgItemText(dlg, CONTROL_NAME, g_settings.name);
        CheckDlgButton(dlg, CONTROL_BOLD, g_settings.bold);
        // Clears every button whose id lies in the range 202 to 203 before checking one, so the
        // two ids must stay next to each other.
        CheckRadioButton(dlg, CONTROL_SMALL, CONTROL_LARGE,
                         g_settings.large ? CONTROL_LARGE : CONTROL_SMALL);
        // TRUE leaves it to the dialog manager to set the first focus.
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            GetDlgItemText(dlg, CONTROL_NAME, g_settings.name, sizeof g_settings.name);
            g_settings.bold = IsDlgButtonChecked(dlg, CONTROL_BOLD) != 0;
            g_settings.large = IsDlgButtonChecked(dlg, CONTROL_LARGE) != 0;
            EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// Builds the font from g_settings, so it must run again after they change. The old font can be
// deleted here because paint never leaves it selected.
void makeNameFont() {
    if (g_nameFont) DeleteObject(g_nameFont);
    LOGFONT lf{};
    lf.lfHeight = g_settings.large ? 24 : 16;
    lf.lfWeight = g_settings.bold ? FW_BOLD : FW_NORMAL;
    // The System font has one size; a TrueType face takes the size and weight asked for.
    strcpy(lf.lfFaceName, "Arial");
    g_nameFont = CreateFontIndirect(&lf);
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, kMargin, kMargin, kGreeting, (int)strlen(kGreeting));
    HFONT old = (HFONT)SelectObject(dc, g_nameFont);
    TextOut(dc, kMargin, kMargin + 32, g_settings.name, (int)strlen(g_settings.name));
    // The font must be out of the device context before makeNameFont or WM_DESTROY deletes it.
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK sampleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        // The button has the id of the menu's Settings item, so a click on it and the menu choice
        // reach the same WM_COMMAND case.
        CreateWindow("button", "&Settings...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                     kMargin, 112, 112, 28, hwnd, (HMENU)CMD_SETTINGS,
                     ((CREATESTRUCT*)lParam)->hInstance, nullptr);
        makeNameFont();
        return 0;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_COMMAND:
        switch (wParam) {
        case CMD_SETTINGS:
            if (DialogBox((HINSTANCE)GetWindowWord(hwnd, GWW_HINSTANCE), SETTINGS_DIALOG, hwnd,
                          settingsProc) == IDOK) {
                // The new font must exist before the repaint. The background is erased too, since
                // the text is drawn transparent and the old name would show through.
                makeNameFont();
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case CMD_EXIT:
            // Only this command asks; closing the window by its system menu goes to DefWindowProc,
            // which destroys it without a question.
            if (MessageBox(hwnd, "Do you want to leave the sample?", kCaption,
                           MB_YESNO | MB_ICONQUESTION) == IDYES)
                DestroyWindow(hwnd);
            return 0;
        case CMD_ABOUT:
            MessageBox(hwnd, "A small program of the platform.", kCaption, MB_OK | MB_ICONINFORMATION);
            return 0;
        }
        break;
    case WM_DESTROY:
        if (g_nameFont) DeleteObject(g_nameFont);
        g_nameFont = 0;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    if (!previous) {
        WNDCLASS wc{};
        wc.lpfnWndProc = sampleProc;
        wc.hInstance = instance;
        wc.hIcon = LoadIcon(0, IDI_APPLICATION);
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        // System colours are passed as their index plus one, so that index 0 is not taken for no
        // brush.
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszMenuName = SAMPLE_MENU;
        wc.lpszClassName = SAMPLE_CLASS;
        if (!RegisterClass(&wc)) return 1;
    }
    HWND hwnd = CreateWindow(SAMPLE_CLASS, kCaption, WS_OVERLAPPEDWINDOW, 60, 50, 400, 240, 0, 0,
                             instance, nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG msg;
    // Ends when WM_DESTROY has posted the quit message, whose wParam, 0, becomes the exit code.
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
