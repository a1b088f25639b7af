// The menu objects behind HMENU, shared by the menu API, its drawing and its tracking loop.
#pragma once

#include <string>
#include <vector>

#include "user/core/core_internal.h"
#include "windows.h"

namespace w16menu {

using w16user::foldKey;
using w16user::Label;
using w16user::labelOf;
using w16user::mnemonicOf;

struct Item {
    std::string text;     // Big5 bytes; "&" marks the mnemonic, "\t" starts the key text
    UINT id = 0;          // the command; for a popup item the popup's HMENU
    UINT flags = 0;       // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP ...
    bool separator() const { return (flags & MF_SEPARATOR) != 0; }
    bool isPopup() const { return (flags & MF_POPUP) != 0; }
    bool inactive() const { return (flags & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct Menu {
    std::vector<Item> items;
    bool popup = false;
};

Menu* menuOf(HMENU menu);   // null for a handle that is not a live menu

// The item named by position (MF_BYPOSITION) or by command, searched through the popups.
struct Where {
    Menu* menu = nullptr;
    HMENU handle = 0;
    int index = -1;
};
Where locate(HMENU menu, UINT item, UINT flags);

// The window's system menu (made on first use), with its items' states updated.
HMENU systemMenuFor(HWND hwnd);


}  // namespace w16menu

namespace w16menu {

// Geometry and drawing, in the system font (menu_draw.cpp).
int rowHeight();                                   // one line of the bar
std::vector<RECT> barItemRects(HMENU menu, const RECT& bar);
RECT barRectOf(HWND hwnd);                         // window coordinates, empty without a bar
void redrawBar(HWND hwnd);                         // at once, outside WM_NCPAINT
void setBarHighlight(HWND hwnd, int index);        // the open or selected bar item, -1 none

struct PopupLayout {
    std::vector<RECT> items;   // client coordinates of the popup window
    SIZE size;                 // the popup window, frame and shadow included
    int keysRight = 0;         // where the key texts end
};
PopupLayout layoutPopup(HMENU menu);
void paintPopup(HDC hdc, HMENU menu, const PopupLayout& layout, int selected);

}  // namespace w16menu
