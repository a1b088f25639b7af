// The seamless presenter: each visible top-level window of the program is an undecorated host
// window of its own, of its size (times the scale) at its place on the host's work area, that
// shows its part of the screen. The platform draws every pixel, caption and frame included;
// the host's window manager keeps WS_EX_TOPMOST windows above its other windows, and what it
// does to a host window (focus, iconify, restore, close, move) comes back as the host's events.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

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
    SDL_Rect pressedAt{};       // where it was as a press began: the pointer's frame meanwhile
    int shiftX = 0, shiftY = 0; // where the program has it less where the host has it
    bool shiftTaken = false;    // the shift is the one the press began with
    std::vector<RECT> shape;    // the parts of it no window of ours above covers (screen)
    std::vector<RECT> covered;  // the rest: another window's pixels on the screen
    RECT kept{};                // the place last checked against the work areas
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
// The pointer on the host's screen as the last X event put it, until a mouse event takes it.
bool g_rootFresh = false;
int g_rootX = 0, g_rootY = 0;
unsigned g_buttons = 0;   // the buttons held down on our host windows, a bit each

int width(const RECT& r) { return std::max(1, (int)(r.right - r.left)); }
int height(const RECT& r) { return std::max(1, (int)(r.bottom - r.top)); }

SDL_Rect hostRect(const RECT& r) {
    SDL_Rect all = desktop();
    int s = hostScale();
    return {all.x + r.left * s, all.y + r.top * s, width(r) * s, height(r) * s};
}

// The X window of a host window, with its connection; false elsewhere (Wayland, dummy).
bool xWindowOf(const HostWindow& h, Display*& display, ::Window& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!h.window || !SDL_GetWindowWMInfo(h.window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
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

// What a host window shows where another window of ours covers it on the screen: the window's
// own pixels there were never drawn, and the other window's would be a ghost of it wherever the
// host puts the two apart (Wayland places windows itself, and no shape makes a hole there).
constexpr uint32_t kCovered = 0xC0C0C0;

// The screen's pixels of r (screen coordinates) into the window's picture, but for the parts
// that other windows cover.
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
    for (const RECT& c : h.covered) {
        RECT i = {std::max(c.left, r.left), std::max(c.top, r.top), std::min(c.right, r.right),
                  std::min(c.bottom, r.bottom)};
        if (i.left >= i.right || i.top >= i.bottom) continue;
        std::vector<uint32_t> fill((size_t)(i.right - i.left) * (i.bottom - i.top), kCovered);
        SDL_Rect part = {(int)(i.left - w.left), (int)(i.top - w.top), (int)(i.right - i.left),
                         (int)(i.bottom - i.top)};
        SDL_UpdateTexture(h.texture, &part, fill.data(), part.w * 4);
    }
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
    // On Wayland a popup menu is an xdg popup, which needs a parent of the compositor's liking
    // and a grab: a plain window there.
    if (t.menu && placesWindows()) flags |= SDL_WINDOW_POPUP_MENU;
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
    watchConnection(h.window);
    watchModifiers(h.window);
    upload(h, t.rect);
    render(h);
    h.pressedAt = r;
    h.placedAt = h.mappedAt = SDL_GetTicks64();
    if (!t.iconic) SDL_ShowWindow(h.window);
    // The window manager may have put it elsewhere: it goes where the program put it.
    SDL_SetWindowPosition(h.window, r.x, r.y);
    if (t.iconic) SDL_MinimizeWindow(h.window);
    return &(g_windows[t.id] = h);
}

void destroy(HostWindow& h) {
    if (lost()) return;   // nothing to ask of a dead connection; the process is ending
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
        ::Window x;
        if (xWindowOf(g_windows[*it], display, x)) xwindows.push_back(x);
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
    // A window manager that keeps no window "above" (weston's) raised it over our topmost
    // ones: the windows above it in the program's order go over it again.
    auto at = std::find(g_order.begin(), g_order.end(), id);
    if (at != g_order.end()) restack(std::vector<uintptr_t>(g_order.begin(), at + 1));
}

void queue(EventKind kind, uintptr_t id, int x = 0, int y = 0) {
    Event e;
    e.kind = kind;
    e.window = id;
    e.x = x;
    e.y = y;
    queueEvent(e);
}


bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// r less every rectangle of cover, as rectangles.
std::vector<RECT> subtract(const RECT& r, const std::vector<RECT>& cover) {
    std::vector<RECT> parts = {r};
    for (const RECT& c : cover) {
        std::vector<RECT> next;
        for (const RECT& p : parts) {
            RECT i = {std::max(p.left, c.left), std::max(p.top, c.top), std::min(p.right, c.right),
                      std::min(p.bottom, c.bottom)};
            if (i.left >= i.right || i.top >= i.bottom) {
                next.push_back(p);
                continue;
            }
            if (p.top < i.top) next.push_back({p.left, p.top, p.right, i.top});
            if (i.bottom < p.bottom) next.push_back({p.left, i.bottom, p.right, p.bottom});
            if (p.left < i.left) next.push_back({p.left, i.top, i.left, i.bottom});
            if (i.right < p.right) next.push_back({i.right, i.top, p.right, i.bottom});
        }
        parts = std::move(next);
    }
    return parts;
}

// Each host window shows its own window only: where one of ours above it covers it on the
// screen, the pixels there are that window's, so the host window has a hole there (for the eye
// and for the pointer) through which that window's own host window is seen and clicked,
// whichever way the window manager stacks the two; where no hole can be made (Wayland) it
// shows nothing of the other window there.
void reshape(const std::vector<uintptr_t>& order) {
    std::vector<RECT> above;
    int s = hostScale();
    for (uintptr_t id : order) {
        HostWindow& h = g_windows[id];
        if (h.shown.iconic) continue;
        std::vector<RECT> shape = subtract(h.shown.rect, above);
        above.push_back(h.shown.rect);
        if (shape.size() == h.shape.size() && std::equal(shape.begin(), shape.end(), h.shape.begin(), same))
            continue;
        h.shape = shape;
        h.covered = subtract(h.shown.rect, shape);
        upload(h, h.shown.rect);
        Display* display;
        ::Window x;
        if (!xWindowOf(h, display, x)) continue;
        std::vector<XRectangle> rects;
        for (const RECT& p : shape)
            rects.push_back({(short)((p.left - h.shown.rect.left) * s), (short)((p.top - h.shown.rect.top) * s),
                             (unsigned short)((p.right - p.left) * s), (unsigned short)((p.bottom - p.top) * s)});
        for (int kind : {ShapeBounding, ShapeInput})
            XShapeCombineRectangles(display, x, kind, 0, 0, rects.data(), (int)rects.size(), ShapeSet,
                                    Unsorted);
        XFlush(display);
    }
}

// A caption the pointer can't reach is no use: a window whose caption lies outside every work
// area (under a shell's bar, on a display that is gone) is moved, as a window manager moves it,
// to the nearest work area.
void keepCaption(HostWindow& h, uintptr_t id) {
    const TopWindow& t = h.shown;
    if (!t.caption || t.iconic || t.menu || same(h.kept, t.rect)) return;
    h.kept = t.rect;
    SDL_Rect all = desktop();
    int s = hostScale();
    SDL_Rect r = hostRect(t.rect);
    const int reach = std::min(r.w, 48 * s);   // this much of the caption's width in reach
    const SDL_Rect* best = nullptr;
    long bestDistance = 0;
    for (const HostDisplay& d : displays()) {
        const SDL_Rect& w = d.work;
        int left = std::max(r.x, w.x), right = std::min(r.x + r.w, w.x + w.w);
        if (r.y >= w.y && r.y < w.y + w.h && right - left >= reach) return;
        long dx = std::max({0, w.x - (r.x + r.w), r.x - (w.x + w.w)});
        long dy = std::max({0, w.y - r.y, r.y - (w.y + w.h)});
        if (!best || dx * dx + dy * dy < bestDistance) {
            best = &w;
            bestDistance = dx * dx + dy * dy;
        }
    }
    if (!best) return;
    int x = std::clamp(r.x, best->x + reach - r.w, best->x + best->w - reach);
    int y = std::clamp(r.y, best->y, best->y + best->h - 24 * s);
    queue(EventKind::Move, id, (x - all.x) / s, (y - all.y) / s);
}

}  // namespace

void present() {
    if (lost()) return;
    std::vector<TopWindow> now = topWindows();
    std::vector<uintptr_t> order;
    uintptr_t active = 0;
    bool placed = false;
    for (const TopWindow& t : now) {
        auto it = g_windows.find(t.id);
        if (it == g_windows.end()) {
            if (!create(t)) continue;
        } else {
            Uint64 was = it->second.placedAt;
            update(it->second, t);
            placed = placed || it->second.placedAt != was;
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
    // A host window made or moved takes the caret's spot with it.
    if (RECT spot; (order != g_order || placed) && textInputSpot(spot)) setTextInputSpot(spot);
    if (order != g_order) restack(order);
    g_order = order;
    reshape(order);
    if (!g_buttons)
        for (uintptr_t id : order) keepCaption(g_windows[id], id);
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
    if (lost()) return;
    if (g_framePending && (force || SDL_GetTicks64() - g_lastFrame >= kFrameMs)) renderStale();
}

void raise() {
    if (lost()) return;
    uintptr_t id = g_active ? g_active : (g_order.empty() ? 0 : g_order.back());
    auto it = g_windows.find(id);
    if (it == g_windows.end()) return;
    SDL_RestoreWindow(it->second.window);
    focus(id);
}

void setTextInputSpot(const RECT& r) {
    // In the topmost host window that holds the caret: the window above the others there is
    // the one the caret shows in.
    for (uintptr_t id : g_order) {
        HostWindow& h = g_windows[id];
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
    HostWindow* h = byId(windowId);
    int gx = 0, gy = 0;
    if (h && g_rootFresh) {
        // The X server's screen point, shifted by where the program has the window less where
        // the window manager has it (none, mostly; weston keeps windows where they first came):
        // a point falls in the window it was seen in, at the place it was seen. While a press
        // lasts the shift is the one it began with, so that a drag by our caption moves the
        // window with the pointer, and does not chase itself where the window stays.
        if (!g_buttons || !h->shiftTaken) {
            h->shiftTaken = g_buttons != 0;
            SDL_Rect placed = hostRect(h->shown.rect);
            h->shiftX = placed.x - (g_rootX - wx);
            h->shiftY = placed.y - (g_rootY - wy);
        }
        gx = g_rootX + h->shiftX;
        gy = g_rootY + h->shiftY;
    } else if (h) {
        // No screen position here (Wayland): the event's point in the window as the press
        // found it, for the same reason.
        SDL_Rect r = g_buttons ? h->pressedAt : hostRect(h->shown.rect);
        gx = r.x + wx;
        gy = r.y + wy;
    }
    g_rootFresh = false;
    SDL_Rect all = desktop();
    int s = hostScale();
    Surface& scr = screen();
    x = std::clamp((gx - all.x) / s, 0, scr.width - 1);
    y = std::clamp((gy - all.y) / s, 0, scr.height - 1);
    window = h ? idOf(h) : 0;
}

void hostEvent(const SDL_SysWMmsg* msg) {
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& e = msg->msg.x11.event;
    switch (e.type) {
    case MotionNotify: g_rootX = e.xmotion.x_root, g_rootY = e.xmotion.y_root; break;
    case ButtonPress:
    case ButtonRelease: g_rootX = e.xbutton.x_root, g_rootY = e.xbutton.y_root; break;
    case EnterNotify:
    case LeaveNotify: g_rootX = e.xcrossing.x_root, g_rootY = e.xcrossing.y_root; break;
    default: return;
    }
    g_rootFresh = true;
}

void pressed(int button, bool down) {
    unsigned bit = 1u << button;
    // A press with no other button held begins anew, also when this button's release was lost.
    if (down && !(g_buttons & ~bit))
        for (auto& [id, h] : g_windows) {
            h.pressedAt = hostRect(h.shown.rect);
            h.shiftTaken = false;
        }
    g_buttons = down ? (g_buttons | bit) : (g_buttons & ~bit);
    if (!g_buttons)
        // Windows let go of at the end of a press get their captions checked now.
        for (uintptr_t id : g_order) g_windows[id].kept = {};
}

Uint32 windowIdOf(unsigned long xwindow) {
    for (auto& [id, h] : g_windows) {
        Display* display;
        ::Window x;
        if (xWindowOf(h, display, x) && x == xwindow) return SDL_GetWindowID(h.window);
    }
    return 0;
}

bool checkRelease() {
    if (!g_buttons || g_windows.empty()) return false;
    HostWindow& h = g_windows.begin()->second;
    Display* display;
    ::Window x, root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    if (!xWindowOf(h, display, x) || !XQueryPointer(display, x, &root, &child, &rx, &ry, &wx, &wy, &mask))
        return false;
    // What came before the answer is read first: the release may be among it.
    if (XEventsQueued(display, QueuedAlready) > 0) return false;
    bool any = false;
    for (int b = 1; b <= 3; b++) {
        unsigned held = b == 1 ? Button1Mask : b == 2 ? Button3Mask : Button2Mask;
        if (!(g_buttons & (1u << b)) || (mask & held)) continue;
        g_rootX = rx;
        g_rootY = ry;
        g_rootFresh = true;
        Event e;
        e.kind = EventKind::ButtonUp;
        e.button = b;
        pointerOf(SDL_GetWindowID(h.window), wx, wy, e.x, e.y, e.window);
        pressed(b, false);
        queueEvent(e);
        any = true;
    }
    return any;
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
        // The input method puts its candidates by the window that has the keyboard.
        if (RECT spot; textInputSpot(spot)) setTextInputSpot(spot);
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
        SDL_Rect r = hostRect(h->shown.rect), all = desktop();
        if (ev.data1 == r.x && ev.data2 == r.y) return false;
        int s = hostScale();
        queue(EventKind::Move, id, (ev.data1 - all.x) / s, (ev.data2 - all.y) / s);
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
