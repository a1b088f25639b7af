// The system menu as Windows 3.1 has it: its last command "Switch To..." (Ctrl+Esc) opens the
// Task List, from which a person switches to another window (an icon is opened), ends it, or
// cancels; and the menu opens on the first item that can be chosen, so that a greyed one is
// never shown highlighted.
//
// Windows 3.1 packs WM_MENUSELECT as wParam = the item, lParam = MAKELONG(flags, menu); the
// Win32 recordings carry the flags in wParam's high word and the menu in lParam. The tables
// follow Windows 3.1.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialog_testkit.h"

namespace {

using kit::press;

void ctrlEscape() {
    kit::keyDown(VK_CONTROL, w16host::ModCtrl);
    press(VK_ESCAPE, w16host::ModCtrl);
    kit::keyUp(VK_CONTROL);
}

struct SystemMenu : ::testing::Test {
    HWND alpha = 0, beta = 0;
    void SetUp() override {
        w16test::freshRoot();
        beta = kit::spyWindow();
        SetWindowText(beta, "Beta");
        ShowWindow(beta, SW_SHOWMINNOACTIVE);
        alpha = kit::spyWindow();
        SetWindowText(alpha, "Alpha");
        kit::pump();
        ASSERT_EQ(GetActiveWindow(), alpha);
        kit::heard().clear();
    }
    // The caption of the active window once the Task List's loop is idle, then the keys.
    static inline std::string s_seen;
    static inline std::function<void()> s_keys;
    static void look(HWND hwnd, UINT, UINT id, DWORD) {
        KillTimer(hwnd, id);
        char caption[32] = "";
        GetWindowText(GetActiveWindow(), caption, sizeof caption);
        s_seen = caption;
        if (s_keys) s_keys();
    }
    // Opens the Task List with open(), and gives it keys once it is up.
    void inTaskList(std::function<void()> open, std::function<void()> keys) {
        s_seen.clear();
        s_keys = std::move(keys);
        SetTimer(alpha, 1, 10, look);
        open();
        kit::pump();
        s_keys = nullptr;
    }
};

TEST_F(SystemMenu, ItOpensOnTheFirstItemThatCanBeChosen) {
    struct Case {
        const char* what;
        int show;
        UINT first;
    } cases[] = {
        {"a normal window: Restore is greyed", SW_SHOWNORMAL, SC_MOVE},
        {"a maximized window", SW_SHOWMAXIMIZED, SC_RESTORE},
        {"an icon", SW_SHOWMINIMIZED, SC_RESTORE},
    };
    for (const Case& c : cases) {
        ShowWindow(alpha, c.show);
        kit::pump();
        kit::heard().clear();
        kit::altChord(' ');
        press(VK_ESCAPE);   // read once the menu is up
        press(VK_ESCAPE);
        kit::pump();
        auto selects = kit::heardOf(WM_MENUSELECT, alpha);
        ASSERT_FALSE(selects.empty()) << c.what;
        EXPECT_EQ(selects[0].wParam, c.first) << c.what;
        EXPECT_TRUE(LOWORD(selects[0].lParam) & MF_SYSMENU) << c.what << ": the flags, low word";
        EXPECT_EQ(HIWORD(selects[0].lParam), GetSystemMenu(alpha, FALSE)) << c.what;
        ShowWindow(alpha, SW_SHOWNORMAL);
        SetActiveWindow(alpha);
        kit::pump();
    }
}

TEST_F(SystemMenu, CtrlEscapeOpensTheTaskListAndSwitchToOpensTheChosenIcon) {
    inTaskList(ctrlEscape, [] {
        press(VK_DOWN);     // from Alpha, the active window, to Beta
        press(VK_RETURN);   // Switch To
    });
    EXPECT_EQ(s_seen, "Task List");
    EXPECT_EQ(GetActiveWindow(), beta);
    EXPECT_FALSE(IsIconic(beta));
    EXPECT_FALSE(kit::heardOf(WM_QUERYOPEN, beta).empty()) << "the icon was asked";
    EXPECT_EQ(GetFocus(), beta);
}

TEST_F(SystemMenu, SwitchToInTheSystemMenuOpensItAndEscapeLeavesAll) {
    inTaskList(
        [] {
            kit::altChord(' ');
            kit::type('w');   // S&witch To...
        },
        [] { press(VK_ESCAPE); });
    EXPECT_EQ(s_seen, "Task List");
    EXPECT_EQ(GetActiveWindow(), alpha);
    EXPECT_TRUE(IsIconic(beta));
    EXPECT_TRUE(IsWindowEnabled(alpha));
}

TEST_F(SystemMenu, EndTaskClosesTheChosenWindow) {
    inTaskList(ctrlEscape, [] {
        press(VK_DOWN);
        kit::altChord('e');   // &End Task
    });
    EXPECT_FALSE(IsWindow(beta));
    EXPECT_TRUE(IsWindow(alpha));
    EXPECT_EQ(GetActiveWindow(), alpha);
}

}  // namespace
