// What the menus' files share, and what they offer the rooms above the core: the bar as the
// core's frame extras (registerMenus), and the menus as the automation dump shows them.
#pragma once

#include <string>

#include "windows.h"

namespace w16menu {

// Fills the core's frame extras with the menu bar: its height, painting, tracking and keys, the
// class menu of a new window and the freeing of a window's menus.
void registerMenus();

// Height of the menu bar of a window whose bar is this wide, 0 without a menu.
int barHeight(HWND hwnd, int width);
// Paints the bar into a window DC (window coordinates) at barRect.
void paintBar(HWND hwnd, HDC windowDC, const RECT& barRect);
// A click in the bar (HTMENU) at a screen point, or Alt/F10 (key 0) or Alt+mnemonic: runs the
// menu loop and sends WM_COMMAND for the chosen item.
void trackBar(HWND hwnd, POINT screenPt);
void keyActivate(HWND hwnd, UINT key);
// The menu as JSON for the automation dump: items with text (UTF-8), id, checked, grayed, popup
// (menu_json.cpp).
std::string menuJson(HMENU menu);
// Frees the menu of a window being destroyed (a menu of the class or of the window).
void destroyWindowMenu(HWND hwnd);

}  // namespace w16menu
