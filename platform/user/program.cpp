// The process entry: the platform is started, the previous instance decided, the window
// system started, and WinMain called with what Windows would give it.
#include "kernel/kernel.h"
#include "user_internal.h"
#include "w16hooks.h"

namespace w16 {

int runProgram(int argc, char** argv) {
    initPlatform(argc > 0 ? argv[0] : "/proc/self/exe");
    HINSTANCE prev = w16user::decidePrevInstance();
    w16user::ensureStarted();
    static char commandLine[] = "";
    return WinMain(programInstance(), prev, commandLine, SW_SHOWNORMAL);
}

}  // namespace w16
