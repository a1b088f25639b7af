// The table window's rows: what a paint writes into them, the commands that change the table,
// the row buttons and the Subject menu.
#include <gtest/gtest.h>

#include "../common/box_recorder.h"
#include "app_support.h"
#include "w16ime.h"

using namespace apptest;

namespace {

// Drives the table window over a few entries and checks that its row controls, the marks and texts
// in entryTable, and the Subject menu are right after commands, clicks and typing. A test installs
// a table, opens the window on it, sends WM_COMMAND or input, and reads the controls back by their
// ids. The commands that change the table also set the rows; a change made directly to entryTable,
// or a mark flipped by a row button, reaches the cells only with a refresh.
const char kApple[] = "\xc4\xab\xaa\x47" /* 蘋果 */;
const char kPie[] = "\xac\xa3" /* 派 */;
const char kTea[] = "\xaf\xf9" /* 茶 */;

struct TableRows : ::testing::Test {
    void SetUp() override {
        startProgram();
        // Subject codes are the slot number plus one, so this is the name that entries with code
        // "\x02" show.
        subjects.names[1] = (char*)"Food";
    }
    // The name is a string literal, so it is taken out of the slot before code that frees titles
    // can meet it.
    void TearDown() override { subjects.names[1] = nullptr; }
    // The table has to be in place before the window opens: openTable lays the window out and
    // pumps its messages, so the rows are already set from entryTable when it returns.
    void open(const std::vector<datatest::Row>& rows) {
        useTable(rows);
        openTable();
    }
    void openThree() {
        open({{"\x01", "apple", kApple}, {"\x02", "pie", kPie}, {"\x01", "tea", kTea}});
    }
    // The row is counted from 0 and the number on its button from 1. The mark decides two things,
    // the button's check and whether the three cells are enabled.
    void expectRow(int row, const std::string& number, bool mark, const std::string& subject,
                   const std::string& english, const std::string& chinese) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(text(rowButton(row)), number);
        EXPECT_EQ(checked(rowButton(row)), mark);
        EXPECT_EQ(text(cell(row, 0)), subject);
        EXPECT_EQ(text(cell(row, 1)), english);
        EXPECT_EQ(text(cell(row, 2)), chinese);
        for (int column = 0; column < 3; column++)
            EXPECT_EQ(IsWindowEnabled(cell(row, column)) != 0, mark) << "column " << column;
    }
    // The rows are set when they change: a refresh sets them, a paint only draws them.
    void refresh() { refreshTable(mainWindow); }
};

TEST_F(TableRows, ThreeEntriesInFifteenRowsLeaveTheRestEmptyAndDisabled) {
    openThree();
    EXPECT_EQ(tableView.lastRow, 14);
    EXPECT_EQ(tableView.maxTopRow, 0);
    expectRow(0, "1", false, "\xa4\x40\xaf\xeb" /* 一般 */, "apple", kApple);
    expectRow(1, "2", false, "Food", "pie", kPie);
    expectRow(2, "3", false, "\xa4\x40\xaf\xeb", "tea", kTea);
    for (int row = 3; row <= 14; row++) expectRow(row, std::to_string(row + 1), false, "", "", "");
    // The rows created below the window are hidden.
    ASSERT_GT(tableView.rowCount, 15);
    EXPECT_TRUE(IsWindowVisible(rowButton(14)));
    EXPECT_FALSE(IsWindowVisible(rowButton(15)));
    EXPECT_FALSE(IsWindowVisible(cell(15, 2)));
}

TEST_F(TableRows, MarkAllThenDeleteMarkedLeavesOnlyEmptyRows) {
    openThree();
    SendMessage(mainWindow, WM_COMMAND, CMD_MARK_ALL, 0);
    expectRow(1, "2", true, "Food", "pie", kPie);
    // With every entry marked this empties the table, yet the buttons keep the numbers 1 to 15,
    // because they number the rows whether or not an entry is there.
    SendMessage(mainWindow, WM_COMMAND, CMD_DELETE_MARKED, 0);
    EXPECT_EQ(entryTable->count, 0u);
    for (int row = 0; row <= 14; row++) expectRow(row, std::to_string(row + 1), false, "", "", "");
}

TEST_F(TableRows, AnEntryWithoutSubjectOrWithAnUnnamedSlotShowsAnEmptySubject) {
    // Code 7 leads to slot 6, which has no name, and the empty text holds no code at all. Both
    // show an empty subject while the other columns are filled as usual.
    open({{"", "blank", "x"}, {"\x07", "seven", "y"}});
    EXPECT_EQ(text(cell(0, 0)), "");
    EXPECT_EQ(text(cell(1, 0)), "");
    EXPECT_EQ(text(cell(1, 1)), "seven");
}

TEST_F(TableRows, TableCommandsChangeTheEntriesAndRepaint) {
    // Each case starts from b, a, c with a marked, and marks move with their entries. Gathering
    // brings the marked a to the front. By Chinese text the order is z, zz1, zz2, so a, c, b; by
    // length z comes first, and the two texts of three characters keep their order b, c.
    struct Case {
        const char* name;
        int focusRow;   // -1: the focus is not in a cell
        int command;
        std::vector<std::string> english;
        std::vector<int32_t> marks;
    } cases[] = {
        {"invert marks", -1, CMD_INVERT_MARKS, {"b", "a", "c"}, {1, 0, 1}},
        {"gather", -1, CMD_GATHER, {"a", "b", "c"}, {1, 0, 0}},
        {"delete the focused row", 1, CMD_DELETE_ROW, {"b", "c"}, {0, 1}},
        {"delete without a focused cell", -1, CMD_DELETE_ROW, {"b", "a", "c"}, {0, 1, 0}},
        {"insert at the focused row", 2, CMD_INSERT_ROW, {"b", "a", "", "c"}, {0, 1, 0, 0}},
        {"order by English", -1, CMD_ORDER_ENGLISH, {"a", "b", "c"}, {1, 0, 0}},
        {"order by the focused column, English without one",
         -1,
         CMD_ORDER_FOCUSED,
         {"a", "b", "c"},
         {1, 0, 0}},
        {"order by the focused Chinese column", 0, CMD_ORDER_FOCUSED, {"a", "c", "b"}, {1, 0, 0}},
        {"order by subject", -1, CMD_ORDER_SUBJECT, {"b", "c", "a"}, {0, 0, 1}},
        {"order by Chinese length", -1, CMD_ORDER_LENGTH, {"a", "b", "c"}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window of the previous pass goes first, and the pump clears what its closing leaves
        // in the queue, before a new table and window take over the globals.
        if (mainWindow) DestroyWindow(mainWindow);
        pump();
        open({{"\x01", "b", "zz2"}, {"\x02", "a", "z"}, {"\x01", "c", "zz1"}});
        // This changes the table alone; the refresh after it brings the button and the cells in
        // line before the command runs.
        setEntryMarked(entryTable, 1, 1);
        refresh();
        HWND other = CreateWindow("edit", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, 0, 0,
                                  appInstance, nullptr);
        SetFocus(c.focusRow < 0 ? other : cell(c.focusRow, c.command == CMD_ORDER_FOCUSED ? 2 : 1));
        SendMessage(mainWindow, WM_COMMAND, (WPARAM)c.command, 0);
        EXPECT_EQ(datatest::column(entryTable, 1), c.english);
        EXPECT_EQ(datatest::marks(entryTable), c.marks);
        // The rows show the table as it now is.
        for (size_t i = 0; i < c.english.size(); i++) {
            EXPECT_EQ(text(cell((int)i, 1)), c.english[i]);
            EXPECT_EQ(checked(rowButton((int)i)), c.marks[i] != 0);
        }
        DestroyWindow(other);
        freeEntryTable(entryTable);
        // The window lives on until the next pass destroys it, so the pointer is cleared to keep a
        // message in between from reaching freed entries.
        entryTable = nullptr;
    }
}

TEST_F(TableRows, AddingARowBelowNeedsAChineseTextAndTakesTheFocusDown) {
    // Entry a has a Chinese text, so an empty entry goes in below it and the focus moves to the
    // same column there. That pushes b to row 2, where the empty Chinese text blocks another row
    // and the count stays 3.
    open({{"\x01", "a", "x"}, {"\x01", "b", ""}});
    SetFocus(cell(0, 1));
    SendMessage(mainWindow, WM_COMMAND, CMD_ADD_ROW_BELOW, 0);
    EXPECT_EQ(datatest::column(entryTable, 1), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(GetFocus(), cell(1, 1));
    SetFocus(cell(2, 1));   // "b" has no Chinese text
    SendMessage(mainWindow, WM_COMMAND, CMD_ADD_ROW_BELOW, 0);
    EXPECT_EQ(entryTable->count, 3u);
}

TEST_F(TableRows, ARowButtonFlipsTheMarkButTheCellsWaitForTheRowsToBeSetAgain) {
    openThree();
    clickOn(rowButton(1));
    EXPECT_EQ(entryMarked(entryTable, 1), 1);
    EXPECT_TRUE(checked(rowButton(1)));
    EXPECT_FALSE(IsWindowEnabled(cell(1, 1)));
    InvalidateRect(mainWindow, nullptr, FALSE);
    UpdateWindow(mainWindow);
    EXPECT_FALSE(IsWindowEnabled(cell(1, 1))) << "a paint changed a row";
    refresh();
    EXPECT_TRUE(IsWindowEnabled(cell(1, 1)));
    clickOn(rowButton(1));
    EXPECT_EQ(entryMarked(entryTable, 1), 0);
    EXPECT_FALSE(checked(rowButton(1)));
    // A row past the end shows the check with no entry to keep it.
    clickOn(rowButton(5));
    EXPECT_TRUE(checked(rowButton(5)));
    EXPECT_EQ(entryTable->count, 3u);
    refresh();
    EXPECT_FALSE(checked(rowButton(5)));
}

TEST_F(TableRows, TheSubjectMenuTogglesTheShownFlagAndItsCheckOnly) {
    openThree();
    AppendMenu(subjectMenu, MF_STRING, 3001, "Food");
    CheckMenuItem(subjectMenu, 1, MF_BYPOSITION | MF_CHECKED);
    // With the update region emptied first, GetUpdateRect below tells whether the toggle asked for
    // a repaint.
    ValidateRect(mainWindow, nullptr);
    SendMessage(mainWindow, WM_COMMAND, 3001, 0);
    EXPECT_EQ(subjects.shown[1], 0);
    EXPECT_EQ(GetMenuState(subjectMenu, 3001, MF_BYCOMMAND) & MF_CHECKED, 0);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(mainWindow, &update, FALSE));
    EXPECT_EQ(text(cell(1, 0)), "Food");
    SendMessage(mainWindow, WM_COMMAND, 3001, 0);
    EXPECT_EQ(subjects.shown[1], 1);
    EXPECT_EQ(GetMenuState(subjectMenu, 3001, MF_BYCOMMAND) & MF_CHECKED, (UINT)MF_CHECKED);
}

TEST_F(TableRows, NotificationsOfTheCellsAreNotCommands) {
    openThree();
    // Cell 109 and command 109 (Exit) share a number; a cell's notification carries its code.
    SendMessage(mainWindow, WM_COMMAND, 109, MAKELPARAM(cell(3, 0), EN_CHANGE));
    SendMessage(mainWindow, WM_COMMAND, CMD_MARK_ALL, MAKELPARAM(0, EN_CHANGE));
    int quit = -1;
    EXPECT_FALSE(pump(&quit));
    EXPECT_EQ(entryMarked(entryTable, 0), 0);
}

// Typing Chinese while the table itself has the focus: the input method's composition has no
// place there, and the window neither claims to show it nor writes past what it was given.
TEST_F(TableRows, AnInputMethodsCompositionGivenToTheTableIsLeftAlone) {
    openThree();
    SetFocus(mainWindow);
    std::vector<std::string> before;
    for (int column = 0; column < 3; column++) before.push_back(text(cell(0, column)));
    // The zeroed bytes right behind the composition make a write past its end visible.
    struct {
        W16COMPOSITION c;
        unsigned char after[64];
    } given = {};
    given.c.text = "\xa7\x41" /* 你 */;
    EXPECT_EQ(SendMessage(mainWindow, WM_W16_COMPOSITION, 0, (LPARAM)&given.c), 0);
    for (unsigned char b : given.after) ASSERT_EQ(b, 0) << "written past the composition";
    EXPECT_EQ(given.c.cursor, 0u);

    // As the host gives it, then committed: the rows are as they were.
    w16host::Event e{w16host::EventKind::Composition};
    // The host's event carries UTF-8, three bytes for this character, while the window message
    // above carries its two Big5 bytes.
    e.text = "\xe4\xbd\xa0" /* 你 */;
    e.cursor = 1;
    w16host::pushEvent(e);
    pump();
    for (int column = 0; column < 3; column++) EXPECT_EQ(text(cell(0, column)), before[column]);
    EXPECT_EQ(text(cell(0, 1)), "apple");
}

TEST_F(TableRows, ExitClosesTheWindowAndEndsTheLoop) {
    openThree();
    SendMessage(mainWindow, WM_COMMAND, CMD_EXIT, 0);
    // Starts at -1 so that the 0 expected below must have come with WM_QUIT.
    int quit = -1;
    EXPECT_TRUE(pump(&quit));
    EXPECT_EQ(quit, 0);
    EXPECT_FALSE(IsWindow(mainWindow));
}

TEST_F(TableRows, ContentShowsAnAcknowledgementBox) {
    openThree();
    BoxRecorder boxes;
    boxes.answer = IDOK;
    SendMessage(mainWindow, WM_COMMAND, CMD_CONTENT, 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].owner, 0);
    EXPECT_EQ(boxes.boxes[0].style, (UINT)MB_OK);
    EXPECT_FALSE(boxes.boxes[0].text.empty());
}

TEST_F(TableRows, TheEditCommandsGoToTheFocusedWindow) {
    openThree();
    // The cells start out disabled; marking the entries enables them for editing.
    SendMessage(mainWindow, WM_COMMAND, CMD_MARK_ALL, 0);
    SetFocus(cell(0, 1));
    SendMessage(cell(0, 1), EM_SETSEL, 0, MAKELPARAM(0, 3));   // "app"
    SendMessage(mainWindow, WM_COMMAND, CMD_CUT, 0);
    EXPECT_EQ(text(cell(0, 1)), "le");
    // Undo brings back the text but leaves "app" on the clipboard, so the paste at position 5, the
    // end, gives "appleapp".
    SendMessage(mainWindow, WM_COMMAND, CMD_UNDO, 0);
    EXPECT_EQ(text(cell(0, 1)), "apple");
    SendMessage(cell(0, 1), EM_SETSEL, 0, MAKELPARAM(5, 5));
    SendMessage(mainWindow, WM_COMMAND, CMD_PASTE, 0);
    EXPECT_EQ(text(cell(0, 1)), "appleapp");
    // Nothing typed into a cell reaches the entry; once the rows are set again it shows the
    // entry again.
    EXPECT_STREQ(entryText(entryTable, 0, 1), "apple");
    refresh();
    EXPECT_EQ(text(cell(0, 1)), "apple");
}

}  // namespace
