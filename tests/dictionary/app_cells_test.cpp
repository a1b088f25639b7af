// The table's cells: Tab walks through them, Enter looks up the selected text through the tool
// panel, the vertical keys go to the table.
#include <gtest/gtest.h>

#include "app_support.h"

using namespace apptest;

namespace {

// Types keys into the table's cells and checks where the focus, the searched phrase and the
// entries end up. The fixture opens four entries and then a tool panel, whose phrase field shows
// what Enter looked up. Keys go through the event queue to the focused cell, so a test sets the
// focus and selection first and reads the results after the press has been pumped.
struct Cells : ::testing::Test {
    HWND phrase = 0;
    void SetUp() override {
        startProgram();
        useTable({{"\x01", "say hello world", "a"},
                  {"\x01", "apple", "b"},
                  {"\x01", "hello", "c"},
                  {"\x01", "goodbye", "d"}});
        openTable();
        toolPanel = createToolPanel(appInstance, 40, 120, 280, 100);
        // A fatal failure in SetUp keeps the test body from running with a null panel.
        ASSERT_NE(toolPanel, 0);
        phrase = GetDlgItem(toolPanel, PANEL_PHRASE_ID);
        // Cells are enabled for marked entries, so marking them all makes the four rows usable.
        SendMessage(mainWindow, WM_COMMAND, CMD_MARK_ALL, 0);
        pump();
    }
    int focusId() { return GetDlgCtrlID(GetFocus()); }
};

TEST_F(Cells, TabMovesToTheNextCellAndWrapsAfterTheLastShownRow) {
    // Cell ids run three to a row from 100: 106 is row 2's subject, 102 to 103 crosses from row 0
    // to row 1, and 102 + 3 * 14 = 144 is row 14's last cell.
    struct Case {
        int from, to;
        bool shift;
    } cases[] = {
        {106, 107, false},
        {101, 102, false},
        {102, 103, false},
        {102 + 3 * 14, 100, false},   // the Chinese cell of the last shown row
        {106, 107, true},             // Shift is not looked at
        {102 + 3 * 14, 100, true},
    };
    ASSERT_EQ(tableView.lastRow, 14);
    for (const Case& c : cases) {
        SetFocus(GetDlgItem(mainWindow, c.from));
        if (c.shift) pressShifted(VK_TAB);
        else press(VK_TAB);
        EXPECT_EQ(focusId(), c.to) << "from " << c.from << (c.shift ? " with Shift" : "");
    }
    // The text of the cell the Tab left is untouched: no tab character went in.
    EXPECT_EQ(text(cell(2, 0)), "\xa4\x40\xaf\xeb");
}

TEST_F(Cells, EnterLooksUpTheSelectedTextAndTheMatchesGatherAtTheTop) {
    SetFocus(cell(0, 1));
    SendMessage(cell(0, 1), EM_SETSEL, 0, MAKELPARAM(4, 9));   // "hello"
    press(VK_RETURN);
    EXPECT_EQ(text(phrase), "hello");
    // The entry that is the phrase first, then the one that holds it as a word.
    EXPECT_EQ(datatest::column(entryTable, 1),
              (std::vector<std::string>{"hello", "say hello world", "apple", "goodbye"}));
    EXPECT_EQ(datatest::marks(entryTable), (std::vector<int32_t>{1, 1, 0, 0}));
    // The rows show it: the matches enabled, the rest disabled.
    EXPECT_EQ(text(cell(1, 1)), "say hello world");
    EXPECT_TRUE(IsWindowEnabled(cell(1, 1)));
    EXPECT_FALSE(IsWindowEnabled(cell(2, 1)));
}

TEST_F(Cells, EnterWithoutASelectionSearchesForNothingAndMarksEveryShownEntry) {
    subjects.shown[0] = 1;
    // One mark is taken away first, so four marks afterwards must come from the search.
    setEntryMarked(entryTable, 0, 0);
    SetFocus(cell(3, 1));
    SendMessage(cell(3, 1), EM_SETSEL, 0, MAKELPARAM(2, 2));
    press(VK_RETURN);
    EXPECT_EQ(text(phrase), "");
    EXPECT_EQ(datatest::marks(entryTable), (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST_F(Cells, ALongCellIsLookedUpInItsFirst199Characters) {
    std::string longText(250, 'x');
    longText.replace(190, 10, "0123456789");
    SetWindowText(cell(0, 1), longText.c_str());
    SetFocus(cell(0, 1));
    SendMessage(cell(0, 1), EM_SETSEL, 0, MAKELPARAM(190, 240));
    press(VK_RETURN);
    // The digits stand at 190 to 199, and the first 199 characters end at index 198, so the 9 is
    // cut off.
    EXPECT_EQ(text(phrase), "012345678");
    // The lookup above matched no entry. Marking all enables the cells again and rewrites them
    // from the entries, so the long text has to be set once more.
    SendMessage(mainWindow, WM_COMMAND, CMD_MARK_ALL, 0);
    SetWindowText(cell(0, 1), longText.c_str());
    SetFocus(cell(0, 1));
    SendMessage(cell(0, 1), EM_SETSEL, 0, MAKELPARAM(210, 240));   // starts past them
    press(VK_RETURN);
    EXPECT_EQ(text(phrase), "");
}

TEST_F(Cells, TheUpArrowReachesTheTableAsALineStepAndLeavesTheCaret) {
    SetFocus(cell(2, 1));
    SendMessage(cell(2, 1), EM_SETSEL, 0, MAKELPARAM(3, 3));
    press(VK_UP);
    EXPECT_EQ(GetFocus(), cell(1, 1));
    // An edit control handling Up itself would have moved the caret from 3.
    EXPECT_EQ(LOWORD(SendMessage(cell(2, 1), EM_GETSEL, 0, 0)), 3);
}

TEST_F(Cells, EnterWithoutAToolPanelDoesNothing) {
    DestroyWindow(toolPanel);
    pump();
    toolPanel = 0;
    SetFocus(cell(0, 1));
    SendMessage(cell(0, 1), EM_SETSEL, 0, MAKELPARAM(0, 3));
    press(VK_RETURN);
    // A search for "say" would have left a mark on the first entry alone.
    EXPECT_EQ(datatest::marks(entryTable), (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(text(cell(0, 1)), "say hello world");
}

}  // namespace
