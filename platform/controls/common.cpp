// What all three control classes share: notifications, background brushes, fonts, texts, and
// their registration as system classes.
#include <string>
#include <vector>

#include "controls/controls.h"
#include "controls/controls_internal.h"

namespace w16controls {

// Connects the three control classes to their parents and to the window system. While painting, a
// control calls askColours first and textColourOf afterwards, because the parent's answer leaves
// the text colour in the DC. Notifications go out by SendMessage, so the parent has handled them,
// and may have destroyed the control, before notifyParent returns.
void notifyParent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, (WPARAM)GetDlgCtrlID(hwnd), MAKELPARAM(hwnd, code));
}

HBRUSH askColours(HWND hwnd, HDC hdc, int type) {
    HWND parent = GetParent(hwnd);
    LPARAM asked = MAKELPARAM(hwnd, type);
    HBRUSH brush = parent ? (HBRUSH)SendMessage(parent, WM_CTLCOLOR, (WPARAM)hdc, asked) : 0;
    if (!brush) brush = (HBRUSH)DefWindowProc(hwnd, WM_CTLCOLOR, (WPARAM)hdc, asked);
    // The parent is asked even when the class has its own brush, since its answer also sets the
    // DC's colours.
    HBRUSH own = (HBRUSH)GetClassWord(hwnd, GCW_HBRBACKGROUND);
    return own ? own : brush;
}

COLORREF textColourOf(HWND hwnd, HDC hdc) {
    return IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
}

HFONT controlFont(HFONT own) { return own ? own : (HFONT)GetStockObject(SYSTEM_FONT); }

std::string windowText(HWND hwnd) {
    int length = GetWindowTextLength(hwnd);
    if (length <= 0) return {};
    // One byte more than the length, for the terminating zero that GetWindowText writes.
    std::vector<char> buffer((size_t)length + 1);
    int got = GetWindowText(hwnd, buffer.data(), length + 1);
    return std::string(buffer.data(), (size_t)(got > 0 ? got : 0));
}

void registerSystemClasses() {
    WNDCLASS wc{};
    wc.hInstance = 0;
    wc.hbrBackground = 0;   // each control paints its own background (see backgroundBrush)

    wc.style = CS_DBLCLKS;   // a double click selects a word
    wc.lpfnWndProc = editWndProc;
    wc.hCursor = LoadCursor(0, IDC_IBEAM);
    wc.lpszClassName = "edit";
    RegisterClass(&wc);

    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = buttonWndProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "button";
    RegisterClass(&wc);

    // hCursor is not set again, so "static" takes the arrow loaded for "button".
    wc.style = 0;
    wc.lpfnWndProc = staticWndProc;
    wc.lpszClassName = "static";
    RegisterClass(&wc);
}

}  // namespace w16controls
