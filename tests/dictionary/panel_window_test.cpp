// The tool panel window: where it opens, its find and clipboard commands, the focus step, and
// closing it with its rectangle kept in WIN.INI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "../common/box_recorder.h"
#include "app_support.h"
#include "panel/placement.h"
#include "panel/settings.h"
#include "panel/tool_panel.h"

using namespace apptest;

namespace {

// Big5 bytes, written as escapes so that they do not depend on the source file's encoding. The
// last one, 0x47, is also the ASCII letter G: lowering byte by byte would make it 0x67 and spoil
// the character.
const char kApple[] = "\xc4\xab\xaa\x47" /* 蘋果 */;
const char kPie[] = "\xac\xa3" /* 派 */;

struct Panel : ::testing::Test {
    HWND phrase = 0;
    void SetUp() override {
        startProgram();
        WriteProfileString("tvlook", nullptr, nullptr);   // the root is the whole program's
    }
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
    // Text on the clipboard, as another program puts it there.
    void copy(const std::string& text) {
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        memcpy(GlobalLock(data), text.c_str(), text.size() + 1);
        GlobalUnlock(data);
        ASSERT_TRUE(OpenClipboard(mainWindow));
        EmptyClipboard();
        SetClipboardData(CF_TEXT, data);
        CloseClipboard();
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

// A first start: just large enough for its controls, in the table window's lower right corner
// (clear of its scroll bars and sizing frame), the caret in its field.
TEST_F(Panel, WithoutSettingsItOpensTopMostAtTheTablesLowerRightJustLargeEnough) {
    open();
    RECT r = rectOf(toolPanel), table = rectOf(mainWindow);
    SIZE least = panelLeastSize(toolPanel);
    EXPECT_EQ(r.right - r.left, least.cx);
    EXPECT_EQ(r.bottom - r.top, least.cy);
    EXPECT_EQ(r.right, table.right - 24);
    EXPECT_EQ(r.bottom, table.bottom - 24);
    EXPECT_EQ(GetFocus(), phrase);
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
    // The table window at the screen's lower right: the panel still wholly on the screen.
    DestroyWindow(toolPanel);
    MoveWindow(mainWindow, 400, 300, 620, 450, TRUE);
    toolPanel = createToolPanel(appInstance, 40, 120, 280, 100);
    r = rectOf(toolPanel);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
}

// Tab and Shift+Tab walk the panel's controls past the label, as the message loop hands them to
// panelKey; other keys and other windows' keys are not the panel's.
TEST_F(Panel, TabMovesBetweenItsControls) {
    open();
    HWND find = GetDlgItem(toolPanel, PANEL_FIND), clip = GetDlgItem(toolPanel, PANEL_FROM_CLIPBOARD);
    auto key = [](HWND at, WPARAM vk) {
        MSG msg{};
        msg.hwnd = at;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        return panelKey(&msg);
    };
    SetWindowText(phrase, "apple");
    struct Case { HWND from; HWND to; } cases[] = {{phrase, find}, {find, clip}, {clip, phrase}};
    for (const Case& c : cases) {
        SetFocus(c.from);
        EXPECT_TRUE(key(c.from, VK_TAB));
        EXPECT_EQ(GetFocus(), c.to);
    }
    // Coming back to the field selects its phrase, so that typing replaces it.
    EXPECT_EQ(SendMessage(phrase, EM_GETSEL, 0, 0), MAKELONG(0, 5));
    EXPECT_FALSE(key(phrase, 'A'));
    EXPECT_FALSE(key(cell(0, 1), VK_TAB));
}

TEST_F(Panel, ItOpensWhereWinIniSaysAndNotTopMostWhenOntopIsZero) {
    // The settings have to be written between startProgram, which SetUp has already run, and
    // open(), which creates the panel that reads them.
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

// Where WIN.INI leaves the panel's caption within reach it opens there, at the size stored; a
// panel whose caption could not be reached is moved wholly onto the screen, large enough for its
// four controls.
TEST_F(Panel, ItOpensWhereTheUserLeftItWhileItsCaptionCanBeReached) {
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_EQ(W, 640);
    ASSERT_EQ(H, 480);
    const int kLeast = -1;   // a size: the least that shows the controls
    struct Case {
        const char* why;
        const char *x, *y, *width, *height;
        bool kept;              // else rescued, to left, top, w, h
        int left, top, w, h;
    } cases[] = {
        {"fits", "320", "300", "280", "120", true},
        {"half below", "10", "400", "500", "400", true},
        {"shrunk in the corner", "600", "450", "100", "30", true},
        {"larger than the screen", "5", "5", "2000", "1500", true},
        {"70000 wraps to 4464", "10", "10", "70000", "400", true},
        {"saved on 1024x768", "700", "500", "300", "200", false, 340, 280, 300, 200},
        {"far left", "-5000", "10", "500", "400", false, 0, 10, 500, 400},
        {"far right", "30000", "10", "500", "400", false, 140, 10, 500, 400},
        {"caption above the screen", "10", "-30", "500", "400", false, 10, 0, 500, 400},
        {"no width", "10", "10", "0", "400", false, 10, 10, kLeast, 400},
        {"negative size", "10", "10", "-300", "-200", false, 10, 10, kLeast, kLeast},
        {"40000 wraps negative", "40000", "10", "500", "400", false, 0, 10, 500, 400},
        {"65535 wraps to -1", "10", "10", "500", "65535", false, 10, 10, 500, kLeast},
        {"not numbers", "x", "y", "wide", "high", false, 0, 0, kLeast, kLeast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteProfileString("tvlook", "tvx", c.x);
        WriteProfileString("tvlook", "tvy", c.y);
        WriteProfileString("tvlook", "tvxl", c.width);
        WriteProfileString("tvlook", "tvyl", c.height);
        open();
        SIZE least = panelLeastSize(toolPanel);
        RECT r = rectOf(toolPanel);
        if (c.kept) {
            EXPECT_EQ(r.left, atoi(c.x));
            EXPECT_EQ(r.top, atoi(c.y));
            EXPECT_EQ(r.right - r.left, (int16_t)atoi(c.width));
            EXPECT_EQ(r.bottom - r.top, atoi(c.height));
        } else {
            int w = c.w == kLeast ? least.cx : c.w, h = c.h == kLeast ? least.cy : c.h;
            EXPECT_EQ(r.left, c.left);
            EXPECT_EQ(r.top, c.top);
            EXPECT_EQ(r.right - r.left, w);
            EXPECT_EQ(r.bottom - r.top, h);
            // Every control lies inside the client area, above the progress strip.
            RECT client;
            GetClientRect(toolPanel, &client);
            for (int id : {1, (int)PANEL_FROM_CLIPBOARD, (int)PANEL_PHRASE_ID, (int)PANEL_FIND}) {
                RECT control = rectOf(GetDlgItem(toolPanel, id));
                POINT topLeft = {control.left, control.top}, bottomRight = {control.right, control.bottom};
                ScreenToClient(toolPanel, &topLeft);
                ScreenToClient(toolPanel, &bottomRight);
                EXPECT_GE(topLeft.x, 0) << id;
                EXPECT_GE(topLeft.y, 0) << id;
                EXPECT_LE(bottomRight.x, client.right) << id;
                EXPECT_LE(bottomRight.y, client.bottom - PROGRESS_STRIP_HEIGHT) << id;
            }
        }
        DestroyWindow(toolPanel);
        DestroyWindow(mainWindow);
        freeEntryTable(entryTable);
        pump();
    }
}

TEST(PanelPlacement, ACaptionIsReachableWhileAGripOfItLiesOnTheScreen) {
    const SIZE screen = {640, 480};
    const int frame = 4, caption = 18, grip = 24;
    struct Case { RECT r; bool reachable; } cases[] = {
        {{10, 10, 300, 110}, true},
        {{-250, 10, 40, 110}, true},     // 36 pixels of caption left on the screen
        {{-270, 10, 20, 110}, false},    // 16
        {{600, 10, 900, 110}, true},     // 36
        {{620, 10, 900, 110}, false},    // 16
        {{10, -13, 300, 90}, true},      // half of the caption below the top
        {{10, -15, 300, 90}, false},
        {{10, 460, 300, 570}, true},
        {{10, 478, 300, 570}, false},
        {{10, 10, 300, 9}, false},       // no height: no caption
        {{10, 10, 10, 110}, false},      // no width
    };
    for (const Case& c : cases)
        EXPECT_EQ(captionReachable(c.r, screen, frame, caption, grip), c.reachable)
            << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
}

TEST(PanelPlacement, FitsTheStoredRectangleOntoTheScreen) {
    // Sizes are fitted first, then places. {639, 479, 263, 98} keeps its size and moves to 640 -
    // 263 = 377 and 480 - 98 = 382. {0, 0, 262, 97} is raised to the least size. In the last case
    // the width rises to 263 and the height is cut to 480, which leaves 0 as the only top that
    // fits.
    const SIZE least = {263, 98}, screen = {640, 480};
    struct Case { int x, y, w, h; RECT fit; } cases[] = {
        {10, 10, 500, 400, {10, 10, 510, 410}},
        {-1, -1, 263, 98, {0, 0, 263, 98}},
        {639, 479, 263, 98, {377, 382, 640, 480}},
        {0, 0, 262, 97, {0, 0, 263, 98}},
        {0, 0, 641, 481, {0, 0, 640, 480}},
        {-32768, 32767, -32768, 32767, {0, 0, 263, 480}},
    };
    for (const Case& c : cases) {
        RECT r = fitPanelRect(c.x, c.y, c.w, c.h, least, screen);
        EXPECT_TRUE(EqualRect(&r, &c.fit)) << c.x << "," << c.y << " " << c.w << "x" << c.h << " gives "
                                           << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    // A screen smaller than the panel's least size: the least size from the top left corner,
    // so that its caption and field can be reached.
    RECT r = fitPanelRect(50, 50, 100, 50, {263, 98}, {200, 90});
    // The least size wins over the screen: 263 by 98 comes out although only 200 by 90 is there.
    // The left edge stays at 0 instead of 200 - 263 = -63, which would hide the start of the
    // caption.
    RECT corner = {0, 0, 263, 98};
    EXPECT_TRUE(EqualRect(&r, &corner));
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
    // The searches run one after another on the same table, so each must replace the marks of the
    // one before: the phrase that finds nothing follows one that marked an entry, and rows may
    // already have been moved by earlier gathering.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        find(c.phrase);
        std::vector<std::string> marked;
        for (uint32_t i = 0; i < entryTable->count; i++)
            if (entryMarked(entryTable, i)) marked.push_back(entryText(entryTable, i, 1));
        // Sorted copies are compared, so this checks only which entries are marked; the loop after
        // it checks that the marks fill the top rows.
        std::vector<std::string> sortedTop = c.top, sortedMarked = marked;
        std::sort(sortedTop.begin(), sortedTop.end());
        std::sort(sortedMarked.begin(), sortedMarked.end());
        EXPECT_EQ(sortedMarked, sortedTop);
        for (size_t i = 0; i < c.top.size(); i++) {
            EXPECT_EQ(entryMarked(entryTable, (uint32_t)i), 1) << "row " << i;
            EXPECT_TRUE(IsWindowEnabled(cell((int)i, 1)));
        }
        // The first row after the matches is disabled. When nothing matches that is row 0, and
        // when all four match it is row 4, past the end of the table.
        EXPECT_FALSE(IsWindowEnabled(cell((int)c.top.size(), 1)));
    }
}

TEST_F(Panel, AHiddenSubjectIsLeftOutOfTheNextSearch) {
    open();
    SendMessage(mainWindow, WM_COMMAND, 3001, 0);   // subject 1: pineapple's
    find("apple");
    EXPECT_EQ(entryMarked(entryTable, 0) + entryMarked(entryTable, 1), 2);
    for (uint32_t i = 0; i < entryTable->count; i++) {
        if (std::string(entryText(entryTable, i, 1)) == "pineapple") {
            EXPECT_EQ(entryMarked(entryTable, i), 0);
        }
    }
}

TEST_F(Panel, TypingAPhraseAndEnterOrTheFindButtonDoTheSame) {
    open();
    clickOn(phrase);
    type("pie");
    press(VK_RETURN);
    EXPECT_EQ(std::string(entryText(entryTable, 0, 1)), "apple pie");
    EXPECT_EQ(entryMarked(entryTable, 0), 1);
    // "pie" occurs in one entry only, so the second row must be unmarked.
    EXPECT_EQ(entryMarked(entryTable, 1), 0);
    EXPECT_EQ(text(phrase), "pie");
    // The panel stays active with the typing position in the field, the table just below it.
    EXPECT_EQ(GetActiveWindow(), toolPanel);
    EXPECT_EQ(GetFocus(), phrase);
    // GW_HWNDNEXT is the window directly below in the stacking order: the search raised the table
    // but left the panel above it.
    EXPECT_EQ(GetWindow(toolPanel, GW_HWNDNEXT), mainWindow);

    SetWindowText(phrase, "tea");
    clickOn(GetDlgItem(toolPanel, PANEL_FIND));
    EXPECT_EQ(std::string(entryText(entryTable, 0, 1)), "tea");
    EXPECT_EQ(entryMarked(entryTable, 0), 1);
    EXPECT_EQ(GetActiveWindow(), toolPanel);
}

TEST_F(Panel, FromClipboardPutsAtMost90BytesIntoTheFieldAndSearches) {
    // The entry of 95 letters contains the phrase cut to 90 but not the 120 letters copied, so it
    // is marked only if the search uses the cut text.
    std::vector<datatest::Row> rows = {{"\x01", std::string(95, 'a'), "x"}, {"\x01", "b", "y"}};
    open(rows);
    std::string clip = std::string(120, 'a');
    copy(clip);
    clickOn(GetDlgItem(toolPanel, PANEL_FROM_CLIPBOARD));
    EXPECT_EQ(text(phrase), std::string(90, 'a'));
    EXPECT_EQ(datatest::marks(entryTable), (std::vector<int32_t>{1, 0}));
}

// Text copied in another program: the line ends it ends in are no part of the phrase, and the
// 90-byte cut never leaves half of a double-byte character in the field.
TEST_F(Panel, FromClipboardTakesThePhraseWithoutItsLineEndAndWholeCharacters) {
    open();
    const std::string ping = "\xc4\xab" /* 蘋 */;
    std::string pings;
    for (int i = 0; i < 60; i++) pings += ping;
    // The cut falls at byte 90. After 89 letters, a CR LF is split there, and the lone CR has to
    // go too; a double-byte character in the same place would keep only its lead byte, so it is
    // dropped whole and 89 bytes remain. Sixty characters make 120 bytes, of which exactly 45 fit;
    // with one letter in front only 44 fit, giving 1 + 88 = 89 bytes.
    struct Case { const char* why; std::string clip, field; } cases[] = {
        {"CR LF", "apple pie\r\n", "apple pie"},
        {"LF", "apple pie\n", "apple pie"},
        {"two line ends", "apple pie\r\n\r\n", "apple pie"},
        {"a line end alone", "\r\n", ""},
        {"a line end inside stays", "apple\r\npie", "apple\r\npie"},
        {"trailing blanks stay", "apple ", "apple "},
        {"90 bytes and a line end", std::string(90, 'a') + "\r\n", std::string(90, 'a')},
        {"the cut before the line end", std::string(89, 'a') + "\r\n", std::string(89, 'a')},
        {"the last character whole", std::string(88, 'a') + ping + "x", std::string(88, 'a') + ping},
        {"the last character left out", std::string(89, 'a') + ping, std::string(89, 'a')},
        {"Chinese only", pings, pings.substr(0, 90)},
        {"Chinese after one letter", "a" + pings, "a" + pings.substr(0, 88)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        copy(c.clip);
        // The limit counts text bytes only, so the buffer has one more for the closing zero.
        char buffer[CLIPBOARD_PHRASE_LIMIT + 1];
        EXPECT_EQ(readClipboardText(buffer, CLIPBOARD_PHRASE_LIMIT), (int)c.field.size());
        EXPECT_EQ(std::string(buffer), c.field);
        // The same text goes through the command as well, so the field must show what
        // readClipboardText returned.
        SendMessage(toolPanel, WM_COMMAND, PANEL_FROM_CLIPBOARD, 0);
        EXPECT_EQ(text(phrase), c.field);
    }
    // The phrase is found as the field shows it.
    copy("apple pie\r\n");
    clickOn(GetDlgItem(toolPanel, PANEL_FROM_CLIPBOARD));
    EXPECT_EQ(std::string(entryText(entryTable, 0, 1)), "apple pie");
    // With the line end still in the phrase no entry would match, so the single mark shows that
    // the search used the shortened text.
    EXPECT_EQ(datatest::marks(entryTable), (std::vector<int32_t>{1, 0, 0, 0}));
}

TEST_F(Panel, FromAnEmptyClipboardEmptiesTheFieldAndFindsEverything) {
    open();
    ASSERT_TRUE(OpenClipboard(mainWindow));
    EmptyClipboard();
    CloseClipboard();
    // The field starts with a phrase, so finding it empty proves that the command replaced it.
    SetWindowText(phrase, "tea");
    SendMessage(toolPanel, WM_COMMAND, PANEL_FROM_CLIPBOARD, 0);
    EXPECT_EQ(text(phrase), "");
    EXPECT_EQ(datatest::marks(entryTable), (std::vector<int32_t>{1, 1, 1, 1}));
    char buffer[CLIPBOARD_PHRASE_LIMIT + 1];
    // Filled with z first, so the zero in buffer[0] must have been written by the call even though
    // there was no text.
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
    // No command has moved a row yet, so row 3 is still "tea", and gathering has to bring it to
    // the top.
    setEntryMarked(entryTable, 3, 1);
    SendMessage(toolPanel, WM_COMMAND, 4, 0);    // gather
    EXPECT_EQ(std::string(entryText(entryTable, 0, 1)), "tea");
    SendMessage(toolPanel, WM_COMMAND, 12, 0);   // order by Chinese
    EXPECT_EQ(orderColumn, 2);
    // The order is by unsigned byte value: x and y are 0x78 and 0x79, then come the lead bytes
    // 0xAC and 0xC4. Compared as signed chars, the Chinese texts would come first.
    EXPECT_EQ(datatest::column(entryTable, 2), (std::vector<std::string>{"x", "y", kPie, kApple}));
    SendMessage(toolPanel, WM_COMMAND, 11, 0);   // order by English
    EXPECT_EQ(orderColumn, 1);
    EXPECT_EQ(std::string(entryText(entryTable, 0, 1)), "apple");
    SendMessage(toolPanel, WM_COMMAND, 13, 0);
    // The column is not simply the command less 10: commands 10, 11 and 12 give 0, 1 and 2, but 13
    // gives 4.
    EXPECT_EQ(orderColumn, 4);
    SendMessage(toolPanel, WM_COMMAND, 10, 0);
    EXPECT_EQ(orderColumn, 0);
    // Pineapple is the only row whose column 0 holds 2 instead of 1, so ordering by that column
    // puts it last.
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
    // A second top-level window to stand between panel and table: if a command raised the table,
    // the table would take its place directly below the panel.
    HWND other = CreateWindow("static", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 100,
                              100, 0, 0, appInstance, nullptr);
    SetFocus(phrase);
    for (WPARAM id : {5, 6, 7, 8, 19}) {
        BringWindowToTop(other);
        // Raising the other window can take the activation with it, so the focus is put back in
        // the field before each command.
        SetFocus(phrase);
        std::vector<int32_t> before = datatest::marks(entryTable);
        // lParam packs the control's handle into its low word and the notification code into its
        // high word, as a real notification from the field would.
        SendMessage(toolPanel, WM_COMMAND, id, MAKELPARAM(phrase, EN_CHANGE));
        EXPECT_EQ(datatest::marks(entryTable), before);
        EXPECT_EQ(GetActiveWindow(), toolPanel) << id;
        EXPECT_EQ(GetFocus(), phrase) << id;
        EXPECT_EQ(GetWindow(toolPanel, GW_HWNDNEXT), other) << id;
    }
    // A find brings the table up just under the panel.
    SendMessage(toolPanel, WM_COMMAND, PANEL_FIND, 0);
    // Now the table, not the other window, lies directly below the panel, although the focus has
    // stayed in the field.
    EXPECT_EQ(GetWindow(toolPanel, GW_HWNDNEXT), mainWindow);
    EXPECT_EQ(GetFocus(), phrase);
}

TEST_F(Panel, ClosingSavesItsRectangleAndEndsTheLoop) {
    open();
    // These numbers differ from the defaults and are not yet in WIN.INI, so the values read back
    // below can only come from the window itself.
    MoveWindow(toolPanel, 200, 250, 300, 120, TRUE);
    SetFocus(phrase);   // its field has the focus as the panel goes
    SendMessage(toolPanel, WM_COMMAND, PANEL_CLOSE, 0);
    EXPECT_FALSE(IsWindow(toolPanel));
    // Starts at -1, so the 0 expected below has to come from the quit message that closing the
    // panel posts.
    int quit = -1;
    EXPECT_TRUE(pump(&quit));
    EXPECT_EQ(quit, 0);
    // The default of -1 stands for a key that was not written, and no expected value equals it.
    EXPECT_EQ(GetProfileInt("tvlook", "tvx", -1), 200);
    EXPECT_EQ(GetProfileInt("tvlook", "tvy", -1), 250);
    EXPECT_EQ(GetProfileInt("tvlook", "tvxl", -1), 300);
    EXPECT_EQ(GetProfileInt("tvlook", "tvyl", -1), 120);
    // ontop and enable are written along with the rectangle, although WIN.INI did not hold them
    // before: they get the defaults that were loaded.
    EXPECT_EQ(GetProfileInt("tvlook", "ontop", -1), 1);
    EXPECT_EQ(GetProfileInt("tvlook", "enable", -1), 1);
}

// The rectangle kept is the panel's restored one: closed while minimized or maximized, the next
// start shows it at the size it had, not the icon's 72x54 at the bottom of the screen. A bad
// stored value is not kept either: the panel keeps where it opened.
TEST_F(Panel, ClosingKeepsTheRestoredRectangleInEveryState) {
    // shows lists the ShowWindow calls made before closing; an empty list closes the panel as it
    // opened. In the last case the stored -5000 was moved to 0 on opening, and it is this 0 that
    // gets saved.
    struct Case { const char* why; std::vector<int> shows; const char* storedX; int x; } cases[] = {
        {"minimized", {SW_MINIMIZE}, "200", 200},
        {"maximized", {SW_SHOWMAXIMIZED}, "200", 200},
        {"minimized after maximized", {SW_SHOWMAXIMIZED, SW_MINIMIZE}, "200", 200},
        {"restored after minimized", {SW_MINIMIZE, SW_RESTORE}, "200", 200},
        {"opened from a bad place", {}, "-5000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteProfileString("tvlook", "tvx", c.storedX);
        WriteProfileString("tvlook", "tvy", "250");
        WriteProfileString("tvlook", "tvxl", "300");
        WriteProfileString("tvlook", "tvyl", "120");
        open();
        for (int show : c.shows) ShowWindow(toolPanel, show);
        // The panel is closed by WM_CLOSE here and by its own command in the test before, so both
        // ways have to save the rectangle.
        SendMessage(toolPanel, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(toolPanel));
        EXPECT_EQ(GetProfileInt("tvlook", "tvx", -1), c.x);
        EXPECT_EQ(GetProfileInt("tvlook", "tvy", -1), 250);
        EXPECT_EQ(GetProfileInt("tvlook", "tvxl", -1), 300);
        EXPECT_EQ(GetProfileInt("tvlook", "tvyl", -1), 120);
        DestroyWindow(mainWindow);
        freeEntryTable(entryTable);
        // Closing the panel leaves a quit message in the queue; pumping takes it out, so the next
        // case does not start with it.
        pump();
    }
}

TEST_F(Panel, ThePanelClassHasNoIconAndReportsASecondRegistration) {
    WNDCLASS wc{};
    EXPECT_TRUE(GetClassInfo(appInstance, PANEL_CLASS, &wc));
    EXPECT_EQ(wc.hIcon, 0);   // "TVDIC" is not among the resources
    EXPECT_EQ(wc.hbrBackground, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(wc.lpszMenuName, nullptr);
    // The message box is recorded and answered with OK, so the test does not wait for a user.
    BoxRecorder boxes;
    boxes.answer = IDOK;
    // startProgram has already registered the class, and the same name cannot be registered twice
    // for one instance. The call returns 0 after exactly one box.
    EXPECT_EQ(registerPanelClasses(appInstance), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "can't reg. dic");
}

}  // namespace
