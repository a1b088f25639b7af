// The main table window: one row per entry (a numbered check button and three cells), scrolled
// by rewriting the rows from the entries below the scroll position.
#pragma once

#include <cstdint>

#include "windows.h"

// Commands of the table window (WM_COMMAND wParam, notification code 0).
enum {
    CMD_EXIT = 109,
    CMD_UNDO = 201, CMD_CUT = 202, CMD_COPY = 203, CMD_PASTE = 204, CMD_CLEAR = 205,
    CMD_DELETE_ROW = 206, CMD_INSERT_ROW = 207,
    CMD_MARK_ALL = 208, CMD_INVERT_MARKS = 209, CMD_GATHER_FOUND = 210, CMD_GATHER = 211,
    CMD_DELETE_MARKED = 212, CMD_ADD_ROW_BELOW = 221,
    CMD_ORDER_FOCUSED = 301, CMD_ORDER_SUBJECT = 305, CMD_ORDER_ENGLISH = 306,
    CMD_ORDER_CHINESE = 307, CMD_ORDER_LENGTH = 308,
    CMD_CONTENT = 401, CMD_ABOUT = 402, CMD_RELAYOUT = 501,
    CMD_SUBJECT_FIRST = 3000, CMD_SUBJECT_LAST = 3049,
};

// Child control ids: cells 100 + 3 x row + column, row buttons 1000 + row.
enum { FIRST_CELL_ID = 100, FIRST_ROW_BUTTON_ID = 1000 };

// The vertical scroll bar's range is 16-bit; a longer table is mapped onto it in proportion.
enum { SCROLL_RANGE_LIMIT = 32767 };

// The table window's layout and scroll state: one window, so one record.
struct TableView {
    int rowHeight = 26;       // pitch of the rows
    int columnUnit = 20;      // pixels of one horizontal scroll unit
    int columnExtent = 100;   // width of the table in horizontal units
    int rowCount = 0;         // rows created, for the full screen height
    int usableWidth = 0;      // client width less a vertical scroll bar
    int usableHeight = 0;     // client height less a horizontal scroll bar, less 5
    int lastRow = 0;          // rows 0..lastRow are shown
    int32_t topRow = 0;       // the entry shown in row 0
    int32_t maxTopRow = 0;
    int leftColumn = 0;       // horizontal scroll position in column units
    int maxLeftColumn = 0;
    int textWidth = 200;      // the English and the Chinese cells, each
};
extern TableView tableView;

void registerTableClass(HINSTANCE instance);
void unregisterTableClass(HINSTANCE instance);
// The hidden table window with its rows, or 0.
HWND createTableWindow(HINSTANCE instance, int left, int top, int width, int height);
LRESULT TBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Relayout, then a paint of the whole client area without erasing.
void refreshTable(HWND window);
// The id of the cell that has the focus, or -1; gives cell 100 the focus when nothing has it.
int focusedCell(HWND window);
