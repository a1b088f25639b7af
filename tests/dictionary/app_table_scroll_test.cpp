// Moving through the table: the arrow and page keys, the scroll bars with their thumbs, a low
// window, horizontal scrolling of the rows, and tables longer than a 16-bit scroll range.
#include <gtest/gtest.h>

#include "app_support.h"

using namespace apptest;

namespace {

// Opens the table over numbered entries and checks how keys, scroll messages and thumb drags move
// tableView.topRow and leftColumn, and whether the controls follow. Row i shows entry topRow + i:
// its button carries that index plus one, its English cell "word" and the index itself. The
// expected values build on the layout kept in tableView, which openTable has filled in by the time
// it returns. The place of the focus matters, since up and down move it between cells while there
// is a row to go to and scroll by one entry otherwise.
struct TableScroll : ::testing::Test {
    void SetUp() override { startProgram(); }
    void open(int entries) {
        useNumberedTable(entries);
        openTable();
        SendMessage(mainWindow, WM_COMMAND, CMD_MARK_ALL, 0);   // cells enabled, as after a search
    }
    std::string firstShown() { return text(rowButton(0)); }
    RECT rectOf(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }
};

TEST_F(TableScroll, UpAndDownMoveTheFocusBetweenRowsAndScrollAtTheEdges) {
    open(40);
    SetFocus(cell(3, 1));
    press(VK_UP);
    EXPECT_EQ(GetFocus(), cell(2, 1));
    EXPECT_EQ(tableView.topRow, 0);
    SetFocus(cell(0, 1));
    press(VK_UP);   // nothing above entry 1
    EXPECT_EQ(GetFocus(), cell(0, 1));
    EXPECT_EQ(tableView.topRow, 0);
    // Row 13 still has a row below it, so the first press just moves the focus. From row 14 there
    // is none: the table scrolls by one and the focus stays in the same control.
    SetFocus(cell(tableView.lastRow - 1, 2));
    press(VK_DOWN);
    EXPECT_EQ(GetFocus(), cell(tableView.lastRow, 2));
    EXPECT_EQ(tableView.topRow, 0);
    press(VK_DOWN);
    EXPECT_EQ(GetFocus(), cell(tableView.lastRow, 2));
    EXPECT_EQ(tableView.topRow, 1);
    EXPECT_EQ(firstShown(), "2");
    // With topRow at 1, row 14 shows entry 15, which is lastRow + 1.
    EXPECT_EQ(text(cell(tableView.lastRow, 1)), "word " + std::to_string(tableView.lastRow + 1));
    SetFocus(cell(0, 0));
    press(VK_UP);
    EXPECT_EQ(tableView.topRow, 0);
    EXPECT_EQ(GetFocus(), cell(0, 0));
    EXPECT_EQ(firstShown(), "1");
}

TEST_F(TableScroll, PageHomeAndEndKeys) {
    open(40);
    EXPECT_EQ(tableView.lastRow, 14);
    // The last page ends with entry 39 in row 14, so the highest top row is 25.
    EXPECT_EQ(tableView.maxTopRow, 40 - 1 - 14);
    // The steps build on one another, so their order matters. A page is 14 entries, one less than
    // the rows shown: 0 goes to 14, then 28 is held at 25, then 25 goes back to 11. With the table
    // itself focused, Home and End give 0 and 25, page up gives 11 and down scrolls to 12.
    struct Step {
        HWND focus;   // where the key goes
        int key;
        int32_t top;
    } steps[] = {
        {cell(5, 1), VK_NEXT, 14}, {cell(5, 1), VK_NEXT, 25}, {cell(5, 1), VK_PRIOR, 11},
        {mainWindow, VK_HOME, 0},  {mainWindow, VK_END, 25},  {mainWindow, VK_PRIOR, 11},
        {mainWindow, VK_DOWN, 12},
    };
    for (const Step& s : steps) {
        SetFocus(s.focus);
        press(s.key);
        EXPECT_EQ(tableView.topRow, s.top) << "key " << s.key;
        EXPECT_EQ(GetScrollPos(mainWindow, SB_VERT), s.top);
        EXPECT_EQ(firstShown(), std::to_string(s.top + 1));
    }
    // Home and End stay with a cell: they move its caret.
    SetFocus(cell(0, 1));
    press(VK_END);
    press(VK_HOME);
    EXPECT_EQ(tableView.topRow, 12);
}

TEST_F(TableScroll, PageDownInAWindowTooLowForOneWholeRowMovesOneEntry) {
    open(40);
    RECT r = rectOf(mainWindow);
    RECT client;
    GetClientRect(mainWindow, &client);
    // The height the window needs around its client area. Adding 40 leaves a client area too low
    // for one row.
    int frame = (r.bottom - r.top) - client.bottom;
    MoveWindow(mainWindow, r.left, r.top, r.right - r.left, frame + 40, TRUE);
    pump();
    ASSERT_LT(tableView.usableHeight, tableView.rowHeight);
    EXPECT_EQ(tableView.lastRow, 0);
    // A page is otherwise lastRow entries, which is 0 here, so without a least step of one the
    // table would not move at all.
    SendMessage(mainWindow, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(tableView.topRow, 1);
    SendMessage(mainWindow, WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(tableView.topRow, 0);
}

TEST_F(TableScroll, TheScrollBarArrowsWithoutAFocusedCellScrollOneEntry) {
    open(40);
    HWND elsewhere =
        CreateWindow("edit", "", WS_POPUP | WS_VISIBLE, 0, 400, 50, 20, 0, 0, appInstance, nullptr);
    // The focus goes to a window outside the table; with a cell focused, an arrow could move the
    // focus instead of scrolling.
    SetFocus(elsewhere);
    SendMessage(mainWindow, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessage(mainWindow, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(tableView.topRow, 2);
    SendMessage(mainWindow, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(tableView.topRow, 1);
    EXPECT_EQ(GetFocus(), elsewhere);
}

// What the table looked like each time a scroll message had been handled.
struct Seen {
    UINT message;
    WPARAM code;
    int32_t top;
    int buttonLeft;
};
// Global because the window procedure is a plain function that cannot reach the fixture; the test
// clears it between its two drags.
std::vector<Seen> seen;
WNDPROC tableProc = nullptr;
// The table's own procedure runs first, so topRow and the button's left edge are recorded after
// the message has taken effect.
LRESULT watchScrolls(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT r = CallWindowProc(tableProc, hwnd, msg, wParam, lParam);
    if (msg == WM_VSCROLL || msg == WM_HSCROLL) {
        RECT b;
        GetWindowRect(GetDlgItem(hwnd, FIRST_ROW_BUTTON_ID), &b);
        seen.push_back({msg, wParam, tableView.topRow, b.left});
    }
    return r;
}

TEST_F(TableScroll, TheVerticalThumbMovesTheTableWhileDraggedTheHorizontalOneOnRelease) {
    open(100);
    tableProc = SetWindowProc(mainWindow, watchScrolls);
    RECT r = rectOf(mainWindow);
    RECT client;
    GetClientRect(mainWindow, &client);
    POINT origin{0, 0};
    ClientToScreen(mainWindow, &origin);
    int barX = origin.x + client.right + 8;           // the vertical bar, right of the client area
    int thumbY = origin.y + 17 + 8;                    // the thumb sits below the up arrow
    mouse(EventKind::MouseMove, barX, thumbY);
    mouse(EventKind::ButtonDown, barX, thumbY);
    // The two moves are queued separately, and at least two tracking messages are expected from
    // them once the queue is pumped.
    mouse(EventKind::MouseMove, barX, thumbY + 60);
    mouse(EventKind::MouseMove, barX, thumbY + 120);
    mouse(EventKind::ButtonUp, barX, thumbY + 120);
    pump();
    int tracks = 0;
    for (const Seen& s : seen)
        if (s.message == WM_VSCROLL && s.code == SB_THUMBTRACK) {
            tracks++;
            EXPECT_GT(s.top, 0) << "the table follows the thumb while it is dragged";
        }
    EXPECT_GE(tracks, 2);
    // Kept to show after the horizontal drag that the vertical position has not changed.
    int32_t dragged = tableView.topRow;
    EXPECT_GT(dragged, 0);
    EXPECT_EQ(firstShown(), std::to_string(dragged + 1));

    seen.clear();
    int barY = origin.y + client.bottom + 8;
    int thumbX = origin.x + 17 + 8;
    int before = rectOf(rowButton(0)).left;
    mouse(EventKind::MouseMove, thumbX, barY);
    mouse(EventKind::ButtonDown, thumbX, barY);
    mouse(EventKind::MouseMove, thumbX + 100, barY);
    mouse(EventKind::MouseMove, thumbX + 200, barY);
    mouse(EventKind::ButtonUp, thumbX + 200, barY);
    pump();
    bool released = false;
    for (const Seen& s : seen) {
        if (s.message != WM_HSCROLL) continue;
        // While the thumb is tracked the button has to stay where it was; the shift to the left
        // comes with SB_THUMBPOSITION, on release.
        if (s.code == SB_THUMBTRACK) {
            EXPECT_EQ(s.buttonLeft, before) << "moved while dragging";
        }
        if (s.code == SB_THUMBPOSITION) {
            released = true;
            EXPECT_LT(s.buttonLeft, before);
        }
    }
    EXPECT_TRUE(released);
    EXPECT_EQ(rectOf(rowButton(0)).left, before - tableView.columnUnit * tableView.leftColumn);
    EXPECT_EQ(tableView.topRow, dragged);
    (void)r;
}

TEST_F(TableScroll, ScrollingRightMovesEveryRowAndWideningMovesThemBack) {
    open(10);
    std::vector<HWND> controls = {rowButton(0), cell(0, 0), cell(0, 1), rowButton(14), cell(14, 1)};
    std::vector<int> lefts;
    for (HWND c : controls) lefts.push_back(rectOf(c).left);
    // Ten steps of one unit move the controls by 200 pixels, so a unit is 20 here. Row 14 lies
    // past the ten entries and still has to move with the others.
    for (int i = 0; i < 10; i++) SendMessage(mainWindow, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(tableView.leftColumn, 10);
    EXPECT_EQ(GetScrollPos(mainWindow, SB_HORZ), 10);
    for (size_t i = 0; i < controls.size(); i++)
        EXPECT_EQ(rectOf(controls[i]).left, lefts[i] - 200);
    // A horizontal page is 8 units: from 10 to 2, and back to 10.
    SendMessage(mainWindow, WM_HSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(tableView.leftColumn, 2);
    SendMessage(mainWindow, WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(tableView.leftColumn, 10);

    // Wide enough that only 8 units are left to scroll: the rows come back 2 units.
    RECT r = rectOf(mainWindow);
    RECT client;
    GetClientRect(mainWindow, &client);
    int frame = (r.right - r.left) - client.right;
    // Leaves 8 units of columnExtent out of view. The new layout lowers maxLeftColumn to 8 and
    // pulls leftColumn back from 10, so the controls end 8 times 20, or 160, pixels left of where
    // they began.
    int width = frame + GetSystemMetrics(SM_CXVSCROLL) +
                (tableView.columnExtent - 8) * tableView.columnUnit;
    MoveWindow(mainWindow, r.left, r.top, width, r.bottom - r.top, TRUE);
    pump();
    EXPECT_EQ(tableView.maxLeftColumn, 8);
    EXPECT_EQ(tableView.leftColumn, 8);
    for (size_t i = 0; i < controls.size(); i++)
        EXPECT_EQ(rectOf(controls[i]).left, lefts[i] - 160);
    // The wider window widens the English and Chinese cells; the Chinese one follows the English.
    EXPECT_GT(rectOf(cell(0, 1)).right - rectOf(cell(0, 1)).left, 200);
    EXPECT_EQ(rectOf(cell(0, 2)).left, rectOf(cell(0, 1)).right + 5);
}

TEST_F(TableScroll, EveryEntryOfABigTableCanBeReached) {
    // More entries than a signed 16-bit number can count, so positions on the bar have to be
    // scaled to rows.
    const int n = 40000;
    open(n);
    int low = -1, high = -1;
    GetScrollRange(mainWindow, SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, SCROLL_RANGE_LIMIT);
    EXPECT_EQ(tableView.maxTopRow, n - 1 - tableView.lastRow);

    SendMessage(mainWindow, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(tableView.topRow, tableView.maxTopRow);
    // The top row plus lastRow is the last entry. Its button counts from 1 and shows n, while its
    // text counts from 0 and ends in n - 1.
    EXPECT_EQ(text(rowButton(tableView.lastRow)), std::to_string(n));
    EXPECT_EQ(text(cell(tableView.lastRow, 1)), "word " + std::to_string(n - 1));
    EXPECT_EQ(GetScrollPos(mainWindow, SB_VERT), SCROLL_RANGE_LIMIT);
    SendMessage(mainWindow, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(tableView.topRow, 0);

    // The thumb maps the whole table: its end is the last page, its middle the middle.
    SendMessage(mainWindow, WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(SCROLL_RANGE_LIMIT, 0));
    EXPECT_EQ(tableView.topRow, tableView.maxTopRow);
    EXPECT_EQ(text(rowButton(tableView.lastRow)), std::to_string(n));
    // The thumb's position travels in the low word of lParam. One position on the bar stands for
    // more than one entry, so the middle is met only to within a small tolerance.
    SendMessage(mainWindow, WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(SCROLL_RANGE_LIMIT / 2, 0));
    EXPECT_NEAR(tableView.topRow, tableView.maxTopRow / 2, 2);
    EXPECT_NEAR(GetScrollPos(mainWindow, SB_VERT), SCROLL_RANGE_LIMIT / 2, 1);
    // Past the 32767th entry one line still moves one entry.
    SendMessage(mainWindow, WM_VSCROLL, SB_BOTTOM, 0);
    HWND elsewhere =
        CreateWindow("edit", "", WS_POPUP | WS_VISIBLE, 0, 400, 50, 20, 0, 0, appInstance, nullptr);
    SetFocus(elsewhere);
    SendMessage(mainWindow, WM_VSCROLL, SB_LINEUP, 0);
    // The step is taken in entries, not in the coarser positions of the bar. Row 0 then carries
    // the number topRow + 1, which equals maxTopRow.
    EXPECT_EQ(tableView.topRow, tableView.maxTopRow - 1);
    EXPECT_EQ(text(rowButton(0)), std::to_string(tableView.maxTopRow));
}

}  // namespace
