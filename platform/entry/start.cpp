// The window system's start, as every program runs it before WinMain: the system control classes,
// the rooms above the window core joined to it (the menus, the dialogs' Task List, the links to
// other programs and the automation), then the window system's own part (its desktop and the
// instance socket). Tools run it themselves once their root is set.
#include "controls/controls.h"
#include "user/core/core_internal.h"
#include "user/core/user_start.h"
#include "user/dialogs/dialog_internal.h"
#include "user/links/links_internal.h"
#include "user/menus/menu_internal.h"
#include "w16hooks.h"

namespace w16 {

void registerWindowSystem() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The system classes first, so that a program's superclass finds them, as in Windows.
    w16controls::registerSystemClasses();
    w16menu::registerMenus();
    w16user::setTaskList(w16dlg::showTaskList);
    w16user::registerLinks();
}

void startWindowSystem() {
    static bool started = false;
    if (started) return;
    started = true;
    registerWindowSystem();
    w16user::ensureStarted();
}

}  // namespace w16
