// The seamless presenter: each visible top-level window of the program is an undecorated host
// window of its own, of its size (times the scale) at its place on the host's work area, that
// shows its part of the screen. The platform draws every pixel, caption and frame included;
// the host's window manager keeps WS_EX_TOPMOST windows above its other windows, and what it
// does to a host window (focus, iconify, restore, close, move) comes back as the host's events.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <map>

#include "host/host_internal.h"

namespace w16host::sdl::windows {

namespace {

struct HostWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    TopWindow shown;            // as the host window shows it now
    bool stale = true;          // its picture needs showing
    Uint64 placedAt = 0;        // when we last moved it (its own moves echo back after)
    Uint64 mappedAt = 0;        // when it was shown: a window manager focuses new windows
};

std::map<uintptr_t, HostWindow> g_windows;
std::vector<uintptr_t> g_order;      // top first, as last stacked
uintptr_t g_active = 0;
// The host window we asked the window manager to focus, until it has: focus changes that
// arrive meanwhile are the echo of earlier ones, not a person's doing.
uintptr_t g_focusAsked = 0;
Uint64 g_focusAskedAt = 0;
constexpr Uint64 kEchoMs = 500;
// When our host windows lost the keyboard, until we know where it went; and whether another
// program of the host has it (then the program has no active window, as on Windows).
Uint64 g_lostAt = 0;
bool g_away = false;
// While away: one of ours got the keyboard then; it is back if it still has it a moment later
// (a window manager's grabs lend the keyboard for a moment).
Uint64 g_backAt = 0;
constexpr Uint64 kAwayMs = 200;
constexpr Uint64 kFrameMs = 15;
Uint64 g_lastFrame = 0;
bool g_framePending = false;

int width(const RECT& r) { return std::max(1, (int)(r.right - r.left)); }
int height(const RECT& r) { return std::max(1, (int)(r.bottom - r.top)); }

SDL_Rect hostRect(const RECT& r) {
    SDL_Rect work = workArea();
    int s = hostScale();
    return {work.x + r.left * s, work.y + r.top * s, width(r) * s, height(r) * s};
}

HostWindow* byId(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    for (auto& [id, h] : g_windows)
        if (h.window == w) return &h;
    return nullptr;
}

uintptr_t idOf(const HostWindow* h) {
    for (auto& [id, w] : g_windows)
        if (&w == h) return id;
    return 0;
}

bool makeTexture(HostWindow& h) {
    if (h.texture) SDL_DestroyTexture(h.texture);
    h.texture = SDL_CreateTexture(h.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  width(h.shown.rect), height(h.shown.rect));
    SDL_SetTextureScaleMode(h.texture, SDL_ScaleModeNearest);
    h.stale = true;
    return h.texture != nullptr;
}

// The screen's pixels of r (screen coordinates) into the window's picture.
void upload(HostWindow& h, RECT r) {
    Surface& s = screen();
    const RECT& w = h.shown.rect;
    r.left = std::max({r.left, w.left, 0});
    r.top = std::max({r.top, w.top, 0});
    r.right = std::min({r.right, w.right, s.width});
    r.bottom = std::min({r.bottom, w.bottom, s.height});
    if (r.right <= r.left || r.bottom <= r.top || !h.texture) return;
    SDL_Rect area = {(int)(r.left - w.left), (int)(r.top - w.top), (int)(r.right - r.left),
                     (int)(r.bottom - r.top)};
    SDL_UpdateTexture(h.texture, &area, s.row(r.top) + r.left, s.width * 4);
    h.stale = true;
}

void render(HostWindow& h) {
    SDL_RenderClear(h.renderer);
    SDL_RenderCopy(h.renderer, h.texture, nullptr, nullptr);
    SDL_RenderPresent(h.renderer);
    h.stale = false;
}

void renderStale() {
    for (auto& [id, h] : g_windows)
        if (h.stale && !h.shown.iconic) render(h);
    g_lastFrame = SDL_GetTicks64();
    g_framePending = false;
}

HostWindow* create(const TopWindow& t) {
    HostWindow h;
    h.shown = t;
    SDL_Rect r = hostRect(t.rect);
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (t.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (t.owned || t.menu) flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (t.menu) flags |= SDL_WINDOW_POPUP_MENU;
    h.window = SDL_CreateWindow(t.title.c_str(), r.x, r.y, r.w, r.h, flags);
    if (!h.window) {
        fprintf(stderr, "w16: SDL window: %s\n", SDL_GetError());
        return nullptr;
    }
    h.renderer = SDL_CreateRenderer(h.window, -1, 0);
    if (!h.renderer || !makeTexture(h)) {
        fprintf(stderr, "w16: SDL renderer: %s\n", SDL_GetError());
        if (h.renderer) SDL_DestroyRenderer(h.renderer);
        SDL_DestroyWindow(h.window);
        return nullptr;
    }
    upload(h, t.rect);
    render(h);
    h.placedAt = h.mappedAt = SDL_GetTicks64();
    if (!t.iconic) SDL_ShowWindow(h.window);
    // The window manager may have put it elsewhere: it goes where the program put it.
    SDL_SetWindowPosition(h.window, r.x, r.y);
    if (t.iconic) SDL_MinimizeWindow(h.window);
    return &(g_windows[t.id] = h);
}

void destroy(HostWindow& h) {
    if (h.texture) SDL_DestroyTexture(h.texture);
    if (h.renderer) SDL_DestroyRenderer(h.renderer);
    if (h.window) SDL_DestroyWindow(h.window);
}

// The host window to the window's new state.
void update(HostWindow& h, const TopWindow& t) {
    TopWindow was = h.shown;
    h.shown = t;
    if (t.title != was.title) SDL_SetWindowTitle(h.window, t.title.c_str());
    if (t.topmost != was.topmost) SDL_SetWindowAlwaysOnTop(h.window, t.topmost ? SDL_TRUE : SDL_FALSE);
    bool moved = t.rect.left != was.rect.left || t.rect.top != was.rect.top;
    bool sized = width(t.rect) != width(was.rect) || height(t.rect) != height(was.rect);
    if (moved || sized) {
        SDL_Rect r = hostRect(t.rect);
        h.placedAt = SDL_GetTicks64();
        if (sized) {
            SDL_SetWindowSize(h.window, r.w, r.h);
            makeTexture(h);
        }
        SDL_SetWindowPosition(h.window, r.x, r.y);
        // What lies there on the screen now: the window's own pixels once it has drawn them.
        upload(h, t.rect);
    }
    if (t.iconic != was.iconic) {
        if (t.iconic) SDL_MinimizeWindow(h.window);
        else SDL_RestoreWindow(h.window);
    }
}

// The host windows stacked as the program stacks its windows; the window manager keeps the
// topmost ones above the rest, whatever the order asked.
void restack(const std::vector<uintptr_t>& order) {
    Display* display = nullptr;
    std::vector<::Window> xwindows;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(g_windows[*it].window, &info) || info.subsystem != SDL_SYSWM_X11)
            continue;
        display = info.info.x11.display;
        xwindows.push_back(info.info.x11.window);
    }
    if (!display) return;
    for (::Window w : xwindows) XRaiseWindow(display, w);
    XFlush(display);
}

// The host window of ours that has the keyboard now, as the X server says (SDL tells of focus
// changes a while after them), or as SDL says elsewhere; null for none of ours.
HostWindow* keyboardOwner() {
    for (auto& [id, h] : g_windows) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(h.window, &info) || info.subsystem != SDL_SYSWM_X11) break;
        ::Window focused = 0;
        int revert = 0;
        XGetInputFocus(info.info.x11.display, &focused, &revert);
        for (auto& [other, o] : g_windows) {
            SDL_SysWMinfo oi;
            SDL_VERSION(&oi.version);
            if (SDL_GetWindowWMInfo(o.window, &oi) && oi.info.x11.window == focused) return &o;
        }
        return nullptr;
    }
    SDL_Window* w = SDL_GetKeyboardFocus();
    return w ? byId(SDL_GetWindowID(w)) : nullptr;
}

void focus(uintptr_t id) {
    HostWindow& h = g_windows[id];
    if (h.shown.iconic || h.shown.menu) return;
    g_focusAsked = id;
    g_focusAskedAt = SDL_GetTicks64();
    SDL_RaiseWindow(h.window);
}

void queue(EventKind kind, uintptr_t id, int x = 0, int y = 0) {
    Event e;
    e.kind = kind;
    e.window = id;
    e.x = x;
    e.y = y;
    queueEvent(e);
}

}  // namespace

void present() {
    std::vector<TopWindow> now = topWindows();
    std::vector<uintptr_t> order;
    uintptr_t active = 0;
    for (const TopWindow& t : now) {
        auto it = g_windows.find(t.id);
        if (it == g_windows.end()) {
            if (!create(t)) continue;
        } else {
            update(it->second, t);
        }
        order.push_back(t.id);
        if (t.active) active = t.id;
    }
    for (auto it = g_windows.begin(); it != g_windows.end();) {
        if (std::find(order.begin(), order.end(), it->first) == order.end()) {
            destroy(it->second);
            it = g_windows.erase(it);
        } else {
            ++it;
        }
    }
    if (order != g_order) restack(order);
    g_order = order;
    if (active && active != g_active) focus(active);
    g_active = active;

    RECT r = takeDirty();
    if (r.right > r.left && r.bottom > r.top)
        for (auto& [id, h] : g_windows) upload(h, r);
    if (SDL_GetTicks64() - g_lastFrame >= kFrameMs) renderStale();
    else g_framePending = true;
}

bool checkFocus() {
    Uint64 now = SDL_GetTicks64();
    if (g_away && g_backAt && now - g_backAt >= kAwayMs) {
        // Back from another program: whichever of ours the person chose is active.
        g_backAt = 0;
        HostWindow* h = keyboardOwner();
        if (!h || h->shown.menu) return false;
        g_away = false;
        g_focusAsked = 0;
        queue(EventKind::Activate, idOf(h));
        return true;
    }
    if (!g_lostAt || now - g_lostAt < kAwayMs) return false;
    g_lostAt = 0;
    if (g_away || !g_active || keyboardOwner()) return false;
    g_away = true;
    queue(EventKind::Activate, 0);
    return true;
}

void flush(bool force) {
    if (g_framePending && (force || SDL_GetTicks64() - g_lastFrame >= kFrameMs)) renderStale();
}

void raise() {
    uintptr_t id = g_active ? g_active : (g_order.empty() ? 0 : g_order.back());
    auto it = g_windows.find(id);
    if (it == g_windows.end()) return;
    SDL_RestoreWindow(it->second.window);
    focus(id);
}

void setTextInputSpot(const RECT& r) {
    for (auto& [id, h] : g_windows) {
        const RECT& w = h.shown.rect;
        if (h.shown.menu || r.left < w.left || r.top < w.top || r.left >= w.right || r.top >= w.bottom)
            continue;
        int s = hostScale();
        SDL_Rect spot = {(int)(r.left - w.left) * s, (int)(r.top - w.top) * s,
                         std::max(1, (int)(r.right - r.left) * s),
                         std::max(1, (int)(r.bottom - r.top) * s)};
        SDL_SetTextInputRect(&spot);
        return;
    }
}

RECT hostRectOf(const RECT& r, uintptr_t top, bool window) {
    int s = hostScale();
    auto it = g_windows.find(top);
    if (it == g_windows.end()) {
        // Not shown on the host: where its host window would be.
        SDL_Rect h = hostRect(r);
        return {h.x, h.y, h.x + h.w, h.y + h.h};
    }
    const RECT& w = it->second.shown.rect;
    int x = 0, y = 0;
    if (!window) SDL_GetWindowPosition(it->second.window, &x, &y);
    int left = x + (int)(r.left - w.left) * s, topY = y + (int)(r.top - w.top) * s;
    return {left, topY, left + (int)(r.right - r.left) * s, topY + (int)(r.bottom - r.top) * s};
}

void pointerOf(Uint32 windowId, int wx, int wy, int& x, int& y, uintptr_t& window) {
    // Where the pointer is on the host's screen: the host window may have moved since the
    // event (a drag by our caption moves it under the pointer).
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    HostWindow* h = byId(windowId);
    if (h && (gx == 0 && gy == 0)) {
        // No global pointer here: the event's point in the window as we placed it.
        SDL_Rect r = hostRect(h->shown.rect);
        gx = r.x + wx;
        gy = r.y + wy;
    }
    SDL_Rect work = workArea();
    int s = hostScale();
    Surface& scr = screen();
    x = std::clamp((gx - work.x) / s, 0, scr.width - 1);
    y = std::clamp((gy - work.y) / s, 0, scr.height - 1);
    window = h ? idOf(h) : 0;
}

bool windowEvent(const SDL_WindowEvent& ev) {
    HostWindow* h = byId(ev.windowID);
    if (!h) return false;
    uintptr_t id = idOf(h);
    Uint64 now = SDL_GetTicks64();
    switch (ev.event) {
    case SDL_WINDOWEVENT_CLOSE:
        queue(EventKind::Close, id);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        g_lostAt = now;
        return false;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        g_lostAt = 0;
        if (g_away) {
            g_backAt = now;
            return false;
        }
        if (id == g_focusAsked) {
            g_focusAsked = 0;
            return false;
        }
        if (g_focusAsked && now - g_focusAskedAt < kEchoMs) return false;
        if (id == g_active || h->shown.menu) return false;
        if (now - h->mappedAt < kEchoMs) {
            // The window manager's welcome to a new window, not a person's click: the
            // program's own active window keeps the keyboard.
            if (g_windows.count(g_active)) focus(g_active);
            return false;
        }
        queue(EventKind::Activate, id);
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (h->shown.iconic) return false;
        h->shown.iconic = true;   // as the host shows it; the program follows
        queue(EventKind::Minimize, id);
        return true;
    case SDL_WINDOWEVENT_RESTORED:
        render(*h);
        if (!h->shown.iconic) return false;
        h->shown.iconic = false;
        queue(EventKind::Restore, id);
        return true;
    case SDL_WINDOWEVENT_MOVED: {
        // Moved by the window manager, not by us: the window follows.
        if (now - h->placedAt < 1000) return false;
        SDL_Rect r = hostRect(h->shown.rect), work = workArea();
        if (ev.data1 == r.x && ev.data2 == r.y) return false;
        int s = hostScale();
        queue(EventKind::Move, id, (ev.data1 - work.x) / s, (ev.data2 - work.y) / s);
        return true;
    }
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!h->shown.iconic) render(*h);
        return false;
    default:
        return false;
    }
}

}  // namespace w16host::sdl::windows
