// The panel's own control classes: tvEdit's Enter, tvButton's brush, tvCross's background.
#include <gtest/gtest.h>

#include <algorithm>

#include "app_support.h"
#include "panel/controls.h"
#include "panel/tool_panel.h"

using namespace apptest;

namespace {

// A stand-in panel that records the commands it receives.
std::vector<WPARAM> commands;
// Keeps the whole wParam, with the control's id in the low word and the notification code in the
// high word. An edit control's change notices are therefore recorded too, and differ from a bare
// command id.
LRESULT recordCommands(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) commands.push_back(wParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

struct Controls : ::testing::Test {
    HWND panel = 0;
    void SetUp() override {
        startProgram();
        WNDCLASS wc{};
        wc.lpfnWndProc = recordCommands;
        wc.hInstance = appInstance;
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "PanelStandIn";
        // The result is not checked: if the class is still registered from an earlier test, the
        // call fails and that class, with the same procedure, serves.
        RegisterClass(&wc);
        panel = CreateWindow("PanelStandIn", "panel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300,
                             200, 0, 0, appInstance, nullptr);
        // Code that sends to the global toolPanel now reaches recordCommands.
        toolPanel = panel;
        UpdateWindow(panel);
        pump();
        // Comes last, so that a test starts without commands from the setup.
        commands.clear();
    }
    // The controls share id 6 and are 25 high, so two in one test need different y values. The
    // panel is painted before the handle is returned, which the pixel checks rely on.
    HWND make(const char* className, DWORD style, const char* text, int y = 10) {
        HWND c = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, 10, y, 120, 25, panel,
                              (HMENU)6, appInstance, nullptr);
        UpdateWindow(panel);
        pump();
        return c;
    }
};

TEST_F(Controls, EnterInATvEditFieldSendsOneFindAndLeavesTheText) {
    HWND field = make(TVEDIT_CLASS, WS_BORDER | ES_AUTOHSCROLL, "");
    SetFocus(field);
    type("pie");
    // Typing has sent change notices by now. With them cleared, the exact comparison below also
    // shows that Enter causes no change notice of its own.
    commands.clear();
    press(VK_RETURN);
    EXPECT_EQ(commands, (std::vector<WPARAM>{PANEL_FIND}));
    EXPECT_EQ(text(field), "pie");
    // Other keys are the edit control's as usual.
    press(VK_LEFT);
    type("x");
    press(VK_ESCAPE);
    press(VK_TAB);
    // Left puts the caret between "pi" and "e", where the x goes in; Escape and Tab add no
    // character.
    EXPECT_EQ(text(field), "pixe");
}

TEST_F(Controls, EnterInAMultiLineTvEditSearchesAndBreaksNoLine) {
    HWND field = make(TVEDIT_CLASS, WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE, "");
    SetFocus(field);
    type("ab");
    commands.clear();
    press(VK_RETURN);
    type("c");
    // Counted rather than compared whole, because typing "c" after Enter adds change notices to
    // the list.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), PANEL_FIND), 1);
    EXPECT_EQ(text(field), "abc");
    EXPECT_EQ(SendMessage(field, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(Controls, TheButtonClassesAreButtonsOnALightGrayClassBrush) {
    WNDCLASS button{}, cross{}, edit{};
    ASSERT_TRUE(GetClassInfo(appInstance, TVBUTTON_CLASS, &button));
    ASSERT_TRUE(GetClassInfo(appInstance, TVCROSS_CLASS, &cross));
    ASSERT_TRUE(GetClassInfo(appInstance, TVEDIT_CLASS, &edit));
    HBRUSH gray = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    EXPECT_EQ(button.hbrBackground, gray);
    EXPECT_EQ(cross.hbrBackground, gray);
    EXPECT_EQ(button.lpfnWndProc, (WNDPROC)BUTTONPROC);
    EXPECT_EQ(cross.lpfnWndProc, (WNDPROC)CROSSPROC);
    EXPECT_EQ(edit.lpfnWndProc, (WNDPROC)SEDITPROC);
    WNDCLASS system{};
    // Instance 0 asks for the system's own edit class, whose brush, style and cursor tvEdit must
    // share.
    ASSERT_TRUE(GetClassInfo(0, "edit", &system));
    EXPECT_EQ(edit.hbrBackground, system.hbrBackground);
    EXPECT_EQ(edit.style, system.style);
    EXPECT_EQ(edit.hCursor, system.hCursor);
    // Behaviour is the button's own: a radio button takes its check.
    HWND radio = make(TVBUTTON_CLASS, BS_RADIOBUTTON, "radio");
    // BS_RADIOBUTTON is not the automatic kind, so a click would not set the check; it is set by
    // message.
    SendMessage(radio, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), 1);
    clickOn(radio);
    // BN_CLICKED is 0, so a click on control 6 arrives as plain 6.
    EXPECT_EQ(commands, (std::vector<WPARAM>{6}));
}

TEST_F(Controls, ATvCrossCheckBoxShowsLightGrayBehindItsBoxAndText) {
    HWND plain = make("button", BS_CHECKBOX, "plain", 10);
    HWND cross = make(TVCROSS_CLASS, BS_CHECKBOX, "cross", 50);
    // Gives the share of the control's screen pixels that are exactly the light gray of
    // LTGRAY_BRUSH. At 120 by 25 there are 3000, so more than 1500 must be gray to pass one half.
    auto grayShare = [](HWND box) {
        RECT r;
        GetWindowRect(box, &r);
        int gray = 0, all = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++, all++)
                if (pixel(x, y) == 0xC0C0C0u) gray++;
        return (double)gray / all;
    };
    // Box and text cover less than half of the control, so its background decides the share; the
    // plain button beside it shows that the gray comes from the class.
    EXPECT_GT(grayShare(cross), 0.5);
    EXPECT_LT(grayShare(plain), 0.5);
    // Its right end, past the text, is background too.
    RECT r;
    GetWindowRect(cross, &r);
    EXPECT_EQ(pixel(r.right - 2, r.top + 2), 0xC0C0C0u);
    EXPECT_EQ(pixel(r.right - 2, r.bottom - 2), 0xC0C0C0u);
    SendMessage(cross, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(cross, BM_GETCHECK, 0, 0), 1);
}

}  // namespace
