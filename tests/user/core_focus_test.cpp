// Focus and activation: the order of WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS
// and WM_SETFOCUS as windows are shown, focused, hidden and destroyed.
#include <gtest/gtest.h>

#include "core_spy.h"
#include "sequence.h"

namespace {

using w16test::Expected;
using w16test::followed;
using w16test::sent;
using w16test::wparam;

// Which messages the tables speak of; the order in this list has no meaning, the order in each
// table does.
const std::vector<UINT> kFocus = {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS,
                                  WM_SETFOCUS};

TEST(CoreFocus, ActivationAndFocusOrders) {
    spy::start();
    // Made without WS_VISIBLE, so that neither window is active until ShowWindow.
    HWND a = spy::top("a", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200);
    HWND b = spy::top("b", WS_OVERLAPPEDWINDOW, 100, 100, 200, 200);
    HWND bc = spy::child(b, 1, WS_VISIBLE, 0, 0, 50, 50);
    HWND ac = spy::child(a, 2, WS_VISIBLE, 0, 0, 50, 50);
    spy::log().clear();
    w16test::Watch watch{kFocus, {{a, "a"}, {b, "b"}, {ac, "ac"}, {bc, "bc"}}};

    // The program's first active window: the program becomes active.
    ShowWindow(a, SW_SHOWNORMAL);
    // Every top-level window of the program hears of it, hidden ones too.
    std::vector<Expected> first = {{a, WM_ACTIVATEAPP, sent | wparam, TRUE},
                                   {b, WM_ACTIVATEAPP, sent | wparam, TRUE},
                                   {a, WM_NCACTIVATE, sent | wparam, TRUE},
                                   {a, WM_ACTIVATE, sent | wparam, WA_ACTIVE},
                                   {a, WM_SETFOCUS}};
    // A watched message that the table does not list fails the comparison, so this also shows that
    // no WM_KILLFOCUS comes while nothing has the focus.
    EXPECT_TRUE(followed(first, watch));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);

    // Another window of the same program: no WM_ACTIVATEAPP this time.
    spy::log().clear();
    ShowWindow(b, SW_SHOW);
    std::vector<Expected> second = {{a, WM_NCACTIVATE, sent | wparam, FALSE},
                                    {a, WM_ACTIVATE, sent | wparam, WA_INACTIVE},
                                    {b, WM_NCACTIVATE, sent | wparam, TRUE},
                                    {b, WM_ACTIVATE, sent | wparam, WA_ACTIVE},
                                    {a, WM_KILLFOCUS},
                                    {b, WM_SETFOCUS}};
    // The old window is deactivated in full before the new one is activated, and the focus moves
    // last.
    EXPECT_TRUE(followed(second, watch));
    auto deact = spy::of(WM_ACTIVATE, a);
    ASSERT_FALSE(deact.empty());
    EXPECT_EQ(LOWORD(deact.back().lParam), b) << "the window that takes over";
    EXPECT_EQ(GetTopWindow(0), b) << "activation brings it up";

    // Within the active window, focus moves alone.
    spy::log().clear();
    EXPECT_EQ(SetFocus(bc), b);
    // The two entries carry no flag but the default sent, so wParam goes unchecked here and is
    // looked at afterwards.
    EXPECT_TRUE(followed({{b, WM_KILLFOCUS}, {bc, WM_SETFOCUS}}, watch));
    auto set = spy::of(WM_SETFOCUS, bc);
    EXPECT_EQ(set[0].wParam, b) << "WM_SETFOCUS names the window that lost it";

    // Focusing a child of an inactive window activates its window first.
    spy::log().clear();
    // Returns bc, which held the focus when the call began, though a holds it for a moment in
    // between: activation gives the focus to a, and then it goes on to ac.
    EXPECT_EQ(SetFocus(ac), bc);
    std::vector<Expected> third = {{b, WM_NCACTIVATE, sent | wparam, FALSE},
                                   {b, WM_ACTIVATE, sent | wparam, WA_INACTIVE},
                                   {a, WM_NCACTIVATE, sent | wparam, TRUE},
                                   {a, WM_ACTIVATE, sent | wparam, WA_ACTIVE},
                                   {bc, WM_KILLFOCUS},
                                   {a, WM_SETFOCUS},
                                   {a, WM_KILLFOCUS},
                                   {ac, WM_SETFOCUS}};
    EXPECT_TRUE(followed(third, watch));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), ac);

    // Hiding the active window activates the next one; destroying the last ends the program's
    // activity.
    spy::log().clear();
    ShowWindow(a, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    // Cleared so that the WM_ACTIVATEAPP found next comes from the destruction. a still exists but
    // is hidden, so no window is left to activate.
    spy::log().clear();
    DestroyWindow(b);
    auto app = spy::of(WM_ACTIVATEAPP);
    ASSERT_FALSE(app.empty());
    EXPECT_EQ(app.back().wParam, FALSE);
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetFocus(), 0);
}

TEST(CoreFocus, KillFocusMayMoveTheFocusElsewhere) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND c1 = spy::child(w, 1, WS_VISIBLE, 0, 0, 10, 10);
    HWND c2 = spy::child(w, 2, WS_VISIBLE, 20, 0, 10, 10);
    HWND c3 = spy::child(w, 3, WS_VISIBLE, 40, 0, 10, 10);
    SetFocus(c1);
    // The focus is moved to c3 while SetFocus(c2) is still under way; when the outer call resumes,
    // it must not go on to c2. The test on h keeps the handler from calling SetFocus again for
    // other windows that lose the focus.
    spy::handlers()[WM_KILLFOCUS] = [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        if (h == c1) SetFocus(c3);
        return 0;
    };
    SetFocus(c2);
    // The handler refers to the test's locals and must not outlive them.
    spy::handlers().clear();
    EXPECT_EQ(GetFocus(), c3);
}

TEST(CoreFocus, SetActiveWindowAndLastActivePopup) {
    spy::start();
    HWND owner = spy::top("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    // Owned by the first window and shown on creation, which makes it the active one.
    HWND popup = spy::top("popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 100, owner);
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_EQ(GetLastActivePopup(owner), popup);
    // Returns the window that was active before. GetLastActivePopup follows the activation among
    // the owner and its popups, the owner included.
    EXPECT_EQ(SetActiveWindow(owner), popup);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetLastActivePopup(owner), owner) << "the owner itself was active last";
    EXPECT_EQ(GetTopWindow(0), popup) << "an owned popup stays above its owner";
    SetActiveWindow(popup);
    EXPECT_EQ(GetLastActivePopup(owner), popup);
    DestroyWindow(popup);
    // With the popup gone, the answer falls back to the owner.
    EXPECT_EQ(GetLastActivePopup(owner), owner);
}

TEST(CoreFocus, CaptureIsHeldAndReleased) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // SetCapture returns the previous holder, here none.
    EXPECT_EQ(SetCapture(w), 0);
    EXPECT_EQ(GetCapture(), w);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
    SetCapture(w);
    // Destroyed without ReleaseCapture: the capture must go with its window.
    DestroyWindow(w);
    EXPECT_EQ(GetCapture(), 0);
}

}   // namespace
