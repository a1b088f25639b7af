// The SDL2 presenters' common part: SDL's video, host keys, mouse and text input turned into
// the host's events, the clipboard; and the virtual screen presenter: one host window, titled
// with the program's module name, that shows the screen scaled to fit (whole multiples while
// they fit, aspect always kept). The seamless presenter's windows are in sdl_windows.cpp.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/host_internal.h"
#include "kernel/kernel.h"

namespace w16host::sdl {

namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
Uint32 g_wakeEvent = (Uint32)-1;
SDL_Rect g_picture = {0, 0, 0, 0};   // where the screen lies in the renderer's output
unsigned g_heldModifiers = 0;        // as the last key events left them
// Showing a frame costs a few milliseconds; a program that presents after every small change
// (a progress bar) gets at most one frame per interval, and the last one before it sleeps.
constexpr Uint64 kFrameMs = 15;
Uint64 g_lastFrame = 0;
bool g_framePending = false;
bool g_seamless = false;
bool g_lost = false;

// The display went away (its server or compositor ended): the program closes as if its windows
// were closed, and nothing more is asked of the connection.
void connectionLost() {
    if (g_lost) return;
    g_lost = true;
    fprintf(stderr, "w16: the display's connection is lost; closing\n");
    Event e;
    e.kind = EventKind::Close;
    queueEvent(e);
}

// Xlib ends the process once its handler returns; this one returns to the program instead,
// with the connection marked dead (every later call on it does nothing).
void xConnectionLost(::Display*, void*) { connectionLost(); }

XErrorHandler g_xDefault = nullptr;

// A window can go before a request naming it reaches the server: SDL wakes a waiting loop by
// an event sent, over a second connection, to one of our windows, and a popup may be destroyed
// in between. Xlib's own handler ends the process for that; a window that is gone is no fault.
int xError(::Display* d, XErrorEvent* e) {
    if (e->error_code == BadWindow || e->error_code == BadDrawable) return 0;
    return g_xDefault ? g_xDefault(d, e) : 0;
}

void render() {
    Surface& s = screen();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(g_renderer, &ow, &oh);
    if (ow <= 0 || oh <= 0) return;
    double fit = std::min((double)ow / s.width, (double)oh / s.height);
    bool whole = fit >= 1.0;
    double scale = whole ? (double)(int)fit : fit;
    g_picture.w = std::max(1, (int)(s.width * scale));
    g_picture.h = std::max(1, (int)(s.height * scale));
    g_picture.x = (ow - g_picture.w) / 2;
    g_picture.y = (oh - g_picture.h) / 2;
    SDL_SetTextureScaleMode(g_texture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_renderer);
    SDL_RenderCopy(g_renderer, g_texture, nullptr, &g_picture);
    SDL_RenderPresent(g_renderer);
    g_lastFrame = SDL_GetTicks64();
    g_framePending = false;
}

void upload(RECT r) {
    Surface& s = screen();
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, s.width);
    r.bottom = std::min(r.bottom, s.height);
    if (r.right <= r.left || r.bottom <= r.top) return;
    SDL_Rect area = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    SDL_UpdateTexture(g_texture, &area, s.row(r.top) + r.left, s.width * 4);
}

// A window point to a screen point, clamped onto the screen.
void toScreen(int wx, int wy, int& x, int& y) {
    Surface& s = screen();
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(g_window, &ww, &wh);
    SDL_GetRendererOutputSize(g_renderer, &ow, &oh);
    double px = (double)wx * ow / std::max(ww, 1), py = (double)wy * oh / std::max(wh, 1);
    x = g_picture.w > 0 ? (int)((px - g_picture.x) * s.width / g_picture.w) : wx;
    y = g_picture.h > 0 ? (int)((py - g_picture.y) * s.height / g_picture.h) : wy;
    x = std::clamp(x, 0, s.width - 1);
    y = std::clamp(y, 0, s.height - 1);
}

// The modifiers the X server gave with its last input event. An input method may take a
// modifier's own key (ibus-chewing takes Shift), and SDL then never hears of it; the server's
// state still has it.
unsigned g_xModifiers = 0;

unsigned modsOf(Uint16 m) {
    m |= SDL_GetModState();
    unsigned mods = g_xModifiers | waylandModifiers();
    if (m & KMOD_SHIFT) mods |= ModShift;
    if (m & KMOD_CTRL) mods |= ModCtrl;
    if (m & KMOD_ALT) mods |= ModAlt;
    return mods;
}

// The X key event behind the SDL key event that follows it: the key's keysym, name and code.
struct XKeyNames {
    unsigned keysym = 0;
    std::string name;
    int keycode = 0;
};
XKeyNames g_xKey;

// An X event, seen before SDL turns it into its own: the modifiers held as it happened, and
// a key's names.
void notice(const SDL_SysWMmsg* msg) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = msg->msg.x11.event;
    unsigned state;
    switch (x.type) {
    case KeyPress: case KeyRelease: {
        state = x.xkey.state;
        XKeyEvent key = x.xkey;
        KeySym sym = NoSymbol;
        char ignored[16];
        XLookupString(&key, ignored, sizeof ignored, &sym, nullptr);
        const char* name = sym != NoSymbol ? XKeysymToString(sym) : nullptr;
        g_xKey = {(unsigned)sym, name ? name : "", (int)x.xkey.keycode};
        break;
    }
    case ButtonPress: case ButtonRelease: state = x.xbutton.state; break;
    case MotionNotify: state = x.xmotion.state; break;
    default: return;
    }
    g_xModifiers = ((state & ShiftMask) ? ModShift : 0) | ((state & ControlMask) ? ModCtrl : 0) |
                   ((state & Mod1Mask) ? ModAlt : 0);
#else
    (void)msg;
#endif
}

// A button of an X event on a host window (seamless): taken from the X server's own events, as
// SDL drops a press of a button it still thinks down once a release went elsewhere.
bool xButton(const SDL_SysWMmsg* msg, Event& e) {
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = msg->msg.x11.event;
    if (x.type != ButtonPress && x.type != ButtonRelease) return false;
    unsigned b = x.xbutton.button;
    e.button = b == Button1 ? 1 : b == Button3 ? 2 : b == Button2 ? 3 : 0;
    Uint32 id = windows::windowIdOf(x.xbutton.window);
    if (!e.button || !id) return false;
    bool down = x.type == ButtonPress;
    e.kind = down ? EventKind::ButtonDown : EventKind::ButtonUp;
    // The press begins before its point is taken, and ends after.
    if (down) windows::pressed(e.button, true);
    windows::pointerOf(id, x.xbutton.x, x.xbutton.y, e.x, e.y, e.window);
    if (!down) windows::pressed(e.button, false);
    return true;
}

unsigned modifierBit(int vk) {
    return vk == VK_SHIFT ? ModShift : vk == VK_CONTROL ? ModCtrl : vk == VK_MENU ? ModAlt : 0;
}

// Keys released while another window had the keyboard never reach us: let go of the
// modifiers so that none stays stuck (Alt after Alt+Tab).
void releaseModifiers() {
    g_xModifiers = 0;
    for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        if (!(g_heldModifiers & modifierBit(vk))) continue;
        g_heldModifiers &= ~modifierBit(vk);
        Event up;
        up.kind = EventKind::KeyUp;
        up.vk = vk;
        up.mods = g_heldModifiers;
        up.lostKeyboard = true;
        queueEvent(up);
    }
}

// A Wayland compositor turns the caret's rectangle into a place on its screen as the window
// lies when it is given (GNOME's still growing into view at its focus), and SDL sends no
// rectangle equal to the last: given afresh as a composition begins, the candidates open by
// the caret where the window is now.
void giveSpotAfresh() {
    RECT spot;
    if (!driverIs("wayland") || !textInputSpot(spot)) return;
    SDL_Rect none = {0, 0, 0, 0};
    SDL_SetTextInputRect(&none);
    if (g_seamless) windows::setTextInputSpot(spot);
    else setTextInputSpot(spot);
}

// One SDL event into the queue; true when it gave the program input.
bool translate(const SDL_Event& ev) {
    Event e;
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = ev.type == SDL_KEYDOWN;
        e.kind = down ? EventKind::KeyDown : EventKind::KeyUp;
        e.vk = virtualKeyOfSdl(ev.key.keysym.sym, ev.key.keysym.scancode);
        if (!e.vk) return false;
        // A modifier counts as held in its own key-down and no longer in its key-up.
        e.mods = modsOf(ev.key.keysym.mod) | waylandModifiersAtKey();
        if (unsigned bit = modifierBit(e.vk)) e.mods = down ? (e.mods | bit) : (e.mods & ~bit);
        e.repeat = ev.key.repeat != 0;
        g_heldModifiers = e.mods;
        e.keysym = g_xKey.keysym;
        e.keyName = g_xKey.name;
        e.keycode = g_xKey.keycode;
        // A release the X server never sent is SDL's own, made as a window of ours gets the
        // keyboard back from a window manager that took the keys (Alt+Tab): not the person's.
        if (!down && !e.keycode && driverIs("x11")) e.lostKeyboard = true;
        g_xKey = {};
        break;
    }
    case SDL_TEXTINPUT:
        // With Ctrl or Alt held the key is a command, not text (AltGr's characters are text).
        if ((g_heldModifiers & (ModCtrl | ModAlt)) && !(SDL_GetModState() & KMOD_MODE))
            return false;
        e.kind = EventKind::Text;
        e.text = ev.text.text;
        e.mods = g_heldModifiers;
        if (e.text.empty()) return false;
        break;
    case SDL_TEXTEDITING:
    case SDL_TEXTEDITING_EXT: {
        // The input method's composition, whole each time it changes (empty: it ended).
        bool ext = ev.type == SDL_TEXTEDITING_EXT;
        const char* text = ext ? ev.editExt.text : ev.edit.text;
        e.kind = EventKind::Composition;
        e.text = text ? text : "";
        static bool composing = false;
        if (!composing && !e.text.empty()) giveSpotAfresh();
        composing = !e.text.empty();
        e.cursor = std::max(0, (int)(ext ? ev.editExt.start : ev.edit.start));
        e.selected = std::max(0, (int)(ext ? ev.editExt.length : ev.edit.length));
        if (ext) SDL_free(ev.editExt.text);
        break;
    }
    case SDL_MOUSEMOTION:
        e.kind = EventKind::MouseMove;
        if (g_seamless) windows::pointerOf(ev.motion.windowID, ev.motion.x, ev.motion.y, e.x, e.y, e.window);
        else toScreen(ev.motion.x, ev.motion.y, e.x, e.y);
        e.mods = g_heldModifiers = modsOf(KMOD_NONE);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
        e.button = ev.button.button == SDL_BUTTON_LEFT    ? 1
                   : ev.button.button == SDL_BUTTON_RIGHT ? 2
                   : ev.button.button == SDL_BUTTON_MIDDLE ? 3
                                                            : 0;
        if (!e.button) return false;
        // On X the seamless presenter has its buttons from the X events themselves.
        if (g_seamless && driverIs("x11")) return false;
        if (g_seamless) {
            // The press begins before its point is taken, and ends after.
            bool down = e.kind == EventKind::ButtonDown;
            if (down) windows::pressed(e.button, true);
            windows::pointerOf(ev.button.windowID, ev.button.x, ev.button.y, e.x, e.y, e.window);
            if (!down) windows::pressed(e.button, false);
        } else {
            toScreen(ev.button.x, ev.button.y, e.x, e.y);
        }
        e.mods = g_heldModifiers = modsOf(KMOD_NONE);
        break;
    case SDL_QUIT:
        // Nothing else sends it here (no signal handlers, no quit on the last window): SDL's
        // word that the compositor went away.
        if (driverIs("wayland")) {
            connectionLost();
            return true;
        }
        e.kind = EventKind::Close;
        break;
    case SDL_SYSWMEVENT:
        notice(ev.syswm.msg);
        if (!g_seamless) return false;
        windows::hostEvent(ev.syswm.msg);
        if (!xButton(ev.syswm.msg, e)) return false;
        e.mods = g_heldModifiers = modsOf(KMOD_NONE);
        break;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseModifiers();
        // A compositor takes text-input-v3's enable only from a surface it has given the
        // keyboard, and SDL sends it once, at the start, before any has it: again now, or
        // every key reaches the program past the input method.
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && driverIs("wayland")) {
            SDL_StopTextInput();
            SDL_StartTextInput();
        }
        if (g_seamless) return windows::windowEvent(ev.window) || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            e.kind = EventKind::Close;
            queueEvent(e);
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (ev.window.event != SDL_WINDOWEVENT_FOCUS_GAINED) render();
            // The picture may lie elsewhere in the window now: the caret with it.
            if (RECT spot; textInputSpot(spot)) setTextInputSpot(spot);
            return false;
        default:
            return false;
        }
    default:
        // Another thread pushed input: it is in the queue already.
        return ev.type == g_wakeEvent;
    }
    queueEvent(e);
    return true;
}

}  // namespace

bool initVideo() {
    // ^C in the terminal ends the program as it ends any other; closing the window is ours.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The input method shows its candidates in a window of its own; its composition comes to
    // us whole, however long, and the focused edit draws it at the caret.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "0");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "w16: SDL video: %s\n", SDL_GetError());
        return false;
    }
    atexit(SDL_Quit);
    if (driverIs("x11")) {
        XErrorHandler was = XSetErrorHandler(xError);
        if (was != xError) g_xDefault = was;
    }
    // The X events themselves: where the pointer was on the host's screen at each, and the
    // modifiers held.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

bool lost() { return g_lost; }

void watchConnection(SDL_Window* window) {
    static bool watched = false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (watched || !window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    watched = true;
    XSetIOErrorExitHandler(info.info.x11.display, xConnectionLost, nullptr);
}

void capture(bool on) {
    if (!g_lost) SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

bool start(bool seamlessWindows) {
    g_wakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    if (seamlessWindows) {
        // The windows come as the program shows them.
        g_seamless = true;
        takeDirty();
        return true;
    }
    Surface& s = screen();
    int scale = hostScale();
    SDL_Rect work = workArea();
    // The screen a whole number of times, as many as fit the host's work area.
    while (scale > 1 && (s.width * scale > work.w || s.height * scale > work.h)) --scale;
    std::string title = w16::moduleName();
    if (title.empty()) title = "w16";
    g_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                s.width * scale, s.height * scale, SDL_WINDOW_RESIZABLE);
    if (g_window) g_renderer = SDL_CreateRenderer(g_window, -1, 0);
    if (g_renderer)
        g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_RGB888,
                                      SDL_TEXTUREACCESS_STREAMING, s.width, s.height);
    if (!g_texture) {
        fprintf(stderr, "w16: SDL window: %s\n", SDL_GetError());
        if (g_renderer) SDL_DestroyRenderer(g_renderer);
        if (g_window) SDL_DestroyWindow(g_window);
        g_renderer = nullptr;
        g_window = nullptr;
        return false;
    }
    SDL_SetWindowMinimumSize(g_window, s.width / 4, s.height / 4);
    watchConnection(g_window);
    watchModifiers(g_window);
    upload({0, 0, s.width, s.height});
    takeDirty();
    render();
    return true;
}

void raise() {
    if (!g_window) return;
    SDL_RestoreWindow(g_window);
    SDL_RaiseWindow(g_window);
}

void present() {
    if (g_lost) return;
    RECT r = takeDirty();
    if (r.right <= r.left || r.bottom <= r.top) return;
    upload(r);
    if (SDL_GetTicks64() - g_lastFrame >= kFrameMs) render();
    else g_framePending = true;
}

void flush(bool force) {
    if (g_lost) return;
    if (g_seamless) {
        windows::flush(force);
        return;
    }
    if (g_framePending && (force || SDL_GetTicks64() - g_lastFrame >= kFrameMs)) render();
}

bool pump() {
    bool any = false;
    if (g_lost) return false;
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        if (translate(ev)) any = true;
    if (g_seamless && windows::checkFocus()) any = true;
    if (g_seamless && windows::checkRelease()) any = true;
    return any;
}

bool waitInput(int ms) {
    if (g_lost) {
        SDL_Delay(ms);
        return false;
    }
    SDL_Event ev;
    if (!SDL_WaitEventTimeout(&ev, ms)) return false;
    bool any = translate(ev);
    return pump() || any;
}

// A screen rectangle in the host window's points: toScreen the other way round.
SDL_Rect windowRectOf(const RECT& r) {
    Surface& s = screen();
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(g_window, &ww, &wh);
    SDL_GetRendererOutputSize(g_renderer, &ow, &oh);
    // Screen to the renderer's output, then to window points.
    auto wx = [&](int x) {
        return (int)((g_picture.x + (double)x * g_picture.w / s.width) * ww / std::max(ow, 1));
    };
    auto wy = [&](int y) {
        return (int)((g_picture.y + (double)y * g_picture.h / s.height) * wh / std::max(oh, 1));
    };
    return {wx(r.left), wy(r.top), std::max(1, wx(r.right) - wx(r.left)),
            std::max(1, wy(r.bottom) - wy(r.top))};
}

void setTextInputSpot(const RECT& r) {
    if (!g_window) return;
    SDL_Rect spot = windowRectOf(r);
    SDL_SetTextInputRect(&spot);
}

RECT hostRectOf(const RECT& r, bool window) {
    if (!g_window) return r;
    SDL_Rect w = windowRectOf(r);
    int x = 0, y = 0;
    if (!window) SDL_GetWindowPosition(g_window, &x, &y);
    return {x + w.x, y + w.y, x + w.x + w.w, y + w.y + w.h};
}

void wake() {
    if (g_wakeEvent == (Uint32)-1) return;
    SDL_Event ev = {};
    ev.type = g_wakeEvent;
    SDL_PushEvent(&ev);
}

bool setClipboard(const std::string& utf8) { return SDL_SetClipboardText(utf8.c_str()) == 0; }

bool getClipboard(std::string& utf8) {
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    utf8 = text;
    SDL_free(text);
    return true;
}

}  // namespace w16host::sdl
