// Which presenter this process uses: W16_PRESENTER (seamless | screen | headless) decides;
// without it the seamless one when a display exists. Headless never touches SDL's video at all.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "host/host_internal.h"

namespace w16host {

static int g_beeps = 0;

// An empty asked stands for no explicit choice from here on: an unset, empty or unknown
// W16_PRESENTER all end up there, and the later steps may then pick another presenter without
// overriding the user.
static PresenterKind choose() {
    const char* choice = getenv("W16_PRESENTER");
    std::string asked = choice ? choice : "";
    if (asked == "headless") return PresenterKind::Headless;
    if (asked == "sdl") asked = "screen";
    bool known = asked == "screen" || asked == "seamless";
    if (!asked.empty() && !known)
        fprintf(stderr, "w16: unknown W16_PRESENTER \"%s\" (seamless, screen or headless)\n",
                asked.c_str());
    if (!known) {
        asked.clear();
        const char* x = getenv("DISPLAY");
        const char* wl = getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as no display, so SDL's video is not even tried.
        if ((!x || !*x) && (!wl || !*wl)) return PresenterKind::Headless;
    }
    // This has to come before placesWindows, which goes by the name of SDL's current video driver,
    // known only once video is up.
    if (!sdl::initVideo()) {
        if (!asked.empty()) fprintf(stderr, "w16: no SDL video here; running headless\n");
        return PresenterKind::Headless;
    }
    // Only the default gives way to the screen presenter; seamless asked for by name is kept even
    // where windows can't be placed.
    if (asked.empty() && !sdl::placesWindows()) {
        fprintf(stderr, "w16: the %s video driver places windows itself, so the seamless "
                        "presenter can't: the screen presenter instead (W16_PRESENTER=seamless "
                        "asks for it all the same)\n",
                SDL_GetCurrentVideoDriver());
        return PresenterKind::Screen;
    }
    return asked == "screen" ? PresenterKind::Screen : PresenterKind::Seamless;
}

PresenterKind presenterKind() {
    static PresenterKind kind = choose();
    return kind;
}

// The first call starts the presenter, and its result holds for the whole process. A failed start
// leaves this false while presenterKind still names a window presenter, which is why seamless()
// asks both. It also stays true after the connection is lost, so callers test sdl::lost()
// separately.
bool hasDisplay() {
    static bool started = presenterKind() != PresenterKind::Headless &&
                          sdl::start(presenterKind() == PresenterKind::Seamless);
    return started;
}

bool seamless() { return hasDisplay() && presenterKind() == PresenterKind::Seamless; }

int hostScale() {
    static int scale = [] {
        if (const char* given = getenv("W16_SCALE")) {
            // atoi gives 0 for text without a leading number, which the range check refuses, while
            // "2x" passes as 2.
            int n = atoi(given);
            if (n >= 1 && n <= 8) return n;
            fprintf(stderr, "w16: W16_SCALE \"%s\" is not 1 to 8; the display decides\n", given);
        }
        // Asks presenterKind rather than hasDisplay, so that reading the scale doesn't start the
        // presenter.
        return presenterKind() == PresenterKind::Headless ? 1 : sdl::densityScale();
    }();
    return scale;
}

static std::function<std::vector<TopWindow>()>& windowSource() {
    static std::function<std::vector<TopWindow>()> source;
    return source;
}

void setTopWindowsSource(std::function<std::vector<TopWindow>()> source) {
    windowSource() = std::move(source);
}

std::vector<TopWindow> topWindows() {
    // Calling an empty std::function throws, so with no source set the list is simply empty.
    return windowSource() ? windowSource()() : std::vector<TopWindow>();
}

void present() {
    // Headless, the screen lives in memory only and nothing needs showing.
    if (!hasDisplay()) return;
    if (seamless()) sdl::windows::present();
    else sdl::present();
}

void raiseHostWindow() {
    if (!hasDisplay() || sdl::lost()) return;
    if (seamless()) sdl::windows::raise();
    else sdl::raise();
}

void beep(UINT type) {
    // Counted before the display check, so headless runs count their beeps too.
    ++g_beeps;
    // SDL has no sound of its own for this; a terminal bell is the nearest thing.
    if (hasDisplay() && isatty(2)) {
        ssize_t n = write(2, "\a", 1);
        (void)n;
    }
}

int beepCount() { return g_beeps; }

void setCapture(bool on) {
    if (hasDisplay()) sdl::capture(on);
}

static RECT g_spot = {0, 0, 0, 0};
static bool g_haveSpot = false;

void setTextInputSpot(const RECT& screenRect) {
    // The caret is shown again after every paint: tell the input method only of a change.
    if (g_haveSpot && g_spot.left == screenRect.left && g_spot.top == screenRect.top &&
        g_spot.right == screenRect.right && g_spot.bottom == screenRect.bottom)
        return;
    // Kept even when there is no display or it is lost, so textInputSpot can still report it.
    g_spot = screenRect;
    g_haveSpot = true;
    if (!hasDisplay() || sdl::lost()) return;
    if (seamless()) sdl::windows::setTextInputSpot(screenRect);
    else sdl::setTextInputSpot(screenRect);
}

RECT hostRectOf(const RECT& screenRect, uintptr_t top, bool window) {
    // Without a host window, screen coordinates are returned unchanged.
    if (!hasDisplay()) return screenRect;
    return seamless() ? sdl::windows::hostRectOf(screenRect, top, window)
                      : sdl::hostRectOf(screenRect, window);
}

bool textInputSpot(RECT& screenRect) {
    // The caller's rectangle is left untouched when no spot was ever given.
    if (g_haveSpot) screenRect = g_spot;
    return g_haveSpot;
}

void cancelComposition() {
    if (hasDisplay() && !sdl::lost()) SDL_ClearComposition();
}

bool setHostClipboard(const std::string& utf8) {
    return hasDisplay() && !sdl::lost() && sdl::setClipboard(utf8);
}

bool getHostClipboard(std::string& utf8) {
    return hasDisplay() && !sdl::lost() && sdl::getClipboard(utf8);
}

}  // namespace w16host
