// A control's own idea of its focus follows its WM_SETFOCUS and WM_KILLFOCUS only, and agrees
// with GetFocus once the messages have run, even when the parent moves the focus back while
// the control loses it (as a tool panel does on its field's EN_KILLFOCUS).
#include "fixture.h"

namespace ctltest {
namespace {

WNDPROC g_parentProc = nullptr;
HWND g_field = 0;

// The panel's step: note the focus, stay active, give the noted window the focus back.
LRESULT CALLBACK panelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT r = CallWindowProc(g_parentProc, hwnd, msg, wParam, lParam);
    if (msg == WM_COMMAND && (HWND)LOWORD(lParam) == g_field) {
        HWND noted = GetFocus();
        SetActiveWindow(hwnd);
        SetFocus(noted);
    }
    return r;
}

class FocusState : public ControlTest {
protected:
    HWND field = 0, other = 0, cell = 0;
    void SetUp() override {
        ControlTest::SetUp();
        field = g_field = make("edit", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24, 6);
        g_parentProc = SetWindowProc(parent, panelProc);
        // A second top-level window with a field of its own, as the table window has its cells.
        other = CreateWindow("CtlTestParent", "table", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 300,
                             405, 300, 70, 0, 0, 0, nullptr);
        cell = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 5, 5,
                            200, 24, other, (HMENU)104, 0, nullptr);
        pump();
    }
};

TEST_F(FocusState, AFieldThatLostTheFocusTakesItAgainAtAClickAndGetsTheKeys) {
    click(field, 5, 10);
    pump();
    ASSERT_EQ(GetFocus(), field);
    type("apple");

    click(cell, 5, 10);
    pump();
    EXPECT_EQ(GetFocus(), cell);
    EXPECT_EQ(GetActiveWindow(), other);
    type("x");
    EXPECT_EQ(text(cell), "x");

    click(field, 150, 10);   // past the end of the text
    pump();
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(GetActiveWindow(), parent);
    type(" pie");
    EXPECT_EQ(text(field), "apple pie");
    EXPECT_EQ(text(cell), "x");
}

}  // namespace
}  // namespace ctltest
