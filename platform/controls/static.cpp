// The system "static" class: text (left with word wrap, centred, right, one line), frames and
// filled rectangles in the window colours, and icons named by the window text.
#include <string>

#include "controls/controls_internal.h"

namespace w16controls {

namespace {

struct StaticState {
    HFONT font = 0;
    HICON icon = 0;
};

StateTable<StaticState>& states() {
    static StateTable<StaticState> table;
    return table;
}

UINT kindOf(DWORD style) { return (UINT)(style & 0x1F) & ~(UINT)SS_NOPREFIX; }

bool isText(UINT kind) {
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
           kind == SS_LEFTNOWORDWRAP;
}

// The colour number of a frame or rectangle kind, as Windows draws them.
int frameColour(UINT kind) {
    switch (kind) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME: return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME: return COLOR_BACKGROUND;
    default: return COLOR_WINDOW;
    }
}

void loadIcon(HWND hwnd, StaticState& st) {
    std::string name = windowText(hwnd);
    st.icon = name.empty() ? 0 : LoadIcon((HINSTANCE)GetWindowWord(hwnd, GWW_HINSTANCE), name.c_str());
    if (st.icon) {
        // An icon static takes the icon's size, as on the real system.
        SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void paintText(HWND hwnd, HDC hdc, const RECT& client, DWORD style, StaticState& st) {
    UINT kind = kindOf(style);
    FillRect(hdc, &client, askColours(hwnd, hdc, CTLCOLOR_STATIC));
    std::string text = windowText(hwnd);
    if (text.empty()) return;
    UINT format = DT_EXPANDTABS;
    switch (kind) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format |= DT_SINGLELINE | DT_NOCLIP; break;
    case SS_LEFTNOWORDWRAP: break;
    default: format |= DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;
    HGDIOBJ oldFont = SelectObject(hdc, controlFont(st.font));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, textColourOf(hwnd, hdc));
    RECT r = client;
    DrawText(hdc, text.c_str(), (int)text.size(), &r, format);
    SelectObject(hdc, oldFont);
}

void paint(HWND hwnd, HDC hdc, StaticState& st) {
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = styleOf(hwnd);
    UINT kind = kindOf(style);
    if (isText(kind)) {
        paintText(hwnd, hdc, client, style, st);
        return;
    }
    switch (kind) {
    case SS_ICON:
        FillRect(hdc, &client, askColours(hwnd, hdc, CTLCOLOR_STATIC));
        if (st.icon) DrawIcon(hdc, 0, 0, st.icon);
        break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
        FillRect(hdc, &client, (HBRUSH)(frameColour(kind) + 1));
        break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        // Hollow: what lies beneath (the parent, or controls it frames) shows through.
        FrameRect(hdc, &client, (HBRUSH)(frameColour(kind) + 1));
        break;
    default:
        FillRect(hdc, &client, askColours(hwnd, hdc, CTLCOLOR_STATIC));
        break;
    }
}

}  // namespace

LRESULT staticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        states().drop(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    std::shared_ptr<StaticState> st = states().findOrMake(hwnd);

    switch (message) {
    case WM_CREATE:
        if (kindOf(styleOf(hwnd)) == SS_ICON) loadIcon(hwnd, *st);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) paint(hwnd, hdc, *st);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;   // painting covers the whole control
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        if (kindOf(styleOf(hwnd)) == SS_ICON) loadIcon(hwnd, *st);
        // A static shows its new text at once, as Windows' does: a program busy in a loop (an
        // installer copying files) still shows its status line.
        InvalidateRect(hwnd, nullptr, TRUE);
        UpdateWindow(hwnd);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        st->font = (HFONT)wParam;
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return st->font;
    case STM_SETICON: {
        HICON old = st->icon;
        st->icon = (HICON)wParam;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case STM_GETICON:
        return st->icon;
    case WM_NCHITTEST:
        return HTTRANSPARENT;   // clicks go to what lies beneath
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace w16controls
