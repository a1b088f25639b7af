// What the program entry asks of the window system before WinMain.
#pragma once

#include "windows.h"

namespace w16user {

// Non-zero when another live process of this module runs on the same root. Decided once, under
// a lock, so two processes started together never both see themselves as the first.
HINSTANCE decidePrevInstance();
// The desktop, the automation hooks and the instance socket, once.
void ensureStarted();

}  // namespace w16user
