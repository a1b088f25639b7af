// The window system's start, as every program runs it before WinMain: the system control classes,
// then the window system's own part (its desktop, the automation channel and the instance
// socket). Tools run it themselves once their root is set.
#include "controls/controls.h"
#include "user/core/user_start.h"
#include "w16hooks.h"

namespace w16 {

void startWindowSystem() {
    static bool started = false;
    if (started) return;
    started = true;
    // The system classes first, so that a program's superclass finds them, as in Windows.
    w16controls::registerSystemClasses();
    w16user::ensureStarted();
}

}  // namespace w16
