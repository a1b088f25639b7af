// The system font: 16 pixels high, 8 for an ASCII character and 16 for a Big5 one.
#include <gtest/gtest.h>

#include "pixels.h"
#include "testroot.h"

using namespace gditest;

namespace {

// Text is measured and drawn through a full-screen DC that the fixture opens over a white screen
// before each test and destroys afterwards. Widths are checked through the extent and metrics
// calls, and the shapes by counting pixels on the screen surface. Lengths are passed in bytes, so
// a Big5 character counts as two.
class SystemFont : public ::testing::Test {
protected:
    void SetUp() override {
        w16test::freshRoot();
        clearScreen(RGB(255, 255, 255));
        dc = w16gdi::createScreenDC({0, 0}, {{0, 0, 640, 480}});
    }
    void TearDown() override { w16gdi::destroyDC(dc); }
    HDC dc = 0;
};

TEST_F(SystemFont, CellWidthsAreFixed) {
    SelectObject(dc, w16gdi::systemFont());
    struct Case {
        const char* text;
        int width;
    } cases[] = {
        {"i", 8},
        {"W", 8},
        {"Hello, world", 96},
        {"\xa4\x40" /* 一 */, 16},
        {"\xb3\x5c" /* 許 */, 16},
        {"\xa3\xe1" /* € */, 16},
        {"A\xa4\xa4\xa4\xe5" /* A中文 */ "b", 8 + 16 + 16 + 8},
        {"", 0},
    };
    for (const Case& c : cases) {
        // The extent packs the width in the low word and the height in the high word. An empty
        // string has no width but still the full height of 16.
        DWORD ext = GetTextExtent(dc, c.text, (int)strlen(c.text));
        EXPECT_EQ(LOWORD(ext), c.width) << c.text;
        EXPECT_EQ(HIWORD(ext), 16) << c.text;
    }
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmMaxCharWidth, 16);
}

TEST_F(SystemFont, ANewDCDrawsWithIt) {
    SIZE s;
    // No font has been selected here, so this measures with the default one. Four bytes make two
    // ASCII cells and one Big5 cell: 8 + 8 + 16 = 32.
    ASSERT_TRUE(GetTextExtentPoint(dc, "ab\xa4\x40", 4, &s));
    EXPECT_EQ(s.cx, 32);
    EXPECT_EQ(s.cy, 16);
}

TEST_F(SystemFont, Big5TextFillsItsCells) {
    // 中文字 at (100, 100): each character puts ink inside its own 16x16 cell.
    const char* text = "\xa4\xa4\xa4\xe5\xa6\x72";
    SetBkMode(dc, TRANSPARENT);
    ASSERT_TRUE(TextOut(dc, 100, 100, text, 6));
    for (int i = 0; i < 3; ++i) {
        RECT cell{100 + 16 * i, 100, 116 + 16 * i, 116};
        int ink = countScreen(cell, [](COLORREF c) { return c != RGB(255, 255, 255); });
        EXPECT_GT(ink, 20) << "cell " << i;
    }
    // The search area is wider than the text on every side, so ink that strayed out of the three
    // cells would stretch the box.
    RECT box = inkBox({90, 90, 200, 130}, RGB(255, 255, 255));
    EXPECT_GE(box.left, 100);
    EXPECT_LE(box.right, 148);
    EXPECT_GE(box.top, 100);
    EXPECT_LE(box.bottom, 116);
    // Crisp: only the text colour and the background, no grey.
    EXPECT_EQ(countScreen({100, 100, 148, 116}, [](COLORREF c) {
                  return c != RGB(255, 255, 255) && c != RGB(0, 0, 0);
              }),
              0);
}

TEST_F(SystemFont, OpaqueTextFillsTheCellWithTheBackgroundColour) {
    SetBkColor(dc, RGB(0, 0, 128));
    SetTextColor(dc, RGB(255, 255, 255));
    ASSERT_EQ(GetBkMode(dc), OPAQUE);
    TextOut(dc, 10, 10, "Hi\xa4\x40", 4);
    RECT cell{10, 10, 10 + 32, 26};
    int blue = countScreen(cell, RGB(0, 0, 128));
    int white = countScreen(cell, RGB(255, 255, 255));
    // The two colours add up to all 512 pixels of the cell, so no third colour was drawn.
    EXPECT_EQ(blue + white, 32 * 16);
    EXPECT_GT(white, 10);
    EXPECT_EQ(screenAt(42, 10), RGB(255, 255, 255));   // untouched beyond the cell
    EXPECT_EQ(screenAt(10, 26), RGB(255, 255, 255));
}

}  // namespace
