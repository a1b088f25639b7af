// The progress strip of an ordering: the bottom 8 pixels of the tool panel's client area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app_support.h"
#include "data/ordering.h"
#include "data_support.h"
#include "panel/sort_progress.h"

using datatest::makeTable;
using datatest::Row;

namespace {

// The third text of each row is its index in decimal, so rows differ even when their English texts
// are equal.
EntryTable* englishTable(const std::vector<std::string>& texts) {
    std::vector<Row> rows;
    for (size_t i = 0; i < texts.size(); i++) rows.push_back(Row{"\x01", texts[i], std::to_string(i)});
    return makeTable(rows);
}

class ProgressStrip : public ::testing::Test {
protected:
    void SetUp() override {
        w16test::freshRoot();
        WNDCLASS wc = {};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = GetModuleHandle(NULL);
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "stripPanel";
        RegisterClass(&wc);
        // The handle goes into the global because drawSortProgress takes only a position and a
        // range and finds its window there.
        toolPanel = CreateWindow("stripPanel", "panel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 120,
                                 280, 100, 0, 0, wc.hInstance, NULL);
        ASSERT_NE(toolPanel, 0);
        UpdateWindow(toolPanel);
        GetClientRect(toolPanel, &client);
    }
    void TearDown() override {
        DestroyWindow(toolPanel);
        // The global outlives the test, and a destroyed window's handle must not be drawn to by a
        // later one.
        toolPanel = 0;
    }
    // Takes client coordinates of the panel, not screen coordinates.
    COLORREF pixel(int x, int y) {
        HDC dc = GetDC(toolPanel);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(toolPanel, dc);
        return c;
    }
    // client.bottom is one past the last row, so the strip covers the rows from bottom - 8 to
    // bottom - 1.
    int stripTop() { return client.bottom - 8; }
    RECT client;
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0), light = RGB(192, 192, 192);
};

TEST_F(ProgressStrip, AFinishedOrderingShowsAFullBarInABlackFrame) {
    EntryTable* table = englishTable({"b", "a", "c"});
    orderByColumn(table, 1, drawSortProgress);
    // A row between the frame's top line and its bottom line, where only the bar and the left edge
    // show.
    int mid = stripTop() + 4;
    EXPECT_EQ(pixel(0, mid), black);
    EXPECT_EQ(pixel(1, mid), light);
    // The full bar reaches the last column: its end is 1 + width, past the client area, so no
    // black is left on the right.
    EXPECT_EQ(pixel(client.right - 1, mid), light);
    EXPECT_EQ(pixel(10, stripTop()), black);
    EXPECT_EQ(pixel(10, client.bottom - 1), black);
    // The row just above the strip keeps the white of the class brush.
    EXPECT_EQ(pixel(10, stripTop() - 1), white);
    freeEntryTable(table);
}

TEST_F(ProgressStrip, HalfwayTheBarReachesHalfTheWidth) {
    int width = client.right - client.left;
    drawSortProgress(0, 10);
    drawSortProgress(5, 10);
    // The bar starts at column 1, after the frame's left line. With a client 278 wide, half is 139
    // and the edge 140: column 139 is still light and 140 is black.
    int edge = 1 + MulDiv(width, 5, 10);
    int mid = stripTop() + 4;
    EXPECT_EQ(pixel(edge - 1, mid), light);
    EXPECT_EQ(pixel(edge, mid), black);
    EXPECT_EQ(pixel(client.right - 1, mid), black);
}

TEST_F(ProgressStrip, ARangeOfZeroOnlyClearsTheStrip) {
    // Equal texts leave the ordering with a range of zero. The strip must still turn black, but no
    // light bar may appear, not even at column 1.
    EntryTable* table = englishTable({"a", "a", "a"});
    orderByColumn(table, 1, drawSortProgress);
    for (int x : {0, 1, 50, (int)client.right - 1})
        EXPECT_EQ(pixel(x, stripTop() + 4), black) << x;
    freeEntryTable(table);
}

TEST_F(ProgressStrip, ARefusedOrderingDrawsNothing) {
    EntryTable* table = englishTable({"b", "a"});
    // Column 3 is refused before any progress is reported. White proves that the callback never
    // drew, since even a range of zero would have left black.
    orderByColumn(table, 3, drawSortProgress);
    EXPECT_EQ(pixel(0, stripTop() + 4), white);
    EXPECT_EQ(pixel(1, stripTop() + 4), white);
    freeEntryTable(table);
}

TEST(DrawSortProgress, WithoutAToolPanelDoesNothing) {
    w16test::freshRoot();
    toolPanel = 0;
    drawSortProgress(0, 5);
    drawSortProgress(5, 5);
    EntryTable* table = englishTable({"b", "a"});
    // The ordering must not depend on the strip: with no window to draw in, it still finishes and
    // returns 2 for its two rows.
    EXPECT_EQ(orderByColumn(table, 1, drawSortProgress), 2u);
    freeEntryTable(table);
}

// The program hands the strip to the ordering: an ordering asked of the panel leaves the full bar
// along the panel's bottom, and the panel's controls above it as they were.
TEST(SortProgress, AnOrderingFromThePanelEndsWithAFullBarAlongItsBottom) {
    apptest::startProgram();
    apptest::useTable({{"\x01", "pear", "p"}, {"\x01", "fig", "f"}, {"\x01", "apple", "a"}});
    apptest::openTable();
    toolPanel = createToolPanel(appInstance, 40, 120, 280, 100);
    ASSERT_NE(toolPanel, 0);
    apptest::pump();
    RECT client;
    GetClientRect(toolPanel, &client);
    HDC dc = GetDC(toolPanel);
    // What lies above the strip is the panel's own content, so its colour is sampled before the
    // ordering and compared afterwards.
    const COLORREF aboveBefore = GetPixel(dc, 20, client.bottom - 9);
    ReleaseDC(toolPanel, dc);

    // SendMessage returns only when the panel has handled the command, so table and strip can be
    // checked without pumping messages.
    SendMessage(toolPanel, WM_COMMAND, PANEL_ORDER_ENGLISH, 0);
    EXPECT_EQ(datatest::column(entryTable, 1), (std::vector<std::string>{"apple", "fig", "pear"}));
    dc = GetDC(toolPanel);
    // Four rows from the bottom is the middle of the eight-row strip, clear of the frame's two
    // lines.
    const int mid = client.bottom - 4;
    EXPECT_EQ(GetPixel(dc, 0, mid), RGB(0, 0, 0));
    for (int x : {1, (int)client.right / 2, (int)client.right - 1})
        EXPECT_EQ(GetPixel(dc, x, mid), RGB(192, 192, 192)) << x;
    EXPECT_EQ(GetPixel(dc, 20, client.bottom - 8), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 20, client.bottom - 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 20, client.bottom - 9), aboveBefore);
    ReleaseDC(toolPanel, dc);
}

}  // namespace
