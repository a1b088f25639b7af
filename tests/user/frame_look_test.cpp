// The frame's look read back from the screen: scroll-bar arrows point away from the track (up
// at the top, left at the left), the caption's minimize box shows a triangle pointing down left
// of the maximize box's pointing up, a maximized window shows the restore glyph, and a
// minimized window's title is wrapped whole under its icon.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core_spy.h"
#include "glyph_reading.h"

namespace {

using w16test::nameOf;
using w16test::pointing;
using w16test::Points;

RECT inside(RECT r) {
    InflateRect(&r, -3, -3);
    return r;
}

// The screen span of a caption button, found by hit-testing along the caption.
RECT captionButton(HWND w, int hit) {
    RECT wr;
    GetWindowRect(w, &wr);
    int y = wr.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    RECT b{0, 0, 0, 0};
    for (int x = wr.left; x < wr.right; ++x) {
        if (SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != hit) continue;
        if (b.right == 0) b.left = x;
        b.right = x + 1;
    }
    b.top = wr.top + GetSystemMetrics(SM_CYFRAME);
    b.bottom = b.top + GetSystemMetrics(SM_CYCAPTION) - 1;
    return b;
}

TEST(FrameGlyphs, ScrollArrowsAndCaptionBoxesPointTheWindows31Way) {
    spy::start();
    HWND w = spy::top("glyphs", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 40, 40, 300, 250);
    SetScrollRange(w, SB_VERT, 0, 100, TRUE);
    SetScrollRange(w, SB_HORZ, 0, 100, TRUE);
    spy::pump();
    RECT c;
    GetClientRect(w, &c);
    POINT o{0, 0};
    ClientToScreen(w, &o);
    int vx = o.x + c.right, hy = o.y + c.bottom;
    int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    int ay = GetSystemMetrics(SM_CYVSCROLL), ax = GetSystemMetrics(SM_CXHSCROLL);
    RECT minBox = captionButton(w, HTMINBUTTON), maxBox = captionButton(w, HTMAXBUTTON);
    ASSERT_LT(minBox.right, maxBox.left) << "minimize stands left of maximize";
    struct Case {
        const char* where;
        RECT box;
        Points expected;
    } cases[] = {
        {"the vertical bar's top arrow", {vx, o.y, vx + cx, o.y + ay}, Points::Up},
        {"the vertical bar's bottom arrow", {vx, hy - ay, vx + cx, hy}, Points::Down},
        {"the horizontal bar's left arrow", {o.x, hy, o.x + ax, hy + cy}, Points::Left},
        {"the horizontal bar's right arrow", {vx - ax, hy, vx, hy + cy}, Points::Right},
        {"the minimize box", minBox, Points::Down},
        {"the maximize box", maxBox, Points::Up},
    };
    for (const Case& k : cases)
        EXPECT_STREQ(nameOf(pointing(inside(k.box), 0x000000)), nameOf(k.expected)) << k.where;

    // Maximized: the restore glyph, a triangle up over a triangle down.
    ShowWindow(w, SW_SHOWMAXIMIZED);
    spy::pump();
    RECT restore = inside(captionButton(w, HTMAXBUTTON));
    RECT upper = restore, lower = restore;
    upper.bottom = lower.top = (restore.top + restore.bottom) / 2;
    EXPECT_STREQ(nameOf(pointing(upper, 0x000000)), "up");
    EXPECT_STREQ(nameOf(pointing(lower, 0x000000)), "down");
}

// "Tarvolex (velmora.com.tw)" under the icon: "Tarvolex", then the long word broken in two,
// every line centred and whole inside the icon's place, none cut at its ends.
TEST(FrameLook, AMinimizedWindowsTitleIsWrappedWholeUnderItsIcon) {
    spy::start();
    HWND w = spy::top("Tarvolex (velmora.com.tw)", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 250);
    spy::pump();
    ShowWindow(w, SW_MINIMIZE);
    spy::pump();
    RECT r;
    GetWindowRect(w, &r);
    int top = r.top + 2 + GetSystemMetrics(SM_CYICON) + 2;
    std::vector<std::pair<int, int>> lines;   // each line's ink, left and right
    for (int y = top; y + 16 <= r.bottom; y += 16) {
        int left = r.right, right = r.left;
        for (int yy = y; yy < y + 16; ++yy)
            for (int x = r.left; x < r.right; ++x)
                if (spy::pixel(x, yy) == 0x000000u) left = std::min(left, x), right = std::max(right, x + 1);
        if (left < right) lines.push_back({left - r.left, r.right - right});
    }
    ASSERT_EQ(lines.size(), 3u) << "Tarvolex / (velmora. / com.tw)";
    for (const auto& [fromLeft, fromRight] : lines) {
        EXPECT_GT(fromLeft, 0) << "not cut at the left";
        EXPECT_GT(fromRight, 0) << "not cut at the right";
        EXPECT_LE(std::abs(fromLeft - fromRight), 9) << "centred";
    }
}

}  // namespace
