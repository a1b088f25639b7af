// The process entry of every program on the platform: the platform (root, module, instance),
// the previous instance decided, the window system started, and WinMain called with what
// Windows would give it.
#include <unistd.h>

#include <cstdio>

#include "host/host.h"
#include "kernel/kernel.h"
#include "user/core/user_start.h"
#include "w16hooks.h"

namespace w16 {

static int runProgram(int argc, char** argv) {
    initPlatform(argc > 0 ? argv[0] : "/proc/self/exe");
    HINSTANCE prev = w16user::decidePrevInstance();
    startWindowSystem();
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

}  // namespace w16

int main(int argc, char** argv) { return w16::runProgram(argc, argv); }
