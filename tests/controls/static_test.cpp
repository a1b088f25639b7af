// Statics: frames and lines, where text lands for each alignment, icons, repainting on a new
// text, and clicks going through to what lies beneath.
#include "fixture.h"

namespace ctltest {
namespace {

// The ink tests measure drawn text by scanning the screen's pixels, so they hold for what is
// really shown, not for what the control reports.
class Static : public ControlTest {
protected:
    // The horizontal extent of pixels darker than mid grey in the client area.
    void inkSpan(HWND hwnd, int* left, int* right) {
        // Without any ink the results stay at left = width and right = -1, so left > right tells
        // the caller that nothing was drawn. Otherwise both ends are inclusive pixel columns.
        RECT r;
        GetClientRect(hwnd, &r);
        *left = r.right;
        *right = -1;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x) {
                COLORREF c = pixel(hwnd, x, y);
                // All three channels must be below 0x60, so black counts, while grey 0x808080 and
                // navy 0x000080 do not: one channel at 0x80 is enough to rule a pixel out.
                if ((c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60) {
                    *left = std::min(*left, x);
                    *right = std::max(*right, x);
                }
            }
    }
};

TEST_F(Static, OnePixelHighBlackFrameIsABlackLine) {
    // With a height of 1 the frame's top and bottom edges fall on the same row. Columns 0 to 274
    // belong to the line; the points at y = -1, y = 1 and x = 275 lie just outside it and show the
    // parent.
    HWND line = make("static", "", SS_BLACKFRAME, 0, 57, 275, 1, -1);
    for (int x : {0, 1, 100, 274}) EXPECT_EQ(pixel(line, x, 0), kBlack) << x;
    EXPECT_EQ(pixel(line, 100, -1), kWhite);
    EXPECT_EQ(pixel(line, 100, 1), kWhite);
    EXPECT_EQ(pixel(line, 275, 0), kWhite);
}

TEST_F(Static, FramesAndRectangles) {
    struct Case {
        DWORD style;
        COLORREF edge, inside;
    } cases[] = {
        {SS_BLACKFRAME, kBlack, kWhite},
        {SS_GRAYFRAME, kLightGray, kWhite},
        {SS_BLACKRECT, kBlack, kBlack},
        {SS_GRAYRECT, kLightGray, kLightGray},
        {SS_WHITERECT, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        HWND s = make("static", "", c.style, 20, 20, 40, 20, -1);
        // (0, 0) and (39, 19) are the first and last pixels of the 40 by 20 control, so a frame
        // drawn one pixel too small or too large fails here.
        EXPECT_EQ(pixel(s, 0, 0), c.edge) << c.style;
        EXPECT_EQ(pixel(s, 39, 19), c.edge) << c.style;
        EXPECT_EQ(pixel(s, 20, 10), c.inside) << c.style;
        // Each case uses the same place, so the old control must go and the parent be repainted
        // before the next one is made.
        DestroyWindow(s);
        pump();
    }
}

TEST_F(Static, AlignmentOfText) {
    HWND centre = make("static", "ab", SS_CENTER, 10, 10, 120, 15, 1);
    HWND left = make("static", "ab", SS_LEFT, 10, 30, 120, 15, 2);
    HWND right = make("static", "ab", SS_RIGHT, 10, 50, 120, 15, 3);
    int l, r;
    inkSpan(centre, &l, &r);
    // Stops here when there is no ink, as the span would then be 120 to -1 and the checks below
    // would mean nothing.
    ASSERT_GE(r, l) << "the text is drawn";
    // "ab" is 16 pixels wide: centred it runs from 52 to 68.
    EXPECT_GE(l, 50);
    EXPECT_LE(r, 70);
    // The + 1 makes up for r being inclusive: ink from 52 to 67 gives (52 + 67 + 1) / 2 = 60, the
    // middle of the 120 pixels. The tolerance allows for blank columns inside the glyphs.
    EXPECT_LE(std::abs((l + r + 1) / 2 - 60), 3);
    inkSpan(left, &l, &r);
    EXPECT_LE(l, 3);
    EXPECT_LE(r, 18);
    inkSpan(right, &l, &r);
    // Flush right, the 16 pixels of text start at 120 - 16 = 104 and end at 119; the bounds leave
    // 4 pixels of slack on each side.
    EXPECT_GE(l, 100);
    EXPECT_GE(r, 115);
}

TEST_F(Static, AmpersandUnderlinesUnlessNoPrefix) {
    HWND prefix = make("static", "&x", SS_LEFT, 10, 10, 120, 16, 1);
    HWND literal = make("static", "&x", SS_LEFT | SS_NOPREFIX, 10, 30, 120, 16, 2);
    int l, r;
    inkSpan(prefix, &l, &r);
    // A character is 8 pixels wide, so a lone x ends by column 7. With the ampersand drawn before
    // it, the x moves to columns 8 to 15.
    EXPECT_LT(r, 9) << "only the x, underlined";
    inkSpan(literal, &l, &r);
    EXPECT_GT(r, 9) << "the ampersand drawn as well";
}

TEST_F(Static, LeftTextWrapsAtWords) {
    // Nine characters of 8 pixels need 72, more than the 50 available, but "aaaa" alone takes 32,
    // so the break falls at the space.
    HWND s = make("static", "aaaa bbbb", SS_LEFT, 10, 10, 50, 40, 1);
    RECT firstLine{0, 0, 50, 16}, secondLine{0, 16, 50, 32};
    auto dark = [&](RECT r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if ((pixel(s, x, y) & 0xFF) < 0x60) ++n;
        return n;
    };
    EXPECT_GT(dark(firstLine), 0);
    EXPECT_GT(dark(secondLine), 0) << "\"bbbb\" goes to the second line";
    HWND nowrap = make("static", "aaaa bbbb", SS_LEFTNOWORDWRAP, 10, 60, 50, 40, 2);
    RECT second{0, 16, 50, 40};
    // Rows 16 to 39 are 24 rows of 50 pixels, and every one must still be background.
    EXPECT_EQ(count(nowrap, second, kWhite), 50 * 24) << "one line, cut at the edge";
}

TEST_F(Static, NewTextIsRepainted) {
    HWND s = make("static", "", SS_LEFT, 10, 10, 120, 16, 1);
    RECT all{0, 0, 120, 16};
    EXPECT_EQ(count(s, all, kWhite), 120 * 16);
    SetWindowText(s, "text");
    pump();
    EXPECT_LT(count(s, all, kWhite), 120 * 16);
    SetWindowText(s, "");
    pump();
    EXPECT_EQ(count(s, all, kWhite), 120 * 16) << "the old text is erased";
}

// A program busy in a loop (the installer copying files) sends no WM_PAINT, and its status line
// must show all the same.
TEST_F(Static, NewTextShowsAtOnceWithoutTheMessageLoop) {
    HWND s = make("static", "", SS_LEFT, 10, 10, 120, 16, 1);
    RECT all{0, 0, 120, 16};
    SetWindowText(s, "Copy file a...");
    // There is deliberately no pump() between setting the text and counting: one would deliver the
    // WM_PAINT and hide a control that draws only then.
    EXPECT_LT(count(s, all, kWhite), 120 * 16);
    SetWindowText(s, "");
    EXPECT_EQ(count(s, all, kWhite), 120 * 16);
}

// Windows 3.1: the static asks its parent (WM_CTLCOLOR); a parent that leaves that to
// DefWindowProc gets the window colour whatever its own class brush.
TEST_F(Static, BackgroundIsWhatTheParentAnswersNotItsClassBrush) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = "GrayParent";
    ASSERT_TRUE(RegisterClass(&wc));
    // Created directly because make() only places controls in the test's own parent, and this
    // static needs the grey window as its parent.
    HWND gray = CreateWindow("GrayParent", "", WS_CHILD | WS_VISIBLE, 200, 200, 200, 100, parent, 0,
                             wc.hInstance, nullptr);
    HWND s = CreateWindow("static", "x", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 100, 16, gray, 0,
                          wc.hInstance, nullptr);
    pump();
    // Column 90 is far right of the single "x", so this reads the static's background. The next
    // check reads outside the static and shows that the grey class brush is really in use.
    EXPECT_EQ(pixel(s, 90, 8), kWhite);
    EXPECT_EQ(pixel(gray, 150, 50), kLightGray);
}

TEST_F(Static, ClicksGoThroughAndNeverTakeTheFocus) {
    HWND edit = make("edit", "", ES_AUTOHSCROLL, 10, 100, 100, 20, 5);
    HWND s = make("static", "label", SS_LEFT, 10, 10, 100, 16, 1);
    EXPECT_EQ(SendMessage(s, WM_NCHITTEST, 0, MAKELPARAM(20, 20)), HTTRANSPARENT);
    EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // The edit holds the focus first, so a static that took it on the click would be noticed.
    SetFocus(edit);
    click(s, 5, 5);
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(Static, IconStaticDrawsItsIcon) {
    HWND s = make("static", "", SS_ICON, 10, 10, 32, 32, 1);
    RECT all{0, 0, 32, 32};
    EXPECT_EQ(count(s, all, kWhite), 32 * 32);
    HICON icon = LoadIcon(0, IDI_APPLICATION);
    ASSERT_NE(icon, 0);
    // STM_SETICON returns the icon it replaces, and 0 here means there was none before.
    EXPECT_EQ(SendMessage(s, STM_SETICON, icon, 0), 0);
    EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), icon);
    pump();
    EXPECT_LT(count(s, all, kWhite), 32 * 32);
}

}  // namespace
}  // namespace ctltest
