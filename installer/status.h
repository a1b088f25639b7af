// The setup window's status line, and warning boxes, both from the string table.
#pragma once

#include "windows.h"

constexpr int STATUS_CONTROL = 203;

// Loads string id, formats it with the arguments as wvsprintf does and shows it in the status
// line of the setup window.
void showStatus(int id, ...);
// Loads and formats as showStatus, beeps and shows a task-modal exclamation box over owner,
// captioned with installerCaption.
void showWarning(HWND owner, int id, ...);
