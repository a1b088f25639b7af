// DialogBox: a modal run that disables the owner, ends at EndDialog with its value and gives
// the owner back its activation; a quit message ends it early and stays for the program.
#include <gtest/gtest.h>

#include "dialog_resources.h"
#include "dialog_testkit.h"

namespace {

// The enabled flags start as true, so the check for a disabled owner cannot pass unless aboutProc
// really ran its command branch.
struct Seen {
    HWND dlg = 0;
    bool ownerEnabledAtCommand = true;
    bool ownerEnabledAtInit = true;
    HWND activeAtCommand = 0;
    int commands = 0;
} g_seen;
HWND g_owner = 0;

// EndDialog hands 42 to DialogBox, which returns it once its loop has ended. The state of the
// owner is read before that call.
BOOL aboutProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        g_seen.dlg = dlg;
        g_seen.ownerEnabledAtInit = IsWindowEnabled(g_owner);
        SetDlgItemText(dlg, 101, "Oct 31 1998");
        return TRUE;
    case WM_COMMAND:
        ++g_seen.commands;
        g_seen.ownerEnabledAtCommand = IsWindowEnabled(g_owner);
        g_seen.activeAtCommand = GetActiveWindow();
        EndDialog(dlg, 42);
        return TRUE;
    }
    return FALSE;
}

// Posts the quit while the box is still being made, so the loop of the box is the first to meet
// it.
BOOL quitProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        g_seen.dlg = dlg;
        PostQuitMessage(3);
        return TRUE;
    }
    return FALSE;
}

// Returns the creation parameter as the result, which shows both that it arrived and that ending
// this early works.
BOOL endAtOnceProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        EndDialog(dlg, (int)lParam);
        return TRUE;
    }
    return FALSE;
}

struct Modal : ::testing::Test {
    // The owner is made anew for each test and its first messages are pumped away, so what is
    // queued afterwards belongs to the test. g_seen is reset because it outlives the fixture.
    void SetUp() override {
        w16test::freshRoot();
        w16res::registerResources(&kit::dialogResources());
        g_owner = kit::spyWindow();
        kit::pump();
        g_seen = {};
    }
};

TEST_F(Modal, TheOwnerIsDisabledWhileTheBoxRunsAndActiveAgainAfter) {
    kit::press(VK_RETURN);   // waits in the queue for the box
    int result = DialogBox(w16::programInstance(), MAKEINTRESOURCE(1), g_owner, aboutProc);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(g_seen.commands, 1);
    EXPECT_FALSE(g_seen.ownerEnabledAtCommand);
    EXPECT_EQ(g_seen.activeAtCommand, g_seen.dlg);
    // By the time DialogBox returns, the window is destroyed and not just hidden.
    EXPECT_FALSE(IsWindow(g_seen.dlg));
    EXPECT_TRUE(IsWindowEnabled(g_owner));
    EXPECT_EQ(GetActiveWindow(), g_owner);
}

// The 9 goes in as the parameter of WM_INITDIALOG and comes back as the result.
TEST_F(Modal, EndDialogInInitDialogReturnsAtOnce) {
    EXPECT_EQ(DialogBoxParam(w16::programInstance(), MAKEINTRESOURCE(1), g_owner, endAtOnceProc, 9),
              9);
    EXPECT_TRUE(IsWindowEnabled(g_owner));
}

TEST_F(Modal, AQuitEndsTheBoxAndIsPostedAgain) {
    DialogBox(w16::programInstance(), MAKEINTRESOURCE(1), g_owner, quitProc);
    EXPECT_FALSE(IsWindow(g_seen.dlg));
    EXPECT_TRUE(IsWindowEnabled(g_owner));
    int quit = -1;
    // The box has taken the quit message to end itself, so the code 3 can be found here only if it
    // was posted again.
    kit::pump(0, &quit);
    EXPECT_EQ(quit, 3);
}

TEST_F(Modal, AClickOnTheDisabledOwnerDoesNotReachIt) {
    POINT p = {100, 100};
    ClientToScreen(g_owner, &p);
    // The click is queued while the owner is still enabled, but is handled by the loop of the box,
    // when the owner no longer is.
    kit::click(p.x, p.y);
    // Ends the box after the click. The result 42 then shows that the loop got past the click.
    kit::press(VK_RETURN);
    kit::heard().clear();
    EXPECT_EQ(DialogBox(w16::programInstance(), MAKEINTRESOURCE(1), g_owner, aboutProc), 42);
    EXPECT_TRUE(kit::heardOf(WM_LBUTTONDOWN).empty());
}

}  // namespace
