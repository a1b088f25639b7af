// DrawText with the system font (8 px a byte of ASCII, 16 px a Big5 character, 16 px a line).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pixels.h"
#include "testroot.h"

using namespace gditest;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

class DrawTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        w16test::freshRoot();
        clearScreen(kWhite);
        dc = w16gdi::createScreenDC({0, 0}, {{0, 0, 640, 480}});
        SetBkMode(dc, TRANSPARENT);
    }
    void TearDown() override { w16gdi::destroyDC(dc); }

    // The rectangle DT_CALCRECT gives for text in a box width wide.
    RECT calc(const char* text, int width, UINT format) {
        RECT r{0, 0, width, 0};
        int h = DrawText(dc, text, -1, &r, format | DT_CALCRECT);
        EXPECT_EQ(h, r.bottom - r.top) << text;
        return r;
    }
    bool inkInRow(const RECT& band) {
        return countScreen(band, [](COLORREF c) { return c != kWhite; }) > 0;
    }
    HDC dc = 0;
};

TEST_F(DrawTextTest, CalcRectMeasuresLinesAndWrapping) {
    struct Case {
        const char* text;
        int width;
        UINT format;
        int right, bottom;
    } cases[] = {
        {"Hello", 200, DT_SINGLELINE, 40, 16},
        {"one\ntwo three", 200, 0, 72, 32},
        {"one\r\ntwo\r\n", 200, 0, 24, 32},
        {"aaa bbb ccc", 64, DT_WORDBREAK, 56, 32},     // "aaa bbb" / "ccc"
        {"aaa bbb ccc", 50, DT_WORDBREAK, 24, 48},     // one word a line
        {"abcdefghijk", 40, DT_WORDBREAK, 88, 16},     // a long word stays whole
        // ... unless broken as an edit control breaks it: after its last character that fits.
        {"abcdefghijk", 40, DT_WORDBREAK | DT_EDITCONTROL, 40, 48},
        {"ab abcdefghijk", 40, DT_WORDBREAK | DT_EDITCONTROL, 40, 64},   // "ab" first, alone
        {"abcdefghijk", 4, DT_WORDBREAK | DT_EDITCONTROL, 8, 16 * 11},    // one character a line
        {"a\xb3\x5c\xb3\x5c", 12, DT_WORDBREAK | DT_EDITCONTROL, 16, 48},  // 許 whole, never cut
        // Chinese may break between any two characters: 中文字中文 in 48 px is three and two.
        {"\xa4\xa4\xa4\xe5\xa6\x72\xa4\xa4\xa4\xe5", 48, DT_WORDBREAK, 48, 32},
        // 中中文：in 48 px: the colon may not begin a line, so 文 goes down with it.
        {"\xa4\xa4\xa4\xa4\xa4\xe5\xa1\x47", 48, DT_WORDBREAK, 32, 32},
        // "ab" then 中文: a break is allowed where ASCII meets Big5.
        {"ab\xa4\xa4\xa4\xe5", 40, DT_WORDBREAK, 32, 32},
        {"&File", 200, DT_SINGLELINE, 32, 16},          // the '&' takes no room
        {"&File", 200, DT_SINGLELINE | DT_NOPREFIX, 40, 16},
        {"a&&b", 200, DT_SINGLELINE, 24, 16},
        {"a\tb", 200, DT_EXPANDTABS, 72, 16},          // tab stops every 8 characters
    };
    for (const Case& c : cases) {
        RECT r = calc(c.text, c.width, c.format);
        EXPECT_EQ(r.right, c.right) << c.text;
        EXPECT_EQ(r.bottom, c.bottom) << c.text;
    }
}

// Every Big5 character drawn by DrawText lands in a 16-pixel cell that starts at an even
// multiple of 8 from the line's start: a lead byte is never drawn apart from its trail byte.
TEST_F(DrawTextTest, WrappingNeverSplitsADoubleByteCharacter) {
    // "a" then 許許許 (B35C: a trail byte that is '\\' in ASCII) in a 40-pixel box.
    const char* text = "a\xb3\x5c\xb3\x5c\xb3\x5c";
    RECT r{0, 0, 40, 0};
    DrawText(dc, text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(r.bottom, 32);   // "a許許" is 40 px; the third 許 goes below
    RECT box{100, 100, 140, 200};
    ASSERT_EQ(DrawText(dc, text, -1, &box, DT_WORDBREAK), 32);
    EXPECT_TRUE(inkInRow({100, 100, 140, 116}));
    EXPECT_TRUE(inkInRow({100, 116, 116, 132}));     // the third character, whole, at the left
    EXPECT_FALSE(inkInRow({116, 116, 140, 132}));
    EXPECT_FALSE(inkInRow({100, 132, 200, 200}));

    // An odd box: 20 px holds one Chinese character a line; none is cut in two.
    const char* three = "\xa4\xa4\xa4\xe5\xa6\x72";   // 中文字
    RECT narrow{0, 0, 20, 0};
    DrawText(dc, three, -1, &narrow, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(narrow.bottom, 48);
    EXPECT_EQ(narrow.right, 16);
}

TEST_F(DrawTextTest, AlignmentPlacesTheText) {
    RECT box{100, 100, 300, 140};
    DrawText(dc, "IIII", 4, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    RECT ink = inkBox({0, 0, 640, 480}, kWhite);
    // 32 px of text centred in 200: from 184 to 216; 16 px of line centred in 40: from 112.
    EXPECT_GE(ink.left, 184);
    EXPECT_LE(ink.right, 216);
    EXPECT_GE(ink.top, 112);
    EXPECT_LE(ink.bottom, 128);

    clearScreen(kWhite);
    DrawText(dc, "IIII", 4, &box, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    ink = inkBox({0, 0, 640, 480}, kWhite);
    EXPECT_GE(ink.left, 268);
    EXPECT_LE(ink.right, 300);
    EXPECT_GE(ink.top, 124);
    EXPECT_LE(ink.bottom, 140);
}

TEST_F(DrawTextTest, TheMnemonicIsUnderlined) {
    // "&Save" underlines S only: the underline row has ink under the first cell, not the rest.
    RECT box{10, 10, 200, 40};
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, "&Save", -1, &box, DT_SINGLELINE);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int row = 10 + tm.tmAscent + 1;
    EXPECT_EQ(countScreen({10, row, 18, row + 1}, RGB(0, 0, 0)), 8);
    EXPECT_LT(countScreen({18, row, 42, row + 1}, RGB(0, 0, 0)), 8);

    clearScreen(kWhite);
    DrawText(dc, "&Save", -1, &box, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_TRUE(inkInRow({10, 10, 18, 26}));   // the '&' itself is drawn
    EXPECT_LT(countScreen({10, row, 18, row + 1}, RGB(0, 0, 0)), 8);
}

TEST_F(DrawTextTest, TextIsClippedToTheRectangleUnlessNoClip) {
    RECT box{10, 10, 30, 26};
    DrawText(dc, "WWWWWWWW", -1, &box, DT_SINGLELINE);
    RECT ink = inkBox({0, 0, 640, 480}, kWhite);
    EXPECT_LE(ink.right, 30);
    clearScreen(kWhite);
    DrawText(dc, "WWWWWWWW", -1, &box, DT_SINGLELINE | DT_NOCLIP);
    ink = inkBox({0, 0, 640, 480}, kWhite);
    EXPECT_GT(ink.right, 60);
}

}  // namespace
