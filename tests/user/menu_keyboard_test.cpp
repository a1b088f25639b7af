// The menu bar from the keyboard: Alt or F10, the arrows, Enter, Escape and mnemonics, each
// ending in the command posted to the window once the menu has closed.
#include <gtest/gtest.h>

#include <functional>

#include "dialog_testkit.h"
#include "menu_resources.h"

namespace {

// Queues keystrokes first and pumps afterwards, so the menu's own loop takes them from the queue,
// then judges the outcome by the messages spyProc recorded and by the state of the window. The
// fixture sets up the root, a window with the test menu and an emptied record for each test.
// Something in the queued input, or a posted quit, has to end the menu, or its loop would go on
// waiting and pump would not return. Commands are read through commandsAfterClose, which also
// checks that they came after the close.
struct MenuKeys : ::testing::Test {
    HWND window = 0;
    void SetUp() override {
        w16test::freshRoot();
        w16res::registerResources(&kit::menuResources());
        window = kit::spyWindow("TVTOOLMENU");
        ASSERT_NE(GetMenu(window), 0);
        kit::pump();
        // Creating and showing the window has already put messages in the record; with those gone
        // a test can count from zero.
        kit::heard().clear();
    }
    // The commands the window heard after the menu had closed (WM_MENUSELECT 0xFFFF).
    std::vector<int> commandsAfterClose(UINT msg = WM_COMMAND) {
        std::vector<int> ids;
        // Stays true once set, so a record should cover one run of the menu: in a second run a
        // command that came too early would pass. The loop over the cases clears the record each
        // time for this reason.
        bool closed = false;
        for (auto& h : kit::heard()) {
            if (h.msg == WM_MENUSELECT && LOWORD(h.lParam) == 0xFFFF) closed = true;
            // SC_KEYMENU is the request that opened the menu, not a choice made in it.
            if (h.msg == msg && !(msg == WM_SYSCOMMAND && h.wParam == SC_KEYMENU)) {
                EXPECT_TRUE(closed) << "command " << h.wParam << " came while the menu was open";
                // A choice from a menu carries 0 here, while a control's WM_COMMAND would carry
                // its window handle.
                EXPECT_EQ(h.lParam, 0);
                ids.push_back(h.wParam);
            }
        }
        return ids;
    }
};

// Edit holds 201 to 204, a separator, the grayed 205 and the popup More with 305. In "Left closes
// only the nested popup", Up wraps from 201 to More, Right opens it, Left closes it with More
// still selected, and Down wraps to 201, which Enter chooses. In the separator case four Downs go
// from 201 by 202, 203 and 204 over the separator to 205, where Enter gives no command.
TEST_F(MenuKeys, KeySequencesChooseTheirItems) {
    using kit::press;
    struct Case {
        const char* name;
        std::function<void()> keys;
        std::vector<int> commands;
    } cases[] = {
        {"Alt Right Down Enter", [] { kit::alt(); press(VK_RIGHT); press(VK_DOWN); press(VK_RETURN); }, {201}},
        {"Alt Down Enter", [] { kit::alt(); press(VK_DOWN); press(VK_RETURN); }, {109}},
        {"F10 Right Down Down Enter", [] { press(VK_F10); press(VK_RIGHT); press(VK_DOWN); press(VK_DOWN); press(VK_RETURN); }, {202}},
        {"Alt+E Enter", [] { kit::altChord('e'); press(VK_RETURN); }, {201}},
        {"Alt+S opens the Subject popup", [] { kit::altChord('s'); press(VK_RETURN); }, {3000}},
        {"Up wraps to a nested popup", [] { kit::alt(); press(VK_RIGHT); press(VK_DOWN); press(VK_UP); press(VK_RETURN); press(VK_RETURN); }, {305}},
        {"Left reaches Help past the system menu", [] { kit::alt(); press(VK_LEFT); press(VK_LEFT); press(VK_DOWN); press(VK_RETURN); }, {401}},
        {"a mnemonic in the popup chooses", [] { kit::alt(); press(VK_RIGHT); press(VK_DOWN); kit::type('p'); }, {204}},
        {"Right on a command goes on along the bar", [] { kit::alt(); press(VK_RIGHT); press(VK_DOWN); press(VK_RIGHT); press(VK_RETURN); }, {3000}},
        {"Left closes only the nested popup", [] { kit::alt(); press(VK_RIGHT); press(VK_DOWN); press(VK_UP); press(VK_RIGHT); press(VK_LEFT); press(VK_DOWN); press(VK_RETURN); }, {201}},
        {"the separator is skipped and a grayed item does nothing", [] { kit::alt(); press(VK_RIGHT); press(VK_DOWN); for (int i = 0; i < 4; ++i) press(VK_DOWN); press(VK_RETURN); }, {}},
        {"Escape twice closes all", [] { kit::alt(); press(VK_DOWN); press(VK_ESCAPE); press(VK_ESCAPE); }, {}},
    };
    for (const Case& c : cases) {
        kit::heard().clear();
        // Only fills the queue; the menu reacts inside pump below.
        c.keys();
        // Should a menu stay open, these close it rather than leave the test waiting.
        for (int i = 0; i < 3; ++i) press(VK_ESCAPE);
        kit::pump();
        EXPECT_EQ(commandsAfterClose(), c.commands) << c.name;
        EXPECT_EQ(GetCapture(), 0) << c.name;
    }
}

TEST_F(MenuKeys, TheWindowHearsInitMenuThenInitMenuPopup) {
    HMENU bar = GetMenu(window);
    kit::alt();
    kit::press(VK_RIGHT);
    kit::press(VK_DOWN);
    kit::press(VK_ESCAPE);
    kit::press(VK_ESCAPE);
    kit::pump();
    auto init = kit::heardOf(WM_INITMENU);
    auto popup = kit::heardOf(WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].wParam, bar);
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_EQ(popup[0].wParam, GetSubMenu(bar, 1));
    // The low word is the popup's position in the bar, 1 for Edit; the high word is 0 because it
    // is not the system menu.
    EXPECT_EQ(popup[0].lParam, MAKELPARAM(1, 0));
    auto& all = kit::heard();
    // The sizes checked above show that each message came once, so the last index found is also
    // the first.
    size_t i = 0, j = 0;
    for (size_t k = 0; k < all.size(); ++k) {
        if (all[k].msg == WM_INITMENU) i = k;
        if (all[k].msg == WM_INITMENUPOPUP) j = k;
    }
    EXPECT_LT(i, j);
}

TEST_F(MenuKeys, AfterTheMenuClosesKeysGoToTheWindowAgain) {
    kit::alt();
    kit::press(VK_DOWN);
    kit::press(VK_ESCAPE);
    kit::press(VK_ESCAPE);
    // A menu still open would take this letter as a mnemonic, and no WM_CHAR would reach the
    // window.
    kit::type('a');
    kit::pump();
    auto chars = kit::heardOf(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, 'a');
}

TEST_F(MenuKeys, AnUnknownMnemonicOpensNothing) {
    // The count is a running one, so only its growth during this test tells anything.
    int beeps = w16host::beepCount();
    kit::altChord('q');
    kit::type('b');
    kit::pump();
    EXPECT_GT(w16host::beepCount(), beeps);
    EXPECT_TRUE(kit::heardOf(WM_INITMENU).empty());
    ASSERT_EQ(kit::heardOf(WM_CHAR).size(), 1u) << "b went to the window";
}

TEST_F(MenuKeys, TheSystemMenuPostsSystemCommands) {
    // Alt+Space opens the system menu and c picks Close. The posted SC_CLOSE passes through
    // spyProc to DefWindowProc, which destroys the window, so the checks below rely on the record
    // and not on a live window.
    kit::altChord(' ');
    kit::type('c');
    kit::pump();
    EXPECT_EQ(commandsAfterClose(WM_SYSCOMMAND), std::vector<int>{SC_CLOSE});
    EXPECT_FALSE(IsWindow(window)) << "Close closed the window";
}

LRESULT quitOnPopup(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Posted while a popup is being opened, so the quit meets the menu's loop before the outer
    // pump can see it.
    if (msg == WM_INITMENUPOPUP) PostQuitMessage(7);
    return kit::spyProc(hwnd, msg, wParam, lParam);
}

TEST_F(MenuKeys, AQuitEndsTheMenuAndIsPostedAgain) {
    SetWindowProc(window, quitOnPopup);
    kit::alt();
    kit::press(VK_DOWN);
    // A value other than 7, so the check proves that the quit came through to the outer pump. No
    // Escape is queued: the quit alone must end the menu.
    int quit = -1;
    kit::pump(0, &quit);
    EXPECT_EQ(quit, 7);
    EXPECT_EQ(FindWindow("#32768", nullptr), 0) << "no popup left open";
    EXPECT_EQ(GetCapture(), 0);
}

}  // namespace
