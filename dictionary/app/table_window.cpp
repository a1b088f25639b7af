/*
 * Shows the entry table through a fixed set of child controls, a check button and three cells per
 * row, and moves the data through them. The window procedure turns keys into scroll messages and
 * passes commands on; handlers change the entry table or the scroll state in tableView, and
 * relayout and fillRows then bring the controls into line. Relayout has to follow a change in the
 * entry count, because it recomputes the limits that scrolling relies on. Rows are made once, for
 * the full screen height, so resizing only shows, hides or widens them.
 */
#include "app/table_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/about_window.h"
#include "app/globals.h"
#include "data/editing.h"
#include "data/entry_table.h"
#include "data/ordering.h"
#include "panel/sort_progress.h"

// rowCount starts at zero, which keeps the row loops of relayout, fitTextColumns and fillRows idle
// while the window itself is still being created.
TableView tableView;

namespace {

const char kCaption[] = "Tarvolex (velmora.com.tw)";
const char kContentText[] =
    "\xa6\x62\xa4\x75\xa8\xe3\xad\xb1\xaa\x4f\xaa\xba\xc4\xe6\xa6\xec\xbf\xe9\xa4\x4a\xad\x5e"
    "\xa4\xe5\xa9\xce\xa4\xa4\xa4\xe5\xa4\xf9\xbb\x79\xa1\x41\xab\xf6 Enter \xa9\xce find \xac"
    "\x64\xb8\xdf\xa1\x46\xa6\x62\xaa\xed\xae\xe6\xae\xe6\xa4\x6c\xa4\xa4\xbf\xef\xa8\xfa\xa4"
    "\xe5\xa6\x72\xab\xe1\xab\xf6 Enter \xa4\x5d\xa5\x69\xac\x64\xb8\xdf\xa1\x43"
    /* 在工具面板的欄位輸入英文或中文片語，按 Enter 或 find 查詢；在表格格子中選取文字後按 Enter
       也可查詢。 */
    ;
// The caption's room for the query, which the panel's field holds at most 99 bytes of.
const int PHRASE_CAPTION_SIZE = 160;
const char kContentCaption[] = "\xa8\xcf\xa5\xce\xbb\xa1\xa9\xfa" /* 使用說明 */;

// A row: the number button (wide enough for six digits beside its box), the subject cell, then
// the English and the Chinese cells, which share the rest of the window's width.
const int kButtonLeft = 5, kButtonWidth = 75, kSubjectWidth = 60, kGap = 5;
// Works out to 5 + 75 + 5 + 60 + 5 = 150 pixels.
const int kEnglishLeft = kButtonLeft + kButtonWidth + kGap + kSubjectWidth + kGap;
const int kLeastTextWidth = 200;
const int kControlHeight = 18;
const int kRowTop = 5;

// Halves what is left after the fixed columns and two gaps: a usable width of 700 gives (700 - 150
// - 10) / 2 = 270. Below 560 the result stays at 200 and the rest is reached by horizontal
// scrolling.
int textColumnWidth(int usableWidth) {
    return std::max(kLeastTextWidth, (usableWidth - kEnglishLeft - 2 * kGap) / 2);
}

// Left edge and width of a row's control: 0 the button, 1 + column a cell.
int controlLeft(int control, int textWidth) {
    // With a text width of 200 the edges are 5, 85, 150 and 355, before any horizontal scrolling.
    // The index is not checked, so control must be 0 to 3.
    const int left[4] = {kButtonLeft, kButtonLeft + kButtonWidth + kGap, kEnglishLeft,
                         kEnglishLeft + textWidth + kGap};
    return left[control];
}
int controlWidth(int control, int textWidth) {
    return control == 0 ? kButtonWidth : control == 1 ? kSubjectWidth : textWidth;
}

// A null table counts as empty, so layout still works without one.
uint32_t entryCount() { return entryTable ? entryTable->count : 0; }

// Three consecutive ids per row: row 2, column 1 is 107. The row above or below in the same column
// is therefore the id minus or plus 3, which verticalScroll uses.
int cellId(int row, int column) { return FIRST_CELL_ID + 3 * row + column; }
int rowButtonId(int row) { return FIRST_ROW_BUTTON_ID + row; }
int rowOfCell(int id) { return (id - FIRST_CELL_ID) / 3; }

// What a cell shows of an entry: its subject's title, or the English or Chinese text.
const char* cellText(uint32_t entry, int column) {
    const char* text = entryText(entryTable, entry, column);
    if (!text) return "";
    if (column != COLUMN_SUBJECT) return text;
    // The subject column holds a one-byte code counted from 1, so code 3 picks names[2]. The cast
    // keeps bytes from 0x80 up from turning negative; a code out of range or a slot without a name
    // shows as an empty cell.
    unsigned code = (unsigned char)text[0];
    if (code < 1 || code > SUBJECT_SLOTS || !subjects.names[code - 1]) return "";
    return subjects.names[code - 1];
}

// Scroll bar positions for entry rows: the rows themselves while they fit the 16-bit range,
// else the whole table scaled onto it.
int scrollFromRow(int32_t row) {
    if (tableView.maxTopRow <= SCROLL_RANGE_LIMIT) return (int)row;
    // With maxTopRow 100000, row 50000 lands on position 16383. The product is taken in 64 bits
    // because 100000 x 32767 already exceeds a 32-bit int. The last row maps exactly to 32767.
    return (int)((int64_t)row * SCROLL_RANGE_LIMIT / tableView.maxTopRow);
}

int32_t rowFromScroll(int position) {
    if (tableView.maxTopRow <= SCROLL_RANGE_LIMIT) return position;
    // Half the divisor is added to round to the nearest row. Several rows share one position in a
    // long table, so the way back is approximate: with maxTopRow 100000, position 16383 gives row
    // 49998, not 50000. Both ends come back exactly.
    return (int32_t)(((int64_t)position * tableView.maxTopRow + SCROLL_RANGE_LIMIT / 2) /
                     SCROLL_RANGE_LIMIT);
}

// A control's text, set only when it changes: an unchanged cell is not drawn again.
void setText(HWND control, const char* text) {
    char now[DATA_LINE_SIZE];
    GetWindowText(control, now, sizeof now);
    if (strcmp(now, text) != 0) SetWindowText(control, text);
}

// The shown rows from the entries below the scroll position: numbers, checks, texts and the
// cells of marked entries enabled. Done when the rows change; a paint only draws them.
void fillRows(HWND window) {
    // Relies on topRow and lastRow being up to date, so callers set them first. The second bound
    // is needed because lastRow follows the window height and may pass the rows created.
    for (int i = 0; i <= tableView.lastRow && i < tableView.rowCount; i++) {
        uint32_t k = (uint32_t)(tableView.topRow + i);
        int32_t mark = entryMarked(entryTable, k);
        if (HWND button = GetDlgItem(window, rowButtonId(i))) {
            char number[16];
            // Numbers shown count from 1 while entry indexes count from 0.
            snprintf(number, sizeof number, "%lu", (unsigned long)k + 1);
            setText(button, number);
            SendMessage(button, BM_SETCHECK, (WPARAM)mark, 0);
        }
        for (int column = 0; column < 3; column++) {
            HWND cell = GetDlgItem(window, cellId(i, column));
            if (!cell) continue;
            setText(cell, cellText(k, column));
            EnableWindow(cell, mark != 0);
        }
    }
}

// The English and Chinese cells share the width the window gives beyond the fixed columns.
void fitTextColumns(HWND window) {
    const int width = textColumnWidth(tableView.usableWidth);
    // An unchanged width means the cells already stand right, since horizontal scrolling moves
    // them itself. This holds only while textWidth matches the width the cells really have.
    if (width == tableView.textWidth) return;
    tableView.textWidth = width;
    // Positions must include the current horizontal scroll: at leftColumn 3 with 20-pixel units
    // the cells go 60 pixels to the left.
    const int shift = -tableView.leftColumn * tableView.columnUnit;
    // Hidden rows are moved as well, because relayout later shows them without placing them.
    for (int i = 0; i < tableView.rowCount; i++) {
        const int y = kRowTop + tableView.rowHeight * i;
        for (int column = COLUMN_ENGLISH; column <= COLUMN_CHINESE; column++)
            if (HWND cell = GetDlgItem(window, cellId(i, column)))
                MoveWindow(cell, shift + controlLeft(1 + column, width), y,
                           controlWidth(1 + column, width), kControlHeight, TRUE);
    }
}

// Recomputes limits, row visibility, scroll bars and column widths for the current window size and
// entry count, then refills the rows. The order matters: the scroll positions are brought within
// their new limits before fitTextColumns and fillRows read them.
void relayout(HWND window) {
    int64_t n = entryCount();
    // With 100 entries, a usable height of 400 and a pitch of 26, rows 0 to 15 are shown and top
    // is 100 - 1 - 15 = 84, which puts entry 99 in the last row. A table shorter than the window
    // gives a negative value, taken as 0 below.
    int64_t top = n - 1 - tableView.usableHeight / tableView.rowHeight;
    tableView.maxTopRow = top > 0 ? (int32_t)std::min<int64_t>(top, INT32_MAX) : 0;
    tableView.lastRow = tableView.usableHeight / tableView.rowHeight;
    // Hiding three rows past lastRow is enough: any row farther down starts more than three row
    // pitches below the usable height.
    for (int i = 0; i <= tableView.lastRow + 3 && i < tableView.rowCount; i++) {
        int show = i <= tableView.lastRow ? SW_SHOW : SW_HIDE;
        ShowWindow(GetDlgItem(window, rowButtonId(i)), show);
        for (int column = 0; column < 3; column++)
            ShowWindow(GetDlgItem(window, cellId(i, column)), show);
    }
    // Deleting entries or enlarging the window can lower the maximum below the current position.
    tableView.topRow = std::min(tableView.topRow, tableView.maxTopRow);
    // The range goes in before the position, since Windows limits a position to the range in
    // force. Only the second call redraws the bar.
    SetScrollRange(window, SB_VERT, 0, scrollFromRow(tableView.maxTopRow), FALSE);
    SetScrollPos(window, SB_VERT, scrollFromRow(tableView.topRow), TRUE);
    tableView.maxLeftColumn =
        std::max(0, tableView.columnExtent - tableView.usableWidth / tableView.columnUnit);
    // A widened window can leave the table scrolled too far. Going from column 70 back to 60
    // shifts the contents 200 pixels to the right; with no rectangle given, ScrollWindow moves the
    // child controls too.
    if (tableView.leftColumn > tableView.maxLeftColumn) {
        int back = tableView.leftColumn - tableView.maxLeftColumn;
        tableView.leftColumn = tableView.maxLeftColumn;
        ScrollWindow(window, tableView.columnUnit * back, 0, nullptr, nullptr);
    }
    SetScrollRange(window, SB_HORZ, 0, tableView.maxLeftColumn, FALSE);
    SetScrollPos(window, SB_HORZ, tableView.leftColumn, TRUE);
    fitTextColumns(window);
    fillRows(window);
}

// Works out a row distance d, limits it, and rewrites the rows if it is not zero. Line steps first
// move the focus between the shown rows and scroll only when it is at the edge or in no cell. The
// message is read in its 16-bit layout: wParam is the whole scroll code and the low word of lParam
// the thumb position.
void verticalScroll(HWND window, WPARAM code, LPARAM lParam) {
    int32_t d = 0;
    BOOL erase = FALSE;
    switch (code) {
    case SB_LINEUP: {
        int c = focusedCell(window);
        if (c != -1 && rowOfCell(c) != 0) {
            SetFocus(GetDlgItem(window, c - 3));
            return;
        }
        d = -1;   // row 0, or no cell has the focus
        break;
    }
    case SB_LINEDOWN: {
        int c = focusedCell(window);
        if (c != -1 && (unsigned)rowOfCell(c) < (unsigned)tableView.lastRow) {
            SetFocus(GetDlgItem(window, c + 3));
            return;
        }
        d = 1;
        break;
    }
    // A page is lastRow rows, one fewer than are shown, so one row stays in view as a landmark.
    // The outer limit of one row keeps paging alive in a window too low for a full row.
    case SB_PAGEUP: d = std::min(-(tableView.usableHeight / tableView.rowHeight), -1); break;
    case SB_PAGEDOWN: d = std::max(tableView.usableHeight / tableView.rowHeight, 1); break;
    case SB_THUMBTRACK: d = rowFromScroll(LOWORD(lParam)) - tableView.topRow; break;
    case SB_TOP: d = -tableView.topRow; break;
    case SB_BOTTOM: d = tableView.maxTopRow - tableView.topRow; break;
    default: erase = TRUE; break;   // SB_THUMBPOSITION, SB_ENDSCROLL ...
    }
    // Keeps topRow within 0 to maxTopRow: a page up of 15 from row 5 becomes -5.
    d = std::max(-tableView.topRow, std::min(tableView.maxTopRow - tableView.topRow, d));
    tableView.topRow += d;
    // Set even when d is zero, so that the thumb settles on the place of the current row after a
    // drag.
    SetScrollPos(window, SB_VERT, scrollFromRow(tableView.topRow), TRUE);
    if (d != 0) fillRows(window);
    InvalidateRect(window, nullptr, erase);
    UpdateWindow(window);
}

// Unlike vertical scrolling, this moves the child controls themselves and leaves their texts
// alone.
void horizontalScroll(HWND window, WPARAM code, LPARAM lParam) {
    int d = 0;
    switch (code) {
    case SB_LINEUP: d = -1; break;
    case SB_LINEDOWN: d = 1; break;
    case SB_PAGEUP: d = -8; break;
    case SB_PAGEDOWN: d = 8; break;
    case SB_THUMBPOSITION: d = (int)LOWORD(lParam) - tableView.leftColumn; break;
    default: break;   // SB_THUMBTRACK too: the rows move when the thumb is let go
    }
    d = std::max(-tableView.leftColumn,
                 std::min(tableView.maxLeftColumn - tableView.leftColumn, d));
    if (d == 0) return;
    tableView.leftColumn += d;
    // The contents move against the scroll direction: two units to the right shift the controls 40
    // pixels to the left.
    ScrollWindow(window, -tableView.columnUnit * d, 0, nullptr, nullptr);
    SetScrollPos(window, SB_HORZ, tableView.leftColumn, TRUE);
    UpdateWindow(window);
}

// Focused cell's entry, or -1 when no cell has the focus.
int64_t focusedEntry(HWND window) {
    // This call may itself give the first cell the focus. The result is 64 bits wide so that -1
    // stays apart from every entry index.
    int c = focusedCell(window);
    if (c == -1) return -1;
    return (int64_t)tableView.topRow + rowOfCell(c);
}

// The column of the focused cell; English when the focus is not in a cell.
int focusedColumn(HWND window) {
    // Asks for the focus directly rather than through focusedCell, which could move it.
    HWND focus = GetFocus();
    int id = focus && GetParent(focus) == window ? GetDlgCtrlID(focus) : -1;
    if (id < FIRST_CELL_ID || id >= cellId(tableView.rowCount, 0)) return COLUMN_ENGLISH;
    return (id - FIRST_CELL_ID) % 3;
}

// Remembers the column in the shared orderColumn, sorts under a wait cursor with drawSortProgress
// as the callback, and shows the new order.
void order(HWND window, int column) {
    orderColumn = column;
    HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
    orderByColumn(entryTable, orderColumn, drawSortProgress);
    SetCursor(previous);
    refreshTable(window);
}

void toggleSubject(int id) {
    int16_t& shown = subjects.shown[id - CMD_SUBJECT_FIRST];
    // Any value other than 1 counts as off, so the first toggle then turns it on. The caller has
    // checked that id lies between CMD_SUBJECT_FIRST and CMD_SUBJECT_LAST.
    shown = shown == 1 ? 0 : 1;
    CheckMenuItem(subjectMenu, id, MF_BYCOMMAND | (shown == 1 ? MF_CHECKED : MF_UNCHECKED));
}

void flipRowMark(HWND window, int id) {
    // Button 1002 with topRow 40 stands for entry 42.
    uint32_t k = (uint32_t)(tableView.topRow + id - FIRST_ROW_BUTTON_ID);
    int32_t mark = entryMarked(entryTable, k) == 0 ? 1 : 0;
    setEntryMarked(entryTable, k, mark);
    // A BS_CHECKBOX button does not change its own check when clicked, so it is set here.
    SendDlgItemMessage(window, id, BM_SETCHECK, (WPARAM)mark, 0);
}

// What a screen reader reads of the table: every entry, not only the rows shown.
BOOL describeTable(HWND window, ACCESSTABLE* t) {
    static const char* const kColumns[4] = {"number", "subject", "English", "Chinese"};
    // The table's size and shown range are filled in for every request, the cell's details only
    // for a cell request with a valid column and a row below the count. A negative row asks for
    // the column heading.
    t->rows = (long)entryCount();
    t->columns = 4;
    t->firstShown = tableView.topRow;
    t->shown = std::min<long>(tableView.lastRow + 1, t->rows - tableView.topRow);
    if (t->what != ACCT_CELL || t->column < 0 || t->column > 3 || t->row >= t->rows) return TRUE;
    // For a heading row this wraps to a huge index; the lines below use k for the entry's text or
    // mark only when the row is not negative.
    uint32_t k = (uint32_t)t->row;
    long shownRow = t->row - tableView.topRow;
    bool shown = t->row >= 0 && shownRow < t->shown && shownRow >= 0;
    char number[16];
    snprintf(number, sizeof number, "%lu", (unsigned long)k + 1);
    const char* text = t->row < 0 ? kColumns[t->column]
                       : t->column == 0 ? number : cellText(k, t->column - 1);
    if (t->text && t->size > 0) snprintf(t->text, (size_t)t->size, "%s", text);
    t->check = t->row >= 0 && t->column == 0;
    t->checked = t->check && entryMarked(entryTable, k) != 0;
    // Entries scrolled out of view have no control of their own, so their window is 0 although
    // their text is given.
    t->window = !shown ? 0
                : t->column == 0 ? GetDlgItem(window, rowButtonId((int)shownRow))
                                 : GetDlgItem(window, cellId((int)shownRow, t->column - 1));
    return TRUE;
}

// The caption tells what the search shown found; the plain caption once no search is shown.
void setCaption(HWND window, uint32_t found, const char* query) {
    char caption[2 * PHRASE_CAPTION_SIZE];
    if (!query) snprintf(caption, sizeof caption, "%s", kCaption);
    else if (found == 0) snprintf(caption, sizeof caption, "%s - \"%s\" not found", kCaption, query);
    else
        snprintf(caption, sizeof caption, "%s - %lu found: %s", kCaption, (unsigned long)found,
                 query);
    // Compared first, so that an unchanged caption is not drawn again.
    char now[sizeof caption];
    GetWindowText(window, now, sizeof now);
    if (strcmp(now, caption) != 0) SetWindowText(window, caption);
}

// After a search: its results at the top, the best first, in view from row 1, and counted.
void showFound(HWND window) {
    gatherMarked(entryTable);
    const uint32_t found = orderFound(entryTable);
    // Must precede refreshTable: relayout keeps the scroll position it finds unless that exceeds
    // the maximum.
    tableView.topRow = 0;
    setCaption(window, found, lastQuery());
    if (found == 0) MessageBeep(0);
    refreshTable(window);
}

// Whether a command changes what the table shows, so that no search's result is shown then.
bool changesRows(int id) {
    // Covers ids 206 to 212 except 210, then 221 and 301 to 308. The gathering of found entries is
    // left out because showFound writes its own caption.
    return (id >= CMD_DELETE_ROW && id <= CMD_DELETE_MARKED && id != CMD_GATHER_FOUND) ||
           id == CMD_ADD_ROW_BELOW || (id >= CMD_ORDER_FOCUSED && id <= CMD_ORDER_LENGTH);
}

// Sorts out who sent the message before reading id as a command. Subject items and row buttons
// have id ranges of their own; cells do not, so their notifications are dropped by code ahead of
// the switch.
void command(HWND window, int id, int code) {
    if (id >= CMD_SUBJECT_FIRST && id <= CMD_SUBJECT_LAST) {
        toggleSubject(id);
        return;
    }
    if (id >= FIRST_ROW_BUTTON_ID && id <= FIRST_ROW_BUTTON_ID + 1 + tableView.lastRow &&
        code == 0) {
        flipRowMark(window, id);
        return;
    }
    // For example, the subject cell of row 3 has id 109, the same as CMD_EXIT; without this test
    // its notifications would close the window.
    if (code != 0) return;   // the cells' notifications; their ids overlap the commands
    if (changesRows(id)) setCaption(window, 0, nullptr);
    switch (id) {
    // Posted, not sent, so this handler returns before the window is destroyed.
    case CMD_EXIT: PostMessage(window, WM_CLOSE, 0, 0); break;
    case CMD_UNDO: SendMessage(GetFocus(), EM_UNDO, 0, 0); break;
    case CMD_CUT: SendMessage(GetFocus(), WM_CUT, 0, 0); break;
    case CMD_COPY: SendMessage(GetFocus(), WM_COPY, 0, 0); break;
    case CMD_PASTE: SendMessage(GetFocus(), WM_PASTE, 0, 0); break;
    case CMD_CLEAR: SendMessage(GetFocus(), WM_CLEAR, 0, 0); break;
    case CMD_DELETE_ROW:
    case CMD_INSERT_ROW: {
        int64_t k = focusedEntry(window);
        if (k < 0) break;
        if (id == CMD_DELETE_ROW) deleteEntry(entryTable, (uint32_t)k);
        else insertEntry(entryTable, (uint32_t)k);
        refreshTable(window);
        break;
    }
    case CMD_MARK_ALL: markAll(entryTable); refreshTable(window); break;
    case CMD_INVERT_MARKS: invertMarks(entryTable); refreshTable(window); break;
    case CMD_GATHER_FOUND: showFound(window); break;
    case CMD_GATHER: gatherMarked(entryTable); refreshTable(window); break;
    case CMD_DELETE_MARKED: deleteMarked(entryTable); refreshTable(window); break;
    case CMD_ADD_ROW_BELOW: {
        int64_t k = focusedEntry(window);
        if (k < 0) break;
        const char* chinese = entryText(entryTable, (uint32_t)k, COLUMN_CHINESE);
        // No row is added below an entry whose Chinese text is missing or empty.
        if (!chinese || !*chinese) break;
        insertEntry(entryTable, (uint32_t)k + 1);
        refreshTable(window);
        // Comes after the refresh, so the limits already count the new entry. It moves the focus
        // down one row, or scrolls by one when the focus is in the last shown row.
        SendMessage(window, WM_VSCROLL, SB_LINEDOWN, 0);
        break;
    }
    case CMD_ORDER_FOCUSED: order(window, focusedColumn(window)); break;
    case CMD_ORDER_SUBJECT: order(window, COLUMN_SUBJECT); break;
    case CMD_ORDER_ENGLISH: order(window, COLUMN_ENGLISH); break;
    case CMD_ORDER_CHINESE: order(window, COLUMN_CHINESE); break;
    case CMD_ORDER_LENGTH: order(window, ORDER_CHINESE_LENGTH); break;
    case CMD_CONTENT: MessageBox(0, kContentText, kContentCaption, MB_OK); break;
    case CMD_ABOUT: {
        RECT r;
        GetWindowRect(window, &r);
        createAboutWindow(appInstance, window, r.left + 20, r.top + 20, 300, 200);
        break;
    }
    case CMD_RELAYOUT: relayout(window); break;
    default: break;
    }
}

}  // namespace

void registerTableClass(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TBWNDPROC;
    wc.hInstance = instance;
    // Uses the global appInstance, which must be set before this call.
    wc.hIcon = LoadIcon(appInstance, "TVICON");
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszMenuName = "TVTOOLMENU";
    wc.lpszClassName = TABLE_CLASS;
    RegisterClass(&wc);
}

void unregisterTableClass(HINSTANCE instance) { UnregisterClass(TABLE_CLASS, instance); }

HWND createTableWindow(HINSTANCE instance, int left, int top, int width, int height) {
    // WM_CREATE is handled inside this call and sets the row height that the next lines divide by.
    HWND window = CreateWindowEx(0, TABLE_CLASS, kCaption,
                                 WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, left, top, width,
                                 height, 0, 0, instance, nullptr);
    if (!window) return 0;
    // A full-screen height of 1040 gives 40 rows, with cell ids 100 to 219 and button ids 1000 to
    // 1039.
    tableView.rowCount = GetSystemMetrics(SM_CYFULLSCREEN) / tableView.rowHeight;
    // Must equal the width the cells are created with, or fitTextColumns could wrongly take them
    // as already fitted.
    tableView.textWidth = kLeastTextWidth;
    const DWORD cellStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    for (int i = 0; i < tableView.rowCount; i++) {
        int y = kRowTop + tableView.rowHeight * i;
        char number[16];
        // A placeholder; fillRows puts in the entry number, counted from 1.
        snprintf(number, sizeof number, "%d", i);
        CreateWindow("button", number, WS_CHILD | WS_VISIBLE | BS_CHECKBOX, kButtonLeft, y,
                     kButtonWidth, kControlHeight, window, (HMENU)rowButtonId(i), instance,
                     nullptr);
        for (int column = 0; column < 3; column++) {
            HWND cell = CreateWindow(TABEDIT_CLASS, cellText((uint32_t)i, column), cellStyle,
                                     controlLeft(1 + column, tableView.textWidth), y,
                                     controlWidth(1 + column, tableView.textWidth), kControlHeight,
                                     window, (HMENU)cellId(i, column), instance, nullptr);
            if (i == 0 && column == COLUMN_SUBJECT) SetFocus(cell);
        }
    }
    // The window had its size before it had rows: lay them out and fill them now.
    relayout(window);
    return window;
}

void refreshTable(HWND window) {
    // Sent rather than posted, so the rows hold their new contents before the repaint below.
    SendMessage(window, WM_COMMAND, CMD_RELAYOUT, 0);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

int focusedCell(HWND window) {
    // A bounded wait: the loop must end even where cell 100 cannot take the focus.
    for (int tries = 0; !GetFocus() && tries < 2; tries++)
        SetFocus(GetDlgItem(window, FIRST_CELL_ID));
    HWND focus = GetFocus();
    // Compares handles, so a control in another window with the same id is not mistaken for a
    // cell. A focused row button gives -1.
    for (int id = FIRST_CELL_ID; id <= cellId(tableView.lastRow + 1, 0); id++)
        if (focus && GetDlgItem(window, id) == focus) return id;
    return -1;
}

LRESULT TBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Layout units are set here because relayout, run on WM_SIZE, divides by them.
    case WM_CREATE:
        tableView.topRow = 0;
        tableView.leftColumn = 0;
        tableView.columnUnit = 20;
        tableView.rowHeight = 26;
        tableView.columnExtent = 100;
        return 0;
    case WM_SIZE:
        tableView.usableWidth = LOWORD(lParam) - GetSystemMetrics(SM_CXVSCROLL);
        tableView.usableHeight = HIWORD(lParam) - GetSystemMetrics(SM_CYHSCROLL) - 5;
        SendMessage(window, WM_COMMAND, CMD_RELAYOUT, 0);
        return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    // Ends the message loop in WinMain, which then shuts down.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    // The child controls draw themselves. The BeginPaint and EndPaint pair is still needed to
    // validate the area, or WM_PAINT would keep coming.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_KEYDOWN: {
        // Stays -1 for keys that do not scroll; SB_LINEUP is 0, so zero could not serve as the
        // mark for none.
        int code = -1;
        switch (wParam) {
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        case VK_UP: code = SB_LINEUP; break;
        case VK_DOWN: code = SB_LINEDOWN; break;
        }
        if (code >= 0) SendMessage(window, WM_VSCROLL, (WPARAM)code, 0);
        return 0;
    }
    case WM_VSCROLL: verticalScroll(window, wParam, lParam); return 0;
    case WM_HSCROLL: horizontalScroll(window, wParam, lParam); return 0;
    // The notification code is taken from the high word of lParam, as in 16-bit messages; commands
    // sent with lParam 0 thus carry code 0.
    case WM_COMMAND: command(window, wParam, HIWORD(lParam)); return 0;
    case WM_ACCESSTABLE: return describeTable(window, (ACCESSTABLE*)lParam);
    }
    return DefWindowProc(window, message, wParam, lParam);
}
