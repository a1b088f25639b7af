// The edit control's messages: text in and out, notifications, undo, the text limit, the
// clipboard messages and keys, and the line messages of a multi-line edit.
#include "fixture.h"

namespace ctltest {
namespace {

class EditMessages : public ControlTest {
protected:
    HWND edit = 0;
    void SetUp() override {
        ControlTest::SetUp();
        edit = make("edit", "start", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24);
        // Drops whatever the creation itself sent, so the tests count from a clean list.
        notes().clear();
    }
};

TEST_F(EditMessages, GetTextCopiesAtMostOneLessThanTheBuffer) {
    SetWindowText(edit, "abcdef");
    char buf[8] = "zzzzzzz";
    // The size includes the NUL, so 4 leaves room for three characters, and the returned count
    // leaves the NUL out.
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 4, (LPARAM)buf), 3);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 0, (LPARAM)buf), 0);
    EXPECT_STREQ(buf, "abc") << "a zero-sized buffer is not written";
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 6);
    EXPECT_EQ(GetWindowTextLength(edit), 6);
}

TEST_F(EditMessages, CreationTextIsTheStartingText) {
    EXPECT_EQ(text(edit), "start");
    EXPECT_EQ(sel(edit), MAKELONG(0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditMessages, SetTextResetsSelectionUndoAndModifyAndNotifies) {
    SetFocus(edit);
    // Typing first gives the field a change to undo and a set modify flag. Otherwise the resets
    // expected below would prove nothing.
    key(VK_END);
    type("xy");
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    notes().clear();
    SendMessage(edit, WM_SETTEXT, 0, (LPARAM) "new text");
    EXPECT_EQ(text(edit), "new text");
    EXPECT_EQ(sel(edit), MAKELONG(0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    std::vector<WORD> codes = codesFrom(edit);
    // Looks for EN_CHANGE anywhere in the list, so other notifications may come with it.
    EXPECT_NE(std::find(codes.begin(), codes.end(), (WORD)EN_CHANGE), codes.end());
    SendMessage(edit, WM_SETTEXT, 0, 0);
    EXPECT_EQ(text(edit), "") << "a null text empties the field";
}

TEST_F(EditMessages, NotificationsCarryTheIdTheWindowAndANonZeroCode) {
    HWND other = make("edit", "", ES_AUTOHSCROLL, 10, 50, 100, 20, 101);
    notes().clear();
    SetFocus(edit);
    type("a");
    SetFocus(other);
    pump();
    ASSERT_FALSE(notes().empty());
    for (const Note& n : notes()) {
        EXPECT_NE(n.code, 0) << "a control's notification never looks like a command";
        EXPECT_EQ(n.id, n.from == edit ? 100 : 101);
    }
    // The order matters to a parent: EN_UPDATE comes before the changed text is shown and
    // EN_CHANGE after it.
    EXPECT_EQ(codesFrom(edit),
              (std::vector<WORD>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_KILLFOCUS}));
    EXPECT_EQ(codesFrom(other), (std::vector<WORD>{EN_SETFOCUS}));
}

TEST_F(EditMessages, ReplaceSelAndUndoRedo) {
    // The low word is the start and the high word the end, so this selects "st", and putting "re"
    // there turns "start" into "reart".
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 2));
    SendMessage(edit, EM_REPLACESEL, 0, (LPARAM) "re");
    EXPECT_EQ(text(edit), "reart");
    EXPECT_EQ(sel(edit), MAKELONG(2, 2));
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessage(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(text(edit), "start");
    EXPECT_EQ(sel(edit), MAKELONG(0, 2)) << "the undone change's selection comes back";
    // A second undo reverses the first. There is one step to go back, and undoing swaps it for its
    // opposite.
    EXPECT_TRUE(SendMessage(edit, WM_UNDO, 0, 0));
    EXPECT_EQ(text(edit), "reart");
    SendMessage(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessage(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(text(edit), "reart");
}

TEST_F(EditMessages, TypingAfterMovingTheCaretIsAChangeOfItsOwn) {
    SetFocus(edit);
    key(VK_END);
    type("12");
    // Characters typed in a row form one change, and moving the caret ends it. The undo below
    // therefore removes "ab" and keeps "12".
    key(VK_HOME);
    type("ab");
    EXPECT_EQ(text(edit), "abstart12");
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(text(edit), "start12");
}

TEST_F(EditMessages, LimitTextCutsWholeCharactersAndSaysSo) {
    SendMessage(edit, EM_LIMITTEXT, 4, 0);
    SetWindowText(edit, "");
    SetFocus(edit);
    notes().clear();
    // The limit counts bytes: a and b take two and 中 the other two, so 文 is left out whole.
    type("ab\xe4\xb8\xad\xe6\x96\x87");   // ab中文: 6 bytes into 4
    EXPECT_EQ(text(edit), "ab\xa4\xa4");
    std::vector<WORD> codes = codesFrom(edit);
    EXPECT_NE(std::find(codes.begin(), codes.end(), (WORD)EN_MAXTEXT), codes.end());
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(3, 4));   // on 中's trail byte: all of 中
    // Replacing 中 frees two bytes, so x and y fit and z is cut.
    SendMessage(edit, EM_REPLACESEL, 0, (LPARAM) "xyz");
    EXPECT_EQ(text(edit), "abxy");
}

TEST_F(EditMessages, CutCopyPasteAndClearGoThroughTheClipboard) {
    SetWindowText(edit, "hello world");
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 5));
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(text(edit), " world");
    EXPECT_EQ(clipboardText(), "hello");
    // " world" has six characters, so this puts the caret at the end and the paste appends.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(6, 6));
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(text(edit), " worldhello");
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(text(edit), " world");
    // Positions 1 to 3 hold "wo". Copying leaves the selection in place, and WM_CLEAR below
    // deletes the same two characters.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 3));
    SendMessage(edit, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(), "wo");
    EXPECT_EQ(text(edit), " world");
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(text(edit), " rld");
    EXPECT_EQ(clipboardText(), "wo") << "clear leaves the clipboard alone";
}

TEST_F(EditMessages, ClipboardKeys) {
    SetFocus(edit);
    SetWindowText(edit, "one two");
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 3));
    key('C', w16host::ModCtrl);
    EXPECT_EQ(clipboardText(), "one");
    key(VK_END);
    // The caret is at the end and nothing is selected, so the paste adds to the text instead of
    // replacing "one".
    key('V', w16host::ModCtrl);
    EXPECT_EQ(text(edit), "one twoone");
    key(VK_LEFT, w16host::ModShift);
    key(VK_LEFT, w16host::ModShift);
    // The two steps to the left with Shift selected the last two characters, "ne".
    key(VK_DELETE, w16host::ModShift);   // cut
    EXPECT_EQ(text(edit), "one twoo");
    EXPECT_EQ(clipboardText(), "ne");
    key(VK_HOME);
    key(VK_INSERT, w16host::ModShift);   // paste
    EXPECT_EQ(text(edit), "neone twoo");
    // The paste left the caret at 2, so this selects the "ne" just inserted.
    key(VK_HOME, w16host::ModShift);
    key(VK_INSERT, w16host::ModCtrl);    // copy
    EXPECT_EQ(clipboardText(), "ne");
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 2));
    key('X', w16host::ModCtrl);
    EXPECT_EQ(text(edit), "one twoo");
    EXPECT_EQ(clipboardText(), "ne");
}

TEST_F(EditMessages, PasteIntoOneLineStopsAtTheLineBreakAndKeepsBig5Whole) {
    // The text has two lines. A one-line edit takes what comes before the CR LF and drops the
    // rest.
    putClipboard("\xa4\xa4\xa4\xe5\r\nsecond");   // 中文, then a second line
    SetWindowText(edit, "");
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(text(edit), "\xa4\xa4\xa4\xe5");
}

TEST_F(EditMessages, PasswordShowsStarsAndIsNeverCopied) {
    HWND pw = make("edit", "secret", ES_PASSWORD | ES_AUTOHSCROLL, 10, 50, 200, 20, 101);
    putClipboard("before");
    // An end of 0xFFFF reaches to the end of the text, so all of "secret" is selected and a copy
    // would have something to take.
    SendMessage(pw, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    SendMessage(pw, WM_COPY, 0, 0);
    // Cut is refused as a whole: it neither fills the clipboard nor deletes the text.
    SendMessage(pw, WM_CUT, 0, 0);
    EXPECT_EQ(clipboardText(), "before");
    EXPECT_EQ(text(pw), "secret") << "the text itself is the real one";
    HWND stars = make("edit", "******", ES_AUTOHSCROLL, 10, 80, 200, 20, 102);
    // A selection may be drawn in other colours, so it is removed before the pixels are compared.
    SendMessage(pw, EM_SETSEL, 0, MAKELPARAM(0, 0));
    pump();
    int differ = 0;
    // The other field has the same size, style and font and really contains six stars, so any
    // differing pixel means that the password is drawn in another way.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) differ += pixel(pw, x, y) != pixel(stars, x, y);
    EXPECT_EQ(differ, 0) << "drawn as six stars";
}

TEST_F(EditMessages, OneLineHoldsUpTo32KAndCutsWholeCharacters) {
    std::string big(40000, 'a');
    SetWindowText(edit, big.c_str());
    EXPECT_EQ(GetWindowTextLength(edit), 32767);
    std::string chinese;
    // 16384 characters of two bytes make 32768, one byte over the limit of 32767. A plain cut
    // there would leave a lone lead byte, so the whole last character goes.
    for (int i = 0; i < 16384; ++i) chinese += "\xa4\xa4";   // 32768 bytes of 中
    SetWindowText(edit, chinese.c_str());
    EXPECT_EQ(GetWindowTextLength(edit), 32766) << "never half a character at the end";
    SetFocus(edit);
    key(VK_END);
    notes().clear();
    // 32766 leaves room for exactly one byte: b fits, and c is refused with EN_MAXTEXT.
    type("b");
    EXPECT_EQ(GetWindowTextLength(edit), 32767);
    type("c");
    EXPECT_EQ(GetWindowTextLength(edit), 32767);
    std::vector<WORD> codes = codesFrom(edit);
    EXPECT_NE(std::find(codes.begin(), codes.end(), (WORD)EN_MAXTEXT), codes.end());
    POINT caret;
    GetCaretPos(&caret);
    // The caret stays within the 200-pixel field although the text is far wider, so the field must
    // have scrolled sideways.
    EXPECT_GT(caret.x, 0);
    EXPECT_LT(caret.x, 200) << "scrolled to the end of a long line";
}

TEST_F(EditMessages, MultiLineHoldsUpTo64K) {
    HWND multi = make("edit", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 10, 50, 200, 100, 101);
    std::string lines;
    // 16 bytes a line: byte 65535 would be the LF of line 4096's CR LF.
    while (lines.size() < 70000) lines += "01234567890123\r\n";
    SetWindowText(multi, lines.c_str());
    // 4095 full lines take 65520 bytes and the 14 digits of the next bring it to 65534. That last
    // line keeps its digits but not its line break, so the count is 4096.
    EXPECT_EQ(GetWindowTextLength(multi), 65534) << "never inside a CR LF";
    EXPECT_EQ(SendMessage(multi, EM_GETLINECOUNT, 0, 0), 4096);
}

TEST_F(EditMessages, OwnFontMeasuresTheText) {
    HFONT font = CreateFont(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH,
                            "Courier New");
    ASSERT_NE(font, 0);
    EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), 0) << "the system font to start with";
    SetWindowText(edit, "WWWW");
    SetFocus(edit);
    key(VK_END);
    POINT system;
    GetCaretPos(&system);
    SendMessage(edit, WM_SETFONT, font, TRUE);
    EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), font);
    // Going home and back to the end places the caret afresh, so that it is measured with the new
    // font.
    key(VK_HOME);
    key(VK_END);
    POINT own;
    GetCaretPos(&own);
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, font);
    // The width is taken from the font itself, so the test does not depend on which typeface the
    // platform picks for the name.
    int width = LOWORD(GetTextExtent(dc, "WWWW", 4));
    // The old font goes back in before the DC is released, because a font must not be deleted
    // while a DC still has it selected.
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    // Both positions include the same left margin, which the subtraction removes. What is left is
    // the difference in text width, with the system font taking 8 pixels for each of the four
    // letters.
    EXPECT_EQ(own.x - system.x, width - 4 * 8);
    // The control uses the font but does not own it. The window goes first, so that it never draws
    // with a deleted font.
    DestroyWindow(edit);
    DeleteObject(font);
}

TEST_F(EditMessages, DialogCodes) {
    HWND multi = make("edit", "", ES_MULTILINE, 10, 50, 200, 60, 101);
    LRESULT one = SendMessage(edit, WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(one, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    // A multi-line edit answers the same and adds DLGC_WANTALLKEYS, which lets it see Enter and
    // Tab before the dialog manager acts on them.
    EXPECT_EQ(SendMessage(multi, WM_GETDLGCODE, 0, 0), one | DLGC_WANTALLKEYS);
}

// ---- multi-line ------------------------------------------------------------------------------

class MultiLineEdit : public ControlTest {
protected:
    HWND edit = 0;
    void SetUp() override {
        ControlTest::SetUp();
        edit = make("edit", "", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 10, 10,
                    300, 120);
        // The tests count positions in this text, with CR and LF as one each: "one" starts at 0,
        // "two" at 5, the empty line at 10 and "four" at 12, and the end is 16.
        SetWindowText(edit, "one\r\ntwo\r\n\r\nfour");
        notes().clear();
    }
    // Fetches line k. EM_GETLINE reads the size of the buffer from its first word and writes no
    // NUL, so the string is built from the returned count.
    std::string line(int k) {
        char buf[64];
        *(WORD*)buf = sizeof buf;
        int n = (int)SendMessage(edit, EM_GETLINE, k, (LPARAM)buf);
        return std::string(buf, n);
    }
};

TEST_F(MultiLineEdit, LineMessages) {
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 4);
    const int starts[] = {0, 5, 10, 12};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, k, 0), starts[k]) << k;
    // Lines are numbered from 0, so 4 is one past the last.
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 4, 0), -1);
    // EM_LINELENGTH takes a character position and not a line number: 6 lies in "two", 10 is the
    // empty line and 13 lies in "four".
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 6, 0), 3);
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 10, 0), 0);
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 13, 0), 4);
    EXPECT_EQ(line(1), "two");
    EXPECT_EQ(line(2), "");
    EXPECT_EQ(line(3), "four");
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 4, 0), 0) << "inside the CR LF of line 0";
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 11, 0), 2);
    // A position beyond the text counts as its last line.
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 99, 0), 3);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(6, 6));
    // 0xFFFF is -1 in a 16-bit wParam.
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 0xFFFF, 0), 5) << "-1: the caret's line";
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 0xFFFF, 0), 1);
    // The selection runs from after the "o" of "one" to after the "tw" of "two". One character
    // stays in front of it and one behind, which makes 2.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 7));
    EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 0xFFFF, 0), 1 + 1)
        << "-1: what the selection leaves of its lines";
}

TEST_F(MultiLineEdit, EnterBreaksTheLineAndBackspaceJoinsIt) {
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 2));
    // The break goes in after "on" and takes positions 2 and 3, so the caret ends at 4.
    key(VK_RETURN);
    EXPECT_EQ(text(edit), "on\r\ne\r\ntwo\r\n\r\nfour");
    EXPECT_EQ(sel(edit), MAKELONG(4, 4));
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 5);
    key(VK_BACK);
    EXPECT_EQ(text(edit), "one\r\ntwo\r\n\r\nfour") << "one Backspace takes the whole CR LF";
    key(VK_RIGHT);
    // From 2 the first step reaches 3, the end of "one", and this one jumps over the two bytes of
    // the line break to 5.
    key(VK_RIGHT);
    EXPECT_EQ(sel(edit), MAKELONG(5, 5)) << "Right steps over the CR LF at once";
    key(VK_DELETE, 0);
    EXPECT_EQ(text(edit), "one\r\nwo\r\n\r\nfour");
}

TEST_F(MultiLineEdit, ArrowsMoveBetweenLines) {
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(2, 2));   // on\1e
    key(VK_DOWN);
    EXPECT_EQ(sel(edit), MAKELONG(7, 7)) << "same column on line 1";
    key(VK_DOWN);
    EXPECT_EQ(sel(edit), MAKELONG(10, 10)) << "the empty line";
    // The column comes from where the caret is now. The empty line brought it to 0, and it does
    // not go back to the earlier 2.
    key(VK_DOWN);
    EXPECT_EQ(sel(edit), MAKELONG(12, 12)) << "column 0 of line 3";
    key(VK_END);
    EXPECT_EQ(sel(edit), MAKELONG(16, 16));
    key(VK_UP, w16host::ModShift);
    // The fixed end of the selection stays at 16 while the caret moves to 10, and the smaller
    // position is reported first.
    EXPECT_EQ(sel(edit), MAKELONG(10, 16));
    key(VK_HOME, w16host::ModCtrl);
    EXPECT_EQ(sel(edit), MAKELONG(0, 0));
    key(VK_END, w16host::ModCtrl);
    EXPECT_EQ(sel(edit), MAKELONG(16, 16));
}

TEST_F(MultiLineEdit, AutoVScrollFollowsTheCaretAndReportsScrollBarClicks) {
    HWND tall = make("edit", "", WS_BORDER | WS_VSCROLL | ES_MULTILINE, 10, 140, 200, 40, 101);
    std::string many;
    for (int i = 0; i < 10; ++i) many += "line\r\n";
    SetWindowText(tall, many.c_str());
    SetFocus(tall);
    key(VK_END, w16host::ModCtrl);
    EXPECT_EQ(GetScrollPos(tall, SB_VERT), 10 - 1) << "scrolled so the last line shows";
    notes().clear();
    // Sent as a click on the scroll bar would be, and the parent hears of it through EN_VSCROLL.
    SendMessage(tall, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(GetScrollPos(tall, SB_VERT), 0);
    EXPECT_EQ(codesFrom(tall), (std::vector<WORD>{EN_VSCROLL}));
    // The low word is the number of lines down and the high word the number of columns across.
    SendMessage(tall, EM_LINESCROLL, 0, MAKELPARAM(3, 0));
    EXPECT_EQ(GetScrollPos(tall, SB_VERT), 3);
}

TEST_F(MultiLineEdit, HorizontalScrollBarMovesTheText) {
    HWND wide = make("edit", "", WS_BORDER | WS_HSCROLL | ES_MULTILINE, 10, 140, 100, 60, 101);
    SetWindowText(wide, "a long line that does not fit in the field");
    notes().clear();
    // Each step moves the position by one, and the parent is told once for each.
    SendMessage(wide, WM_HSCROLL, SB_LINEDOWN, 0);
    SendMessage(wide, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(GetScrollPos(wide, SB_HORZ), 2);
    EXPECT_EQ(codesFrom(wide), (std::vector<WORD>{EN_HSCROLL, EN_HSCROLL}));
    // The low word of lParam carries the position that the thumb was dragged to.
    SendMessage(wide, WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(0, 0));
    EXPECT_EQ(GetScrollPos(wide, SB_HORZ), 0);
    SendMessage(wide, EM_LINESCROLL, 0, MAKELPARAM(0, 5));
    EXPECT_EQ(GetScrollPos(wide, SB_HORZ), 5);
}

TEST_F(MultiLineEdit, WithoutAutoVScrollLinesBeyondTheHeightAreRefused) {
    // 16-pixel lines in a 40-pixel field: two lines fit.
    HWND fixed = make("edit", "", ES_MULTILINE, 10, 140, 200, 40, 101);
    SetFocus(fixed);
    notes().clear();
    type("a");
    key(VK_RETURN);
    type("b");
    // A third line would not fit, so this Enter is refused with EN_MAXTEXT. The caret stays behind
    // b, which is why c ends up next to it.
    key(VK_RETURN);
    type("c");
    EXPECT_EQ(text(fixed), "a\r\nbc");
    std::vector<WORD> codes = codesFrom(fixed);
    EXPECT_NE(std::find(codes.begin(), codes.end(), (WORD)EN_MAXTEXT), codes.end());
}

// A superclass that takes Enter for itself, as the dictionary's panel field does.
WNDPROC g_baseEdit = nullptr;
// Counts the swallowed Enters, to show that the key did arrive and was stopped here.
int g_enters = 0;
LRESULT swallowEnter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR && wParam == 13) {
        ++g_enters;
        // Returning without calling the base procedure is what keeps the line break out. The key
        // messages before and after WM_CHAR still pass through.
        return 0;
    }
    return CallWindowProc(g_baseEdit, hwnd, message, wParam, lParam);
}

TEST_F(MultiLineEdit, ASuperclassThatSwallowsEnterGetsNoLineBreak) {
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(0, "edit", &wc));
    // Kept before the next line puts swallowEnter in its place, since that procedure hands
    // everything else on through this pointer.
    g_baseEdit = wc.lpfnWndProc;
    wc.lpfnWndProc = swallowEnter;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "EnterEdit";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND field = make("EnterEdit", "", WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE, 10, 140,
                      120, 60, 101);
    SetFocus(field);
    type("ab");
    key(VK_RETURN);
    // No dialog manager is at work here, so Tab is an ordinary character for the edit.
    key(VK_TAB);
    EXPECT_EQ(text(field), "ab\t") << "Tab still reaches the edit";
    EXPECT_EQ(g_enters, 1);
}

TEST_F(MultiLineEdit, InADialogEnterPressesTheDefaultButtonUnlessWantReturn) {
    HWND plain = make("edit", "", ES_MULTILINE | ES_AUTOVSCROLL, 10, 140, 120, 40, 101);
    HWND wants = make("edit", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 140, 140, 120, 40, 102);
    // An edit that is asked for its dialog code takes itself to be in a dialog from then on.
    // Without the question, the plain one would break the line.
    for (HWND h : {plain, wants}) SendMessage(h, WM_GETDLGCODE, 0, 0);   // as a dialog asks
    notes().clear();
    // Sent straight to the control, so what happens to the Enter is the edit's own decision.
    SendMessage(plain, WM_CHAR, 13, 1);
    SendMessage(wants, WM_CHAR, 13, 1);
    EXPECT_EQ(text(plain), "");
    EXPECT_EQ(text(wants), "\r\n");
    ASSERT_EQ(notes().size(), 1u + 2u /* wants: update, change */);
    // The plain edit turns the Enter into a click on IDOK for its parent. With ES_WANTRETURN the
    // edit inserts CR LF and reports it as a change.
    EXPECT_EQ(notes()[0].id, IDOK);
    EXPECT_EQ(notes()[0].code, BN_CLICKED);
}

TEST_F(MultiLineEdit, WordWrapWithoutHorizontalScrolling) {
    // 120 pixels less the margins hold 14 eight-pixel characters.
    HWND wrap = make("edit", "", ES_MULTILINE | ES_AUTOVSCROLL, 10, 140, 120, 80, 101);
    SetWindowText(wrap, "alpha beta gamma delta");
    EXPECT_EQ(SendMessage(wrap, EM_GETLINECOUNT, 0, 0), 2);
    // "alpha beta " is 11 characters, and "gamma" would bring the line to 16, more than 14. The
    // remaining "gamma delta" has 11 and fits on one line.
    EXPECT_EQ(SendMessage(wrap, EM_LINEINDEX, 1, 0), 11) << "broken after the space before gamma";
    EXPECT_EQ(text(wrap), "alpha beta gamma delta") << "wrapping adds nothing to the text";
    // Chinese breaks between any two characters.
    std::string chinese;
    for (int i = 0; i < 10; ++i) chinese += "\xa4\xa4";   // 中 x 10, 160 pixels
    SetWindowText(wrap, chinese.c_str());
    // 14 * 8 = 112 pixels hold seven characters of 16 pixels, so ten of them need two lines.
    EXPECT_EQ(SendMessage(wrap, EM_GETLINECOUNT, 0, 0), 2);
    // Each character takes two bytes, so an even start means that none was split by the wrap.
    EXPECT_EQ(SendMessage(wrap, EM_LINEINDEX, 1, 0) % 2, 0);
}

}  // namespace
}  // namespace ctltest
