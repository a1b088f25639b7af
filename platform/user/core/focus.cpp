// Focus, activation and capture. The program is active while one of its windows is: the first
// activation tells every top-level window WM_ACTIVATEAPP TRUE, the last deactivation FALSE.
#include "core_internal.h"
#include "host/host.h"

namespace w16user {

namespace {

HWND g_focus = 0;
HWND g_active = 0;
HWND g_capture = 0;
unsigned g_focusMoves = 0;   // counts every change of g_focus by SetFocus

WORD minimized(HWND hwnd) { return IsIconic(hwnd) ? 1 : 0; }

void tellApp(BOOL active) {
    for (HWND h : topLevelWindows())
        if (Window* w = win(h)) send(w, WM_ACTIVATEAPP, (WPARAM)active, 0);
}

bool canActivate(const Window* w) {
    // An icon's title is never activated: a click on it activates its icon.
    return w && isTopLevel(w) && (w->style & WS_VISIBLE) && !w->destroying &&
           !(win(w->owner) && win(w->owner)->iconTitle == w->hwnd);
}

}  // namespace

HWND focusWindow() { return g_focus; }
HWND activeWindow() { return g_active; }
HWND captureWindow() { return g_capture; }

void activate(HWND hwnd, int how) {
    WindowRef w(hwnd);
    if (w) w = topLevelOf(w);
    if (w && w == desktop()) w = nullptr;
    // A window on its way out is never made active: its hiding has just handed activation on.
    if (w && w->destroying) return;
    hwnd = w ? w->hwnd : 0;
    if (hwnd == g_active) return;
    HWND old = g_active;
    if (WindowRef o(old); !o.gone()) {
        send(o, WM_NCACTIVATE, FALSE, 0);
        if (!o.gone()) send(o, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, minimized(old)));
        // Another window was activated while this one was told: that one stays active.
        if (g_active != old) return;
    }
    if (w.gone()) {
        g_active = 0;
        if (old) tellApp(FALSE);
        if (win(g_focus)) SetFocus(0);
        g_focus = 0;
        return;
    }
    g_active = hwnd;
    // The top owner remembers its most recently active popup.
    Window* root = w;
    for (int depth = 0; root->owner && win(root->owner) && depth < 64; ++depth) root = win(root->owner);
    root->lastActivePopup = hwnd;
    // The whole family comes up: the top owner with its popups above it, this one on top.
    HWND rootHandle = root->hwnd;
    if (rootHandle != hwnd)
        SetWindowPos(rootHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!w.gone()) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!old && !w.gone()) tellApp(TRUE);
    if (g_active != hwnd || w.gone()) return;
    send(w, WM_NCACTIVATE, TRUE, 0);
    if (g_active != hwnd || w.gone()) return;
    send(w, WM_ACTIVATE, (WPARAM)how, MAKELPARAM(old, minimized(hwnd)));
    // Focus left in a window that is no longer active goes nowhere.
    Window* f = win(g_focus);
    if (f && g_active == hwnd && !isAncestor(w, f)) SetFocus(0);
}

void activateOtherThan(Window* w) {
    HWND self = w->hwnd;
    if (g_active != self && !(win(g_active) && isAncestor(w, win(g_active)))) return;
    // The owner first, then the next window down that can take it.
    if (Window* o = win(w->owner))
        if (canActivate(o) && !(o->style & WS_DISABLED)) {
            activate(o->hwnd, WA_ACTIVE);
            return;
        }
    for (HWND h : topLevelWindows()) {
        Window* c = win(h);
        if (h == self || !canActivate(c) || (c->style & WS_DISABLED)) continue;
        activate(h, WA_ACTIVE);
        return;
    }
    activate(0, WA_INACTIVE);
}

void windowLeaving(Window* window, bool destroying) {
    WindowRef w(window);
    HWND self = w.hwnd();
    if (Window* c = win(g_capture))
        if (isAncestor(w, c)) ReleaseCapture();
    if (w.gone()) return;
    if (isTopLevel(w) && g_active == self) activateOtherThan(w);
    if (w.gone()) return;
    Window* f = win(g_focus);
    if (f && isAncestor(w, f)) {
        // The focus goes to the parent of a child that leaves, else nowhere.
        Window* p = w->parent;
        if ((w->style & WS_CHILD) && p && p != desktop() && !p->destroying && reallyVisible(p))
            SetFocus(p->hwnd);
        else
            SetFocus(0);
    }
    if (destroying) {
        if (g_focus == self) g_focus = 0;
        if (g_active == self) g_active = 0;
        if (g_capture == self) {
            g_capture = 0;
            w16host::setCapture(false);
        }
    }
}

}  // namespace w16user

using namespace w16user;

HWND SetFocus(HWND hwnd) {
    ensureStarted();
    WindowRef w(hwnd);
    if (hwnd && !w) return 0;
    HWND old = g_focus;
    if (hwnd == old) return old;
    if (w) {
        if (w == desktop()) return 0;
        Window* top = topLevelOf(w);
        if (top->hwnd != g_active) {
            activate(top->hwnd, WA_ACTIVE);
            if (w.gone()) return old;
            if (g_focus == hwnd) return old;
            // Its window stayed inactive (it refused, or another took over): the focus stays.
            if (topLevelOf(w)->hwnd != g_active) return 0;
        }
    }
    // The new focus is recorded before the old window hears of it, so that GetFocus names the
    // new one during WM_KILLFOCUS; a window that moves the focus there wins, and the window we
    // set out to focus then hears nothing.
    HWND before = g_focus;
    // What the input method was composing belonged to the old focus.
    endComposition(true);
    g_focus = hwnd;
    unsigned move = ++g_focusMoves;
    if (Window* o = win(before)) send(o, WM_KILLFOCUS, hwnd, 0);
    if (g_focusMoves != move) return old;
    if (!w.gone()) send(w, WM_SETFOCUS, before, 0);
    else g_focus = 0;
    return old;
}

HWND GetFocus() { return win(g_focus) ? g_focus : 0; }

HWND SetActiveWindow(HWND hwnd) {
    ensureStarted();
    HWND old = g_active;
    Window* w = win(hwnd);
    if (!w || !isTopLevel(w)) return old;
    activate(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() { return win(g_active) ? g_active : 0; }

HWND SetCapture(HWND hwnd) {
    HWND old = g_capture;
    g_capture = win(hwnd) ? hwnd : 0;
    if (g_capture && !old) w16host::setCapture(true);
    return old;
}

void ReleaseCapture() {
    HWND old = g_capture;
    g_capture = 0;
    if (old) w16host::setCapture(false);
}

HWND GetCapture() { return win(g_capture) ? g_capture : 0; }
