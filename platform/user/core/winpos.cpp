// Positions and z-order: SetWindowPos and what is built on it (ShowWindow, MoveWindow,
// BringWindowToTop, minimizing and maximizing), and repainting what a change uncovers.
#include <algorithm>

#include "gdi/region.h"
#include "host/host.h"
#include "core_internal.h"

namespace w16user {

namespace {

// Flags of WM_WINDOWPOSCHANGED that tell DefWindowProc the client area did not move or resize.
constexpr UINT kNoClientSize = 0x0800;
constexpr UINT kNoClientMove = 0x1000;

// Follows the chain of owners, so indirect ownership counts as well. The limit of 64 steps ends
// the walk even if SetWindowWord has made owners point at each other in a circle.
bool isOwnedBy(const Window* w, const Window* owner) {
    for (int depth = 0; w && w->owner && depth < 64; ++depth) {
        if (w->owner == owner->hwnd) return true;
        w = win(w->owner);
    }
    return false;
}

int indexIn(const std::vector<Window*>& list, const Window* w) {
    auto it = std::find(list.begin(), list.end(), w);
    return it == list.end() ? -1 : (int)(it - list.begin());
}

bool topmost(const Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; }

// Keeps the windows w owns directly above it (the top-most band aside).
void liftOwned(Window* w) {
    // The list runs from top to bottom, so "above" means a smaller index. The owned windows are
    // collected in their current order and keep it when they move.
    auto& list = w->parent->children;
    std::vector<Window*> owned;
    for (Window* o : list)
        if (o != w && isOwnedBy(o, w)) owned.push_back(o);
    if (owned.empty()) return;
    std::vector<Window*> moving;
    for (Window* o : owned) {
        if (topmost(w)) o->exStyle |= WS_EX_TOPMOST;
        if (topmost(o) && !topmost(w)) continue;   // already above every normal window
        moving.push_back(o);
    }
    for (Window* o : moving) list.erase(std::remove(list.begin(), list.end(), o), list.end());
    // Looked up after the erase, which may have shifted w. Example: in [W, A, P] with P owned by
    // W, removing P leaves W at 0, and inserting there gives [P, W, A].
    int at = indexIn(list, w);
    list.insert(list.begin() + at, moving.begin(), moving.end());
}

// The window's rectangle in the coordinates that SetWindowPos takes, relative to the parent's
// client corner.
RECT relativeRect(const Window* w) {
    POINT org = clientOrigin(w);
    RECT r = w->rect;
    OffsetRect(&r, -org.x, -org.y);
    return r;
}

// The place for the next minimized window along the bottom of the screen (of the parent's
// client area for a child): square slots of the icon spacing, each icon at the top of its slot
// centred, with room below it for its title wrapped while the icon is active.
POINT iconSlot(const Window* self) {
    int w = iconRect().right;
    const w16host::Surface& s = w16host::screen();
    int areaH = isTopLevel(self) ? s.height : self->parent->client.bottom - self->parent->client.top;
    int y = areaH - kIconSpacing - 2;
    auto at = [&](int slot) { return 4 + slot * (kIconSpacing + 4) + (kIconSpacing - w) / 2; };
    POINT org = clientOrigin(self);
    for (int slot = 0; slot < 64; ++slot) {
        bool taken = false;
        for (Window* o : self->parent->children)
            if (o != self && (o->style & WS_MINIMIZE) && o->rect.left - org.x == at(slot) &&
                o->rect.top - org.y == y)
                taken = true;
        if (!taken) return {at(slot), y};
    }
    return {at(0), y};
}

void saveNormal(Window* w) {
    // Going from minimized to maximized, or back, must not overwrite the saved rectangle with an
    // icon or full-screen one. For the same reason callers save before they set the new style bit.
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) return;
    w->normal = relativeRect(w);
    w->hasNormal = true;
}

// Takes a parent-relative rectangle. SWP_FRAMECHANGED makes SetWindowPos work out the client area
// even if the size happens to stay the same, since the callers have just changed the style.
void place(Window* w, const RECT& r, UINT extra) {
    SetWindowPos(w->hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_FRAMECHANGED | extra);
}

// An icon is opened only when it agrees (WM_QUERYOPEN); false keeps it an icon.
bool mayOpen(WindowRef w) {
    if (!(w->style & WS_MINIMIZE)) return true;
    return send(w, WM_QUERYOPEN, 0, 0) != 0 && !w.gone();
}

// An active icon holds no focus; opened, however that came about, it takes it (its procedure
// may hand it on to a child in WM_SETFOCUS).
void focusOpened(WindowRef w) {
    if (w.gone() || activeWindow() != w.hwnd() || (w->style & WS_MINIMIZE)) return;
    Window* f = win(focusWindow());
    if (!f || !isAncestor(w, f)) SetFocus(w.hwnd());
}

}  // namespace

bool recalcClient(Window* window, WINDOWPOS* move, const RECT* oldWindow, const RECT* oldClient) {
    WindowRef w(window);
    RECT c = relativeRect(w);
    POINT org = clientOrigin(w);
    if (move && oldWindow && oldClient) {
        NCCALCSIZE_PARAMS p{};
        p.rgrc[0] = c;
        p.rgrc[1] = *oldWindow;
        p.rgrc[2] = *oldClient;
        OffsetRect(&p.rgrc[1], -org.x, -org.y);
        OffsetRect(&p.rgrc[2], -org.x, -org.y);
        p.lppos = move;
        send(w, WM_NCCALCSIZE, TRUE, (LPARAM)&p);
        c = p.rgrc[0];
    } else {
        send(w, WM_NCCALCSIZE, FALSE, (LPARAM)&c);
    }
    if (w.gone()) return false;
    OffsetRect(&c, org.x, org.y);
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    RECT old = w->client;
    w->client = c;
    if (c.left != old.left || c.top != old.top)
        for (Window* k : w->children) offsetTree(k, c.left - old.left, c.top - old.top);
    return !EqualRect(&old, &c);
}

MINMAXINFO askMinMax(Window* window) {
    WindowRef w(window);
    Frame f = frameOf(w->style, w->exStyle);
    const w16host::Surface& s = w16host::screen();
    // A top-level window fills the work area of the display it is on; a child its parent.
    RECT area{0, 0, 0, 0};
    if (isTopLevel(w)) {
        area = w16host::workAreaOf(w->rect);
    } else {
        area.right = w->parent->client.right - w->parent->client.left;
        area.bottom = w->parent->client.bottom - w->parent->client.top;
    }
    MINMAXINFO mmi{};
    mmi.ptMaxSize = {area.right - area.left + f.left + f.right,
                     area.bottom - area.top + f.top + f.bottom};
    mmi.ptMaxPosition = {area.left - f.left, area.top - f.top};
    mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = {s.width + 2 * GetSystemMetrics(SM_CXFRAME),
                          s.height + 2 * GetSystemMetrics(SM_CYFRAME)};
    send(w, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
    return mmi;
}

SIZE trackedSize(const MINMAXINFO& mmi, int cx, int cy) {
    cx = std::max((int)mmi.ptMinTrackSize.x, std::min(cx, (int)mmi.ptMaxTrackSize.x));
    cy = std::max((int)mmi.ptMinTrackSize.y, std::min(cy, (int)mmi.ptMaxTrackSize.y));
    return {cx, cy};
}

void placeInZOrder(Window* w, HWND insertAfter) {
    Window* p = w->parent;
    if (!p) return;
    auto& list = p->children;
    // Taken out first, so the indexes below count a list without w. Each path past this point puts
    // it back once.
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    // Children have no top-most band. HWND_TOP and the two top-most values mean the front, and so
    // does an insertAfter that is not a sibling; a valid sibling at index i gives i + 1.
    if (p != desktop()) {
        size_t pos = 0;
        if (insertAfter == HWND_BOTTOM) {
            pos = list.size();
        } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
                   insertAfter != HWND_NOTOPMOST) {
            Window* a = win(insertAfter);
            int i = a ? indexIn(list, a) : -1;
            pos = i >= 0 ? i + 1 : 0;
        }
        list.insert(list.begin() + pos, w);
        return;
    }
    // Top-level windows form two bands in one list, top-most first and normal after them. With
    // HWND_TOP a window stays in its band; placed behind a sibling, it joins the band of that
    // sibling. A top-most owner pulls it into the top-most band whatever was asked.
    bool top = topmost(w);
    Window* after = nullptr;
    if (insertAfter == HWND_TOPMOST) top = true;
    else if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) top = false;
    else if (insertAfter != HWND_TOP) {
        after = win(insertAfter);
        if (after && after->parent == p) top = topmost(after);
        else after = nullptr;
    }
    if (Window* o = win(w->owner))
        if (topmost(o)) top = true;
    if (top) w->exStyle |= WS_EX_TOPMOST;
    else w->exStyle &= ~WS_EX_TOPMOST;
    // Counts the top-most windows at the front, which gives the index where the normal band
    // begins.
    int firstNormal = 0;
    while (firstNormal < (int)list.size() && topmost(list[firstNormal])) ++firstNormal;
    int pos;
    if (insertAfter == HWND_BOTTOM) pos = (int)list.size();
    else if (!after) pos = top ? 0 : firstNormal;
    else pos = indexIn(list, after) + 1;
    // Keeps the bands apart. With [T1, T2, N1, N2] firstNormal is 2: a normal window sent to the
    // top lands at 2, and a top-most one asked to go after N2 is brought back from 4 to 2.
    pos = top ? std::min(pos, firstNormal) : std::max(pos, firstNormal);
    // An owned window never goes below its owner.
    if (Window* o = win(w->owner)) {
        int oi = indexIn(list, o);
        // Inserting at the owner's own index pushes the owner down by one, so the window ends up
        // directly above it.
        if (oi >= 0 && pos > oi) pos = oi;
    }
    list.insert(list.begin() + pos, w);
    liftOwned(w);
}

namespace {

// Invalidates what w (frame and client) and its visible descendants show of the screen
// rectangles, within limit, except the subtree of skip: a window covered there by others is
// not told to paint what nobody sees.
void exposeTree(Window* w, const std::vector<RECT>& screenRects, const RECT& limit, Window* skip) {
    if (w == skip || !(w->style & WS_VISIBLE)) return;
    RECT bound = w16gdi::intersection(w->rect, limit);
    if (w16gdi::emptyRect(bound)) return;
    // Uses what can be seen of the window now, after the change, so the tree, the rectangles and
    // the z-order must be final before this runs.
    for (const RECT& s : w16gdi::intersect(visibleRegion(w, false), screenRects)) {
        RECT r = w16gdi::intersection(s, bound);
        if (w16gdi::emptyRect(r)) continue;
        RECT inClient = w16gdi::intersection(r, w->client);
        // If the piece is not wholly inside the client area, some of the frame is uncovered and
        // has to be redrawn as well.
        if (!EqualRect(&inClient, &r)) w->frameDirty = true;
        if (!w16gdi::emptyRect(inClient)) {
            OffsetRect(&inClient, -w->client.left, -w->client.top);
            invalidate(w, &inClient, true);
        }
    }
    // Children can show only inside this window's client area, so the limit shrinks at each level
    // and a branch without overlap is cut off early.
    RECT inner = w16gdi::intersection(bound, w->client);
    for (Window* c : w->children) exposeTree(c, screenRects, inner, skip);
}

// What each of the siblings shows of itself on the screen.
std::vector<std::vector<RECT>> siblingsSeen(const std::vector<Window*>& siblings) {
    std::vector<std::vector<RECT>> seen;
    for (const Window* s : siblings) seen.push_back(visibleRegion(s, false));
    return seen;
}

// After a change of z-order alone, each sibling repaints only what it shows now and did not
// show before: raising a window repaints what was covered of it, never the whole of it.
void exposeRestacked(const std::vector<Window*>& siblings,
                     const std::vector<std::vector<RECT>>& before) {
    // Entry i of before belongs to sibling i, so both must come from the same snapshot of the
    // order. Taking each old piece away from the present region leaves just the newly uncovered
    // parts.
    for (size_t i = 0; i < siblings.size(); ++i) {
        Window* s = siblings[i];
        std::vector<RECT> gained = visibleRegion(s, false);
        for (const RECT& r : before[i]) gained = w16gdi::subtract(gained, r);
        if (!gained.empty()) exposeTree(s, gained, s->parent->client, nullptr);
    }
}

}  // namespace

void exposeScreen(const std::vector<RECT>& screenRects, Window* skip) {
    if (screenRects.empty()) return;
    // The desktop is invalidated too, since its background may be what comes to light. Its client
    // corner is (0, 0), so screen rectangles need no shift.
    Window* d = desktop();
    for (const RECT& s : screenRects) {
        RECT r = w16gdi::intersection(s, d->client);
        if (!w16gdi::emptyRect(r)) invalidate(d, &r, true);
    }
    for (Window* c : d->children) exposeTree(c, screenRects, d->client, skip);
}

}  // namespace w16user

using namespace w16user;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (const RemoteWindows* remote = lookup(hwnd).remote)
        return remote->setWindowPos(hwnd, insertAfter, x, y, cx, cy, flags);
    WindowRef w(hwnd);
    if (!w || w == desktop()) return FALSE;
    if (w->style & WS_VISIBLE) flags &= ~SWP_SHOWWINDOW;
    else flags &= ~SWP_HIDEWINDOW;
    RECT cur = relativeRect(w);
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) wp.x = cur.left, wp.y = cur.top;
    if (flags & SWP_NOSIZE) wp.cx = cur.right - cur.left, wp.cy = cur.bottom - cur.top;
    send(w, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);
    if (w.gone()) return FALSE;
    flags = wp.flags;
    if (w->style & WS_VISIBLE) flags &= ~SWP_SHOWWINDOW;
    else flags &= ~SWP_HIDEWINDOW;
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);
    bool moved = !(flags & SWP_NOMOVE) && (wp.x != cur.left || wp.y != cur.top);
    bool sized = !(flags & SWP_NOSIZE) &&
                 (wp.cx != cur.right - cur.left || wp.cy != cur.bottom - cur.top);
    if (!moved) flags |= SWP_NOMOVE;
    if (!sized) flags |= SWP_NOSIZE;

    caretHideForDrawing();
    bool wasVisible = reallyVisible(w);
    RECT oldRect = w->rect, oldClient = w->client;
    std::vector<Window*> oldOrder = w->parent->children;
    std::vector<std::vector<RECT>> oldSeen;
    if (!(flags & SWP_NOZORDER) && !(flags & SWP_NOREDRAW) && wasVisible)
        oldSeen = siblingsSeen(oldOrder);
    DWORD oldEx = w->exStyle;
    if (moved) offsetTree(w, wp.x - cur.left, wp.y - cur.top);
    if (sized) {
        w->rect.right = w->rect.left + wp.cx;
        w->rect.bottom = w->rect.top + wp.cy;
    }
    if (moved || sized || (flags & SWP_FRAMECHANGED)) {
        wp.flags = flags;
        recalcClient(w, &wp, &oldRect, &oldClient);
        if (w.gone()) return FALSE;
    }
    if (!(flags & SWP_NOZORDER)) placeInZOrder(w, wp.hwndInsertAfter);
    bool restacked = oldOrder != w->parent->children || oldEx != w->exStyle;
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    bool nowVisible = reallyVisible(w);

    if (!(flags & SWP_NOREDRAW)) {
        bool geometry = moved || sized || (flags & SWP_FRAMECHANGED);
        if (restacked && !geometry && wasVisible && nowVisible) {
            exposeRestacked(oldOrder, oldSeen);
        } else {
            if (wasVisible && (geometry || !nowVisible)) exposeScreen({oldRect}, w);
            if (nowVisible && (geometry || !wasVisible)) invalidateWhole(w);
        }
    }
    retargetDCs();
    caretRestoreAfterDrawing();

    // Only a window that goes out of sight hands activation and focus on; moving or restacking
    // one that is not shown yet (a dialog made active before it appears) keeps them.
    if ((flags & SWP_HIDEWINDOW) || (wasVisible && !nowVisible)) windowLeaving(w, false);
    else if (!(flags & SWP_NOACTIVATE) && isTopLevel(w) && nowVisible && !w->destroying &&
             activeWindow() != hwnd)
        activate(hwnd, WA_ACTIVE);
    if (w.gone()) return TRUE;

    if (w->client.left == oldClient.left && w->client.top == oldClient.top) flags |= kNoClientMove;
    if (w->client.right - w->client.left == oldClient.right - oldClient.left &&
        w->client.bottom - w->client.top == oldClient.bottom - oldClient.top)
        flags |= kNoClientSize;
    RECT now = relativeRect(w);
    WINDOWPOS done{hwnd, wp.hwndInsertAfter, now.left, now.top, now.right - now.left,
                   now.bottom - now.top, flags};
    send(w, WM_WINDOWPOSCHANGED, 0, (LPARAM)&done);
    // An icon's title follows it; a window that is no icon now has none.
    if (!w.gone() && ((w->style & WS_MINIMIZE) || w->iconTitle)) syncIconTitle(w);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    if (const RemoteWindows* remote = lookup(hwnd).remote) return remote->showWindow(hwnd, cmd);
    WindowRef w(hwnd);
    if (!w || w == desktop()) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    bool child = (w->style & WS_CHILD) != 0;
    auto show = [&](bool activateIt) {
        if (w.gone()) return;
        if (!(w->style & WS_VISIBLE)) {
            send(w, WM_SHOWWINDOW, TRUE, 0);
            if (w.gone()) return;
        }
        UINT f = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
        if (!activateIt || child) f |= SWP_NOACTIVATE | SWP_NOZORDER;
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, f);
    };
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        send(w, WM_SHOWWINDOW, FALSE, 0);
        if (!w.gone())
            SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: {
        // A child is minimized within its parent's client area, as Windows does it.
        if (!(w->style & WS_MINIMIZE)) {
            saveNormal(w);
            w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
            POINT at = iconSlot(w);
            RECT r = iconRect();
            OffsetRect(&r, at.x, at.y);
            if (!wasVisible) send(w, WM_SHOWWINDOW, TRUE, 0);
            if (w.gone()) break;
            place(w, r, SWP_SHOWWINDOW | (cmd == SW_SHOWMINIMIZED ? 0 : SWP_NOACTIVATE));
            // An icon holds no focus: its keys come to it as the active window's (a child's
            // focus goes to its parent).
            Window* f = win(focusWindow());
            if (!w.gone() && f && isAncestor(w, f)) SetFocus(child ? w->parent->hwnd : 0);
        } else {
            show(cmd == SW_SHOWMINIMIZED);
        }
        if (!w.gone() && cmd == SW_MINIMIZE && activeWindow() == hwnd) activateOtherThan(w);
        break;
    }
    case SW_SHOWMAXIMIZED: {
        // A child fills its parent's client area.
        if (!(w->style & WS_MAXIMIZE)) {
            bool wasIcon = (w->style & WS_MINIMIZE) != 0;
            if (!mayOpen(w)) break;
            saveNormal(w);
            w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            // Where and how large, as the window answers; its tracking sizes bound it too.
            MINMAXINFO mmi = askMinMax(w);
            if (w.gone()) break;
            SIZE size = trackedSize(mmi, mmi.ptMaxSize.x, mmi.ptMaxSize.y);
            RECT r{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + size.cx,
                   mmi.ptMaxPosition.y + size.cy};
            if (!wasVisible) send(w, WM_SHOWWINDOW, TRUE, 0);
            if (w.gone()) break;
            place(w, r, SWP_SHOWWINDOW);
            if (!w.gone()) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            if (wasIcon) focusOpened(w);
        } else {
            show(true);
        }
        break;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
        if ((w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && w->hasNormal) {
            bool wasIcon = (w->style & WS_MINIMIZE) != 0;
            if (!mayOpen(w)) break;
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            // The restored size keeps within what the window allows now.
            MINMAXINFO mmi = askMinMax(w);
            if (w.gone()) break;
            RECT r = w->normal;
            SIZE size = trackedSize(mmi, r.right - r.left, r.bottom - r.top);
            r.right = r.left + size.cx;
            r.bottom = r.top + size.cy;
            if (!wasVisible) send(w, WM_SHOWWINDOW, TRUE, 0);
            if (w.gone()) break;
            place(w, r,
                  SWP_SHOWWINDOW | (cmd == SW_SHOWNOACTIVATE || child ? SWP_NOACTIVATE : 0));
            if (cmd != SW_SHOWNOACTIVATE && !child && !w.gone())
                SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            if (wasIcon) focusOpened(w);
        } else {
            show(cmd != SW_SHOWNOACTIVATE);
        }
        break;
    case SW_SHOWNA:
        show(false);
        break;
    case SW_SHOW:
    default:
        show(true);
        break;
    }
    return wasVisible;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    Window* w = win(hwnd);
    if (!w || w == desktop() || !placement) return FALSE;
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    // (-1, -1) stands for a position that is not known; only the one matching the present state is
    // filled in below.
    p.ptMinPosition = p.ptMaxPosition = {-1, -1};
    RECT now = relativeRect(w);
    bool sized = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
    // While minimized or maximized the normal rectangle is the saved one; otherwise, or if none
    // was saved, it is the present one.
    p.rcNormalPosition = sized && w->hasNormal ? w->normal : now;
    if (w->style & WS_MINIMIZE) {
        p.showCmd = SW_SHOWMINIMIZED;
        p.ptMinPosition = {now.left, now.top};
    } else if (w->style & WS_MAXIMIZE) {
        p.showCmd = SW_SHOWMAXIMIZED;
        p.ptMaxPosition = {now.left, now.top};
    } else {
        p.showCmd = SW_SHOWNORMAL;
    }
    *placement = p;
    return TRUE;
}

void BringWindowToTop(HWND hwnd) {
    if (const RemoteWindows* remote = lookup(hwnd).remote) {
        remote->bringToTop(hwnd);
        return;
    }
    if (!win(hwnd)) return;
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

HWND GetLastActivePopup(HWND hwnd) {
    if (const RemoteWindows* remote = lookup(hwnd).remote) return remote->lastActivePopup(hwnd);
    Window* w = win(hwnd);
    if (!w) return 0;
    Window* p = win(w->lastActivePopup);
    if (p && p != w && (p->style & WS_VISIBLE) && !p->destroying && isOwnedBy(p, w))
        return p->hwnd;
    return hwnd;
}
