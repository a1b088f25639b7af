// The dialog manager's keys: Tab and Shift+Tab over the tab stops, arrows within a group,
// Enter for the default push button, Escape for Cancel, and mnemonics.
#include <gtest/gtest.h>

#include "dialog_resources.h"
#include "dialog_testkit.h"

namespace {

// Commands heard by commandProc, in order. It is a global because a dialog procedure is a plain
// function and cannot reach the fixture.
std::vector<kit::Heard> g_cmds;

// The id comes in wParam, the control's handle in the low word of lParam and the notification in
// the high word. Other notifications, such as those of the edits, are not recorded. TRUE for
// WM_INITDIALOG lets the dialog manager set the first focus.
BOOL commandProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && HIWORD(lParam) == BN_CLICKED) {
        g_cmds.push_back({dlg, msg, wParam, lParam});
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

struct DialogKeys : ::testing::Test {
    HWND dlg = 0;
    // The resources have to be registered before CreateDialog looks for the template. Commands are
    // cleared last, after the messages of showing the dialog are done.
    void open(int id) {
        w16test::freshRoot();
        w16res::registerResources(&kit::dialogResources());
        dlg = CreateDialog(w16::programInstance(), MAKEINTRESOURCE(id), 0, commandProc);
        ASSERT_NE(dlg, 0);
        ShowWindow(dlg, SW_SHOWNORMAL);
        kit::pump(dlg);
        g_cmds.clear();
    }
    HWND item(int id) { return GetDlgItem(dlg, id); }
    // Gives 0 when no window has the focus, an id none of the test templates uses.
    int focusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
    // Pumps right after the press, so the effect of the key can be checked as soon as this
    // returns.
    void key(int vk) {
        kit::press(vk);
        kit::pump(dlg);
    }
    // The low four bits of a button's style hold its kind, which is how the dialog manager marks
    // the current default: BS_DEFPUSHBUTTON against BS_PUSHBUTTON.
    int looks(int id) { return GetWindowLong(item(id), GWL_STYLE) & 0x0F; }
    // Returns the ids in order and checks on the way that each command carried the handle of the
    // control with that id.
    std::vector<int> commands() {
        std::vector<int> ids;
        for (auto& c : g_cmds) {
            EXPECT_EQ(c.lParam, MAKELPARAM(item(c.wParam), BN_CLICKED)) << c.wParam;
            ids.push_back(c.wParam);
        }
        return ids;
    }
};

TEST_F(DialogKeys, TabAndShiftTabGoRoundTheTabStopsInOrder) {
    open(5);
    SetFocus(item(205));
    std::vector<int> forward;
    for (int i = 0; i < 6; ++i) {
        key(VK_TAB);
        forward.push_back(focusId());
    }
    // The stops follow the template: 204, 205, 102, 1, 2, 206. Six presses from 205 pass the end
    // once and come back to 205.
    EXPECT_EQ(forward, (std::vector<int>{102, 1, 2, 206, 204, 205}));
    std::vector<int> back;
    for (int i = 0; i < 3; ++i) {
        kit::pressShift(VK_TAB);
        kit::pump(dlg);
        back.push_back(focusId());
    }
    // Backwards from 205: 204 is the first stop, so the next press wraps to the last, 206, and
    // then comes 2.
    EXPECT_EQ(back, (std::vector<int>{204, 206, 2}));
    EXPECT_TRUE(g_cmds.empty());
}

TEST_F(DialogKeys, TabbingIntoAnEditSelectsItsText) {
    open(5);
    SetDlgItemText(dlg, 205, "c:\\hanshell\\");
    SetFocus(item(204));
    key(VK_TAB);
    ASSERT_EQ(focusId(), 205);
    LRESULT sel = SendMessage(item(205), EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(sel), 0);
    // EM_GETSEL packs the start in the low word and the end in the high word. The text has 12
    // characters, each doubled backslash being one, so 0 to 12 is all of it.
    EXPECT_EQ(HIWORD(sel), 12);
}

TEST_F(DialogKeys, EnterPressesTheDefaultButtonOrTheFocusedPushButton) {
    open(5);
    SetFocus(item(205));
    // The focus is in an edit, so Enter goes to the default button, id 1.
    key(VK_RETURN);
    EXPECT_EQ(commands(), std::vector<int>{1}) << "Install, the template's default";
    EXPECT_EQ(looks(1), BS_DEFPUSHBUTTON);

    g_cmds.clear();
    key(VK_TAB);   // to About, which now shows as the default
    EXPECT_EQ(looks(102), BS_DEFPUSHBUTTON);
    EXPECT_EQ(looks(1), BS_PUSHBUTTON);
    // The same key now gives 102, because a focused push button takes the default over from the
    // template's.
    key(VK_RETURN);
    EXPECT_EQ(commands(), std::vector<int>{102});

    key(VK_TAB);   // Install
    key(VK_TAB);   // Exit
    EXPECT_EQ(looks(2), BS_DEFPUSHBUTTON);
    EXPECT_EQ(looks(1), BS_PUSHBUTTON);
    EXPECT_EQ(looks(102), BS_PUSHBUTTON);
    // 206 is a static with a tab stop, which makes it the one stop after the buttons that cannot
    // be a default itself.
    key(VK_TAB);   // off the buttons: the template's default comes back
    EXPECT_EQ(focusId(), 206);
    EXPECT_EQ(looks(1), BS_DEFPUSHBUTTON);
    EXPECT_EQ(looks(2), BS_PUSHBUTTON);
    g_cmds.clear();
    key(VK_RETURN);
    EXPECT_EQ(commands(), std::vector<int>{1});
}

TEST_F(DialogKeys, EscapeSendsCancel) {
    open(5);
    SetFocus(item(204));
    key(VK_ESCAPE);
    // IDCANCEL is 2, the id of the Exit button, so commands() can also check the handle against a
    // real control.
    EXPECT_EQ(commands(), std::vector<int>{IDCANCEL});
}

TEST_F(DialogKeys, ArrowsStayInTheGroupAndCheckTheRadioButtons) {
    open(6);
    CheckRadioButton(dlg, 301, 303, 301);
    SetFocus(item(301));
    // The group is 301 to 303: WS_GROUP on 301 starts it and WS_GROUP on the OK button starts the
    // next. Down from 303 therefore wraps to 301, and Up from 301 to 303.
    struct Step {
        int vk;
        int focus;
    } steps[] = {{VK_DOWN, 302}, {VK_DOWN, 303}, {VK_DOWN, 301}, {VK_UP, 303}, {VK_LEFT, 302},
                 {VK_RIGHT, 303}};
    for (const Step& s : steps) {
        g_cmds.clear();
        key(s.vk);
        EXPECT_EQ(focusId(), s.focus);
        for (int id = 301; id <= 303; ++id)
            EXPECT_EQ(IsDlgButtonChecked(dlg, id), id == s.focus ? 1u : 0u) << s.focus;
        // One key gives one click, on the button that was reached and not on the one that was
        // left.
        EXPECT_EQ(commands(), std::vector<int>{s.focus});
    }
    // The buttons' group: arrows move among them, and the radio buttons are left alone.
    SetFocus(item(1));
    key(VK_DOWN);
    EXPECT_EQ(focusId(), 2);
    // The group is 1, 2, 310, 320. The first Up goes from 2 to 1, the second wraps from 1 to 320.
    key(VK_UP);
    key(VK_UP);
    EXPECT_EQ(focusId(), 320) << "round to the edit at the group's end";
    key(VK_DOWN);
    EXPECT_EQ(focusId(), 320) << "an edit keeps the arrows";
    EXPECT_EQ(IsDlgButtonChecked(dlg, 303), 1u);
}

TEST_F(DialogKeys, MnemonicsClickPressOrFocusTheirControl) {
    open(6);
    SetFocus(item(1));
    // With the focus on a push button a letter works without Alt. Options is clicked but does not
    // take the focus, which stays on 1.
    kit::type('o');
    kit::pump(dlg);
    EXPECT_EQ(commands(), std::vector<int>{310}) << "&Options";
    EXPECT_EQ(focusId(), 1);

    // Matches the letter after the ampersand, not the first letter: "T&hree" also starts with T,
    // but its mnemonic is h.
    kit::altChord('t');
    kit::pump(dlg);
    EXPECT_EQ(focusId(), 302) << "Alt+T: &Two";
    EXPECT_EQ(IsDlgButtonChecked(dlg, 302), 1u);

    SetFocus(item(1));
    kit::type('k');
    kit::pump(dlg);
    // A static cannot take the focus, so its mnemonic goes to the next control in the template,
    // the radio button 301.
    EXPECT_EQ(focusId(), 301) << "the label &Kind: hands on to the control after it";

    // In an edit, letters are text.
    g_cmds.clear();
    SetFocus(item(320));
    kit::type('o');
    kit::pump(dlg);
    char text[8];
    GetDlgItemText(dlg, 320, text, sizeof text);
    EXPECT_STREQ(text, "o");
    EXPECT_TRUE(g_cmds.empty());
    // Alt+letter still reaches the buttons from there.
    kit::altChord('o');
    kit::pump(dlg);
    EXPECT_EQ(commands(), std::vector<int>{310});
}

TEST_F(DialogKeys, KeysTheControlAsksForGoToIt) {
    w16test::freshRoot();
    w16res::registerResources(&kit::dialogResources());
    // This template is known by a name and not a number, so the steps of open(), which takes a
    // number, are written out here.
    dlg = CreateDialog(w16::programInstance(), "NOTES", 0, commandProc);
    ASSERT_NE(dlg, 0);
    ShowWindow(dlg, SW_SHOWNORMAL);
    ASSERT_EQ(focusId(), 40);
    kit::type('a');
    // The edit has ES_WANTRETURN, so Enter adds a line break although the dialog has a default
    // button.
    key(VK_RETURN);
    kit::type('b');
    kit::pump(dlg);
    char text[16];
    GetDlgItemText(dlg, 40, text, sizeof text);
    EXPECT_STREQ(text, "a\r\nb") << "a multi-line edit takes Enter";
    EXPECT_TRUE(g_cmds.empty());
}

TEST_F(DialogKeys, NextItemCallsSkipHiddenAndDisabledControls) {
    open(5);
    // With 1 disabled and 2 hidden, the stops left are 204, 205, 102 and 206, so 102 and 206
    // become neighbours in both directions.
    EnableWindow(item(1), FALSE);
    ShowWindow(item(2), SW_HIDE);
    EXPECT_EQ(GetNextDlgTabItem(dlg, item(102), FALSE), item(206));
    EXPECT_EQ(GetNextDlgTabItem(dlg, item(206), TRUE), item(102));
    // Without a starting control the search begins at the ends: the first stop going forward, the
    // last one going back.
    EXPECT_EQ(GetNextDlgTabItem(dlg, 0, FALSE), item(204));
    EXPECT_EQ(GetNextDlgTabItem(dlg, 0, TRUE), item(206));
    // One group holds the whole dialog when no control starts one.
    EXPECT_EQ(GetNextDlgGroupItem(dlg, item(204), FALSE), item(205));
    // Going back from 204 wraps to the end, then passes the static 206, the hidden 2 and the
    // disabled 1 before it reaches 102.
    EXPECT_EQ(GetNextDlgGroupItem(dlg, item(204), TRUE), item(102)) << "statics are passed over";
}

}  // namespace
