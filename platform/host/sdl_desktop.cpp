// The host's desktop as the SDL presenters see it: its displays, each with its work area, the
// rectangle that covers them all (the seamless presenter's screen), and the scale its density
// asks for. Where SDL knows nothing of a thing (a monitor that gives no size, a window manager
// that publishes no work area) the X server's own word is read, as desktop toolkits do.
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/host_internal.h"

namespace w16host::sdl {

namespace {

// A shell bar's height, kept clear at the top where the desktop says nothing of its bars
// (weston's panel is 32 pixels).
constexpr int kUnknownBar = 32;
// The smallest screen the programs are made for: no scale may leave less.
constexpr int kLeastWidth = 640, kLeastHeight = 480;

// A connection of our own to DISPLAY's server, for what SDL does not ask it (closed after).
template <class F>
void withX(F use) {
    if (!driverIs("x11")) return;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return;
    use(d);
    XCloseDisplay(d);
}

bool publishesWorkArea() {
    bool known = false;
    withX([&](Display* d) {
        Atom atom = XInternAtom(d, "_NET_WORKAREA", True);
        if (atom == None) return;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, DefaultRootWindow(d), atom, 0, 4, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success) {
            known = type == XA_CARDINAL && count >= 4;
            if (data) XFree(data);
        }
    });
    return known;
}

// Xft.dpi from the server's resources (xrdb), 0 when it has none.
float xftDpi() {
    float dpi = 0;
    withX([&](Display* d) {
        const char* resources = XResourceManagerString(d);
        if (!resources) return;
        XrmInitialize();
        XrmDatabase db = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value;
        if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
            dpi = (float)atof(value.addr);
        if (db) XrmDestroyDatabase(db);
    });
    return dpi;
}

std::vector<HostDisplay> readDisplays() {
    std::vector<HostDisplay> out;
    int n = SDL_GetNumVideoDisplays();
    // Without a word from the desktop on its bars, the top of each display is kept for one.
    bool guessBars = driverIs("wayland") || (driverIs("x11") && !publishesWorkArea());
    for (int i = 0; i < n; i++) {
        HostDisplay d;
        if (SDL_GetDisplayBounds(i, &d.bounds) != 0 || d.bounds.w <= 0 || d.bounds.h <= 0) continue;
        if (SDL_GetDisplayUsableBounds(i, &d.work) != 0 || d.work.w <= 0 || d.work.h <= 0)
            d.work = d.bounds;
        if (guessBars && d.work.y == d.bounds.y && d.work.h == d.bounds.h && d.work.h > 2 * kUnknownBar) {
            d.work.y += kUnknownBar;
            d.work.h -= kUnknownBar;
        }
        out.push_back(d);
    }
    if (out.empty()) {
        HostDisplay d;
        SDL_DisplayMode mode;
        d.bounds = SDL_GetDesktopDisplayMode(0, &mode) == 0 ? SDL_Rect{0, 0, mode.w, mode.h}
                                                             : SDL_Rect{0, 0, 640, 480};
        d.work = d.bounds;
        out.push_back(d);
    }
    return out;
}

}  // namespace

const std::vector<HostDisplay>& displays() {
    static std::vector<HostDisplay> all = readDisplays();
    return all;
}

SDL_Rect desktop() {
    const std::vector<HostDisplay>& all = displays();
    SDL_Rect u = all[0].bounds;
    for (const HostDisplay& d : all) SDL_UnionRect(&u, &d.bounds, &u);
    return u;
}

SDL_Rect workArea() { return displays()[0].work; }

bool driverIs(const char* name) {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && strcmp(d, name) == 0;
}

bool placesWindows() { return !driverIs("wayland"); }

int densityScale() {
    // The monitor's own size first (RandR's millimetres), then the desktop's setting (Xft.dpi),
    // then GDK_SCALE, as desktop toolkits take them; 96 dots an inch is a plain screen.
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0) dpi = 0;
    if (dpi <= 0) dpi = xftDpi();
    int scale = dpi > 0 ? (int)(dpi / 96.0f + 0.5f) : 0;
    if (scale <= 0) {
        const char* gdk = getenv("GDK_SCALE");
        scale = gdk ? atoi(gdk) : 1;
    }
    scale = std::clamp(scale, 1, 8);
    // Never a screen smaller than the programs are made for.
    SDL_Rect all = desktop();
    while (scale > 1 && (all.w / scale < kLeastWidth || all.h / scale < kLeastHeight)) --scale;
    return scale;
}

}  // namespace w16host::sdl
