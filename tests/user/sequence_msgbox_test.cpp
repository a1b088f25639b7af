// A message box closed over a window, against what Windows 3.1 sends: the owner is enabled and
// activated again, and only what the box covered is repainted.
#include <gtest/gtest.h>

#include "core_spy.h"
#include "sequence.h"

namespace {

using namespace w16test;

RECT g_box{};
HWND g_boxWindow = 0;

// From the box's own loop, once it is up: note it, start a fresh record, press Enter.
void closeTheBox(HWND hwnd, UINT, UINT id, DWORD) {
    KillTimer(hwnd, id);
    g_boxWindow = GetActiveWindow();
    GetWindowRect(g_boxWindow, &g_box);
    spy::log().clear();
    spy::key(VK_RETURN, true);
    spy::key(VK_RETURN, false);
}

struct Uncovered {
    RECT painted{};
    int paints = 0;
};

// The box is shown with owner (0: none) while w lies under it.
void showAndCloseABoxOver(HWND w, HWND owner, UINT style, Uncovered& seen) {
    spy::handlers()[WM_PAINT] = [&seen](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        seen.painted = ps.rcPaint;
        seen.paints++;
        EndPaint(h, &ps);
        return 0;
    };
    SetTimer(w, 7, 10, closeTheBox);
    EXPECT_EQ(MessageBox(owner, "The disk is full.", "Setup", style), IDOK);
}

// What the box covered of w's client area, in client coordinates.
RECT coveredOf(HWND w) {
    RECT client;
    GetClientRect(w, &client);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    RECT covered = g_box;
    OffsetRect(&covered, -origin.x, -origin.y);
    IntersectRect(&covered, &covered, &client);
    return covered;
}

TEST(SequenceMessageBox, ClosingItRepaintsOnlyWhatItCoveredOfTheOwner) {
    spy::start();
    HWND w = spy::top("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480);
    spy::pump();
    Uncovered seen;
    showAndCloseABoxOver(w, w, MB_OK, seen);
    ASSERT_NE(g_boxWindow, 0);
    RECT covered = coveredOf(w);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update, covered) << "box at " << testing::PrintToString(g_box);

    spy::pump();
    Watch watch{
        {WM_ENABLE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT},
        {{w, "W"}}};
    // The owner is enabled before the box goes, so that activation comes back to it; the box
    // lay inside the client area, so the frame is not repainted.
    std::vector<Expected> table = {
        {w, WM_ENABLE, sent | wparam, TRUE},
        {w, WM_NCACTIVATE, sent | wparam, TRUE},
        {w, WM_ACTIVATE, sent | wparam | lparamLow, WA_ACTIVE, MAKELPARAM(g_boxWindow, 0)},
        {w, WM_SETFOCUS},
        {w, WM_PAINT, posted},
        {w, WM_ERASEBKGND, sent},
    };
    EXPECT_TRUE(followed(table, watch));
    EXPECT_EQ(seen.paints, 1);
    EXPECT_EQ(seen.painted, covered);
    spy::handlers().clear();
}

// The installer's case: a task-modal box of no owner over a window that a full-screen backdrop
// owns. Every window of the task is disabled and enabled again and the window is activated
// again with its family raised: none of that repaints it, so what it drew outside WM_PAINT
// stays wherever the box did not lie.
TEST(SequenceMessageBox, ATaskModalBoxLeavesWhatTheOwnedWindowDrewOutsidePaint) {
    spy::start();
    HWND backdrop = spy::top("backdrop", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    HWND w = spy::top("W", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 60, 440, 400, backdrop);
    spy::pump();
    ASSERT_EQ(GetActiveWindow(), w);
    // A bar along the bottom, drawn at once as a progress bar is.
    HDC dc = GetDC(w);
    RECT bar{10, 340, 420, 360};
    FillRect(dc, &bar, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(w, dc);
    POINT inBar{20, 350};
    ClientToScreen(w, &inBar);
    ASSERT_EQ(spy::pixel(inBar.x, inBar.y), 0u);

    Uncovered seen;
    showAndCloseABoxOver(w, 0, MB_OK | MB_TASKMODAL, seen);
    ASSERT_NE(g_boxWindow, 0);
    ASSERT_GT(inBar.y, g_box.bottom) << "the box lies clear of the bar";
    RECT covered = coveredOf(w);
    spy::pump();
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(seen.paints, 1);
    EXPECT_EQ(seen.painted, covered);
    EXPECT_EQ(spy::pixel(inBar.x, inBar.y), 0u) << "the bar was painted over";
    spy::handlers().clear();
}

}   // namespace
