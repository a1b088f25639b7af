// The scroll bars of a window (WS_VSCROLL, WS_HSCROLL): range and position, the Windows 3.1
// drawing (arrow buttons, grey track, square thumb), and the mouse: arrows and page areas
// repeat while held, the thumb sends SB_THUMBTRACK while dragged and SB_THUMBPOSITION when let
// go, and every action ends with SB_ENDSCROLL. lParam is MAKELONG(pos, 0): no control window.
#include <algorithm>

#include "gdi/gdi_internal.h"
#include "core_internal.h"

namespace w16user {

namespace {

// None must stay 0, because a bar's pressed field holds one of these values as an int and 0 there
// means nothing is held. Up and Down also stand for left and right on a horizontal bar.
enum Part { None = 0, LineUp, PageUp, Thumb, PageDown, LineDown };

constexpr int kFirstDelayMs = 400;   // before an arrow held down repeats
constexpr int kRepeatMs = 60;

// Worked out afresh by geometryOf for each use and never kept, so it follows changes of size,
// range and position. The thumb rectangle stays all zero unless hasThumb is set.
struct Geometry {
    bool vertical = true;
    RECT bar{}, up{}, down{}, track{}, thumb{};
    int thumbSize = 0;
    bool hasThumb = false;
};

int lengthOf(const RECT& r, bool vertical) { return vertical ? r.bottom - r.top : r.right - r.left; }

// Screen coordinates; the thumb at pos (or at the dragged position).
Geometry geometryOf(Window* w, int bar) {
    Geometry g;
    g.vertical = bar == SB_VERT;
    g.bar = barRect(w, bar);
    if (IsRectEmpty(&g.bar)) return g;
    ScrollBar& sb = barOf(w, bar);
    int len = lengthOf(g.bar, g.vertical);
    int arrow = g.vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
    // A bar too short for two full arrows gives each of them half. With length 20 and an arrow of
    // 16, both become 10 and the track is empty.
    if (len < 2 * arrow) arrow = len / 2;
    g.up = g.down = g.track = g.bar;
    if (g.vertical) {
        g.up.bottom = g.bar.top + arrow;
        g.down.top = g.bar.bottom - arrow;
        g.track.top = g.up.bottom;
        g.track.bottom = g.down.top;
    } else {
        g.up.right = g.bar.left + arrow;
        g.down.left = g.bar.right - arrow;
        g.track.left = g.up.right;
        g.track.right = g.down.left;
    }
    g.thumbSize = g.vertical ? GetSystemMetrics(SM_CYVTHUMB) : GetSystemMetrics(SM_CXHTHUMB);
    int trackLen = lengthOf(g.track, g.vertical);
    // Requiring max above min also keeps the division below from dividing by zero. Without a thumb
    // the track takes no clicks, and only the arrows respond.
    g.hasThumb = sb.max > sb.min && trackLen >= g.thumbSize;
    if (g.hasThumb) {
        int pos = sb.tracking ? sb.trackPos : sb.pos;
        // The thumb's leading edge travels over the track less its own size. With a track of 100,
        // a thumb of 16 and a range of 0 to 10, position 5 gives 84 * 5 / 10 = 42.
        int off = (int)((long)(trackLen - g.thumbSize) * (pos - sb.min) / (sb.max - sb.min));
        g.thumb = g.track;
        if (g.vertical) {
            g.thumb.top = g.track.top + off;
            g.thumb.bottom = g.thumb.top + g.thumbSize;
        } else {
            g.thumb.left = g.track.left + off;
            g.thumb.right = g.thumb.left + g.thumbSize;
        }
    }
    return g;
}

// The arrows are tested before the thumb, and what remains of the bar is track, split into the two
// page areas by which side of the thumb the point lies on.
Part partAt(const Geometry& g, POINT pt) {
    if (!PtInRect(&g.bar, pt)) return None;
    if (PtInRect(&g.up, pt)) return LineUp;
    if (PtInRect(&g.down, pt)) return LineDown;
    if (!g.hasThumb) return None;
    if (PtInRect(&g.thumb, pt)) return Thumb;
    int at = g.vertical ? pt.y : pt.x;
    int thumbStart = g.vertical ? g.thumb.top : g.thumb.left;
    return at < thumbStart ? PageUp : PageDown;
}

void drawBar(Window* w, int bar, HDC hdc) {
    Geometry g = geometryOf(w, bar);
    if (IsRectEmpty(&g.bar)) return;
    ScrollBar& sb = barOf(w, bar);
    // A window DC has its origin at the window's top left corner, so the screen rectangles are
    // shifted by it. The lambda takes a copy and leaves the geometry as it was.
    auto local = [&](RECT r) {
        OffsetRect(&r, -w->rect.left, -w->rect.top);
        return r;
    };
    RECT track = local(g.track);
    fillColor(hdc, track, COLOR_SCROLLBAR);
    // The track's outline: the bar's long sides are black lines.
    if (g.vertical) {
        fillColor(hdc, {track.left, track.top, track.left + 1, track.bottom}, COLOR_WINDOWFRAME);
        fillColor(hdc, {track.right - 1, track.top, track.right, track.bottom}, COLOR_WINDOWFRAME);
    } else {
        fillColor(hdc, {track.left, track.top, track.right, track.top + 1}, COLOR_WINDOWFRAME);
        fillColor(hdc, {track.left, track.bottom - 1, track.right, track.bottom}, COLOR_WINDOWFRAME);
    }
    bool pressUp = sb.pressed == LineUp, pressDown = sb.pressed == LineDown;
    RECT up = local(g.up), down = local(g.down);
    drawRaised(hdc, up, pressUp);
    drawRaised(hdc, down, pressDown);
    bool active = sb.max > sb.min;
    int glyph = active ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
    // Only the glyph moves by a pixel, since the button face has already been drawn from the
    // unshifted rectangle.
    if (pressUp) OffsetRect(&up, 1, 1);
    if (pressDown) OffsetRect(&down, 1, 1);
    drawArrow(hdc, up, g.vertical ? Arrow::Up : Arrow::Left, glyph);
    drawArrow(hdc, down, g.vertical ? Arrow::Down : Arrow::Right, glyph);
    if (g.hasThumb) drawRaised(hdc, local(g.thumb), false);
    if (sb.pressed == PageUp || sb.pressed == PageDown) {
        RECT page = local(g.track);
        RECT th = local(g.thumb);
        if (g.vertical) {
            if (sb.pressed == PageUp) page.bottom = th.top;
            else page.top = th.bottom;
            // Pulling in the long sides by one pixel keeps the black outline out of the inversion.
            InflateRect(&page, -1, 0);
        } else {
            if (sb.pressed == PageUp) page.right = th.left;
            else page.left = th.right;
            InflateRect(&page, 0, -1);
        }
        // Inverting twice would restore the old colours, so this relies on the whole track having
        // been filled earlier in the same call.
        InvertRect(hdc, &page);
    }
}

// Draws one bar at once, outside WM_PAINT. The caret is hidden first and restored afterwards, also
// when no DC was obtained, so the two calls stay paired.
void redrawBar(Window* w, int bar) {
    if (!reallyVisible(w) || !barShown(w, bar)) return;
    caretHideForDrawing();
    if (HDC hdc = GetWindowDC(w->hwnd)) {
        drawBar(w, bar, hdc);
        ReleaseDC(w->hwnd, hdc);
    }
    caretRestoreAfterDrawing();
}

// Makes the window work out its frame and client area again after a style change. The zero
// position and size are ignored because of the NOMOVE and NOSIZE flags.
void frameChanged(HWND hwnd) {
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

DWORD styleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The window procedure runs to its end before this returns, and it may change the range, hide the
// bar or destroy the window. Callers therefore check gone() and fetch the bar again afterwards.
void sendScroll(HWND hwnd, bool vertical, int code, int pos) {
    SendMessage(hwnd, vertical ? WM_VSCROLL : WM_HSCROLL, (WPARAM)code, MAKELPARAM(pos, 0));
}

// The bars lie outside the client area, so moves and releases are accepted in both their client
// and nonclient forms.
bool isMove(const MSG& m) { return m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE; }
bool isUp(const MSG& m) { return m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP; }

}  // namespace

ScrollBar& barOf(Window* w, int bar) { return bar == SB_VERT ? w->vbar : w->hbar; }

bool barShown(const Window* w, int bar) { return (w->style & styleBit(bar)) != 0; }

// The client rectangle is in screen coordinates and already excludes the bars, so each bar lies
// just beyond its edge. A hidden bar or a minimized window gives an empty rectangle, which the
// drawing and hit testing take as no bar.
RECT barRect(Window* w, int bar) {
    if (!barShown(w, bar) || (w->style & WS_MINIMIZE)) return {0, 0, 0, 0};
    const RECT& c = w->client;
    if (bar == SB_VERT) return {c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
    return {c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void paintScrollBars(Window* w, HDC hdc) {
    drawBar(w, SB_VERT, hdc);
    drawBar(w, SB_HORZ, hdc);
    // Each bar ends where the client area ends, so with both shown a square is left at the bottom
    // right that neither of them paints.
    if (barShown(w, SB_VERT) && barShown(w, SB_HORZ) && !(w->style & WS_MINIMIZE)) {
        RECT corner{w->client.right, w->client.bottom, w->client.right + GetSystemMetrics(SM_CXVSCROLL),
                    w->client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        OffsetRect(&corner, -w->rect.left, -w->rect.top);
        fillColor(hdc, corner, COLOR_BTNFACE);
    }
}

// Runs a nested input loop until the button is released or the window is gone. The handle is saved
// at the start so that the capture can still be compared and released after the window has been
// destroyed.
void trackScrollBar(Window* window, int bar, POINT pt) {
    WindowRef w(window);
    HWND hwnd = w.hwnd();
    Geometry g = geometryOf(w, bar);
    Part part = partAt(g, pt);
    if (part == None) return;
    bool vertical = g.vertical;
    SetCapture(hwnd);
    if (part == Thumb) {
        ScrollBar& sb = barOf(w, bar);
        // The distance from the thumb's edge to the pointer is kept, so the thumb does not jump
        // when it is grabbed. A thumb starting at 142 and pressed at 147 gives 5.
        int grab = vertical ? pt.y - g.thumb.top : pt.x - g.thumb.left;
        sb.tracking = true;
        sb.trackPos = sb.pos;
        for (;;) {
            MSG m;
            // Waiting also paints windows, which runs window procedures, so the window can vanish
            // here as well as during a scroll message. Keys fetched here are dropped.
            if (!nextTrackingInput(m, -1) || w.gone()) break;
            if (isUp(m)) break;
            if (!isMove(m)) continue;
            ScrollBar& s = barOf(w, bar);
            // Measured again for each move, because the program's answer to SB_THUMBTRACK may have
            // changed the range or the size.
            Geometry now = geometryOf(w, bar);
            int trackStart = vertical ? now.track.top : now.track.left;
            int span = lengthOf(now.track, vertical) - now.thumbSize;
            if (span <= 0 || s.max <= s.min) continue;
            int at = (vertical ? m.pt.y : m.pt.x) - grab - trackStart;
            at = std::clamp(at, 0, span);
            // The inverse of the thumb offset in geometryOf, rounded to the nearest position by
            // adding half the span. With a span of 84 and a range of 0 to 10, an offset of 46
            // gives 502 / 84 = 5 and 47 gives 512 / 84 = 6.
            int pos = s.min + (int)(((long)at * (s.max - s.min) + span / 2) / span);
            if (pos == s.trackPos) continue;
            s.trackPos = pos;
            redrawBar(w, bar);
            sendScroll(hwnd, vertical, SB_THUMBTRACK, pos);
        }
        if (!w.gone()) {
            ScrollBar& s = barOf(w, bar);
            int pos = s.trackPos;
            // Cleared before the message, so that a SetScrollPos made in answer draws the thumb at
            // the stored position. If the program sets none, the redraw below puts the thumb back
            // where it was.
            s.tracking = false;
            sendScroll(hwnd, vertical, SB_THUMBPOSITION, pos);
            if (!w.gone()) {
                redrawBar(w, bar);
                sendScroll(hwnd, vertical, SB_ENDSCROLL, barOf(w, bar).pos);
            }
        }
        if (GetCapture() == hwnd) ReleaseCapture();
        return;
    }
    int code = part == LineUp ? SB_LINEUP : part == LineDown ? SB_LINEDOWN
             : part == PageUp ? SB_PAGEUP : SB_PAGEDOWN;
    barOf(w, bar).pressed = part;
    redrawBar(w, bar);
    sendScroll(hwnd, vertical, code, barOf(w, bar).pos);
    POINT mouse = pt;
    DWORD next = now() + kFirstDelayMs;
    for (;;) {
        if (w.gone()) break;
        // The signed difference stays right when the tick count wraps. Moves do not put off the
        // next repeat, because the wait is always measured to the same moment.
        int wait = std::max(0, (int)(int32_t)(next - now()));
        MSG m;
        if (nextTrackingInput(m, wait)) {
            if (w.gone()) break;
            if (isUp(m)) break;
            if (isMove(m)) mouse = m.pt;
            continue;
        }
        if (w.gone()) break;
        // Repeats while the mouse stays on the part (a page area ends where the thumb arrives).
        Part here = partAt(geometryOf(w, bar), mouse);
        bool on = here == part;
        ScrollBar& sb = barOf(w, bar);
        int shown = on ? part : 0;
        if (sb.pressed != shown) {
            sb.pressed = shown;
            redrawBar(w, bar);
        }
        // Off the part nothing is sent, but the loop goes on, so scrolling resumes when the mouse
        // returns. The next repeat is timed from after the handler, so a slow one causes no burst
        // of messages.
        if (on) sendScroll(hwnd, vertical, code, barOf(w, bar).pos);
        next = now() + kRepeatMs;
    }
    if (!w.gone()) {
        barOf(w, bar).pressed = 0;
        redrawBar(w, bar);
        sendScroll(hwnd, vertical, SB_ENDSCROLL, barOf(w, bar).pos);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
}

}  // namespace w16user

using namespace w16user;

// Returns the previous position, or 0 for a bad window or bar. The position is held within the
// range, so 15 in a range of 0 to 10 is stored as 10; the bounds are sorted because std::clamp
// needs the lower one first.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    Window* w = win(hwnd);
    if (!w || (bar != SB_VERT && bar != SB_HORZ)) return 0;
    ScrollBar& sb = barOf(w, bar);
    int old = sb.pos;
    sb.pos = std::clamp(pos, std::min(sb.min, sb.max), std::max(sb.min, sb.max));
    if (redraw && sb.pos != old) redrawBar(w, bar);
    return old;
}

// During a thumb drag this is still the stored position, not the dragged one, which the program
// learns from the SB_THUMBTRACK message.
int GetScrollPos(HWND hwnd, int bar) {
    Window* w = win(hwnd);
    if (!w || (bar != SB_VERT && bar != SB_HORZ)) return 0;
    return barOf(w, bar).pos;
}

void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    Window* w = win(hwnd);
    if (!w || (bar != SB_VERT && bar != SB_HORZ)) return;
    ScrollBar& sb = barOf(w, bar);
    sb.min = minPos;
    sb.max = maxPos;
    sb.pos = std::clamp(sb.pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    // An empty range takes the bar away, as Windows does; a real range brings it back.
    bool want = minPos != maxPos;
    if (want != barShown(w, bar)) {
        // Showing or hiding goes through a frame change even when redraw is false, since the
        // client area changes size.
        ShowScrollBar(hwnd, bar, want);
        return;
    }
    if (redraw) redrawBar(w, bar);
}

void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    Window* w = win(hwnd);
    int lo = 0, hi = 0;
    if (w && (bar == SB_VERT || bar == SB_HORZ)) {
        lo = barOf(w, bar).min;
        hi = barOf(w, bar).max;
    }
    if (minPos) *minPos = lo;
    if (maxPos) *maxPos = hi;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = win(hwnd);
    if (!w) return;
    DWORD bits = bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : bar == SB_VERT ? WS_VSCROLL
               : bar == SB_HORZ ? WS_HSCROLL : 0;
    if (!bits) return;
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    // An unchanged style ends here, which spares the window a needless frame change.
    if (style == w->style) return;
    w->style = style;
    frameChanged(hwnd);
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) { return win(hwnd) != nullptr; }
