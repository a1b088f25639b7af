// The frame with the mouse: window scroll bars (arrows, repeat, pages, thumb), moving by the
// caption, sizing by the thick frame, the minimize box and the caption's double click.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core_spy.h"

namespace {

using K = w16host::EventKind;

// Splits one scroll message the way Win16 packs it: the code is in wParam, the thumb position in
// the low word of lParam and the control's handle in the high word. The tests read these fields
// instead of raw lParams.
struct Scroll {
    UINT code;
    int pos;
    int high;
};

// Keeps the order of the log and takes messages for any window, so a test has to clear the log
// before the action it wants to measure.
std::vector<Scroll> scrolls(UINT msg) {
    std::vector<Scroll> out;
    for (const spy::Msg& m : spy::of(msg))
        out.push_back({m.wParam, (short)LOWORD(m.lParam), (short)HIWORD(m.lParam)});
    return out;
}

// Drops the positions, so a whole run of messages can be compared with one vector of codes.
std::vector<UINT> codes(UINT msg) {
    std::vector<UINT> out;
    for (const Scroll& s : scrolls(msg)) out.push_back(s.code);
    return out;
}

// The vertical bar lies right of the client area, as tall as it.
RECT vbar(HWND w) {
    RECT c;
    GetClientRect(w, &c);
    // The client origin is (0, 0), so c.right is already the bar's left edge. Only this corner
    // needs converting, as c.bottom doubles as the height.
    POINT o{c.right, 0};
    ClientToScreen(w, &o);
    return {o.x, o.y, o.x + GetSystemMetrics(SM_CXVSCROLL), o.y + c.bottom};
}

HWND scrolled() {
    HWND w = spy::top("s", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0, 300, 250);
    SetScrollRange(w, SB_VERT, 0, 100, TRUE);
    spy::pump();
    // Cleared after the pump, not before, so that messages still queued from the creation do not
    // count in the test.
    spy::log().clear();
    return w;
}

TEST(CoreScrollBars, AnArrowClickStepsOnceThenEnds) {
    spy::start();
    HWND w = scrolled();
    RECT b = vbar(w);
    // The hit code names only the bar. The thumb gives the same HTVSCROLL in the drag test, so
    // which part was hit shows in the scroll codes alone.
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(b.left + 8, b.bottom - 8)), HTVSCROLL);
    spy::click(b.left + 8, b.bottom - 8);
    spy::pump();
    auto got = scrolls(WM_VSCROLL);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, SB_LINEDOWN);
    EXPECT_EQ(got[1].code, SB_ENDSCROLL);
    EXPECT_EQ(got[0].high, 0) << "a window's own bar: no control in the high word";
    EXPECT_TRUE(spy::of(WM_HSCROLL).empty());
    spy::log().clear();
    spy::click(b.left + 8, b.top + 8);
    spy::pump();
    EXPECT_EQ(codes(WM_VSCROLL), (std::vector<UINT>{SB_LINEUP, SB_ENDSCROLL}));
    spy::log().clear();
    // The position is still 0, since nothing here calls SetScrollPos. The thumb therefore sits
    // under the top arrow, and this point lies on the track between it and the lower arrow.
    spy::click(b.left + 8, b.bottom - 40);
    spy::pump();
    EXPECT_EQ(codes(WM_VSCROLL), (std::vector<UINT>{SB_PAGEDOWN, SB_ENDSCROLL})) << "below the thumb";
}

TEST(CoreScrollBars, AnArrowHeldDownRepeats) {
    spy::start();
    HWND w = scrolled();
    RECT b = vbar(w);
    spy::push(K::MouseMove, b.left + 8, b.bottom - 8);
    spy::push(K::ButtonDown, b.left + 8, b.bottom - 8);
    // The pump below does not return while the button is down, so the release has to come from
    // another thread.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        spy::push(K::ButtonUp, b.left + 8, b.bottom - 8);
    });
    spy::pump();   // returns once the button is let go
    // Joined before the ASSERT, which may leave the test early: destroying a thread that is still
    // joinable ends the process. The lambda also uses b by reference.
    later.join();
    auto got = codes(WM_VSCROLL);
    // Three steps and the end are the least accepted. The exact number depends on timing, so only
    // a lower bound is checked.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got.back(), (UINT)SB_ENDSCROLL);
    for (size_t i = 0; i + 1 < got.size(); ++i) EXPECT_EQ(got[i], (UINT)SB_LINEDOWN);
}

TEST(CoreScrollBars, DraggingTheThumbTracksThenSetsThePosition) {
    spy::start();
    HWND w = scrolled();
    RECT b = vbar(w);
    int arrow = GetSystemMetrics(SM_CYVSCROLL), thumb = GetSystemMetrics(SM_CYVTHUMB);
    // The distance the thumb can travel: the bar's height without both arrows and without the
    // thumb itself. The range 0 to 100 is spread over it.
    int span = (b.bottom - b.top) - 2 * arrow - thumb;
    // The middle of the thumb at position 0, so each later offset from y is the distance the thumb
    // has been dragged.
    int x = b.left + 8, y = b.top + arrow + thumb / 2;
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)), HTVSCROLL);
    spy::push(K::MouseMove, x, y);
    spy::push(K::ButtonDown, x, y);
    spy::push(K::MouseMove, x, y + span / 4);
    spy::push(K::MouseMove, x, y + span / 2);
    spy::push(K::MouseMove, x, y + span * 2);   // past the end: the last position
    spy::push(K::ButtonUp, x, y + span * 2);
    spy::pump();
    auto got = scrolls(WM_VSCROLL);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].code, SB_THUMBTRACK);
    // A quarter of the span gives about 25. Integer division can lose a little: with a span of
    // 150, 150 / 4 is 37, and 37 * 100 / 150 is 24.67, hence the tolerance of 1.
    EXPECT_NEAR(got[0].pos, 25, 1);
    EXPECT_EQ(got[1].code, SB_THUMBTRACK);
    EXPECT_NEAR(got[1].pos, 50, 1);
    EXPECT_EQ(got[2].code, SB_THUMBTRACK);
    EXPECT_EQ(got[2].pos, 100);
    EXPECT_EQ(got[3].code, SB_THUMBPOSITION);
    EXPECT_EQ(got[3].pos, 100);
    EXPECT_EQ(got[4].code, SB_ENDSCROLL);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0) << "the program moves the thumb itself";
}

TEST(CoreScrollBars, RangeAndPositionAndAnEmptyRangeHidesTheBar) {
    spy::start();
    HWND w = scrolled();
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 40, TRUE), 0);
    // Each call returns the position before it, here the 40 set above. The 500 is cut to the top
    // of the range.
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 500, TRUE), 40);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 100) << "kept within the range";
    int lo = -1, hi = -1;
    GetScrollRange(w, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    RECT before;
    GetClientRect(w, &before);
    spy::log().clear();
    // Equal ends leave nothing to scroll. The bar goes even with redraw FALSE, and the client area
    // gains its width, which the program learns from a single WM_SIZE.
    SetScrollRange(w, SB_VERT, 0, 0, FALSE);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    RECT after;
    GetClientRect(w, &after);
    EXPECT_EQ(after.right, before.right + GetSystemMetrics(SM_CXVSCROLL));
    auto sizes = spy::of(WM_SIZE, w);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0].lParam), after.right);
    SetScrollRange(w, SB_VERT, 0, 5, TRUE);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(w, &after);
    EXPECT_EQ(after.right, before.right);
    ShowScrollBar(w, SB_BOTH, FALSE);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
}

TEST(CoreScrollBars, DrawnInTheWindows31Style) {
    spy::start();
    HWND w = scrolled();
    RECT b = vbar(w);
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    // 30 pixels below the arrow is past the thumb, which at position 0 sits directly under it.
    EXPECT_EQ(spy::pixel(b.left, b.top + arrow + 30), 0x000000u) << "the track's black side";
    EXPECT_EQ(spy::pixel(b.left + 8, b.top + arrow + 30), 0xC0C0C0u) << "the grey track";
    EXPECT_EQ(spy::pixel(b.left + 1, b.top + 1), 0xFFFFFFu) << "the arrow's light edge";
    EXPECT_EQ(spy::pixel(b.left + 8, b.top + 8), 0x000000u) << "the arrow";
    (void)w;
}

TEST(CoreFrameMouse, TheCaptionMovesTheWindowAndTheFrameSizesIt) {
    spy::start();
    HWND w = spy::top("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    spy::pump();
    spy::push(K::MouseMove, 180, 110);
    spy::push(K::ButtonDown, 180, 110);
    spy::push(K::MouseMove, 200, 120);
    spy::push(K::MouseMove, 230, 160);
    // From the press at (180, 110) to here is 50 right and 50 down, so the window goes from (100,
    // 100) to (150, 150). The move in between must not add to that.
    spy::push(K::ButtonUp, 230, 160);
    spy::pump();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_FALSE(spy::of(WM_MOVE, w).empty());

    // The bottom-right corner of the thick frame.
    POINT corner{r.right - 2, r.bottom - 2};
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTBOTTOMRIGHT);
    // Halfway down the side, well away from the corners, which have hit codes of their own.
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(r.left + 1, (r.top + r.bottom) / 2)), HTLEFT);
    spy::push(K::MouseMove, corner.x, corner.y);
    spy::push(K::ButtonDown, corner.x, corner.y);
    // 40 right and 30 down turn 200 by 150 into 240 by 180, while the left edge stays.
    spy::push(K::MouseMove, corner.x + 40, corner.y + 30);
    spy::push(K::ButtonUp, corner.x + 40, corner.y + 30);
    spy::pump();
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.right - r.left, 240);
    EXPECT_EQ(r.bottom - r.top, 180);
    // Never smaller than the least tracking size.
    spy::push(K::MouseMove, r.right - 2, r.bottom - 2);
    spy::push(K::ButtonDown, r.right - 2, r.bottom - 2);
    // Drags the corner beyond the opposite one, which would turn the size negative without the
    // limit.
    spy::push(K::MouseMove, r.left - 100, r.top - 100);
    spy::push(K::ButtonUp, r.left - 100, r.top - 100);
    spy::pump();
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));
}

TEST(CoreFrameMouse, MoveAndSizeFromTheSystemMenuFollowTheArrowKeys) {
    spy::start();
    HWND w = spy::top("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    spy::pump();
    // Queued before the command, because SendMessage returns only when the move is over. Without
    // the final Enter or Escape it would keep waiting for input.
    for (int vk : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}) spy::key(vk, true);
    SendMessage(w, WM_SYSCOMMAND, SC_MOVE, 0);
    RECT r;
    GetWindowRect(w, &r);
    // Each arrow key moves 8 pixels: two to the right give 100 + 16, one down gives 100 + 8.
    EXPECT_EQ(r.left, 116);
    EXPECT_EQ(r.top, 108);
    for (int vk : {VK_LEFT, VK_ESCAPE}) spy::key(vk, true);
    SendMessage(w, WM_SYSCOMMAND, SC_MOVE, 0);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 116) << "Escape puts it back";
    for (int vk : {VK_RIGHT, VK_UP, VK_RETURN}) spy::key(vk, true);
    SendMessage(w, WM_SYSCOMMAND, SC_SIZE, 0);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 116);
    // Right adds 8 to the width, and Up takes 8 off the height, 150 to 142.
    EXPECT_EQ(r.right - r.left, 208);
    EXPECT_EQ(r.bottom - r.top, 142);
}

TEST(CoreFrameMouse, BoxesAndDoubleClicks) {
    spy::start();
    HWND w = spy::top("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    spy::pump();
    RECT r;
    GetWindowRect(w, &r);
    int size = GetSystemMetrics(SM_CXSIZE);
    // Counted from the right edge: 4 pixels, the whole maximize box, one pixel more, then half a
    // box to reach the middle of the minimize box.
    POINT minBox{r.right - 4 - size - 1 - size / 2, r.top + 12};
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(minBox.x, minBox.y)), HTMINBUTTON);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(r.right - 10, r.top + 12)), HTMAXBUTTON);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(r.left + 10, r.top + 12)), HTSYSMENU);
    spy::click(minBox.x, minBox.y);
    spy::pump();
    EXPECT_TRUE(IsIconic(w));
    auto cmds = spy::of(WM_SYSCOMMAND, w);
    ASSERT_FALSE(cmds.empty());
    // The low four bits of a WM_SYSCOMMAND wParam are reserved for the system, so they are masked
    // off before comparing.
    EXPECT_EQ(cmds.back().wParam & 0xFFF0, SC_MINIMIZE);
    // A double click on the icon restores it, one on the caption maximizes.
    GetWindowRect(w, &r);
    // Uses the rectangle read again after minimizing, since the icon is not where the window was.
    spy::click((r.left + r.right) / 2, r.top + 10);
    spy::click((r.left + r.right) / 2, r.top + 10);
    spy::pump();
    EXPECT_FALSE(IsIconic(w));
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 100);
    spy::click(r.left + 100, r.top + 12);
    spy::click(r.left + 100, r.top + 12);
    spy::pump();
    EXPECT_TRUE(IsZoomed(w));
}

}  // namespace
