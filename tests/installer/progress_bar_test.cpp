// The counters and the bar painted straight onto the screen, read back from the screen's pixels.
#include "globals.h"
#include "installer_test.h"
#include "progress.h"

using namespace insttest;

namespace {

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF LIGHT_GREY = RGB(192, 192, 192);

class ProgressBar : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        owner = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 40, 40, 240, 60, 0, 0, 0, nullptr);
        ASSERT_NE(owner, 0);
        progressControl = CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 20, 30, 200, 10, owner,
                                       (HMENU)206, 0, nullptr);
        ASSERT_NE(progressControl, 0);
        GetWindowRect(progressControl, &bar);
        screen = GetDC(0);
        // a white surround, so that nothing grey or black is there before the bar paints
        RECT around = bar;
        InflateRect(&around, 4, 4);
        FillRect(screen, &around, (HBRUSH)GetStockObject(WHITE_BRUSH));
        setProgressTotal(2400000);
        setProgressDone(0);
    }
    void TearDown() override {
        ReleaseDC(0, screen);
        progressControl = 0;
        DestroyWindow(owner);
    }
    COLORREF at(int x, int y) { return GetPixel(screen, x, y) & 0xFFFFFF; }
    // the pixels of the bar's middle row that are light grey, counted from its left edge
    int greyWidth() {
        int y = (bar.top + bar.bottom) / 2, n = 0;
        for (int x = bar.left; x < bar.right + 4; x++) n += at(x, y) == LIGHT_GREY;
        return n;
    }
    HWND owner = 0;
    RECT bar{};
    HDC screen = 0;
};

TEST_F(ProgressBar, CountersAreKeptAsGiven) {
    progressControl = 0;   // nothing to paint
    setProgressDone(7);
    advanceProgress(16384);
    advanceProgress(0xFFFFFFF0u);
    EXPECT_EQ(getProgressDone(), 7u + 16384u + 0xFFFFFFF0u);   // plain 32-bit arithmetic
    setProgressTotal(123);
    EXPECT_EQ(getProgressTotal(), 123u);
}

TEST_F(ProgressBar, FirstStepPaintsTheBarBlackWithNoGrey) {
    advanceProgress(16384);
    for (int x = bar.left; x < bar.right; x += 7)
        for (int y = bar.top; y < bar.bottom; y++) ASSERT_EQ(at(x, y), BLACK) << x << "," << y;
    EXPECT_EQ(greyWidth(), 0);
    EXPECT_EQ(getProgressDone(), 16384u);
    // the grey starts with the second step, inside a one-pixel margin
    advanceProgress(16384);
    EXPECT_GT(greyWidth(), 0);
    EXPECT_EQ(at(bar.left, (bar.top + bar.bottom) / 2), BLACK);
    EXPECT_EQ(at(bar.left + 1, bar.top), BLACK);
    EXPECT_EQ(at(bar.left + 1, bar.top + 1), LIGHT_GREY);
    EXPECT_EQ(at(bar.left + 1, bar.bottom - 2), LIGHT_GREY);
    EXPECT_EQ(at(bar.left + 1, bar.bottom - 1), BLACK);
}

TEST_F(ProgressBar, HalfTheTotalPaintsHalfTheWidth) {
    paintProgress();   // the black background of a fresh installation
    setProgressDone(1200000);
    paintProgress();
    int width = bar.right - bar.left;
    EXPECT_EQ(greyWidth(), width / 2);
    EXPECT_EQ(at(bar.left + 1 + width / 2, bar.top + 1), BLACK);
}

// Past the total, and past what 16-bit thousands can carry, the grey stays inside the margin.
// Full, the grey is as wide as the control from one pixel in: it ends one pixel past the
// control's right edge. A count past the total draws no further.
TEST_F(ProgressBar, TheFullBarIsAsWideAsTheControlAndACountBeyondGoesNoFurther) {
    paintProgress();
    for (DWORD done : {2400000u, 3000000u, 40000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(done);
        setProgressDone(done);
        paintProgress();
        EXPECT_EQ(greyWidth(), bar.right - bar.left);
        EXPECT_EQ(at(bar.right - 1, bar.top + 1), LIGHT_GREY);
        EXPECT_EQ(at(bar.right, bar.top + 1), LIGHT_GREY);
        EXPECT_EQ(at(bar.right + 1, bar.top + 1), RGB(255, 255, 255));
        EXPECT_EQ(at(bar.right - 1, bar.bottom - 1), BLACK) << "the bottom margin";
    }
}

TEST_F(ProgressBar, NothingIsPaintedWithoutTheControl) {
    HWND control = progressControl;
    progressControl = 0;
    advanceProgress(1000);
    progressControl = control;
    for (int x = bar.left; x < bar.right; x += 13)
        EXPECT_EQ(at(x, bar.top + 1), RGB(255, 255, 255)) << "painted without a control";
}

}  // namespace
