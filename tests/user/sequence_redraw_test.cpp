// RedrawWindow against what Windows 3.1 does with its RDW_ flags: what is invalidated or
// validated (the client area, the frame, an internal paint), which children are taken in
// (those of a window without WS_CLIPCHILDREN; all with RDW_ALLCHILDREN; none with
// RDW_NOCHILDREN), and what is painted at once (RDW_UPDATENOW: frames and WM_PAINT, whose
// BeginPaint erases; RDW_ERASENOW: frames and backgrounds, WM_PAINT left to the queue).
#include <gtest/gtest.h>

#include "core_spy.h"
#include "sequence.h"

namespace {

using namespace w16test;

const std::vector<UINT> kPainting = {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT};

struct Redrawing : ::testing::Test {
    HWND p = 0, c = 0, q = 0, d = 0;
    Watch watch;
    void SetUp() override {
        spy::start();
        p = spy::top("P", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
        c = spy::child(p, 1, WS_VISIBLE, 10, 10, 50, 30);
        q = spy::top("Q", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 320, 0, 300, 200);
        d = spy::child(q, 2, WS_VISIBLE, 10, 10, 50, 30);
        spy::pump();
        watch = {kPainting, {{p, "P"}, {c, "c"}, {q, "Q"}, {d, "d"}}};
        spy::log().clear();
    }
};

TEST_F(Redrawing, EachFlagTakesInWhatWindowsTakesIn) {
    const RECT missingTheChild{100, 100, 150, 150};
    struct Case {
        const char* what;
        int target;   // 0: P, 1: Q
        const RECT* area;
        UINT flags;
        std::vector<std::pair<int, UINT>> atOnce, later;   // window 0 P, 1 c, 2 Q, 3 d
    } cases[] = {
        {"invalidate, update now", 0, nullptr, RDW_INVALIDATE | RDW_UPDATENOW,
         {{0, WM_PAINT}, {1, WM_PAINT}}, {}},
        {"with the background and the frame", 0, nullptr,
         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW,
         {{0, WM_NCPAINT}, {0, WM_PAINT}, {0, WM_ERASEBKGND}, {1, WM_NCPAINT}, {1, WM_PAINT},
          {1, WM_ERASEBKGND}},
         {}},
        {"erase now, paint later", 0, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW,
         {{0, WM_ERASEBKGND}, {1, WM_ERASEBKGND}}, {{0, WM_PAINT}, {1, WM_PAINT}}},
        {"left to the queue", 0, nullptr, RDW_INVALIDATE | RDW_ERASE, {},
         {{0, WM_PAINT}, {0, WM_ERASEBKGND}, {1, WM_PAINT}, {1, WM_ERASEBKGND}}},
        {"no children", 0, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW,
         {{0, WM_PAINT}}, {}},
        {"a part that misses the child", 0, &missingTheChild, RDW_INVALIDATE | RDW_UPDATENOW,
         {{0, WM_PAINT}}, {}},
        {"WS_CLIPCHILDREN keeps the children out", 1, nullptr, RDW_INVALIDATE | RDW_UPDATENOW,
         {{2, WM_PAINT}}, {}},
        {"... unless all children are asked for", 1, nullptr,
         RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW, {{2, WM_PAINT}, {3, WM_PAINT}}, {}},
        {"an internal paint with nothing invalid", 0, nullptr, RDW_INTERNALPAINT | RDW_NOCHILDREN,
         {}, {{0, WM_PAINT}}},
    };
    HWND windows[] = {p, c, q, d};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        spy::log().clear();
        EXPECT_TRUE(RedrawWindow(k.target ? q : p, k.area, 0, k.flags));
        std::vector<Expected> now;
        for (auto [i, m] : k.atOnce) now.push_back({windows[i], m});
        EXPECT_TRUE(followed(now, watch)) << "at once";
        spy::log().clear();
        spy::pump();
        // WM_PAINT comes from the queue; BeginPaint sends WM_ERASEBKGND inside it.
        std::vector<Expected> then;
        for (auto [i, m] : k.later) then.push_back({windows[i], m, m == WM_PAINT ? posted : sent});
        EXPECT_TRUE(followed(then, watch)) << "from the queue";
    }
}

TEST_F(Redrawing, ValidatingTakesBackWhatWasInvalidatedAndTheInternalPaint) {
    RedrawWindow(p, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_INTERNALPAINT);
    RedrawWindow(p, nullptr, 0, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_NOINTERNALPAINT);
    spy::pump();
    EXPECT_TRUE(followed({}, watch)) << "nothing left to paint";
    // A validated part leaves the rest to paint.
    RECT client, rest;
    GetClientRect(p, &client);
    RECT topHalf{0, 0, client.right, client.bottom / 2};
    RedrawWindow(p, nullptr, 0, RDW_INVALIDATE | RDW_NOCHILDREN);
    RedrawWindow(p, &topHalf, 0, RDW_VALIDATE | RDW_NOCHILDREN);
    ASSERT_TRUE(GetUpdateRect(p, &rest, FALSE));
    EXPECT_EQ(rest, (RECT{0, client.bottom / 2, client.right, client.bottom}));
}

TEST_F(Redrawing, ARegionOrAWindowThatIsNoneIsRefused) {
    EXPECT_FALSE(RedrawWindow(p, nullptr, (HRGN)5, RDW_INVALIDATE));
    EXPECT_FALSE(RedrawWindow((HWND)0x7777, nullptr, 0, RDW_INVALIDATE));
    spy::pump();
    EXPECT_TRUE(followed({}, watch));
}

}  // namespace
