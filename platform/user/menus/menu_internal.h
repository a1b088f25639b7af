// The seam between the window core (non-client area, keys) and the menus.
#pragma once

#include <string>

#include "windows.h"

namespace w16menu {

// Height of the menu bar of a window whose bar is this wide, 0 without a menu.
int barHeight(HWND hwnd, int width);
// Paints the bar into a window DC (window coordinates) at barRect.
void paintBar(HWND hwnd, HDC windowDC, const RECT& barRect);
// A click in the bar (HTMENU) at a screen point, or Alt/F10 (key 0) or Alt+mnemonic: runs the
// menu loop and sends WM_COMMAND for the chosen item.
void trackBar(HWND hwnd, POINT screenPt);
void keyActivate(HWND hwnd, UINT key);
// The menu as JSON for the automation dump: items with text (UTF-8), id, checked, grayed, popup
// (written with the dump, in automation.cpp).
std::string menuJson(HMENU menu);
// Frees the menu of a window being destroyed (a menu of the class or of the window).
void destroyWindowMenu(HWND hwnd);

}  // namespace w16menu
