// The clipboard calls on their own: opening, ownership of the data, formats.
#include <cstring>

#include "fixture.h"
#include "user/links/links_internal.h"

namespace ctltest {
namespace {

// Exercises the clipboard calls directly and through edit controls. Text goes in as a movable
// global block, as UTF-8 from outside or by WM_COPY, and comes back by handle, through
// clipboardText or by WM_PASTE. Setting, getting and emptying succeed only between OpenClipboard
// and CloseClipboard, while asking for a format works without them.
class Clipboard : public ControlTest {};

// The block is returned unlocked, with room for the terminator. The caller owns it until
// SetClipboardData accepts it.
HGLOBAL textBlock(const char* s) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (DWORD)strlen(s) + 1);
    strcpy((char*)GlobalLock(h), s);
    GlobalUnlock(h);
    return h;
}

TEST_F(Clipboard, OneOpenerAtATimeAndNothingWithoutOpening) {
    EXPECT_FALSE(CloseClipboard());
    EXPECT_FALSE(EmptyClipboard());
    HGLOBAL h = textBlock("x");
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), 0) << "refused while closed";
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    // The refused set took no ownership, so the block is still the test's to free.
    GlobalFree(h);
    ASSERT_TRUE(OpenClipboard(parent));
    EXPECT_FALSE(OpenClipboard(0)) << "already open";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(0));
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(Clipboard, DataBelongsToTheClipboardOnceSet) {
    ASSERT_TRUE(OpenClipboard(parent));
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL first = textBlock("first");
    EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "asked without opening";
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));

    ASSERT_TRUE(OpenClipboard(0));
    HGLOBAL got = GetClipboardData(CF_TEXT);
    ASSERT_NE(got, 0);
    EXPECT_STREQ((const char*)GlobalLock(got), "first");
    GlobalUnlock(got);
    EXPECT_EQ(GetClipboardData(CF_TEXT), got) << "the same handle each time; the caller frees nothing";
    HGLOBAL second = textBlock("second \xa4\xa4");   // Big5 kept byte for byte
    // Set without emptying first, so the replacement alone must free the old block; a GlobalSize
    // of 0 shows that its handle is dead.
    SetClipboardData(CF_TEXT, second);
    EXPECT_EQ(GlobalSize(first), 0u) << "the replaced block was freed by the clipboard";
    CloseClipboard();
    EXPECT_EQ(clipboardText(), "second \xa4\xa4");

    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GlobalSize(second), 0u);
    EXPECT_EQ(clipboardText(), "<none>");
}

TEST_F(Clipboard, TextFromOutsideArrivesAsBig5WithCrLf) {
    w16user::putClipboardText("\xe4\xb8\xad\xe6\x96\x87\nline two");   // 中文, LF, line two
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(clipboardText(), "\xa4\xa4\xa4\xe5\r\nline two");
}

TEST_F(Clipboard, EditCopiesBig5AndPastesItBack) {
    HWND from = make("edit", "x\xa4\xa4\xa4\xe5y", ES_AUTOHSCROLL, 10, 10, 200, 20, 1);
    HWND to = make("edit", "", ES_AUTOHSCROLL, 10, 40, 200, 20, 2);
    // The characters start at bytes 0, 1, 3 and 5, so 2 to 4 begins inside the first Chinese
    // character and ends inside the second; the selection widens to 1 to 5, four bytes.
    SendMessage(from, EM_SETSEL, 0, MAKELPARAM(2, 4));   // both ends on trail bytes
    SendMessage(from, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(), "\xa4\xa4\xa4\xe5") << "中文, not half of either";
    SendMessage(to, WM_PASTE, 0, 0);
    SendMessage(to, WM_PASTE, 0, 0);
    EXPECT_EQ(text(to), "\xa4\xa4\xa4\xe5\xa4\xa4\xa4\xe5");
    // Undo takes back the second paste only: two pastes in a row are not merged into one step.
    SendMessage(to, EM_UNDO, 0, 0);
    EXPECT_EQ(text(to), "\xa4\xa4\xa4\xe5");
}

}  // namespace
}  // namespace ctltest
