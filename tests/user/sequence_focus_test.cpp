// Focus and activation against tables of what Windows 3.1 sends: SetFocus between the children
// of two top-level windows (plain, and with the focus moved again inside WM_KILLFOCUS), a click
// on a child of an inactive window (an enabled one and a greyed one), SetActiveWindow and
// BringWindowToTop beside a top-most window, and DestroyWindow of the window with the focus.
#include <gtest/gtest.h>

#include "core_spy.h"
#include "sequence.h"

namespace {

using namespace w16test;

const std::vector<UINT> kFocusMessages = {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS,
                                          WM_SETFOCUS};

// The activation handed from one top-level window to another, as ActivateWindow sends it.
std::vector<Expected> handOver(HWND from, HWND to, WPARAM how = WA_ACTIVE) {
    return {{from, WM_NCACTIVATE, sent | wparam, FALSE},
            {from, WM_ACTIVATE, sent | wparam | lparamLow, WA_INACTIVE, MAKELPARAM(to, 0)},
            {to, WM_NCACTIVATE, sent | wparam, TRUE},
            {to, WM_ACTIVATE, sent | wparam | lparamLow, how, MAKELPARAM(from, 0)}};
}

std::vector<Expected> focusMoves(HWND from, HWND to) {
    return {{from, WM_KILLFOCUS, sent | wparam, to}, {to, WM_SETFOCUS, sent | wparam, from}};
}

std::vector<Expected> operator+(std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

uint32_t rgb(COLORREF c) {
    return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}

// A point of the caption's band left of the title, right of the system menu box.
uint32_t captionPixel(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return spy::pixel(r.left + 40,
                      r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
}

// Two top-level windows side by side, each with two children; A is active with the focus in a1.
struct TwoWindows : ::testing::Test {
    HWND a = 0, a1 = 0, a2 = 0, b = 0, b1 = 0;
    Watch watch;
    void SetUp() override {
        spy::start();
        a = spy::top("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        a1 = spy::child(a, 1, WS_VISIBLE, 10, 10, 50, 20);
        a2 = spy::child(a, 2, WS_VISIBLE, 10, 40, 50, 20);
        b = spy::top("B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 0, 300, 200);
        b1 = spy::child(b, 3, WS_VISIBLE, 10, 10, 50, 20);
        SetFocus(a1);
        spy::pump();
        ASSERT_EQ(GetActiveWindow(), a);
        ASSERT_EQ(GetFocus(), a1);
        watch = {kFocusMessages, {{a, "A"}, {a1, "a1"}, {a2, "a2"}, {b, "B"}, {b1, "b1"}}};
        spy::log().clear();
    }
    void TearDown() override { spy::handlers().clear(); }
    // a1's first WM_KILLFOCUS runs step; GetFocus as a1 hears it goes to *during.
    void onFirstKillFocus(std::function<void()> step, HWND* during) {
        spy::handlers()[WM_KILLFOCUS] = [this, step, during, done = false](
                                            HWND h, UINT, WPARAM, LPARAM) mutable -> LRESULT {
            if (h == a1 && !done) {
                done = true;
                *during = GetFocus();
                step();
            }
            return 0;
        };
    }
};

TEST_F(TwoWindows, SetFocusOnAChildOfTheOtherWindowActivatesItFirst) {
    EXPECT_EQ(SetFocus(b1), a1);
    // DefWindowProc's WM_ACTIVATE gives B the focus before b1 takes it.
    EXPECT_TRUE(followed(handOver(a, b) + focusMoves(a1, b) + focusMoves(b, b1), watch));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b1);
}

TEST_F(TwoWindows, AWindowThatMovesTheFocusInsideKillFocusWins) {
    HWND during = 0;
    onFirstKillFocus([&] { SetFocus(a2); }, &during);
    SetFocus(b1);
    EXPECT_EQ(during, b) << "GetFocus already names the new focus during WM_KILLFOCUS";
    // a1 sends the focus to a2, which brings A back. B, the focus when a1 was told, is told it
    // lost it although it never heard WM_SETFOCUS; it does not hear WM_SETFOCUS afterwards,
    // and b1 is never focused: its window is no longer active.
    std::vector<Expected> table = handOver(a, b) +
                                  std::vector<Expected>{{a1, WM_KILLFOCUS, sent | wparam, b}} +
                                  handOver(b, a) + focusMoves(b, a) + focusMoves(a, a2);
    EXPECT_TRUE(followed(table, watch));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a2);
}

TEST_F(TwoWindows, TheToolPanelsFocusStepInsideKillFocusKeepsTheNewFocus) {
    // What a panel does on its field's EN_KILLFOCUS: note the focus, stay active, give the
    // noted window the focus back.
    HWND during = 0;
    onFirstKillFocus(
        [&] {
            HWND noted = GetFocus();
            SetActiveWindow(a);
            SetFocus(noted);
        },
        &during);
    SetFocus(b1);
    EXPECT_EQ(during, b);
    std::vector<Expected> table = handOver(a, b) +
                                  std::vector<Expected>{{a1, WM_KILLFOCUS, sent | wparam, b}} +
                                  handOver(b, a) + focusMoves(b, a) +   // SetActiveWindow(A)
                                  handOver(a, b) + focusMoves(a, b) +   // SetFocus(B)
                                  focusMoves(b, b1);                    // and on to b1
    EXPECT_TRUE(followed(table, watch));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b1);
}

TEST_F(TwoWindows, AClickOnAChildOfAnInactiveWindowActivatesItThenDeliversTheClick) {
    watch.messages = {WM_NCACTIVATE,    WM_ACTIVATE,    WM_KILLFOCUS, WM_SETFOCUS,
                      WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP};
    RECT r;
    GetWindowRect(b1, &r);
    spy::click(r.left + 5, r.top + 5);
    spy::pump();
    LPARAM how = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
    std::vector<Expected> table =
        std::vector<Expected>{{b1, WM_MOUSEACTIVATE, sent | wparam | lparam, b, how},
                              {b, WM_MOUSEACTIVATE, sent | wparam | lparam, b, how}} +
        handOver(a, b, WA_CLICKACTIVE) + focusMoves(a1, b) +
        std::vector<Expected>{{b1, WM_LBUTTONDOWN, posted | lparam, 0, MAKELPARAM(5, 5)},
                              {b1, WM_LBUTTONUP, posted | lparam, 0, MAKELPARAM(5, 5)}};
    EXPECT_TRUE(followed(table, watch));
    EXPECT_EQ(GetActiveWindow(), b);
}

// A greyed control takes no click, but its window still comes forward; and the dropped press
// ends the pair, so that a click on a1 right after it is a single click, not a double one.
TEST_F(TwoWindows, AClickOnAGreyedChildOfAnInactiveWindowActivatesItAndTheChildHearsNothing) {
    HWND b2 = CreateWindow("spydbl", "", WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 40, 50, 20, b,
                           (HMENU)4, 0x100, nullptr);
    HWND a3 = CreateWindow("spydbl", "", WS_CHILD | WS_VISIBLE, 10, 70, 50, 20, a, (HMENU)5,
                           0x100, nullptr);
    RECT ra, rb;
    GetWindowRect(a3, &ra);
    GetWindowRect(b2, &rb);
    spy::click(ra.left + 5, ra.top + 5);
    spy::pump();
    ASSERT_EQ(GetActiveWindow(), a);
    watch.messages = {WM_NCACTIVATE, WM_ACTIVATE,   WM_MOUSEACTIVATE, WM_LBUTTONDOWN,
                      WM_LBUTTONUP,  WM_LBUTTONDBLCLK};
    watch.windows[b2] = "b2";
    watch.windows[a3] = "a3";
    spy::log().clear();
    spy::click(rb.left + 5, rb.top + 5);
    spy::pump();
    std::vector<Expected> table = handOver(a, b, WA_CLICKACTIVE);
    EXPECT_TRUE(followed(table, watch));
    EXPECT_EQ(GetActiveWindow(), b);

    spy::log().clear();
    spy::click(ra.left + 5, ra.top + 5);
    spy::pump();
    LPARAM how = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
    table = std::vector<Expected>{{a3, WM_MOUSEACTIVATE, sent | wparam | lparam, a, how},
                                  {a, WM_MOUSEACTIVATE, sent | wparam | lparam, a, how}} +
            handOver(b, a, WA_CLICKACTIVE) +
            std::vector<Expected>{{a3, WM_LBUTTONDOWN, posted | lparam, 0, MAKELPARAM(5, 5)},
                                  {a3, WM_LBUTTONUP, posted | lparam, 0, MAKELPARAM(5, 5)}};
    EXPECT_TRUE(followed(table, watch));
}

TEST_F(TwoWindows, DestroyingTheFocusedChildGivesTheFocusToItsParent) {
    watch.messages = {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS,
                      WM_SETFOCUS,   WM_DESTROY,  WM_NCDESTROY};
    DestroyWindow(a1);
    std::vector<Expected> table =
        focusMoves(a1, a) + std::vector<Expected>{{a1, WM_DESTROY}, {a1, WM_NCDESTROY}};
    EXPECT_TRUE(followed(table, watch));
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(TwoWindows, DestroyingTheActiveWindowHandsActivationAndFocusOn) {
    watch.messages = {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY};
    DestroyWindow(a);
    // The focus leaves a1 for B when B takes over, before A and its children hear WM_DESTROY.
    std::vector<Expected> table =
        handOver(a, b) + focusMoves(a1, b) +
        std::vector<Expected>{{a, WM_DESTROY}, {a1, WM_DESTROY}, {a2, WM_DESTROY}};
    EXPECT_TRUE(followed(table, watch));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
}

// A top-most window stays above, but only what is activated becomes active.
TEST(SequenceTopmost, SetActiveWindowAndBringWindowToTopLeaveTheTopmostWindowAlone) {
    spy::start();
    HWND t = spy::top("T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, 200, 150, 0, WS_EX_TOPMOST);
    HWND a = spy::top("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HWND b = spy::top("B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    spy::pump();
    ASSERT_EQ(GetActiveWindow(), b);
    Watch watch{kFocusMessages, {{t, "T"}, {a, "A"}, {b, "B"}}};

    spy::log().clear();
    EXPECT_EQ(SetActiveWindow(a), b);
    EXPECT_TRUE(followed(handOver(b, a) + focusMoves(b, a), watch));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetTopWindow(0), t) << "the top-most window stays above";
    EXPECT_EQ(GetWindow(t, GW_HWNDNEXT), a);

    spy::log().clear();
    BringWindowToTop(b);
    EXPECT_TRUE(followed(handOver(a, b) + focusMoves(a, b), watch));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetTopWindow(0), t);
    EXPECT_EQ(GetWindow(t, GW_HWNDNEXT), b);

    // The captions say the same: B's is drawn active, the top-most window's is not.
    spy::pump();
    EXPECT_EQ(captionPixel(b), rgb(GetSysColor(COLOR_ACTIVECAPTION)));
    EXPECT_EQ(captionPixel(t), rgb(GetSysColor(COLOR_INACTIVECAPTION)));
    EXPECT_EQ(captionPixel(a), rgb(GetSysColor(COLOR_INACTIVECAPTION)));
}

}   // namespace
