// WM_NCCALCSIZE against what Windows 3.1 sends: FALSE with the window rectangle while the window
// is created; TRUE with NCCALCSIZE_PARAMS (the new window rectangle, the old one, the old client
// rectangle, all in the parent's client coordinates, and the WINDOWPOS) whenever SetWindowPos
// moves or sizes it or is told SWP_FRAMECHANGED; never for a change of z-order alone. The client
// rectangle the window gives back is the one it gets.
#include <gtest/gtest.h>

#include "core_spy.h"
#include "sequence.h"

namespace {

using namespace w16test;

// What each WM_NCCALCSIZE carried, as the window heard it.
struct Calc {
    WPARAM wParam;
    RECT rects[3];
    WINDOWPOS pos;
};
std::vector<Calc> g_calcs;
int g_inset = -1;   // >= 0: the window answers its rectangle inset by this much, no caption

LRESULT recordCalc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    Calc c{wParam, {}, {}};
    if (wParam) {
        auto* p = (NCCALCSIZE_PARAMS*)lParam;
        for (int i = 0; i < 3; ++i) c.rects[i] = p->rgrc[i];
        c.pos = *p->lppos;
    } else {
        c.rects[0] = *(RECT*)lParam;
    }
    g_calcs.push_back(c);
    if (g_inset < 0) return DefWindowProc(h, msg, wParam, lParam);
    RECT& r = wParam ? ((NCCALCSIZE_PARAMS*)lParam)->rgrc[0] : *(RECT*)lParam;
    InflateRect(&r, -g_inset, -g_inset);
    return 0;
}

struct ClientArea : ::testing::Test {
    HWND parent = 0;
    void SetUp() override {
        spy::start();
        g_calcs.clear();
        g_inset = -1;
        spy::handlers()[WM_NCCALCSIZE] = recordCalc;
        parent = spy::top("P", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    }
    void TearDown() override { spy::handlers().clear(); }
    RECT clientOf(HWND h) {
        RECT r;
        GetClientRect(h, &r);
        return r;
    }
};

TEST_F(ClientArea, CreationAsksWithFalseAndEachMoveOrFrameChangeWithTrue) {
    HWND c = spy::child(parent, 1, WS_VISIBLE | WS_BORDER, 10, 20, 100, 50);
    ASSERT_EQ(g_calcs.size(), 2u) << "the parent's creation and the child's";
    EXPECT_EQ(g_calcs[1].wParam, FALSE);
    EXPECT_EQ(g_calcs[1].rects[0], (RECT{10, 20, 110, 70})) << "the window rectangle";
    struct Case {
        const char* what;
        UINT flags;
        int x, y, cx, cy;
        bool asked;
        RECT now;   // the new window rectangle, parent client coordinates
    } cases[] = {
        {"moved", SWP_NOSIZE | SWP_NOZORDER, 30, 40, 0, 0, true, {30, 40, 130, 90}},
        {"sized", SWP_NOMOVE | SWP_NOZORDER, 0, 0, 150, 60, true, {30, 40, 180, 100}},
        {"frame changed", SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED, 0, 0, 0, 0,
         true, {30, 40, 180, 100}},
        {"z-order alone", SWP_NOMOVE | SWP_NOSIZE, 0, 0, 0, 0, false, {}},
        {"where it is", SWP_NOZORDER, 30, 40, 150, 60, false, {}},
    };
    for (const Case& k : cases) {
        RECT before, beforeClient;
        GetWindowRect(c, &before);
        POINT org{0, 0};
        ClientToScreen(parent, &org);
        OffsetRect(&before, -org.x, -org.y);
        beforeClient = clientOf(c);
        POINT corner{0, 0};
        ClientToScreen(c, &corner);
        OffsetRect(&beforeClient, corner.x - org.x, corner.y - org.y);
        g_calcs.clear();
        SetWindowPos(c, 0, k.x, k.y, k.cx, k.cy, k.flags);
        if (!k.asked) {
            EXPECT_TRUE(g_calcs.empty()) << k.what;
            continue;
        }
        ASSERT_EQ(g_calcs.size(), 1u) << k.what;
        const Calc& got = g_calcs[0];
        EXPECT_EQ(got.wParam, TRUE) << k.what;
        EXPECT_EQ(got.rects[0], k.now) << k.what << ": the new window rectangle";
        EXPECT_EQ(got.rects[1], before) << k.what << ": the old window rectangle";
        EXPECT_EQ(got.rects[2], beforeClient) << k.what << ": the old client rectangle";
        EXPECT_EQ(got.pos.hwnd, c) << k.what;
        EXPECT_EQ(got.pos.cx, k.now.right - k.now.left) << k.what;
        EXPECT_EQ(got.pos.y, k.now.top) << k.what;
    }
}

TEST_F(ClientArea, TheWindowGetsTheClientRectangleItGivesBack) {
    g_inset = 7;
    HWND c = spy::child(parent, 1, WS_VISIBLE, 10, 20, 100, 50);
    EXPECT_EQ(clientOf(c), (RECT{0, 0, 86, 36})) << "at creation";
    MoveWindow(c, 10, 20, 200, 80, TRUE);
    EXPECT_EQ(clientOf(c), (RECT{0, 0, 186, 66})) << "after sizing (TRUE)";
    POINT origin{0, 0}, frame{0, 0};
    ClientToScreen(c, &origin);
    ClientToScreen(parent, &frame);
    EXPECT_EQ(origin.x - frame.x, 17);
    EXPECT_EQ(origin.y - frame.y, 27);
    // WM_SIZE tells the size given back.
    spy::log().clear();
    MoveWindow(c, 10, 20, 120, 60, TRUE);
    auto sizes = spy::of(WM_SIZE, c);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(106, 46));
}

}  // namespace
