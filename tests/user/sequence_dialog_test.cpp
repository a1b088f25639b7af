// The dialog keys against what Windows 3.1 sends: Tab moves the focus to the next tab stop (a
// push button that gets it shows as the default), Enter sends the default or the focused push
// button's WM_COMMAND, Escape sends IDCANCEL's. The key itself never reaches the control; its
// release does.
#include <gtest/gtest.h>

#include "dialog_resources.h"
#include "dialog_testkit.h"
#include "sequence.h"

namespace {

using namespace w16test;

BOOL recordingProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    hear(dlg, msg, wParam, lParam);
    return msg == WM_INITDIALOG || msg == WM_COMMAND;
}

struct DialogKeySequences : ::testing::Test {
    HWND dlg = 0, from = 0, to = 0, about = 0, install = 0, exit = 0;
    Watch watch;
    void SetUp() override {
        freshRoot();
        w16res::registerResources(&kit::dialogResources());
        // The Setup layout: From, To, About, Install (the default), Exit.
        dlg = CreateDialog(w16::programInstance(), MAKEINTRESOURCE(5), 0, recordingProc);
        ASSERT_NE(dlg, 0);
        ShowWindow(dlg, SW_SHOWNORMAL);
        from = GetDlgItem(dlg, 204), to = GetDlgItem(dlg, 205), about = GetDlgItem(dlg, 102);
        install = GetDlgItem(dlg, IDOK), exit = GetDlgItem(dlg, IDCANCEL);
        for (HWND c : {from, to, about, install, exit}) spyOn(c);
        SetFocus(from);
        kit::pump(dlg);
        watch = {
            {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_KILLFOCUS, WM_SETFOCUS, WM_COMMAND, BM_SETSTYLE},
            {{dlg, "dialog"},
             {from, "From"},
             {to, "To"},
             {about, "About"},
             {install, "Install"},
             {exit, "Exit"}}};
        heard().clear();
    }
    void key(int vk) {
        heard().clear();
        kit::press(vk);
        kit::pump(dlg);
    }
    Expected clicked(int id, HWND button) {
        return {dlg, WM_COMMAND, sent | wparam | lparam, (WPARAM)id,
                MAKELPARAM(button, BN_CLICKED)};
    }
    Expected released(HWND focus, int vk) { return {focus, WM_KEYUP, posted | wparam, (WPARAM)vk}; }
    // An edit tells the dialog of its focus.
    Expected told(HWND edit, WORD code) {
        return {dlg, WM_COMMAND, sent | wparam | lparam, (WPARAM)GetDlgCtrlID(edit),
                MAKELPARAM(edit, code)};
    }
};

TEST_F(DialogKeySequences, TabMovesTheFocusAndAPushButtonTakesTheDefaultLook) {
    key(VK_TAB);
    EXPECT_TRUE(followed({{from, WM_KILLFOCUS, sent | wparam, to},
                          told(from, EN_KILLFOCUS),
                          {to, WM_SETFOCUS, sent | wparam, from},
                          told(to, EN_SETFOCUS),
                          released(to, VK_TAB)},
                         watch));
    key(VK_TAB);
    // The template's default gives its look to the push button that has the focus.
    EXPECT_TRUE(followed({{to, WM_KILLFOCUS, sent | wparam, about},
                          told(to, EN_KILLFOCUS),
                          {about, WM_SETFOCUS, sent | wparam, to},
                          {install, BM_SETSTYLE, sent | wparam, BS_PUSHBUTTON},
                          {about, BM_SETSTYLE, sent | wparam, BS_DEFPUSHBUTTON},
                          released(about, VK_TAB)},
                         watch));
}

TEST_F(DialogKeySequences, EnterSendsTheDefaultButtonsCommandFromAnEditAndTheFocusedOnesOnAButton) {
    key(VK_RETURN);
    EXPECT_TRUE(followed({clicked(IDOK, install), released(from, VK_RETURN)}, watch));
    // The dialog's own way to move the focus, which keeps the default look in step.
    SendMessage(dlg, WM_NEXTDLGCTL, (WPARAM)about, TRUE);
    kit::pump(dlg);
    key(VK_RETURN);
    EXPECT_TRUE(followed({clicked(102, about), released(about, VK_RETURN)}, watch));
}

TEST_F(DialogKeySequences, EscapeSendsCancel) {
    key(VK_ESCAPE);
    EXPECT_TRUE(followed({clicked(IDCANCEL, exit), released(from, VK_ESCAPE)}, watch));
}

}   // namespace
