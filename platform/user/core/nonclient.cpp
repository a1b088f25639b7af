// The non-client area in the Windows 3.1 look: frames (thick, dialog, border), the caption with
// its system box and minimize and maximize boxes, the menu bar, the window's scroll bars, and
// minimized windows shown as an icon with its title.
#include <algorithm>

#include "gdi/gdi_internal.h"
#include "core_internal.h"

namespace w16user {

namespace {

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both have to be set. Testing for a nonzero
// result would give a caption to every window with a plain border.
bool hasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// A child window's id is its control number, not a menu, so a nonzero id counts as a menu bar only
// without WS_CHILD.
bool hasMenuBar(const Window* w) { return !(w->style & WS_CHILD) && w->id; }

// The height is asked for at a given width, so pass the space between the side frames. Painting
// and hit testing use that same width, which keeps the bar where the client area leaves room for
// it.
int menuBarHeight(Window* w, int width) {
    return hasMenuBar(w) ? frameExtras().barHeight(w->hwnd, width) : 0;
}

// The caption buttons in window coordinates.
struct CaptionParts {
    // Zeroed from the start, so a part the style does not ask for stays an empty rectangle:
    // painting skips it and PtInRect never finds a point in it.
    RECT band{}, sysBox{}, minBox{}, maxBox{}, title{};
};

// Places the boxes from both ends inwards, each step leaving one column for a separator line. With
// a size of 18 and a band from 4 to 196, the system box is 4 to 22, maximize 178 to 196, minimize
// 159 to 177, and the title gets 23 to 158.
CaptionParts captionParts(Window* w) {
    CaptionParts p;
    Frame f = frameOf(w->style, w->exStyle);
    if (!f.caption) return p;
    int width = w->rect.right - w->rect.left;
    int size = GetSystemMetrics(SM_CXSIZE);
    // The band stops one row short of the caption's height; that last row is the line under it.
    // With a frame of 4 and a caption of 19, the band is rows 4 to 21 and the line is row 22.
    p.band = {f.left, f.top, width - f.right, f.top + f.caption - 1};
    int x0 = p.band.left, x1 = p.band.right;
    if (w->style & WS_SYSMENU) {
        p.sysBox = {x0, p.band.top, x0 + size, p.band.bottom};
        x0 += size + 1;
    }
    if (w->style & WS_MAXIMIZEBOX) {
        p.maxBox = {x1 - size, p.band.top, x1, p.band.bottom};
        x1 -= size + 1;
    }
    if (w->style & WS_MINIMIZEBOX) {
        p.minBox = {x1 - size, p.band.top, x1, p.band.bottom};
        x1 -= size + 1;
    }
    // In a window too narrow for its boxes x1 can fall below x0; the title then becomes empty
    // instead of inverted.
    p.title = {x0, p.band.top, std::max(x0, x1), p.band.bottom};
    return p;
}

// Set by trackCaptionButton and read by paintNonClient, which draws the button down only when both
// window and hit code match. The hit code drops to 0 while the mouse is off the button, though the
// window stays set.
HWND g_pressedWindow = 0;
int g_pressedHit = 0;   // HTMINBUTTON or HTMAXBUTTON held down

// Draws nested one-pixel rings from the outside in, shrinking its own copy of r. A width of zero
// or less draws nothing, which framedBorder relies on for a frame of 2.
void frameLines(HDC hdc, RECT r, int width, int color) {
    for (int i = 0; i < width; ++i) {
        fillColor(hdc, {r.left, r.top, r.right, r.top + 1}, color);
        fillColor(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, color);
        fillColor(hdc, {r.left, r.top, r.left + 1, r.bottom}, color);
        fillColor(hdc, {r.right - 1, r.top, r.right, r.bottom}, color);
        InflateRect(&r, -1, -1);
    }
}

// A border of the frame's width in one colour between two window-frame lines, the outer one on
// the window's edge.
void framedBorder(HDC hdc, const RECT& all, const Frame& f, int color) {
    // The inset and ring count come from f.left and f.top, so the frame must be equally wide on
    // all sides, as frameOf makes it. A frame of 4 gives a line at 0, colour at 1 and 2, and a
    // line at 3.
    frameLines(hdc, all, 1, COLOR_WINDOWFRAME);
    RECT mid = all;
    InflateRect(&mid, -1, -1);
    frameLines(hdc, mid, f.left - 2, color);
    RECT in = all;
    InflateRect(&in, -(f.left - 1), -(f.top - 1));
    frameLines(hdc, in, 1, COLOR_WINDOWFRAME);
}

void paintSysBox(HDC hdc, const RECT& r) {
    fillColor(hdc, r, COLOR_BTNFACE);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The bar is 11 by 3 pixels. Its outline is drawn last and takes the outer ring, leaving a
    // highlight of 9 by 1 pixels, with the shadow showing below and to the right.
    RECT bar{cx - 6, cy - 2, cx + 5, cy + 1};
    RECT shadow = bar;
    OffsetRect(&shadow, 1, 1);
    fillColor(hdc, shadow, COLOR_BTNSHADOW);
    fillColor(hdc, bar, COLOR_BTNHIGHLIGHT);
    FrameRect(hdc, &bar, w16gdi::sysColorBrush(COLOR_WINDOWFRAME));
}

// A minimized window is its icon alone, on what it lies on; its title is a window of its own
// (icontitle.cpp).
void paintIconic(Window* w, HDC hdc) {
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    // The icon's surroundings have to look like what lies behind the window, so a child uses the
    // brush of its parent's class. Without such a brush a system colour stands in, the desktop's
    // for a top-level window.
    HBRUSH under = isTopLevel(w) ? 0 : brushOf(w->parent->cls->background);
    RECT all{0, 0, width, height};
    if (under) FillRect(hdc, &all, under);
    else fillColor(hdc, all, isTopLevel(w) ? COLOR_BACKGROUND : COLOR_APPWORKSPACE);
    HICON icon = w->cls->icon ? w->cls->icon : w16gdi::stockIcon(32512 /* IDI_APPLICATION */);
    int iw = 32, ih = 32;
    w16gdi::iconSize(icon, &iw, &ih);
    DrawIcon(hdc, (width - iw) / 2, (height - ih) / 2, icon);
}

}  // namespace

RECT iconRect() { return {0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}; }

void fillColor(HDC hdc, const RECT& r, int sysColor) {
    FillRect(hdc, &r, w16gdi::sysColorBrush(sysColor));
}

// When pressed, the face gets one line of shadow at the top and left and nothing else. When
// raised, the highlight stops a pixel short at its far ends, so the shadow owns the bottom left
// and top right corners.
void drawRaised(HDC hdc, const RECT& r, bool pressed) {
    FrameRect(hdc, &r, w16gdi::sysColorBrush(COLOR_WINDOWFRAME));
    RECT in = r;
    InflateRect(&in, -1, -1);
    fillColor(hdc, in, COLOR_BTNFACE);
    if (pressed) {
        fillColor(hdc, {in.left, in.top, in.right, in.top + 1}, COLOR_BTNSHADOW);
        fillColor(hdc, {in.left, in.top, in.left + 1, in.bottom}, COLOR_BTNSHADOW);
        return;
    }
    fillColor(hdc, {in.left, in.top, in.right - 1, in.top + 1}, COLOR_BTNHIGHLIGHT);
    fillColor(hdc, {in.left, in.top, in.left + 1, in.bottom - 1}, COLOR_BTNHIGHLIGHT);
    fillColor(hdc, {in.left, in.bottom - 1, in.right, in.bottom}, COLOR_BTNSHADOW);
    fillColor(hdc, {in.right - 1, in.top, in.right, in.bottom}, COLOR_BTNSHADOW);
    // The second line of shadow is left out when the face is 6 pixels or less either way, where it
    // would take up too much of it.
    if (in.bottom - in.top > 6 && in.right - in.left > 6) {
        fillColor(hdc, {in.left + 1, in.bottom - 2, in.right, in.bottom - 1}, COLOR_BTNSHADOW);
        fillColor(hdc, {in.right - 2, in.top + 1, in.right - 1, in.bottom}, COLOR_BTNSHADOW);
    }
}

// A solid triangle centred in r, its one-pixel tip towards dir: row i from the tip is 2i+1 wide.
void drawArrow(HDC hdc, const RECT& r, Arrow dir, int sysColor) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // A quarter of the shorter side, but at least 2 rows. An 18 by 18 box gives 4 rows, 1, 3, 5
    // and 7 pixels wide; for Down the same rows are placed in reverse, with the tip at the bottom.
    int rows = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
    int first = (dir == Arrow::Up || dir == Arrow::Down ? cy : cx) - rows / 2;
    for (int i = 0; i < rows; ++i) {
        bool tipFirst = dir == Arrow::Up || dir == Arrow::Left;
        int at = first + (tipFirst ? i : rows - 1 - i);
        if (dir == Arrow::Up || dir == Arrow::Down)
            fillColor(hdc, {cx - i, at, cx + i + 1, at + 1}, sysColor);
        else
            fillColor(hdc, {at, cy - i, at + 1, cy + i + 1}, sysColor);
    }
}

// The order of the tests decides: a thick frame wins over the others. A caption without one has
// both caption bits set, so it fails the WS_DLGFRAME comparison and gets the thin border, unless
// the extended style asks for a dialog frame.
Frame frameOf(DWORD style, DWORD exStyle) {
    Frame f;
    int b = 0;
    if (style & WS_THICKFRAME) b = GetSystemMetrics(SM_CXFRAME);
    else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME)
        b = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER) b = GetSystemMetrics(SM_CXBORDER);
    f.left = f.right = f.top = f.bottom = b;
    // One border line is taken off the caption metric: metrics of 20 and 1 give a caption of 19
    // rows, including the line under it.
    if (hasCaption(style)) f.caption = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    return f;
}

// Works in the coordinates of wr. A minimized window gets an empty client area at its top left
// corner, so hit testing and drawing find no client pixels in it.
RECT clientFor(Window* w, const RECT& wr) {
    if (w->style & WS_MINIMIZE) return {wr.left, wr.top, wr.left, wr.top};
    Frame f = frameOf(w->style, w->exStyle);
    RECT c{wr.left + f.left, wr.top + f.top + f.caption, wr.right - f.right, wr.bottom - f.bottom};
    // The menu bar is measured before the scroll bars are taken off, because it runs over the full
    // width between the frames, above the vertical bar as well.
    c.top += menuBarHeight(w, std::max(0, (int)(c.right - c.left)));
    if (barShown(w, SB_VERT)) c.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (barShown(w, SB_HORZ)) c.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A window smaller than its own frame parts would give an inverted rectangle; these two lines
    // make it empty instead.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

RECT captionRect(Window* w) { return captionParts(w).band; }

// Everything here is in window coordinates, since the window DC has its origin at the window's
// corner. Once the DC is obtained, each way out must release it, or it stays in the list of DCs
// handed out.
void paintNonClient(Window* w) {
    if (!reallyVisible(w)) return;
    HDC hdc = GetWindowDC(w->hwnd);
    if (!hdc) return;
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    if (w->style & WS_MINIMIZE) {
        paintIconic(w, hdc);
        ReleaseDC(w->hwnd, hdc);
        return;
    }
    Frame f = frameOf(w->style, w->exStyle);
    RECT all{0, 0, width, height};
    bool active = w->active;
    if (w->style & WS_THICKFRAME) {
        framedBorder(hdc, all, f, active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        // The notches that mark where the corners size both ways.
        int corner = GetSystemMetrics(SM_CYCAPTION) + f.top;
        // The notches sit just past the corner zones hitTest uses. With a caption metric of 20 and
        // a frame of 4, corner is 24: columns 0 to 23 size both ways, and the notch in column 24
        // already belongs to the plain edge.
        for (int x : {corner, width - corner - 1}) {
            fillColor(hdc, {x, 0, x + 1, f.top}, COLOR_WINDOWFRAME);
            fillColor(hdc, {x, height - f.bottom, x + 1, height}, COLOR_WINDOWFRAME);
        }
        for (int y : {corner, height - corner - 1}) {
            fillColor(hdc, {0, y, f.left, y + 1}, COLOR_WINDOWFRAME);
            fillColor(hdc, {width - f.right, y, width, y + 1}, COLOR_WINDOWFRAME);
        }
    } else if (f.left > 1) {
        framedBorder(hdc, all, f, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    } else if (f.left == 1) {
        frameLines(hdc, all, 1, COLOR_WINDOWFRAME);
    }
    if (f.caption) {
        CaptionParts p = captionParts(w);
        fillColor(hdc, p.band, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        fillColor(hdc, {p.band.left, p.band.bottom, p.band.right, p.band.bottom + 1}, COLOR_WINDOWFRAME);
        if (!IsRectEmpty(&p.sysBox)) {
            paintSysBox(hdc, p.sysBox);
            fillColor(hdc, {p.sysBox.right, p.band.top, p.sysBox.right + 1, p.band.bottom}, COLOR_WINDOWFRAME);
        }
        bool pressedHere = g_pressedWindow == w->hwnd;
        if (!IsRectEmpty(&p.maxBox)) {
            fillColor(hdc, {p.maxBox.left - 1, p.band.top, p.maxBox.left, p.band.bottom}, COLOR_WINDOWFRAME);
            // Grown by one pixel on each side, so that drawRaised puts its outline on the
            // separators and the lines around the box, and the whole box is left for the button's
            // face.
            RECT b{p.maxBox.left - 1, p.maxBox.top - 1, p.maxBox.right + 1, p.maxBox.bottom + 1};
            drawRaised(hdc, b, pressedHere && g_pressedHit == HTMAXBUTTON);
            RECT g = p.maxBox;
            if (w->style & WS_MAXIMIZE) {
                // A maximized window shows the restore sign: an arrow up in the upper half and one
                // down in the lower half, each sized from its own half.
                RECT up = g, down = g;
                up.bottom = (g.top + g.bottom) / 2;
                down.top = up.bottom;
                drawArrow(hdc, up, Arrow::Up, COLOR_BTNTEXT);
                drawArrow(hdc, down, Arrow::Down, COLOR_BTNTEXT);
            } else {
                drawArrow(hdc, g, Arrow::Up, COLOR_BTNTEXT);
            }
        }
        if (!IsRectEmpty(&p.minBox)) {
            fillColor(hdc, {p.minBox.left - 1, p.band.top, p.minBox.left, p.band.bottom}, COLOR_WINDOWFRAME);
            RECT b{p.minBox.left - 1, p.minBox.top - 1, p.minBox.right + 1, p.minBox.bottom + 1};
            drawRaised(hdc, b, pressedHere && g_pressedHit == HTMINBUTTON);
            drawArrow(hdc, p.minBox, Arrow::Down, COLOR_BTNTEXT);
        }
        // Redraw the frame line the buttons' outlines covered.
        fillColor(hdc, {p.band.left, p.band.top - 1, p.band.right, p.band.top}, COLOR_WINDOWFRAME);
        fillColor(hdc, {p.band.left, p.band.bottom, p.band.right, p.band.bottom + 1}, COLOR_WINDOWFRAME);
        HGDIOBJ old = SelectObject(hdc, w16gdi::systemFont());
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, w16gdi::sysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // DT_NOPREFIX keeps an '&' in the title as a plain character; without it DrawText would
        // swallow it and underline the next one.
        RECT t = p.title;
        DrawText(hdc, w->text.c_str(), (int)w->text.size(), &t,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(hdc, old);
    }
    if (hasMenuBar(w)) {
        int top = f.top + f.caption;
        int inner = width - f.left - f.right;
        int h = frameExtras().barHeight(w->hwnd, inner);
        if (h > 0) frameExtras().paintBar(w->hwnd, hdc, RECT{f.left, top, f.left + inner, top + h});
    }
    paintScrollBars(w, hdc);
    ReleaseDC(w->hwnd, hdc);
}

// For repainting outside WM_NCPAINT. The caret is taken off the screen first and put back
// afterwards, so the two calls must stay paired around the painting.
void redrawFrame(Window* w) {
    if (!reallyVisible(w)) return;
    caretHideForDrawing();
    paintNonClient(w);
    caretRestoreAfterDrawing();
}

// Takes a screen point. The client area is tested first; the frame, caption and menu tests then
// use x and y relative to the window, while the scroll bar rectangles are compared with the screen
// point again.
int hitTest(Window* w, POINT pt) {
    if (!PtInRect(&w->rect, pt)) return HTNOWHERE;
    if (w->style & WS_MINIMIZE) return HTCAPTION;
    if (PtInRect(&w->client, pt)) return HTCLIENT;
    int x = pt.x - w->rect.left, y = pt.y - w->rect.top;
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    Frame f = frameOf(w->style, w->exStyle);
    bool inFrame = x < f.left || x >= width - f.right || y < f.top || y >= height - f.bottom;
    if (inFrame) {
        // Without a thick frame, or when maximized, the edge is reported as HTBORDER, so no sizing
        // code is returned.
        if (!(w->style & WS_THICKFRAME) || (w->style & WS_MAXIMIZE)) return HTBORDER;
        int corner = GetSystemMetrics(SM_CYCAPTION) + f.top;
        bool left = x < corner, right = x >= width - corner;
        bool top = y < corner, bottom = y >= height - corner;
        // The corner zones reach along the edges. In a window 200 wide and 100 high with a corner
        // of 24 and a frame of 4, the point (2, 10) is HTTOPLEFT, (2, 50) is HTLEFT and (30, 2) is
        // HTTOP.
        if (x < f.left) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        if (x >= width - f.right) return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
        if (y < f.top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    }
    POINT wp{x, y};
    if (f.caption) {
        CaptionParts p = captionParts(w);
        RECT band = p.band;
        // Takes in the line under the caption, which would otherwise belong to no part. Clicks on
        // the separators between the boxes fall through to HTCAPTION.
        band.bottom += 1;
        if (PtInRect(&band, wp)) {
            if (PtInRect(&p.sysBox, wp)) return HTSYSMENU;
            if (PtInRect(&p.minBox, wp)) return HTMINBUTTON;
            if (PtInRect(&p.maxBox, wp)) return HTMAXBUTTON;
            return HTCAPTION;
        }
    }
    if (hasMenuBar(w)) {
        int top = f.top + f.caption;
        int h = frameExtras().barHeight(w->hwnd, width - f.left - f.right);
        if (y >= top && y < top + h) return HTMENU;
    }
    RECT v = barRect(w, SB_VERT), h = barRect(w, SB_HORZ);
    if (PtInRect(&v, pt)) return HTVSCROLL;
    if (PtInRect(&h, pt)) return HTHSCROLL;
    // The square where both scroll bars meet belongs to neither bar, so it is tested after them;
    // it sizes the window only with a thick frame.
    if (barShown(w, SB_VERT) && barShown(w, SB_HORZ) && pt.x >= w->client.right &&
        pt.y >= w->client.bottom)
        return (w->style & WS_THICKFRAME) ? HTSIZE : HTNOWHERE;
    return HTNOWHERE;
}

// Holds a caption button down until the mouse is let go; true when let go over it.
bool trackCaptionButton(Window* window, int hit) {
    // Messages handled during the loop can destroy the window, so it is held through a WindowRef
    // and gone() is checked before it is touched again.
    WindowRef w(window);
    HWND hwnd = w.hwnd();
    CaptionParts p = captionParts(w);
    RECT box = hit == HTMINBUTTON ? p.minBox : p.maxBox;
    // Moved to screen coordinates once, to be compared with the message's screen point.
    OffsetRect(&box, w->rect.left, w->rect.top);
    SetCapture(hwnd);
    g_pressedWindow = hwnd;
    g_pressedHit = hit;
    redrawFrame(w);
    bool inside = true;
    for (;;) {
        MSG m;
        if (!nextTrackingInput(m, -1) || w.gone()) break;
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
            bool now = PtInRect(&box, m.pt);
            if (now != inside) {
                inside = now;
                // Redrawn only when the mouse crosses the box's edge: the button comes up on
                // leaving and goes down again on returning, while tracking goes on.
                g_pressedHit = inside ? hit : 0;
                redrawFrame(w);
            }
        } else if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
            inside = PtInRect(&box, m.pt);
            break;
        } else if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            inside = false;
            break;
        }
    }
    // Cleared before the last redraw, which would otherwise paint the button still held down.
    g_pressedWindow = 0;
    g_pressedHit = 0;
    ReleaseCapture();
    if (!w.gone()) redrawFrame(w);
    return inside && !w.gone();
}

}  // namespace w16user

using namespace w16user;

// The reverse of clientFor for a window without scroll bars. With a frame of 4, a caption of 19
// and a menu row of 19, a client rectangle of 0, 0, 100, 50 becomes -4, -42, 104, 54.
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return;
    Frame f = frameOf(style, exStyle);
    rect->left -= f.left;
    rect->right += f.right;
    // A menu bar of one row, with the line under it; scroll bars are not counted, as in Windows.
    int bar = menu ? GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYBORDER) : 0;
    rect->top -= f.top + f.caption + bar;
    rect->bottom += f.bottom;
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }
