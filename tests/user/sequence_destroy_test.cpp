// Hiding and destroying against what Windows 3.1 sends: a visible child that is destroyed tells
// its parent first (WM_PARENTNOTIFY, while it still has the focus), is then hidden as ShowWindow
// hides it (WM_SHOWWINDOW FALSE), hands the focus to its parent while it hides, and only then
// hears WM_DESTROY; an active top-level window that is hidden or destroyed hands activation on
// between its WM_WINDOWPOSCHANGING and its WM_WINDOWPOSCHANGED.
//
// Windows 3.1 packs WM_ACTIVATE as wParam = WA_x, lParam = MAKELONG(other window, minimized);
// the Win32 recordings carry the minimized flag in wParam's high word and the window in lParam.
// The tables follow Windows 3.1.
#include <gtest/gtest.h>

#include "core_spy.h"
#include "sequence.h"

namespace {

using namespace w16test;

std::vector<Expected> operator+(std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<UINT> kLeaving = {WM_PARENTNOTIFY, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                    WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE,
                                    WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY, WM_NCDESTROY};

struct Leaving : ::testing::Test {
    HWND a = 0, a1 = 0, b = 0;
    Watch watch;
    // A, going, hands activation and the focus on to B, which comes up above A (still first in
    // the z-order).
    std::vector<Expected> handedToB() {
        return {{a, WM_NCACTIVATE, sent | wparam, FALSE},
                {a, WM_ACTIVATE, sent | wparam | lparamLow, WA_INACTIVE, MAKELPARAM(b, 0)},
                {b, WM_WINDOWPOSCHANGING},
                {b, WM_WINDOWPOSCHANGED},
                {b, WM_NCACTIVATE, sent | wparam, TRUE},
                {b, WM_ACTIVATE, sent | wparam | lparamLow, WA_ACTIVE, MAKELPARAM(a, 0)},
                {a1, WM_KILLFOCUS, sent | wparam, b},
                {b, WM_SETFOCUS, sent | wparam, a1}};
    }
    void SetUp() override {
        spy::start();
        b = spy::top("B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 0, 300, 200);
        a = spy::top("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        a1 = spy::child(a, 7, WS_VISIBLE, 10, 10, 50, 20);
        SetFocus(a1);
        spy::pump();
        ASSERT_EQ(GetActiveWindow(), a);
        watch = {kLeaving, {{a, "A"}, {a1, "a1"}, {b, "B"}}};
        spy::log().clear();
    }
};

TEST_F(Leaving, AVisibleChildWithTheFocusIsDestroyedInWindowsOrder) {
    DestroyWindow(a1);
    EXPECT_TRUE(followed({{a, WM_PARENTNOTIFY, sent | wparam | lparamLow, WM_DESTROY,
                           MAKELPARAM(a1, 7)},
                          {a1, WM_SHOWWINDOW, sent | wparam, FALSE},
                          {a1, WM_WINDOWPOSCHANGING},
                          {a1, WM_KILLFOCUS, sent | wparam, a},
                          {a, WM_SETFOCUS, sent | wparam, a1},
                          {a1, WM_WINDOWPOSCHANGED},
                          {a1, WM_DESTROY},
                          {a1, WM_NCDESTROY}},
                         watch));
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(Leaving, AnActiveWindowThatIsDestroyedHandsActivationOnBeforeItsPositionChanged) {
    DestroyWindow(a);
    // No WM_SHOWWINDOW for a top-level window that is destroyed; its child is destroyed with it
    // and tells no parent that is going itself.
    std::vector<Expected> table = std::vector<Expected>{{a, WM_WINDOWPOSCHANGING}} + handedToB() +
                                  std::vector<Expected>{{a, WM_WINDOWPOSCHANGED},
                                                        {a, WM_DESTROY},
                                                        {a1, WM_DESTROY},
                                                        {a1, WM_NCDESTROY},
                                                        {a, WM_NCDESTROY}};
    EXPECT_TRUE(followed(table, watch));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
}

TEST_F(Leaving, AnActiveWindowThatIsHiddenHandsActivationOnBeforeItsPositionChanged) {
    ShowWindow(a, SW_HIDE);
    std::vector<Expected> table =
        std::vector<Expected>{{a, WM_SHOWWINDOW, sent | wparam, FALSE}, {a, WM_WINDOWPOSCHANGING}} +
        handedToB() + std::vector<Expected>{{a, WM_WINDOWPOSCHANGED}};
    EXPECT_TRUE(followed(table, watch));
}

}  // namespace
