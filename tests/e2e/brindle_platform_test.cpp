// What the installer's start relies on from the window system, shown in one process: focus
// given to a control of a dialog that is not shown yet makes that dialog the active window, and
// showing it later without activation leaves it so.
#include <gtest/gtest.h>

#include "testroot.h"
#include "windows.h"

namespace {

LRESULT CALLBACK plainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(BrindlePlatform, FocusInAHiddenWindowMakesItActive) {
    w16test::freshRoot();
    WNDCLASS wc{};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = 0x100;
    wc.lpszClassName = "plain";
    ASSERT_TRUE(RegisterClass(&wc));
    // a disabled full-screen window behind, as the installer's backdrop
    HWND back = CreateWindow("plain", "", WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 0, 640, 480, 0,
                             0, 0x100, nullptr);
    HWND front = CreateWindow("plain", "front", WS_CAPTION | WS_SYSMENU, 100, 100, 300, 200, 0, 0,
                              0x100, nullptr);
    HWND field = CreateWindow("plain", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, front, (HMENU)5,
                              0x100, nullptr);
    ASSERT_TRUE(back && front && field);

    SetFocus(field);
    EXPECT_EQ(GetActiveWindow(), front) << "the focus activates the window it lies in";
    EXPECT_EQ(GetFocus(), field);

    SetWindowPos(front, 0, 50, 50, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
    EXPECT_EQ(GetActiveWindow(), front);
    EXPECT_EQ(GetFocus(), field);
    EXPECT_TRUE(IsWindowVisible(front));
}

}  // namespace
