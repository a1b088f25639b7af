// Painting: update regions (rectangle lists in client coordinates), BeginPaint and EndPaint with
// the background erased by the class brush, window and screen DCs clipped to what of the window
// shows, and ScrollWindow moving pixels, children and the update region together.
#include <algorithm>

#include "gdi/gdi_internal.h"
#include "gdi/region.h"
#include "host/host.h"
#include "core_internal.h"

namespace w16user {

namespace {

using w16gdi::emptyRect;
using w16gdi::intersection;

// The kind decides a DC's origin and clip. Paint has the origin of Client but is clipped further,
// to the update region; Screen belongs to no window and takes the whole screen.
enum class DCKind { Client, Window, Paint, Screen };
struct HandedDC {
    HDC hdc;
    HWND hwnd;
    DCKind kind;
    std::vector<RECT> paintRegion;   // Paint: screen rectangles of the update region
};
// Holds each DC from handOut until give or releaseDCsOf removes it, so that DCs a program keeps
// can be retargeted when windows move.
std::vector<HandedDC> g_dcs;

RECT clientBox(const Window* w) {
    return {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

// Keeps the rectangles from overlapping by adding only the parts of r not yet covered. With 0, 0,
// 10, 10 in the list, adding 5, 0, 15, 10 stores just 10, 0, 15, 10.
void addToUpdate(Window* w, const RECT& r) {
    if (emptyRect(r)) return;
    std::vector<RECT> add{r};
    for (const RECT& have : w->update) {
        std::vector<RECT> next;
        for (const RECT& a : add) {
            auto rest = w16gdi::subtract({a}, have);
            next.insert(next.end(), rest.begin(), rest.end());
        }
        add.swap(next);
        if (add.empty()) return;
    }
    w->update.insert(w->update.end(), add.begin(), add.end());
}

// Worked out afresh from the window tree at each call, in screen coordinates. A window that no
// longer exists gives an empty list.
std::vector<RECT> dcClip(const HandedDC& d) {
    if (d.kind == DCKind::Screen) {
        const w16host::Surface& s = w16host::screen();
        return {RECT{0, 0, s.width, s.height}};
    }
    Window* w = win(d.hwnd);
    if (!w) return {};
    auto vis = visibleRegion(w, d.kind != DCKind::Window);
    if (d.kind == DCKind::Paint) vis = w16gdi::intersect(vis, d.paintRegion);
    return vis;
}

POINT dcOrigin(const HandedDC& d) {
    if (d.kind == DCKind::Screen) return {0, 0};
    Window* w = win(d.hwnd);
    if (!w) return {0, 0};
    if (d.kind == DCKind::Window) return {w->rect.left, w->rect.top};
    return {w->client.left, w->client.top};
}

// The DC is recorded only if it was created, so a zero handle never enters the list.
HDC handOut(HandedDC d) {
    d.hdc = w16gdi::createScreenDC(dcOrigin(d), dcClip(d));
    if (d.hdc) g_dcs.push_back(d);
    return d.hdc;
}

// A program busy outside its message loop (copying files, ordering a table) still shows what
// it draws: the screen is presented now and then as its DCs come back.
void presentNowAndThen() {
    static DWORD last = 0;
    DWORD t = now();
    // The difference is unsigned, so it stays right when the counter wraps: from 0xFFFFFFF0 to
    // 0x10 is 32, still under 40.
    if (t - last < 40) return;
    last = t;
    w16host::present();
}

// Finds the DC by its handle alone. A handle not in the list changes nothing and gives false,
// which ReleaseDC returns as 0.
bool give(HDC hdc) {
    for (auto it = g_dcs.begin(); it != g_dcs.end(); ++it) {
        if (it->hdc != hdc) continue;
        g_dcs.erase(it);
        w16gdi::destroyDC(hdc);
        presentNowAndThen();
        return true;
    }
    return false;
}

// Subtracts the siblings above w that a visible region excludes.
void clipSiblings(const Window* w, std::vector<RECT>& region) {
    const Window* p = w->parent;
    if (!p) return;
    // Top-level windows are always clipped by the ones above them; a child only when it has
    // WS_CLIPSIBLINGS. The parent's list runs from the top down, so the loop can stop at w.
    bool clip = p == desktop() || (w->style & WS_CLIPSIBLINGS);
    if (!clip) return;
    for (const Window* s : p->children) {
        if (s == w) break;
        if (s->style & WS_VISIBLE) region = w16gdi::subtract(region, s->rect);
    }
}

}  // namespace

// The result is in screen coordinates: the window or its client area, cut to the client area of
// every ancestor and to the screen, less what covers it. A hidden window gives an empty list.
std::vector<RECT> visibleRegion(const Window* w, bool clientOnly) {
    if (!w || !reallyVisible(w)) return {};
    RECT base = clientOnly ? w->client : w->rect;
    for (const Window* a = w->parent; a; a = a->parent) base = intersection(base, a->client);
    const w16host::Surface& s = w16host::screen();
    base = intersection(base, RECT{0, 0, s.width, s.height});
    if (emptyRect(base)) return {};
    std::vector<RECT> region{base};
    // Ancestors are taken too, because a window lying over the parent also covers the child.
    for (const Window* a = w; a && a->parent; a = a->parent) clipSiblings(a, region);
    if (w->style & WS_CLIPCHILDREN)
        for (const Window* c : w->children)
            if (c->style & WS_VISIBLE) region = w16gdi::subtract(region, c->rect);
    return region;
}

// The rectangle is in client coordinates, null for all of it, and is cut to the client area. The
// frame mark is set even when nothing is left of the rectangle. The erase mark is one flag for the
// whole update region, not for each rectangle.
void invalidate(Window* w, const RECT* clientRect, bool erase, bool frame) {
    if (!w) return;
    RECT box = clientBox(w);
    RECT r = clientRect ? intersection(*clientRect, box) : box;
    if (frame) w->frameDirty = true;
    if (!emptyRect(r)) {
        addToUpdate(w, r);
        if (erase) w->erase = true;
    }
    // Without WS_CLIPCHILDREN the parent paints over its children, so they repaint too.
    if (w->style & WS_CLIPCHILDREN || emptyRect(r)) return;
    RECT screenR = r;
    OffsetRect(&screenR, w->client.left, w->client.top);
    for (Window* c : w->children) {
        if (!(c->style & WS_VISIBLE)) continue;
        RECT part = intersection(screenR, c->rect);
        if (emptyRect(part)) continue;
        RECT inClient = intersection(part, c->client);
        // If the damage reaches beyond the child's client area, its frame was hit. A child at 10
        // to 60 with its client area from 11 to 59, damaged from 10 to 30, keeps only 11 to 30, so
        // the two differ and the frame is marked.
        if (!EqualRect(&inClient, &part)) c->frameDirty = true;
        if (emptyRect(inClient)) continue;
        OffsetRect(&inClient, -c->client.left, -c->client.top);
        invalidate(c, &inClient, erase, false);
    }
}

// Visits the visible children itself, since invalidate stops at a window with WS_CLIPCHILDREN and
// marks a frame only where damage touches it. Areas marked twice are harmless, as addToUpdate
// drops what is already there.
void invalidateWhole(Window* w) {
    invalidate(w, nullptr, true, true);
    for (Window* c : w->children)
        if (c->style & WS_VISIBLE) invalidateWhole(c);
}

bool needsPaint(const Window* w) {
    return w->frameDirty || !w->update.empty() || w->internalPaint;
}

void sendPaintNow(Window* window) {
    WindowRef w(window);
    if (w->frameDirty) {
        // Cleared before the message is sent, so that a mark set while the frame is being painted
        // is not lost.
        w->frameDirty = false;
        caretHideForDrawing();
        send(w, WM_NCPAINT, 0, 0);
        caretRestoreAfterDrawing();
        if (w.gone()) return;
    }
    if (!w->update.empty() || w->internalPaint) {
        send(w, WM_PAINT, 0, 0);
        // A window procedure may handle WM_PAINT without calling BeginPaint. What is left is then
        // dropped, or the window would go on asking for paint without end.
        if (!w.gone() && (!w->update.empty() || w->internalPaint)) {
            w->update.clear();
            w->erase = false;
            w->internalPaint = false;
        }
    }
}

// Gives DCs still held by programs their new origin and clip after windows have moved; without it
// they would draw at the old place.
void retargetDCs() {
    for (const HandedDC& d : g_dcs)
        if (d.kind != DCKind::Screen) w16gdi::retargetScreenDC(d.hdc, dcOrigin(d), dcClip(d));
}

void releaseDCsOf(HWND hwnd) {
    // Erasing moves the next entry into place i, so the index advances only when nothing was
    // erased.
    for (size_t i = 0; i < g_dcs.size();) {
        if (g_dcs[i].hwnd == hwnd && g_dcs[i].kind != DCKind::Screen) {
            w16gdi::destroyDC(g_dcs[i].hdc);
            g_dcs.erase(g_dcs.begin() + i);
        } else {
            ++i;
        }
    }
}

}  // namespace w16user

using namespace w16user;

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    ensureStarted();
    // No window means the desktop and everything visible on it, frames included; rect and erase
    // are not used then.
    if (!hwnd) {
        invalidateWhole(desktop());
        return;
    }
    Window* w = win(hwnd);
    if (!w) return;
    invalidate(w, rect, erase != FALSE);
}

// Takes away from the update region only; the marks for the frame, the background and internal
// paint stay as they are.
void ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = win(hwnd);
    if (!w) return;
    if (!rect) {
        w->update.clear();
        return;
    }
    w->update = w16gdi::subtract(w->update, *rect);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    Window* w = win(hwnd);
    if (!w) return FALSE;
    // Taken before WM_ERASEBKGND is sent, since the window procedure may change the region or
    // destroy the window. The region itself stays for a later BeginPaint; only the erase mark is
    // used up.
    RECT b = w16gdi::boundsOf(w->update);
    if (rect) *rect = b;
    if (erase && w->erase && !w->update.empty()) {
        HandedDC d{0, hwnd, DCKind::Paint, w16gdi::offset(w->update, w->client.left, w->client.top)};
        if (HDC hdc = handOut(d)) {
            w->erase = false;
            send(w, WM_ERASEBKGND, hdc, 0);
            give(hdc);
        }
    }
    return !w16gdi::emptyRect(b);
}

namespace {

// RedrawWindow's marks on one window; area in its client coordinates, null for all of it.
void redrawOne(Window* w, const RECT* area, UINT flags) {
    RECT box = clientBox(w);
    RECT r = area ? intersection(*area, box) : box;
    // Marks are set first and taken back afterwards, so with contradicting flags the validating
    // ones win. RDW_ERASE and RDW_FRAME count only together with RDW_INVALIDATE.
    if (flags & RDW_INVALIDATE) {
        if (!emptyRect(r)) {
            addToUpdate(w, r);
            if (flags & RDW_ERASE) w->erase = true;
        }
        if (flags & RDW_FRAME) w->frameDirty = true;
    }
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    if (flags & RDW_VALIDATE) w->update = area ? w16gdi::subtract(w->update, r) : std::vector<RECT>{};
    if (flags & RDW_NOERASE) w->erase = false;
    if (flags & RDW_NOFRAME) w->frameDirty = false;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
}

// The window and the children the flags take in: all with RDW_ALLCHILDREN, none with
// RDW_NOCHILDREN, else those of a window without WS_CLIPCHILDREN (it paints over them).
void redrawTree(Window* w, const RECT* area, UINT flags, std::vector<Window*>& done) {
    redrawOne(w, area, flags);
    done.push_back(w);
    if (flags & RDW_NOCHILDREN) return;
    if (!(flags & RDW_ALLCHILDREN) && (w->style & WS_CLIPCHILDREN)) return;
    // The area goes down the tree through screen coordinates into each child's client coordinates.
    // It is not cut on the way, as redrawOne cuts it to each window's own client area.
    RECT screenR = area ? *area : clientBox(w);
    OffsetRect(&screenR, w->client.left, w->client.top);
    for (Window* c : w->children) {
        if (!(c->style & WS_VISIBLE)) continue;
        if (emptyRect(intersection(screenR, c->rect))) continue;
        RECT inClient = screenR;
        OffsetRect(&inClient, -c->client.left, -c->client.top);
        redrawTree(c, &inClient, flags, done);
    }
}

}  // namespace

BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN region, UINT flags) {
    ensureStarted();
    WindowRef w(hwnd ? win(hwnd) : desktop());
    // An update region given as a handle is refused before anything is marked.
    if (!w || region) return FALSE;
    std::vector<Window*> marked;
    redrawTree(w, update, flags, marked);
    if (flags & RDW_UPDATENOW) {
        UpdateWindow(w.hwnd());
    } else if (flags & RDW_ERASENOW) {
        // The frames and backgrounds now, WM_PAINT later from the queue.
        std::vector<HWND> handles;
        // Handles replace the pointers before any message goes out, because a window procedure may
        // destroy windows further down the list.
        for (Window* m : marked) handles.push_back(m->hwnd);
        for (HWND h : handles) {
            WindowRef m(h);
            if (m.gone() || !reallyVisible(m)) continue;
            if (m->frameDirty) {
                m->frameDirty = false;
                caretHideForDrawing();
                send(m, WM_NCPAINT, 0, 0);
                caretRestoreAfterDrawing();
            }
            // Called for its side effect: with TRUE it sends WM_ERASEBKGND if the background is
            // due, and leaves the update region for WM_PAINT.
            if (!m.gone()) GetUpdateRect(h, nullptr, TRUE);
        }
    }
    return TRUE;
}

// Paints the window before its children, and the children from the bottom one up, so that what
// lies on top is drawn last. The handles are copied first, as painting may change the list of
// children.
void UpdateWindow(HWND hwnd) {
    WindowRef w(hwnd);
    if (!w || !reallyVisible(w)) return;
    sendPaintNow(w);
    if (w.gone()) return;
    std::vector<HWND> kids;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) kids.push_back((*it)->hwnd);
    for (HWND k : kids)
        if (Window* c = win(k))
            if ((c->style & WS_VISIBLE) && (needsPaint(c) || !c->children.empty())) UpdateWindow(k);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    WindowRef w(hwnd);
    if (!w || !ps) return 0;
    *ps = PAINTSTRUCT{};
    caretHideForDrawing();
    if (w->frameDirty) {
        w->frameDirty = false;
        send(w, WM_NCPAINT, 0, 0);
        if (w.gone()) return 0;
    }
    // The region and its marks are taken over before the program draws, so anything invalidated
    // while it paints is kept for the next WM_PAINT.
    std::vector<RECT> region = w->update;
    w->update.clear();
    w->internalPaint = false;
    bool erase = w->erase;
    w->erase = false;
    HandedDC d{0, hwnd, DCKind::Paint, w16gdi::offset(region, w->client.left, w->client.top)};
    HDC hdc = handOut(d);
    ps->hdc = hdc;
    // The rectangle around all parts, which can hold pixels that need no painting: 0, 0, 10, 10
    // and 50, 50, 60, 60 give 0, 0, 60, 60. The DC itself is clipped to the exact parts.
    ps->rcPaint = w16gdi::intersection(w16gdi::boundsOf(region),
                                       RECT{0, 0, w->client.right - w->client.left,
                                            w->client.bottom - w->client.top});
    if (w16gdi::emptyRect(ps->rcPaint)) ps->rcPaint = RECT{0, 0, 0, 0};
    // A zero answer to WM_ERASEBKGND means the background was not erased, and fErase passes that
    // on to the program.
    if (erase && hdc) ps->fErase = send(w, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
    else ps->fErase = FALSE;
    return hdc;
}

// The caret hidden by BeginPaint comes back here, even when there is no DC to return.
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) give(ps->hdc);
    caretRestoreAfterDrawing();
}

HDC GetDC(HWND hwnd) {
    ensureStarted();
    if (!hwnd) return handOut(HandedDC{0, 0, DCKind::Screen, {}});
    if (!win(hwnd)) return 0;
    return handOut(HandedDC{0, hwnd, DCKind::Client, {}});
}

HDC GetWindowDC(HWND hwnd) {
    ensureStarted();
    if (!hwnd) return handOut(HandedDC{0, 0, DCKind::Screen, {}});
    if (!win(hwnd)) return 0;
    return handOut(HandedDC{0, hwnd, DCKind::Window, {}});
}

int ReleaseDC(HWND hwnd, HDC hdc) { return give(hdc) ? 1 : 0; }

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
    WindowRef w(hwnd);
    if (!w || (!dx && !dy)) return;
    RECT box = clientBox(w);
    RECT src = scrollRect ? intersection(*scrollRect, box) : box;
    RECT clip = clipRect ? intersection(*clipRect, box) : box;
    // Pixels outside this area are left alone: it bounds the part of the update region that moves
    // and the part that may be uncovered.
    RECT area = intersection(src, clip);
    caretHideForDrawing();
    // Screen coordinates from here on.
    POINT org{w->client.left, w->client.top};
    RECT srcS = src, clipS = clip, areaS = area;
    OffsetRect(&srcS, org.x, org.y);
    OffsetRect(&clipS, org.x, org.y);
    OffsetRect(&areaS, org.x, org.y);
    std::vector<RECT> vis = visibleRegion(w, true);
    // What can be copied: visible source pixels whose destination is visible and in the clip.
    std::vector<RECT> from = w16gdi::intersect(vis, srcS);
    // In a fully visible client area 100 high, scrolled by -10, rows 0 to 100 shift to -10 to 90
    // and are cut to 0 to 90. Rows 90 to 100 get no pixels and are invalidated at the end.
    std::vector<RECT> dest = w16gdi::intersect(w16gdi::offset(from, dx, dy), clipS);
    dest = w16gdi::intersect(dest, vis);
    w16host::Surface& s = w16host::screen();
    if (!dest.empty()) {
        RECT b = w16gdi::boundsOf(dest);
        RECT sb = b;
        OffsetRect(&sb, -dx, -dy);
        int bw = b.right - b.left, bh = b.bottom - b.top;
        // Source and destination usually overlap, so the pixels are read into a buffer before any
        // is written; copying in place would read pixels already overwritten.
        std::vector<uint32_t> copy((size_t)bw * bh);
        for (int y = 0; y < bh; ++y) {
            int sy = sb.top + y;
            for (int x = 0; x < bw; ++x) {
                int sx = sb.left + x;
                copy[(size_t)y * bw + x] =
                    (sx >= 0 && sy >= 0 && sx < s.width && sy < s.height) ? s.row(sy)[sx] : 0;
            }
        }
        for (const RECT& r : dest) {
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    s.row(y)[x] = copy[(size_t)(y - b.top) * bw + (x - b.left)];
            w16host::markDirty(r);
        }
    }
    // The update region moves with the pixels.
    std::vector<RECT> inside = w16gdi::intersect(w->update, area);
    std::vector<RECT> outside = w16gdi::subtract(w->update, area);
    std::vector<RECT> moved = w16gdi::intersect(w16gdi::offset(inside, dx, dy), clip);
    // The part outside goes back first, so that addToUpdate can cut the moved parts against it.
    // The uncovered strips are added only later, as they are already in their final place and must
    // not be shifted.
    w->update = outside;
    for (const RECT& r : moved) addToUpdate(w, r);
    // Children move with the picture when the whole client area scrolls.
    if (!scrollRect) {
        std::vector<HWND> kids;
        for (Window* c : w->children) kids.push_back(c->hwnd);
        for (HWND k : kids) {
            WindowRef c(k);
            if (!c) continue;
            RECT r;
            GetWindowRect(k, &r);
            // The new position is relative to the parent's client area. SWP_NOREDRAW is right here
            // because the child's pixels have already moved with the picture.
            POINT p{r.left - org.x + dx, r.top - org.y + dy};
            SetWindowPos(k, 0, p.x, p.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            // Clipped out of the parent's pixels, a child has nothing to bring along.
            if (!w.gone() && (w->style & WS_CLIPCHILDREN) && !c.gone() && reallyVisible(c))
                invalidateWhole(c);
        }
        if (w.gone()) return;
    }
    // What was not filled by copied pixels needs painting.
    std::vector<RECT> uncovered{areaS};
    for (const RECT& d : dest) uncovered = w16gdi::subtract(uncovered, d);
    for (RECT r : uncovered) {
        OffsetRect(&r, -org.x, -org.y);
        invalidate(w, &r, true);
    }
    // Runs after the children have moved, so that the DCs held for them follow to their new
    // places.
    retargetDCs();
    caretRestoreAfterDrawing();
}
