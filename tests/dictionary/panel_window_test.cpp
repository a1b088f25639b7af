// The tool panel window: where it opens, its find and clipboard commands, the focus step, and
// closing it with its rectangle kept in WIN.INI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "../common/box_recorder.h"
#include "app_support.h"
#include "panel/settings.h"

using namespace apptest;

namespace {

const char kApple[] = "\xc4\xab\xaa\x47" /* 蘋果 */;
const char kPie[] = "\xac\xa3" /* 派 */;

struct Panel : ::testing::Test {
    HWND phrase = 0;
    void SetUp() override { startProgram(); }
    void open(const std::vector<datatest::Row>& rows = {{"\x01", "apple", kApple},
                                                        {"\x01", "apple pie", kPie},
                                                        {"\x02", "pineapple", "x"},
                                                        {"\x01", "tea", "y"}}) {
        useTable(rows);
        openTable();
        toolPanel = createToolPanel(appInstance, 40, 120, 280, 100);
        ASSERT_NE(toolPanel, 0);
        phrase = GetDlgItem(toolPanel, PANEL_PHRASE_ID);
        pump();
    }
    void find(const std::string& text) {
        SetWindowText(phrase, text.c_str());
        SendMessage(toolPanel, WM_COMMAND, PANEL_FIND, 0);
    }
    RECT rectOf(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }
};

TEST_F(Panel, WithoutSettingsItOpensTopMostAt10And10Size500By400) {
    open();
    RECT r = rectOf(toolPanel);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 400);
    EXPECT_TRUE(GetWindowLong(toolPanel, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(IsWindowVisible(toolPanel));
    EXPECT_EQ(text(toolPanel), "panel");
    EXPECT_EQ(GetTopWindow(0), toolPanel);
    // Its controls, as the description builds them.
    EXPECT_EQ(text(GetDlgItem(toolPanel, 1)), "Phrase <Enter>:");
    EXPECT_EQ(text(GetDlgItem(toolPanel, PANEL_FROM_CLIPBOARD)), "from clipboard");
    EXPECT_EQ(text(GetDlgItem(toolPanel, PANEL_FIND)), "find");
    char name[16];
    GetClassName(phrase, name, sizeof name);
    EXPECT_STREQ(name, "tvEdit");
}

TEST_F(Panel, ItOpensWhereWinIniSaysAndNotTopMostWhenOntopIsZero) {
    WriteProfileString("tvlook", "ontop", "0");
    WriteProfileString("tvlook", "tvx", "320");
    WriteProfileString("tvlook", "tvy", "300");
    WriteProfileString("tvlook", "tvxl", "280");
    WriteProfileString("tvlook", "tvyl", "120");
    open();
    RECT r = rectOf(toolPanel);
    EXPECT_EQ(r.left, 320);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right - r.left, 280);
    EXPECT_EQ(r.bottom - r.top, 120);
    EXPECT_FALSE(GetWindowLong(toolPanel, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(Panel, FindSearchesTheColumnThePhraseBeginsWith) {
    open();
    struct Case {
        const char* phrase;
        std::vector<std::string> top;   // the marked entries, gathered at the top in order
    } cases[] = {
        {"apple", {"apple", "apple pie", "pineapple"}},
        {"Apple", {"apple", "apple pie", "pineapple"}},  // lowered like the stored English
        {kPie, {"apple pie"}},                           // a Big5 lead byte: the Chinese column
        {"\xc4\xab", {"apple"}},
        {"pie\xac\xa3", {}},                             // ASCII first: the English column only
        {"", {"apple", "apple pie", "pineapple", "tea"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        find(c.phrase);
        std::vector<std::string> marked;
        for (uint32_t i = 0; i < entryTable->count; i++)
            if (entryMarked(entryTable, i)) marked.push_back(entryText(entryTable, i, 1));
        std::vector<std::string> sortedTop = c.top, sortedMarked = marked;
        std::sort(sortedTop.begin(), sortedTop.end());
        std::sort(sortedMarked.begin(), sortedMarked.end());
        EXPECT_EQ(sortedMarked, sortedTop);
        for (size_t i = 0; i < c.top.size(); i++) {
            EXPECT_EQ(entryMarked(entryTable, (uint32_t)i), 1) << "row " << i;
            EXPECT_TRUE(IsWindowEnabled(cell((int)i, 1)));
        }
        EXPECT_FALSE(IsWindowEnabled(cell((int)c.top.size(), 1)));
    }
}

TEST_F(Panel, AHiddenSubjectIsLeftOutOfTheNextSearch) {
    open();
    SendMessage(mainWindow, WM_COMMAND, 3001, 0);   // subject 1: pineapple's
    find("apple");
    EXPECT_EQ(entryMarked(entryTable, 0) + entryMarked(entryTable, 1), 2);
    for (uint32_t i = 0; i < entryTable->count; i++)
        if (std::string(entryText(entryTable, i, 1)) == "pineapple") EXPECT_EQ(entryMarked(entryTable, i), 0);
}

TEST_F(Panel, TypingAPhraseAndEnterOrTheFindButtonDoTheSame) {
    open();
    clickOn(phrase);
    type("pie");
    press(VK_RETURN);
    EXPECT_EQ(std::string(entryText(entryTable, 0, 1)), "apple pie");
    EXPECT_EQ(entryMarked(entryTable, 0), 1);
    EXPECT_EQ(entryMarked(entryTable, 1), 0);
    EXPECT_EQ(text(phrase), "pie");
    // The panel stays active with the typing position in the field, the table just below it.
    EXPECT_EQ(GetActiveWindow(), toolPanel);
    EXPECT_EQ(GetFocus(), phrase);
    EXPECT_EQ(GetWindow(toolPanel, GW_HWNDNEXT), mainWindow);

    SetWindowText(phrase, "tea");
    clickOn(GetDlgItem(toolPanel, PANEL_FIND));
    EXPECT_EQ(std::string(entryText(entryTable, 0, 1)), "tea");
    EXPECT_EQ(entryMarked(entryTable, 0), 1);
    EXPECT_EQ(GetActiveWindow(), toolPanel);
}

TEST_F(Panel, FromClipboardPutsAtMost90BytesIntoTheFieldAndSearches) {
    std::vector<datatest::Row> rows = {{"\x01", std::string(95, 'a'), "x"}, {"\x01", "b", "y"}};
    open(rows);
    std::string clip = std::string(120, 'a');
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, clip.size() + 1);
    memcpy(GlobalLock(data), clip.c_str(), clip.size() + 1);
    GlobalUnlock(data);
    ASSERT_TRUE(OpenClipboard(mainWindow));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, data);
    CloseClipboard();
    clickOn(GetDlgItem(toolPanel, PANEL_FROM_CLIPBOARD));
    EXPECT_EQ(text(phrase), std::string(90, 'a'));
    EXPECT_EQ(datatest::marks(entryTable), (std::vector<int32_t>{1, 0}));
}

TEST_F(Panel, FromAnEmptyClipboardEmptiesTheFieldAndFindsEverything) {
    open();
    ASSERT_TRUE(OpenClipboard(mainWindow));
    EmptyClipboard();
    CloseClipboard();
    SetWindowText(phrase, "tea");
    SendMessage(toolPanel, WM_COMMAND, PANEL_FROM_CLIPBOARD, 0);
    EXPECT_EQ(text(phrase), "");
    EXPECT_EQ(datatest::marks(entryTable), (std::vector<int32_t>{1, 1, 1, 1}));
    char buffer[CLIPBOARD_PHRASE_LIMIT + 1];
    memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(readClipboardText(buffer, CLIPBOARD_PHRASE_LIMIT), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(Panel, TheCommandsItPassesOnReachTheTable) {
    open();
    SendMessage(toolPanel, WM_COMMAND, 15, 0);   // mark all
    EXPECT_EQ(datatest::marks(entryTable), (std::vector<int32_t>{1, 1, 1, 1}));
    SendMessage(toolPanel, WM_COMMAND, 16, 0);   // invert
    EXPECT_EQ(datatest::marks(entryTable), (std::vector<int32_t>{0, 0, 0, 0}));
    setEntryMarked(entryTable, 3, 1);
    SendMessage(toolPanel, WM_COMMAND, 4, 0);    // gather
    EXPECT_EQ(std::string(entryText(entryTable, 0, 1)), "tea");
    SendMessage(toolPanel, WM_COMMAND, 12, 0);   // order by Chinese
    EXPECT_EQ(orderColumn, 2);
    EXPECT_EQ(datatest::column(entryTable, 2), (std::vector<std::string>{"x", "y", kPie, kApple}));
    SendMessage(toolPanel, WM_COMMAND, 11, 0);   // order by English
    EXPECT_EQ(orderColumn, 1);
    EXPECT_EQ(std::string(entryText(entryTable, 0, 1)), "apple");
    SendMessage(toolPanel, WM_COMMAND, 13, 0);
    EXPECT_EQ(orderColumn, 4);
    SendMessage(toolPanel, WM_COMMAND, 10, 0);
    EXPECT_EQ(orderColumn, 0);
    EXPECT_EQ(std::string(entryText(entryTable, 3, 1)), "pineapple");
    setEntryMarked(entryTable, 0, 1);
    SendMessage(toolPanel, WM_COMMAND, 14, 0);   // delete the marked
    EXPECT_EQ(entryTable->count, 3u);
    SendMessage(toolPanel, WM_COMMAND, 17, 0);
    EXPECT_EQ(panelToggle, 1);
    SendMessage(toolPanel, WM_COMMAND, 17, 0);
    EXPECT_EQ(panelToggle, 0);
}

TEST_F(Panel, OtherCommandsOnlyRunTheFocusStepWithoutRaisingTheTable) {
    open();
    HWND other = CreateWindow("static", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 100,
                              100, 0, 0, appInstance, nullptr);
    SetFocus(phrase);
    for (WPARAM id : {5, 6, 7, 8, 19}) {
        BringWindowToTop(other);
        SetFocus(phrase);
        std::vector<int32_t> before = datatest::marks(entryTable);
        SendMessage(toolPanel, WM_COMMAND, id, MAKELPARAM(phrase, EN_CHANGE));
        EXPECT_EQ(datatest::marks(entryTable), before);
        EXPECT_EQ(GetActiveWindow(), toolPanel) << id;
        EXPECT_EQ(GetFocus(), phrase) << id;
        EXPECT_EQ(GetWindow(toolPanel, GW_HWNDNEXT), other) << id;
    }
    // A find brings the table up just under the panel.
    SendMessage(toolPanel, WM_COMMAND, PANEL_FIND, 0);
    EXPECT_EQ(GetWindow(toolPanel, GW_HWNDNEXT), mainWindow);
    EXPECT_EQ(GetFocus(), phrase);
}

TEST_F(Panel, ClosingSavesItsRectangleAndEndsTheLoop) {
    open();
    MoveWindow(toolPanel, 200, 250, 300, 120, TRUE);
    SetFocus(phrase);   // its field has the focus as the panel goes
    SendMessage(toolPanel, WM_COMMAND, PANEL_CLOSE, 0);
    EXPECT_FALSE(IsWindow(toolPanel));
    int quit = -1;
    EXPECT_TRUE(pump(&quit));
    EXPECT_EQ(quit, 0);
    EXPECT_EQ(GetProfileInt("tvlook", "tvx", -1), 200);
    EXPECT_EQ(GetProfileInt("tvlook", "tvy", -1), 250);
    EXPECT_EQ(GetProfileInt("tvlook", "tvxl", -1), 300);
    EXPECT_EQ(GetProfileInt("tvlook", "tvyl", -1), 120);
    EXPECT_EQ(GetProfileInt("tvlook", "ontop", -1), 1);
    EXPECT_EQ(GetProfileInt("tvlook", "enable", -1), 1);
}

TEST_F(Panel, ThePanelClassHasNoIconAndReportsASecondRegistration) {
    WNDCLASS wc{};
    EXPECT_TRUE(GetClassInfo(appInstance, PANEL_CLASS, &wc));
    EXPECT_EQ(wc.hIcon, 0);   // "TVDIC" is not among the resources
    EXPECT_EQ(wc.hbrBackground, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(wc.lpszMenuName, nullptr);
    BoxRecorder boxes;
    boxes.answer = IDOK;
    EXPECT_EQ(registerPanelClasses(appInstance), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "can't reg. dic");
}

}  // namespace
