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

// Moves and sizes the panel, its controls built, to fitPanelRect of where it stands.
void keepPanelOnScreen(HWND panel);

// The panel's restored rectangle, also while it is minimized or maximized.
RECT panelRestoredRect(HWND panel);
