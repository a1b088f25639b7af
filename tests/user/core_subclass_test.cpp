// Subclassing as Win16 programs write it: window procedures are 32-bit values that
// GetWindowLong/SetWindowLong (GWL_WNDPROC), GetClassLong/SetClassLong (GCL_WNDPROC) and
// CallWindowProc take, so `old = (WNDPROC)GetWindowLong(...)` and `CallWindowProc(old, ...)`
// work as written; a value that names no procedure is refused, never called.
#include <gtest/gtest.h>

#include "core_spy.h"

namespace {

// An edit control is given noX as its window procedure, through the window or through its class,
// and the characters that reach it show which procedure ran. The fixture builds a fresh parent and
// edit for each test; type() sends characters straight to the edit and text() reads back what it
// kept. noX forwards through g_old, so a test has to save the previous procedure there before noX
// can receive its first message.
WNDPROC g_old = nullptr;
int g_filtered = 0;

// Swallows WM_CHAR 'x', passes everything else on through the saved value.
LRESULT CALLBACK noX(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Lower-case 'x' alone is dropped; returning without the forward is what keeps it out of the
    // edit's text.
    if (msg == WM_CHAR && wParam == 'x') {
        ++g_filtered;
        return 0;
    }
    return CallWindowProc(g_old, hwnd, msg, wParam, lParam);
}

struct Subclassing : ::testing::Test {
    HWND top = 0, edit = 0;
    void SetUp() override {
        spy::start();
        g_filtered = 0;
        top = spy::top("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        edit = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top,
                            (HMENU)5, 0x100, nullptr);
        SetFocus(edit);
        spy::pump();
    }
    std::string text() {
        char buf[64];
        GetWindowText(edit, buf, sizeof buf);
        return buf;
    }
    void type(const char* s) {
        // SendMessage returns once the procedure has handled the character, so text() can be read
        // without pumping. The cast through unsigned char keeps characters above 127 from
        // sign-extending in wParam.
        for (; *s; ++s) SendMessage(edit, WM_CHAR, (WPARAM)(unsigned char)*s, 1);
    }
};

TEST_F(Subclassing, TheWin16IdiomFiltersAndPassesOnAndRestores) {
    LONG before = GetWindowLong(edit, GWL_WNDPROC);
    ASSERT_NE(before, 0);
    EXPECT_EQ(before, GetClassLong(edit, GCL_WNDPROC)) << "a window starts with its class's";
    g_old = (WNDPROC)GetWindowLong(edit, GWL_WNDPROC);
    WNDPROC mine = noX;
    EXPECT_EQ(SetWindowLong(edit, GWL_WNDPROC, (LONG)mine), before) << "gives back the old one";
    EXPECT_EQ(GetWindowLong(edit, GWL_WNDPROC), (LONG)mine);
    // 'a' and 'b' are forwarded and both 'x' are swallowed: the text is "ab" and the count 2.
    type("axbx");
    EXPECT_EQ(text(), "ab");
    EXPECT_EQ(g_filtered, 2);
    // The same function always has the same value: comparing with a saved one works.
    EXPECT_EQ((LONG)WNDPROC(noX), (LONG)mine);
    EXPECT_EQ(SetWindowLong(edit, GWL_WNDPROC, (LONG)g_old), (LONG)mine);
    type("x");
    EXPECT_EQ(text(), "abx") << "the edit's own procedure again";
}

TEST_F(Subclassing, AValueNamingNoProcedureIsRefusedAndNeverCalled) {
    LONG own = GetWindowLong(edit, GWL_WNDPROC);
    LONG cls = GetClassLong(edit, GCL_WNDPROC);
    // Besides small numbers and all bits set, the list holds values 0x100000 to either side of the
    // real one.
    for (LONG bogus : {(LONG)0, (LONG)1, (LONG)0x1234, own + 0x100000, own - 0x100000,
                       (LONG)0xFFFFFFFF}) {
        // 0 reports the refusal; the getter after each setter then shows that the stored value did
        // not change.
        EXPECT_EQ(SetWindowLong(edit, GWL_WNDPROC, bogus), 0) << std::hex << bogus;
        EXPECT_EQ(GetWindowLong(edit, GWL_WNDPROC), own) << std::hex << bogus;
        EXPECT_EQ(SetClassLong(edit, GCL_WNDPROC, bogus), 0) << std::hex << bogus;
        EXPECT_EQ(GetClassLong(edit, GCL_WNDPROC), cls) << std::hex << bogus;
        EXPECT_EQ(CallWindowProc((WNDPROC)bogus, edit, WM_GETTEXTLENGTH, 0, 0), 0)
            << std::hex << bogus;
    }
    type("ok");
    EXPECT_EQ(text(), "ok") << "the edit still works";
}

TEST_F(Subclassing, SetClassLongGivesTheNewProcedureToWindowsMadeAfterIt) {
    WNDPROC mine = noX;
    // Saved before the class changes, because creating the next edit already sends messages
    // through noX.
    g_old = (WNDPROC)GetClassLong(edit, GCL_WNDPROC);
    EXPECT_EQ(SetClassLong(edit, GCL_WNDPROC, (LONG)mine), (LONG)g_old);
    HWND later = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 10, 50, 200, 24, top,
                              (HMENU)6, 0x100, nullptr);
    EXPECT_EQ(GetWindowLong(later, GWL_WNDPROC), (LONG)mine);
    EXPECT_EQ(GetWindowLong(edit, GWL_WNDPROC), (LONG)g_old) << "a window made before keeps its";
    SendMessage(later, WM_CHAR, 'x', 1);
    SendMessage(later, WM_CHAR, 'y', 1);
    char buf[8];
    GetWindowText(later, buf, sizeof buf);
    EXPECT_STREQ(buf, "y");
    // Puts the class's procedure back, so that edits made later do not start with noX.
    SetClassLong(edit, GCL_WNDPROC, (LONG)g_old);
}

}  // namespace
