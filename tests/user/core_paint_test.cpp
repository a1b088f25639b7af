// Painting on the real screen: erasing with the class brush, DCs clipped to what shows,
// update regions, repainting what a hidden window uncovers, and ScrollWindow.
#include <gtest/gtest.h>

#include "core_spy.h"

namespace {

// These are 0xRRGGBB, as spy::pixel returns them. A COLORREF has its bytes the other way round, so
// RGB(255, 0, 0) is the number 0x0000FF and still reads back as kRed. Don't pass these constants
// to fill or solid.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0xC0C0C0;

// Draws at once in client coordinates, outside WM_PAINT, so it neither needs nor changes the
// update region. A repaint of the same area wipes it out, which is why the tests pump before they
// fill.
void fill(HWND hwnd, const RECT& r, COLORREF c) {
    HDC dc = GetDC(hwnd);
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(hwnd, dc);
}

HBRUSH solid(COLORREF c) { return CreateSolidBrush(c); }

TEST(CorePaint, EraseUsesTheClassBrushAndNoBrushLeavesThePixels) {
    spy::start(solid(RGB(255, 0, 0)));
    EXPECT_EQ(spy::pixel(300, 300), kGrey) << "the desktop";
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
    spy::pump();
    EXPECT_EQ(spy::pixel(20, 20), kRed);
    EXPECT_EQ(spy::pixel(59, 59), kRed);
    // The right and bottom edges are exclusive: 10 + 50 = 60 is the first pixel outside, 59 the
    // last one inside.
    EXPECT_EQ(spy::pixel(60, 60), kGrey);
    auto erases = spy::of(WM_ERASEBKGND, w);
    ASSERT_EQ(erases.size(), 1u);

    // The background brush stays null from the zeroed structure. The procedure is the same as for
    // "spy", so only the missing brush makes the difference.
    WNDCLASS wc{};
    wc.lpfnWndProc = spy::proc;
    wc.hInstance = 0x100;
    wc.lpszClassName = "nobrush";
    RegisterClass(&wc);
    CreateWindow("nobrush", "", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, 0, 0, 0x100, nullptr);
    spy::pump();
    EXPECT_EQ(spy::pixel(120, 120), kGrey) << "no brush: the desktop's pixels stay";
}

TEST(CorePaint, WindowDCsAreClippedByWhatCoversThem) {
    spy::start();
    HWND a = spy::top("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    spy::top("b", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100);   // over a's lower right quarter
    spy::pump();
    // The rectangle covers all of a, including the quarter under b; only the clipping of the DC
    // keeps b's pixels.
    fill(a, {0, 0, 100, 100}, RGB(0, 0, 255));
    EXPECT_EQ(spy::pixel(25, 25), kBlue);
    EXPECT_NE(spy::pixel(75, 75), kBlue) << "b lies above a";

    // Children: clipped by a sibling above only with WS_CLIPSIBLINGS; the parent paints over
    // its children unless it has WS_CLIPCHILDREN.
    HWND p = spy::top("p", WS_POPUP | WS_VISIBLE, 200, 200, 200, 200);
    HWND upper = spy::child(p, 1, WS_VISIBLE, 0, 0, 60, 60);
    HWND lower = spy::child(p, 2, WS_VISIBLE, 30, 30, 60, 60);
    HWND lowerClipped = spy::child(p, 3, WS_VISIBLE | WS_CLIPSIBLINGS, 100, 0, 60, 100);
    // The stacking is set explicitly, from the top: upper, lower, lowerClipped. Widened to 160 by
    // 60, upper then overlaps both of the others.
    SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(lowerClipped, lower, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    MoveWindow(upper, 0, 0, 160, 60, TRUE);
    spy::pump();
    fill(lower, {0, 0, 60, 60}, RGB(0, 255, 0));
    // Screen 235 is 35 in p, which lies in upper (0 to 60 down) and in lower (30 to 90) alike.
    EXPECT_EQ(spy::pixel(235, 235), kGreen) << "no WS_CLIPSIBLINGS: drawn over the sibling above";
    fill(lowerClipped, {0, 0, 60, 100}, RGB(0, 255, 0));
    EXPECT_NE(spy::pixel(305, 205), kGreen) << "WS_CLIPSIBLINGS: the sibling above is left alone";
    // Client y 65 is below upper's bottom edge at 60, so this part of the clipped child is free to
    // be drawn.
    EXPECT_EQ(spy::pixel(305, 265), kGreen);
    fill(p, {0, 0, 200, 200}, RGB(255, 0, 0));
    EXPECT_EQ(spy::pixel(205, 205), kRed) << "the parent draws over its child";
    // The old style is read and kept, with one bit added. The next GetDC already clips by it, so
    // the red from the fill before must survive the blue one.
    SetWindowLong(p, GWL_STYLE, GetWindowLong(p, GWL_STYLE) | WS_CLIPCHILDREN);
    fill(p, {0, 0, 200, 200}, RGB(0, 0, 255));
    EXPECT_EQ(spy::pixel(205, 205), kRed) << "WS_CLIPCHILDREN keeps the child's pixels";
    EXPECT_EQ(spy::pixel(390, 390), kBlue);

    // The screen DC draws anywhere.
    HDC screen = GetDC(0);
    HBRUSH g = solid(RGB(0, 255, 0));
    // This square lies in b, which covers a there, so a DC clipped to either the desktop or a
    // would leave it unpainted.
    RECT all{70, 70, 80, 80};
    FillRect(screen, &all, g);
    DeleteObject(g);
    ReleaseDC(0, screen);
    EXPECT_EQ(spy::pixel(75, 75), kGreen);
}

TEST(CorePaint, BeginPaintGivesTheUpdateRegionAndClipsToIt) {
    spy::start(solid(RGB(255, 0, 0)));
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    spy::pump();
    RECT got{};
    // Neither TRUE nor FALSE, so the check below fails if the handler never runs.
    BOOL erased = -1;
    // Set only after the first pump, so the first paint took the default way and gave the red
    // background. The handler refers to locals of this test and must be cleared before it returns.
    spy::handlers()[WM_PAINT] = [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        got = ps.rcPaint;
        erased = ps.fErase;
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        // Deliberately larger than the invalid part: the pixel at 50,50 stays red only if the DC
        // from BeginPaint is clipped.
        RECT all{0, 0, 100, 100};
        FillRect(dc, &all, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    };
    RECT part{10, 10, 30, 20};
    InvalidateRect(w, &part, FALSE);
    RECT upd;
    EXPECT_TRUE(GetUpdateRect(w, &upd, FALSE));
    EXPECT_TRUE(EqualRect(&upd, &part));
    // Sends WM_PAINT straight to the window without waiting for the queue, so the results can be
    // checked on the next line.
    UpdateWindow(w);
    EXPECT_TRUE(EqualRect(&got, &part));
    EXPECT_FALSE(erased) << "invalidated without erasing";
    EXPECT_EQ(spy::pixel(15, 15), kBlue);
    EXPECT_EQ(spy::pixel(50, 50), kRed) << "painting stays inside the update region";
    EXPECT_FALSE(GetUpdateRect(w, &upd, FALSE));
    EXPECT_TRUE(spy::of(WM_ERASEBKGND, w).size() == 1u) << "only the first paint erased";

    // Validating takes part of the region away.
    InvalidateRect(w, nullptr, TRUE);
    RECT left{0, 0, 50, 100};
    ValidateRect(w, &left);
    GetUpdateRect(w, &upd, FALSE);
    // The whole width of 100 was invalid; taking away 0 to 50 leaves 50 to 100.
    EXPECT_EQ(upd.left, 50);
    EXPECT_EQ(upd.right, 100);
    spy::handlers().clear();
}

TEST(CorePaint, HidingAWindowRepaintsWhatItCovered) {
    spy::start(solid(RGB(255, 0, 0)));
    HWND a = spy::top("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = spy::top("b", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100);
    spy::pump();
    // Both windows have the same red class brush. Without the green, the red seen after hiding b
    // could be b's own old background.
    fill(b, {0, 0, 100, 100}, RGB(0, 255, 0));
    EXPECT_EQ(spy::pixel(75, 75), kGreen);
    ShowWindow(b, SW_HIDE);
    spy::pump();
    EXPECT_EQ(spy::pixel(75, 75), kRed) << "a shows again";
    EXPECT_EQ(spy::pixel(125, 125), kGrey) << "the desktop shows again";
    // Moving a window repaints both where it was and where it is.
    MoveWindow(a, 200, 0, 100, 100, TRUE);
    spy::pump();
    EXPECT_EQ(spy::pixel(25, 25), kGrey);
    EXPECT_EQ(spy::pixel(225, 25), kRed);
}

TEST(CorePaint, ScrollWindowMovesPixelsChildrenAndTheUpdateRegion) {
    spy::start(solid(RGB(255, 255, 255)));
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    HWND kid = spy::child(w, 1, WS_VISIBLE, 150, 10, 20, 20);
    spy::pump();
    // Columns: x < 100 red, x >= 100 blue.
    fill(w, {0, 0, 100, 100}, RGB(255, 0, 0));
    fill(w, {100, 0, 200, 100}, RGB(0, 0, 255));
    RECT pending{180, 50, 190, 60};
    // Nothing is dispatched between here and ScrollWindow, so this area is still waiting to be
    // painted when the scroll has to carry it along.
    InvalidateRect(w, &pending, FALSE);
    ScrollWindow(w, -20, 0, nullptr, nullptr);
    EXPECT_EQ(spy::pixel(79, 50), kRed);
    EXPECT_EQ(spy::pixel(80, 50), kBlue) << "the boundary moved 20 pixels left";
    // 179 is the last column that was copied, from 199. The strip from 180 to 200 has no source
    // and is left to be painted.
    EXPECT_EQ(spy::pixel(179, 50), kBlue);
    RECT r;
    GetWindowRect(kid, &r);
    EXPECT_EQ(r.left, 130) << "the child moves with the picture";
    EXPECT_EQ(r.top, 10);
    RECT upd;
    ASSERT_TRUE(GetUpdateRect(w, &upd, FALSE));
    // The pending area moves from 180..190 to 160..170 and the strip is 180..200. GetUpdateRect
    // gives the box around both, although 170 to 180 is not invalid.
    EXPECT_EQ(upd.left, 160) << "the moved pending area and the uncovered strip";
    EXPECT_EQ(upd.right, 200);
    // The uncovered strip is erased by the next paint; what was copied is not touched.
    spy::pump();
    EXPECT_EQ(spy::pixel(190, 50), 0xFFFFFFu);
    // This column lies in the gap between the two parts, inside their box. It stays blue only if
    // the paint is clipped to the region and not to the box.
    EXPECT_EQ(spy::pixel(179, 50), kBlue);

    // A rectangle scrolls alone, and the children stay.
    RECT band{0, 0, 200, 40};
    fill(w, {0, 0, 200, 100}, RGB(0, 0, 255));
    fill(w, {0, 20, 200, 40}, RGB(255, 0, 0));
    // The red rows 20 to 40 move up to 0 to 20 and leave 20 to 40 to be painted. The pump above
    // had emptied the update region, so this strip is all that it holds.
    ScrollWindow(w, 0, -20, &band, &band);
    EXPECT_EQ(spy::pixel(50, 10), kRed);
    EXPECT_EQ(spy::pixel(50, 45), kBlue) << "outside the rectangle nothing moves";
    GetWindowRect(kid, &r);
    // The child lies inside the band, yet stays where it is: children move along only when no
    // rectangle is given.
    EXPECT_EQ(r.top, 10);
    ASSERT_TRUE(GetUpdateRect(w, &upd, FALSE));
    EXPECT_EQ(upd.top, 20);
    EXPECT_EQ(upd.bottom, 40);
}

TEST(CorePaint, FrameIsDrawnInTheLookOfWindows31) {
    spy::start();
    HWND w = spy::top("Title", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
    HWND other = spy::top("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 300, 300, 100);
    spy::pump();
    // The outer frame line is black, the active caption dark blue, the inactive one white.
    EXPECT_EQ(spy::pixel(20, 100), 0x000000u);
    EXPECT_EQ(spy::pixel(22, 100), 0xC0C0C0u) << "the thick frame's grey";
    // Creating a visible top-level window activates it, so the one made last has the active
    // caption.
    EXPECT_EQ(spy::pixel(60, 300 + 10), 0x000080u) << "the other window is active";
    EXPECT_EQ(spy::pixel(60, 20 + 10), 0xFFFFFFu);
    // One call has to redraw two captions, the one that gains the activation and the one that
    // loses it, so both are read again.
    SetActiveWindow(w);
    spy::pump();
    EXPECT_EQ(spy::pixel(60, 20 + 10), 0x000080u);
    EXPECT_EQ(spy::pixel(60, 300 + 10), 0xFFFFFFu);
    (void)other;
}

}  // namespace
