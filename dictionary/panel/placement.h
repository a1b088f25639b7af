// Where the tool panel opens and which rectangle it keeps: a panel that opened off the screen or
// too small for its controls could not be used, and it is the only way to search.
#pragma once

#include "windows.h"

// The window rectangle for a panel stored at x, y with width and height: at least least wide
// and high, no larger than the screen where least allows, and moved wholly onto the screen. A
// stored size that fits is kept.
RECT fitPanelRect(int x, int y, int width, int height, SIZE least, SIZE screen);

// The smallest window that shows every control of the panel and the progress strip below them.
SIZE panelLeastSize(HWND panel);

// Whether a person can reach the caption of a window at r to drag it: a piece of the caption at
// least grip pixels wide and half its height lies on the screen (frame and caption: the window's
// frame width and caption height).
bool captionReachable(RECT r, SIZE screen, int frame, int caption, int grip);

// Leaves the panel, its controls built, where the user left it while its caption can be reached;
// else moves and sizes it to fitPanelRect of where it stands.
void keepPanelOnScreen(HWND panel);

// The panel with no place of its own yet: just large enough for its controls, at the lower
// right of the window near, wholly on the screen.
void placePanelFirstTime(HWND panel, HWND near);

// The panel's restored rectangle, also while it is minimized or maximized.
RECT panelRestoredRect(HWND panel);
