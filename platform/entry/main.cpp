// The process entry of every program on the platform: the platform (root, module, instance),
// the previous instance decided, the window system started, and WinMain called with what
// Windows would give it. Before any of that, the command line answers --help and --version, and
// a program that could show nothing (no display, and no automation script to drive it) says so.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host.h"
#include "kernel/kernel.h"
#include "user/core/user_start.h"
#include "w16hooks.h"
#include "w16res.h"

namespace w16 {

namespace {

const char kEnvironment[] =
    "Environment:\n"
    "  W16_ROOT             the platform root: drive C, WIN.INI, the drive map (default\n"
    "                       $XDG_DATA_HOME/w16, else $HOME/.local/share/w16, HOME else from the\n"
    "                       password database)\n"
    "  W16_PRESENTER        seamless, screen or headless (default seamless with an X display,\n"
    "                       screen with a Wayland one alone, else headless, which needs W16_SCRIPT)\n"
    "  DISPLAY, WAYLAND_DISPLAY  the display the windows are shown on\n"
    "  W16_SCALE            1 to 8: host pixels to a screen pixel (default from the display)\n"
    "  GDK_SCALE            the scale where the display tells no density (no size, no Xft.dpi)\n"
    "  W16_SCREEN           the screen's size, as 800x600\n"
    "  W16_SCRIPT           an automation script run as the program starts\n"
    "  W16_SCRIPT_LOG       a file the script's steps are logged to\n"
    "  W16_MSGBOX_ANSWERS   answers for message boxes, as ok,yes,auto\n"
    "  W16_MSGBOX_LOG       a file each message box is logged to, one JSON line each\n"
    "  W16_GLOBAL_LIMIT_MB  the largest global memory block in MiB (default 16)\n"
    "  TMPDIR               where the runtime folder of sockets and locks is made (default /tmp)\n"
    "  NO_AT_BRIDGE         1: never offer the windows to screen readers\n"
    "  DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR  the session bus, asked whether a screen reader\n"
    "                       is on (org.a11y.Status)\n"
    "  AT_SPI_BUS_ADDRESS   an accessibility bus the windows are offered on, whatever the desktop\n"
    "                       says\n";

std::string commandName(const char* argv0) {
    const char* slash = argv0 ? strrchr(argv0, '/') : nullptr;
    return slash ? slash + 1 : argv0 && *argv0 ? argv0 : "w16";
}

// --help and --version are answered at once, before the platform starts: nothing is read or
// made. Every other argument is left to the program, which does not read it.
bool answered(int argc, char** argv) {
    if (argc < 2) return false;
    std::string name = commandName(argv[0]);
    const w16res::Resources* r = w16res::programResources();
    const char* description = r && r->module.description ? r->module.description : "";
    if (strcmp(argv[1], "--version") == 0) {
        printf("%s %s\n", name.c_str(), W16_VERSION);
        return true;
    }
    if (strcmp(argv[1], "--help") == 0) {
        printf("Usage: %s [--help | --version]\n", name.c_str());
        if (*description) printf("%s\n", description);
        printf("\nIts windows are shown on the display; without one, an automation script drives it\n"
               "headless.\n\n%s",
               kEnvironment);
        return true;
    }
    return false;
}

bool given(const char* variable) {
    const char* v = getenv(variable);
    return v && *v;
}

// Headless without a script, a program waits for input that can never come.
bool nothingToShowOn() {
    const char* presenter = getenv("W16_PRESENTER");
    if ((presenter && strcmp(presenter, "headless") == 0) || given("W16_SCRIPT")) return false;
    return !given("DISPLAY") && !given("WAYLAND_DISPLAY");
}

int needsADisplay(const std::string& name) {
    fprintf(stderr,
            "%s: needs a display: DISPLAY or WAYLAND_DISPLAY names none that can be used. "
            "W16_PRESENTER chooses the presenter (seamless, screen, or headless with an automation "
            "script in W16_SCRIPT).\n",
            name.c_str());
    return 2;
}

int runProgram(int argc, char** argv) {
    if (answered(argc, argv)) return 0;
    std::string name = commandName(argc > 0 ? argv[0] : nullptr);
    if (nothingToShowOn()) return needsADisplay(name);
    initPlatform(argc > 0 ? argv[0] : "/proc/self/exe");
    HINSTANCE prev = w16user::decidePrevInstance();
    startWindowSystem();
    if (!w16host::hasDisplay() && !given("W16_SCRIPT")) {
        const char* presenter = getenv("W16_PRESENTER");
        if (!presenter || strcmp(presenter, "headless") != 0) return needsADisplay(name);
    }
    static char commandLine[] = "";
    int code = WinMain(programInstance(), prev, commandLine, SW_SHOWNORMAL);
    if (w16host::hasDisplay()) {
        // The program's windows are gone and nothing is left to show. Taking the host window
        // down through SDL's shutdown can meet an X error for a wake-up sent to that window, and
        // Xlib's default handler then ends the process with 1 instead of the program's code.
        fflush(nullptr);
        _exit(code);
    }
    return code;
}

}  // namespace

}  // namespace w16

int main(int argc, char** argv) { return w16::runProgram(argc, argv); }
