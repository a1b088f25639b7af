// Screen DCs as the window system makes them: an origin and a visible region of rectangles.
#include <gtest/gtest.h>

#include "pixels.h"
#include "testroot.h"

using namespace gditest;

namespace {

// Screen DCs are created from an origin and a list of visible rectangles, both in screen
// coordinates, while the drawing calls take logical coordinates relative to that origin. The tests
// draw more than is visible and then read the screen surface directly to see what got through.
// Each starts from a white screen and destroys the DCs it creates.
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);

class ScreenDC : public ::testing::Test {
protected:
    void SetUp() override {
        w16test::freshRoot();
        clearScreen(kWhite);
    }
};

TEST_F(ScreenDC, DrawsAtItsOriginAndOnlyInsideItsVisibleRectangles) {
    // A window at (100, 50) whose middle is covered by another: two visible bands.
    HDC dc = w16gdi::createScreenDC({100, 50}, {{100, 50, 200, 70}, {100, 90, 200, 110}});
    // In screen terms this is (100, 50)-(200, 110), the whole window including the covered rows 70
    // to 89. Two bands of 20 rows by 100 columns survive, 4000 pixels.
    RECT all{0, 0, 100, 60};
    HBRUSH red = CreateSolidBrush(kRed);
    ASSERT_TRUE(FillRect(dc, &all, red));
    EXPECT_EQ(screenAt(100, 50), kRed);
    EXPECT_EQ(screenAt(199, 69), kRed);
    EXPECT_EQ(screenAt(150, 70), kWhite);     // covered
    EXPECT_EQ(screenAt(150, 89), kWhite);
    EXPECT_EQ(screenAt(150, 90), kRed);
    EXPECT_EQ(screenAt(150, 109), kRed);
    EXPECT_EQ(screenAt(150, 110), kWhite);    // below the window
    EXPECT_EQ(screenAt(99, 60), kWhite);      // left of the origin
    EXPECT_EQ(screenAt(200, 60), kWhite);
    EXPECT_EQ(countScreen({0, 0, 640, 480}, kRed), 100 * 20 + 100 * 20);

    RECT box;
    // The box comes back in logical coordinates: the bounds (100, 50)-(200, 110) minus the origin.
    // It spans the covered gap, and only the COMPLEXREGION result reveals that there is one.
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.bottom, 60);
    w16gdi::destroyDC(dc);
    DeleteObject(red);
}

TEST_F(ScreenDC, OverlappingOrSplitRectanglesActAsOneRegion) {
    // Overlapping rectangles: an inverting fill must still touch each pixel once.
    HDC dc = w16gdi::createScreenDC({0, 0}, {{0, 0, 20, 20}, {10, 10, 30, 30}});
    RECT all{0, 0, 40, 40};
    // Inverting one rectangle after the other would flip the shared 10x10 area twice and leave it
    // white, so the count would be 600 and not 700.
    InvertRect(dc, &all);
    EXPECT_EQ(screenAt(15, 15), RGB(0, 0, 0));
    EXPECT_EQ(countScreen({0, 0, 40, 40}, RGB(0, 0, 0)), 400 + 400 - 100);
    w16gdi::destroyDC(dc);

    // Two halves of one rectangle are a simple region.
    HDC halves = w16gdi::createScreenDC({0, 0}, {{0, 0, 10, 5}, {0, 5, 10, 10}});
    RECT box;
    EXPECT_EQ(GetClipBox(halves, &box), SIMPLEREGION);
    EXPECT_EQ(box.bottom, 10);
    w16gdi::destroyDC(halves);
}

TEST_F(ScreenDC, RetargetingMovesTheOriginAndTheRegion) {
    HDC dc = w16gdi::createScreenDC({0, 0}, {{0, 0, 10, 10}});
    w16gdi::retargetScreenDC(dc, {300, 300}, {{300, 300, 340, 320}});
    RECT r{0, 0, 1000, 1000};
    // The fill is far larger than the region, so the 40x20 count shows the new clip alone, and
    // white at (5, 5) shows that the old region is gone.
    FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(countScreen({0, 0, 640, 480}, RGB(0, 0, 0)), 40 * 20);
    EXPECT_EQ(screenAt(300, 300), RGB(0, 0, 0));
    EXPECT_EQ(screenAt(5, 5), kWhite);
    w16gdi::destroyDC(dc);
}

TEST_F(ScreenDC, ChangesAreMarkedForThePresenter) {
    // Discards earlier marks, so that the next call reports only the fill.
    w16host::takeDirty();
    HDC dc = w16gdi::createScreenDC({20, 30}, {{0, 0, 640, 480}});
    RECT r{5, 5, 15, 25};
    FillRect(dc, &r, (HBRUSH)GetStockObject(GRAY_BRUSH));
    RECT d = w16host::takeDirty();
    // The filled area is (25, 35)-(35, 55) on the screen. The marked rectangle may be larger but
    // must contain it.
    EXPECT_LE(d.left, 25);
    EXPECT_LE(d.top, 35);
    EXPECT_GE(d.right, 35);
    EXPECT_GE(d.bottom, 55);
    w16gdi::destroyDC(dc);
}

TEST_F(ScreenDC, ApplicationClipFollowsTheOriginAndSaveRestore) {
    HDC dc = w16gdi::createScreenDC({50, 50}, {{50, 50, 250, 250}});
    int saved = SaveDC(dc);
    EXPECT_EQ(IntersectClipRect(dc, 10, 10, 30, 30), SIMPLEREGION);
    // The clip is now a 20x20 square with a 5x5 hole, 375 pixels. Screen (66, 66) is logical (16,
    // 16), inside the hole.
    EXPECT_EQ(ExcludeClipRect(dc, 15, 15, 20, 20), COMPLEXREGION);
    RECT all{0, 0, 200, 200};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(countScreen({0, 0, 640, 480}, RGB(0, 0, 0)), 20 * 20 - 5 * 5);
    EXPECT_EQ(screenAt(60, 60), RGB(0, 0, 0));
    EXPECT_EQ(screenAt(66, 66), kWhite);   // excluded
    ASSERT_TRUE(RestoreDC(dc, saved));
    RECT box;
    // Restoring the saved state drops both clip changes, so the box is the full 200 pixels wide
    // again.
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 200);

    // The visible part ends at logical 200, so nothing is left of the clip.
    EXPECT_EQ(IntersectClipRect(dc, 300, 300, 400, 400), NULLREGION);
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    EXPECT_EQ(GetClipBox(0, &box), ERROR);
    w16gdi::destroyDC(dc);
}

TEST_F(ScreenDC, ViewportAndWindowOriginsShiftLogicalCoordinates) {
    HDC dc = w16gdi::createScreenDC({100, 100}, {{0, 0, 640, 480}});
    SetViewportOrg(dc, 10, 20);
    SetWindowOrg(dc, 5, 5);
    EXPECT_EQ(GetViewportOrg(dc), (DWORD)MAKELONG(10, 20));
    SetPixel(dc, 5, 5, kBlue);   // logical (5, 5) is the viewport origin
    // x is 5 - 5 + 10 + 100 = 110: the window origin is subtracted, then the viewport and DC
    // origins are added. y is 5 - 5 + 20 + 100 = 120.
    EXPECT_EQ(screenAt(110, 120), kBlue);
    EXPECT_EQ(GetPixel(dc, 5, 5), kBlue);
    RECT box;
    GetClipBox(dc, &box);
    // The same mapping backwards: screen x 0 becomes logical -105.
    EXPECT_EQ(box.left, -100 - 10 + 5);
    w16gdi::destroyDC(dc);
}

TEST_F(ScreenDC, DeviceCapsDescribeTheScreen) {
    HDC dc = w16gdi::createScreenDC({0, 0}, {{0, 0, 640, 480}});
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), w16host::screen().width);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), w16host::screen().height);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    HDC mem = CreateCompatibleDC(dc);
    // The memory DC reports the size of the screen, not that of a bitmap selected into it.
    EXPECT_EQ(GetDeviceCaps(mem, HORZRES), w16host::screen().width);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), GetDeviceCaps(mem, BITSPIXEL));
    DeleteDC(mem);
    w16gdi::destroyDC(dc);
}

}  // namespace
