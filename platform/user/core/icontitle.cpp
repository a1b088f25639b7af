// Icon titles: the window below a minimized window's 32x32 icon that shows its caption, as
// Windows 3.1 shows it: in the small icon-title font, on one line as wide as its text, wrapped
// to the icon spacing only while the icon is active (then in the active caption's colours).
// A click on the title is a click on the icon.
#include <algorithm>
#include <cstring>

#include "gdi/gdi_internal.h"
#include "core_internal.h"

namespace w16user {

namespace {

constexpr char kTitleClass[] = "#32772";
constexpr int kGap = 2, kPad = 2;

HFONT titleFont() {
    static HFONT font = [] {
        LOGFONT lf{};
        lf.lfHeight = 12;
        strcpy(lf.lfFaceName, "MS Sans Serif");
        return CreateFontIndirect(&lf);
    }();
    return font;
}

Window* iconOf(Window* title) {
    Window* icon = title ? win(title->owner) : nullptr;
    return icon && icon->iconTitle == title->hwnd ? icon : nullptr;
}

UINT formatFor(const Window* icon) {
    return DT_CENTER | DT_NOPREFIX | (icon->active ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE);
}

// The title's size for the icon's text and state.
SIZE measure(const Window* icon) {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, titleFont());
    RECT r{0, 0, icon->active ? kIconSpacing - 2 * kPad : 0x7FFF, 0};
    DrawText(dc, icon->text.c_str(), (int)icon->text.size(), &r, formatFor(icon) | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return {r.right - r.left + 2 * kPad, std::max((int)(r.bottom - r.top), iconTitleHeight())};
}

LRESULT titleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* icon = iconOf(win(hwnd));
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc && icon) {
            RECT r;
            GetClientRect(hwnd, &r);
            // Inactive, the title lies on what the icon lies on.
            HBRUSH under = isTopLevel(icon) ? w16gdi::sysColorBrush(COLOR_BACKGROUND)
                                            : brushOf(icon->parent->cls->background);
            FillRect(hdc, &r, icon->active ? w16gdi::sysColorBrush(COLOR_ACTIVECAPTION)
                                           : (under ? under : w16gdi::sysColorBrush(COLOR_APPWORKSPACE)));
            HGDIOBJ old = SelectObject(hdc, titleFont());
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, w16gdi::sysColor(icon->active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
            InflateRect(&r, -kPad, 0);
            DrawText(hdc, icon->text.c_str(), (int)icon->text.size(), &r, formatFor(icon));
            SelectObject(hdc, old);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        if (icon) {
            HWND h = icon->hwnd;
            if (isTopLevel(icon)) SetActiveWindow(h);
            else BringWindowToTop(h);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        if (icon) SendMessage(icon->hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void registerTitleClass() {
    static bool done = false;
    if (done) return;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = titleProc;
    wc.hCursor = stockCursor(IDC_ARROW);
    wc.lpszClassName = kTitleClass;
    registerInternalClass(wc);
    done = true;
}

void dropTitle(Window* icon) {
    HWND title = icon->iconTitle;
    icon->iconTitle = 0;
    if (win(title)) DestroyWindow(title);
}

}  // namespace

int iconTitleHeight() {
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, titleFont());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return tm.tmHeight ? tm.tmHeight : 12;
}

void syncIconTitle(Window* window) {
    WindowRef w(window);
    if (!w || w->cls->name == kTitleClass) return;
    bool shown = (w->style & WS_MINIMIZE) && (w->style & WS_VISIBLE) && !w->destroying;
    if (!shown) {
        if (w->iconTitle) dropTitle(w);
        return;
    }
    SIZE size = measure(w);
    POINT org = clientOrigin(w);
    int x = (w->rect.left + w->rect.right) / 2 - size.cx / 2 - org.x;
    int y = w->rect.bottom + kGap - org.y;
    if (!win(w->iconTitle)) {
        registerTitleClass();
        bool child = !isTopLevel(w);
        HWND title = CreateWindowEx(WS_EX_NOPARENTNOTIFY, kTitleClass, w->text.c_str(),
                                    child ? WS_CHILD | WS_CLIPSIBLINGS : WS_POPUP, x, y, size.cx,
                                    size.cy, child ? w->parent->hwnd : w->hwnd, 0, w->instance,
                                    nullptr);
        if (w.gone() || !win(title)) return;
        w->iconTitle = title;
        // A child's title belongs to its icon as a popup's owner does.
        if (child) win(title)->owner = w->hwnd;
    } else if (win(w->iconTitle)->text != w->text) {
        win(w->iconTitle)->text = w->text;
    }
    SetWindowPos(w->iconTitle, 0, x, y, size.cx, size.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOZORDER);
    if (!w.gone() && win(w->iconTitle)) InvalidateRect(w->iconTitle, nullptr, TRUE);
}

}  // namespace w16user
