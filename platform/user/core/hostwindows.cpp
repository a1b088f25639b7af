// The window system as the seamless presenter mirrors it: the visible top-level windows for the
// host, and what the host's window manager did to one of them (activated, iconified, restored,
// moved or closed it) done to the window as Windows does it when a person does the same.
#include "host/host.h"
#include "kernel/kernel.h"
#include "core_internal.h"

namespace w16user {

namespace {

std::vector<w16host::TopWindow> visibleTopWindows() {
    std::vector<w16host::TopWindow> out;
    HWND active = activeWindow();
    for (HWND h : topLevelWindows()) {
        Window* w = win(h);
        if (!w || w->destroying || !(w->style & WS_VISIBLE)) continue;
        w16host::TopWindow t;
        t.id = (uintptr_t)h;
        t.rect = w->rect;
        t.title = w16host::big5ToUtf8(w->text);
        if (t.title.empty()) t.title = w16::moduleName();
        t.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
        t.active = h == active;
        t.iconic = (w->style & WS_MINIMIZE) != 0;
        t.menu = w->cls && w->cls->name == "#32768";
        t.owned = w->owner != 0;
        t.caption = (w->style & WS_CAPTION) == WS_CAPTION;
        out.push_back(t);
    }
    return out;
}

}  // namespace

void registerHostWindows() { w16host::setTopWindowsSource(visibleTopWindows); }

void hostWindowEvent(const w16host::Event& e) {
    using K = w16host::EventKind;
    HWND h = (HWND)e.window;
    if (e.kind == K::Activate && !h) {
        activate(0, WA_INACTIVE);   // another program is active now
        return;
    }
    Window* w = win(h);
    if (!w || !isTopLevel(w) || w->destroying) return;
    // A disabled window (a modal dialog's owner) brings its active popup forward instead.
    if (w->style & WS_DISABLED) {
        HWND popup = GetLastActivePopup(h);
        if (e.kind != K::Move && popup && popup != h && IsWindowEnabled(popup))
            activate(popup, WA_ACTIVE);
        return;
    }
    switch (e.kind) {
    case K::Activate: activate(h, WA_ACTIVE); break;
    case K::Close: PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case K::Minimize:
        if (!IsIconic(h)) PostMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case K::Restore:
        if (IsIconic(h)) PostMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
        break;
    case K::Move:
        SetWindowPos(h, 0, e.x, e.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    default: break;
    }
}

}  // namespace w16user
