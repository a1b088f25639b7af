// Typing into an edit control with real host input, and moving and deleting over mixed ASCII
// and Big5 text without ever splitting a double-byte character.
#include "fixture.h"

namespace ctltest {
namespace {

// "a中b文": a, A4 A4, b, A4 E5
const std::string kMixed = "a\xa4\xa4" "b\xa4\xe5";   // a中b文

class EditTyping : public FocusedEditTest {
protected:
    void caretAt(unsigned pos) { SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(pos, pos)); }
};

TEST_F(EditTyping, AsciiKeysAndChineseTextArriveAsBig5Bytes) {
    key('H', w16host::ModShift);
    key('I');
    type(" ");
    type("\xe4\xb8\xad\xe6\x96\x87");   // 中文 in UTF-8, as a host IME sends it
    EXPECT_EQ(text(edit), "Hi \xa4\xa4\xa4\xe5");
    EXPECT_EQ(sel(edit), MAKELONG(7, 7));
}

TEST_F(EditTyping, LeadByteWaitsForItsTrailByte) {
    PostMessage(edit, WM_CHAR, 0xA4, 1);
    pump();
    EXPECT_EQ(text(edit), "") << "a lead byte alone is held back";
    EXPECT_TRUE(codesFrom(edit).empty());
    PostMessage(edit, WM_CHAR, 0xA4, 1);
    pump();
    EXPECT_EQ(text(edit), "\xa4\xa4");
    EXPECT_EQ(codesFrom(edit), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}))
        << "the pair goes in as one change";

    // 0x80 is no lead byte: it goes in as it is. A lead byte followed by something that is no
    // trail byte goes in alone, before that character.
    PostMessage(edit, WM_CHAR, 0x80, 1);
    PostMessage(edit, WM_CHAR, 0xA4, 1);
    PostMessage(edit, WM_CHAR, ' ', 1);
    pump();
    EXPECT_EQ(text(edit), "\xa4\xa4\x80\xa4 ");
}

struct MoveCase {
    const char* what;
    unsigned caret;        // where the caret starts (no selection)
    int vk;
    unsigned mods;
    WORD selStart, selEnd;
    std::string text;      // afterwards
};

TEST_F(EditTyping, KeysMoveAndDeleteWholeCharacters) {
    const unsigned S = w16host::ModShift;
    const MoveCase cases[] = {
        {"Left from the end steps over 文", 6, VK_LEFT, 0, 4, 4, kMixed},
        {"Left from after b", 4, VK_LEFT, 0, 3, 3, kMixed},
        {"Left from before b steps over 中", 3, VK_LEFT, 0, 1, 1, kMixed},
        {"Right from after a steps over 中", 1, VK_RIGHT, 0, 3, 3, kMixed},
        {"Right from after b steps over 文", 4, VK_RIGHT, 0, 6, 6, kMixed},
        {"Right at the end stays", 6, VK_RIGHT, 0, 6, 6, kMixed},
        {"Shift+Right selects 中", 1, VK_RIGHT, S, 1, 3, kMixed},
        {"Shift+Left selects 文", 6, VK_LEFT, S, 4, 6, kMixed},
        {"Shift+Home selects to the start", 4, VK_HOME, S, 0, 4, kMixed},
        {"End", 0, VK_END, 0, 6, 6, kMixed},
        {"Delete removes 中", 1, VK_DELETE, 0, 1, 1, "ab\xa4\xe5"},
        {"Delete removes 文", 4, VK_DELETE, 0, 4, 4, "a\xa4\xa4" "b"},
        {"Delete at the end does nothing", 6, VK_DELETE, 0, 6, 6, kMixed},
        {"Backspace removes 中", 3, VK_BACK, 0, 1, 1, "ab\xa4\xe5"},
        {"Backspace removes 文", 6, VK_BACK, 0, 4, 4, "a\xa4\xa4" "b"},
        {"Backspace removes a", 1, VK_BACK, 0, 0, 0, "\xa4\xa4" "b\xa4\xe5"},
        {"Backspace at the start does nothing", 0, VK_BACK, 0, 0, 0, kMixed},
        {"Up in one line moves left", 4, VK_UP, 0, 3, 3, kMixed},
        {"Down in one line moves right", 1, VK_DOWN, 0, 3, 3, kMixed},
    };
    for (const MoveCase& c : cases) {
        SetWindowText(edit, kMixed.c_str());
        caretAt(c.caret);
        key(c.vk, c.mods);
        EXPECT_EQ(sel(edit), MAKELONG(c.selStart, c.selEnd)) << c.what;
        EXPECT_EQ(text(edit), c.text) << c.what;
    }
}

TEST_F(EditTyping, ShiftSelectionThenTypingReplacesWholeCharacters) {
    SetWindowText(edit, kMixed.c_str());
    caretAt(0);
    key(VK_RIGHT);
    key(VK_RIGHT, w16host::ModShift);
    key(VK_RIGHT, w16host::ModShift);
    EXPECT_EQ(sel(edit), MAKELONG(1, 4));
    type("\xe5\xad\x97");   // 字 = A6 72
    EXPECT_EQ(text(edit), "a\xa6\x72\xa4\xe5");
    // Left with a selection goes to its start; Right to its end.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 3));
    key(VK_LEFT);
    EXPECT_EQ(sel(edit), MAKELONG(1, 1));
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 3));
    key(VK_RIGHT);
    EXPECT_EQ(sel(edit), MAKELONG(3, 3));
}

struct SetSelCase {
    WORD start, end;
    WORD gotStart, gotEnd;
};

TEST_F(EditTyping, SetSelOnATrailByteCoversTheWholeCharacter) {
    SetWindowText(edit, kMixed.c_str());
    const SetSelCase cases[] = {
        {2, 2, 1, 1},           // a caret on the trail byte of 中 goes before it
        {2, 5, 1, 6},           // both ends inside characters: both characters taken in
        {5, 2, 1, 6},           // reversed
        {0, 0xFFFF, 0, 6},      // -1 as the end: to the end
        {3, 100, 3, 6},         // past the end
        {1, 3, 1, 3},
    };
    for (const SetSelCase& c : cases) {
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
        EXPECT_EQ(sel(edit), MAKELONG(c.gotStart, c.gotEnd)) << c.start << "," << c.end;
    }
    // -1 as the start removes the selection and leaves the caret where it was.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 3));
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0));
    EXPECT_EQ(LOWORD(sel(edit)), HIWORD(sel(edit)));
}

TEST_F(EditTyping, BackspaceRunAndTypingRunUndoAsOne) {
    type("hello");
    key(VK_BACK);
    key(VK_BACK);
    EXPECT_EQ(text(edit), "hel");
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    key('Z', w16host::ModCtrl);   // Ctrl+Z arrives as character 26
    EXPECT_EQ(text(edit), "hello") << "the two Backspaces come back together";
    key('Z', w16host::ModCtrl);
    EXPECT_EQ(text(edit), "hel") << "an undo of the undo redoes";
}

TEST_F(EditTyping, EnterTabAndEscapeTypeNothingInOneLine) {
    type("ab");
    key(VK_RETURN);
    key(VK_TAB);
    key(VK_ESCAPE);
    EXPECT_EQ(text(edit), "ab");
}

TEST_F(EditTyping, UpperAndLowerCaseStylesConvertOnlyAscii) {
    HWND upper = make("edit", "", ES_UPPERCASE | ES_AUTOHSCROLL, 10, 40, 200, 20, 101);
    SetFocus(upper);
    type("ab\xe4\xb8\xad" "c");   // ab中c
    EXPECT_EQ(text(upper), "AB\xa4\xa4" "C");
    HWND lower = make("edit", "", ES_LOWERCASE | ES_AUTOHSCROLL, 10, 70, 200, 20, 102);
    SetFocus(lower);
    type("AbC");
    EXPECT_EQ(text(lower), "abc");
}

TEST_F(EditTyping, ReadOnlyRefusesTypingButSelects) {
    SetWindowText(edit, "fixed");
    SendMessage(edit, EM_SETREADONLY, TRUE, 0);
    EXPECT_TRUE(GetWindowLong(edit, GWL_STYLE) & ES_READONLY);
    key(VK_END);
    type("x");
    key(VK_BACK);
    key(VK_HOME, w16host::ModShift);
    key(VK_DELETE);
    EXPECT_EQ(text(edit), "fixed");
    EXPECT_EQ(sel(edit), MAKELONG(0, 5));
    SendMessage(edit, EM_SETREADONLY, FALSE, 0);
    type("y");
    EXPECT_EQ(text(edit), "y");
}

}  // namespace
}  // namespace ctltest
