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
// Each group is a window of its own in the main window's client area, with a caption, a
// system-menu box, minimize and maximize boxes and a sizing frame; the layout places it (its
// caption the title cell, its items in its client area) while it is neither an icon nor
// maximized.
Layout layOut(const Groups& groups, int width);

constexpr int kCellWidth = 80, kCellHeight = 72;
constexpr int kIconSize = 32;

// Between the main window and its group windows (group_window.cpp).
extern const char kGroupClass[];   // "PMGroup"
constexpr WORD kFirstGroupId = 1000;   // a group window's id: its group's index from here
bool registerGroupClass(HINSTANCE instance);
// One group window for each group, named and, unless an icon or maximized, placed as the
// layout says, scrolled.
void syncGroupWindows(HWND main, const Layout& layout, int scroll);
// The current group's caption is drawn active while the main window is active, the others'
// (and all of them while it is inactive) inactive.
void showCurrentGroup(HWND main, bool mainActive);
// A click in a group window: the group becomes the current one, the item (if any) is selected,
// and a double click starts it.
void clickItem(HWND main, int group, int item, bool twice);
bool itemSelected(int group, int item);
// Paints the group's items into a client area of this width, as a grid of cells.
void paintItems(HDC dc, const Group& group, int groupIndex, int width);
int itemAt(const Group& group, int width, POINT client);   // -1: none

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
