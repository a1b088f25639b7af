// Which presenter this process uses: W16_PRESENTER (sdl | headless) decides; without it the SDL
// window when a display exists. Headless never touches SDL's video at all.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "host/host_internal.h"

namespace w16host {

static int g_beeps = 0;

static bool choose() {
    const char* choice = getenv("W16_PRESENTER");
    if (choice && strcmp(choice, "headless") == 0) return false;
    bool asked = choice && strcmp(choice, "sdl") == 0;
    if (choice && !asked && *choice)
        fprintf(stderr, "w16: unknown W16_PRESENTER \"%s\" (sdl or headless)\n", choice);
    if (!asked) {
        const char* x = getenv("DISPLAY");
        const char* wl = getenv("WAYLAND_DISPLAY");
        if ((!x || !*x) && (!wl || !*wl)) return false;
    }
    if (sdl::start()) return true;
    if (asked) fprintf(stderr, "w16: no SDL video here; running headless\n");
    return false;
}

bool hasDisplay() {
    static bool sdlPresenter = choose();
    return sdlPresenter;
}

void present() {
    // Headless, the screen lives in memory only and nothing needs showing.
    if (hasDisplay()) sdl::present();
}

void raiseHostWindow() {
    if (hasDisplay()) sdl::raise();
}

void beep(UINT type) {
    ++g_beeps;
    // SDL has no sound of its own for this; a terminal bell is the nearest thing.
    if (hasDisplay() && isatty(2)) {
        ssize_t n = write(2, "\a", 1);
        (void)n;
    }
}

int beepCount() { return g_beeps; }

void setTextInputSpot(const RECT& screenRect) {
    if (hasDisplay()) sdl::setTextInputSpot(screenRect);
}

bool setHostClipboard(const std::string& utf8) { return hasDisplay() && sdl::setClipboard(utf8); }

bool getHostClipboard(std::string& utf8) { return hasDisplay() && sdl::getClipboard(utf8); }

}  // namespace w16host
