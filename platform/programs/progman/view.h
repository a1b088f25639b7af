// Program Manager's main window: every group with its items, in a grid of icons with their
// names; a double click or Enter on an item starts it.
#pragma once

#include <vector>

#include "groups.h"
#include "windows.h"

namespace progman {

extern const char kMainClass[];   // "Progman"

bool registerMainClass(HINSTANCE instance);
HWND createMainWindow(HINSTANCE instance);
void groupsChanged();   // the groups were changed: lay out and paint again

// Where each group and item is drawn, in content coordinates (before scrolling).
struct Cell {
    int group = -1;
    int item = -1;   // -1: the group's title bar
    RECT rect{};
};
struct Layout {
    std::vector<Cell> cells;
    std::vector<RECT> groupFrames;   // a group's whole box
    int columns = 1;
    int height = 0;                  // of everything
};
Layout layOut(const Groups& groups, int width);

// Starts an item: its program by WinExec, or the document by the program its extension names.
// Gives WinExec's value (> 32 when it started).
UINT startItem(HWND owner, const Item& item);
// The file whose icon stands for an item: its icon path, else its program, else the program
// that opens its document.
std::string iconFileOf(const Item& item);
// The icon drawn for an item: the one ExtractIcon finds in that file at the item's icon index,
// else the generic program icon.
HICON iconOf(const Item& item);

}  // namespace progman
