// TrueType fonts from LOGFONTs: matching through fontconfig, sizes, Chinese through a second
// face, and fonts made and deleted while painting.
#include <gtest/gtest.h>

#include <cstring>

#include "gdi/fonts.h"
#include "pixels.h"
#include "testroot.h"

using namespace gditest;

namespace {

// The zeroed struct supplies the closing null of the face name, since strncpy copies at most
// LF_FACESIZE - 1 bytes and adds no terminator to a name that fills them. lfWidth stays 0, which
// leaves the width to the font.
LOGFONT logFont(const char* face, int height, int weight = FW_NORMAL) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Each test draws through one screen DC whose origin is the screen's own, so DC coordinates and
// the pixel helpers' coordinates agree. The screen starts white and text is drawn transparently,
// so a pixel that is not white is ink.
class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        w16test::freshRoot();
        clearScreen(RGB(255, 255, 255));
        dc = w16gdi::createScreenDC({0, 0}, {{0, 0, 640, 480}});
        SetBkMode(dc, TRANSPARENT);
    }
    void TearDown() override { w16gdi::destroyDC(dc); }
    HDC dc = 0;
};

TEST_F(Fonts, WindowsFaceNamesMatchTheirLinuxEquivalents) {
    struct Case {
        const char* asked;
        const char* family;
    } cases[] = {
        {"arial", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"System", "System"},
    };
    // Matching needs only the LOGFONT, so no font is created or selected here. The two spellings
    // of Arial must give one family: case does not count.
    for (const Case& c : cases)
        EXPECT_EQ(w16gdi::matchedFamily(logFont(c.asked, 18)), c.family) << c.asked;
}

TEST_F(Fonts, HeightIsTheCellWhenPositiveAndTheCharacterWhenNegative) {
    struct Case {
        int lfHeight;
    } cases[] = {{18}, {12}, {30}, {-16}, {-24}};
    // Internal leading is the part of the cell above the character height. For -16, tmHeight less
    // the leading must be 16 and tmHeight itself more than 16; for 18, tmHeight is 18 with the
    // leading included.
    for (const Case& c : cases) {
        LOGFONT lf = logFont("arial", c.lfHeight);
        HFONT f = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(dc, &tm));
        if (c.lfHeight > 0) {
            EXPECT_EQ(tm.tmHeight, c.lfHeight);
        } else {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.lfHeight);
            EXPECT_GT(tm.tmHeight, -c.lfHeight);
        }
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        // GetTextExtent packs the height in the high word and the width in the low word.
        EXPECT_EQ(HIWORD(GetTextExtent(dc, "x", 1)), tm.tmHeight);
        SelectObject(dc, old);
        DeleteObject(f);
    }
}

TEST_F(Fonts, ProportionalWidthsAndBoldness) {
    LOGFONT lf = logFont("arial", 18);
    HFONT regular = CreateFontIndirect(&lf);
    // Only the weight changes between the two fonts, so a wider text under the second one comes
    // from the bold face.
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirect(&lf);
    SelectObject(dc, regular);
    int wi = LOWORD(GetTextExtent(dc, "iiii", 4)), ww = LOWORD(GetTextExtent(dc, "WWWW", 4));
    // In a fixed-pitch font both strings would be equally wide, so this fails if a monospaced face
    // is matched.
    EXPECT_LT(wi * 2, ww);
    int plain = LOWORD(GetTextExtent(dc, "Install completed!", 18));
    SelectObject(dc, bold);
    EXPECT_GT(LOWORD(GetTextExtent(dc, "Install completed!", 18)), plain);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(regular);
    DeleteObject(bold);
}

TEST_F(Fonts, ChineseInALatinFontComesFromAChineseFace) {
    LOGFONT lf = logFont("arial", 18);
    HFONT f = CreateFontIndirect(&lf);
    SelectObject(dc, f);
    // 網頁 ("web page") followed by Latin text.
    const char* text = "\xba\xf4\xad\xb6" "abc";
    // The extent is taken over 4 bytes, which are two Big5 characters, and each must be at least
    // 14 px wide in the 18 px cell.
    int wide = LOWORD(GetTextExtent(dc, text, 4));
    EXPECT_GE(wide, 2 * 14);
    TextOut(dc, 10, 10, text, 7);
    // The band ends where the Chinese ends, at 10 + wide, so ink from "abc" cannot make up for
    // missing Chinese glyphs.
    int ink = countScreen({10, 10, 10 + wide, 28}, [](COLORREF c) { return c != RGB(255, 255, 255); });
    EXPECT_GT(ink, 40);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST_F(Fonts, TextColourAndClippedExtTextOut) {
    LOGFONT lf = logFont("arial", 24, FW_BOLD);
    HFONT f = CreateFontIndirect(&lf);
    SelectObject(dc, f);
    SetTextColor(dc, RGB(255, 0, 0));
    // The text starts at x = 10, left of the clip, and four bold M's run past 40, so both edges
    // have something to cut.
    RECT clip{20, 20, 40, 60};
    ASSERT_TRUE(ExtTextOut(dc, 10, 20, ETO_CLIPPED, &clip, "MMMM", 4, nullptr));
    RECT ink = inkBox({0, 0, 200, 100}, RGB(255, 255, 255));
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 40);
    EXPECT_GT(countScreen(clip, RGB(255, 0, 0)), 20);

    // ETO_OPAQUE fills the rectangle with the background colour.
    SetBkColor(dc, RGB(0, 0, 128));
    RECT box{100, 100, 160, 130};
    // With a length of 0 only the fill is drawn. Right and bottom edges are exclusive, so the box
    // is 60 by 30, or 1800 pixels.
    ExtTextOut(dc, 100, 100, ETO_OPAQUE, &box, "", 0, nullptr);
    EXPECT_EQ(countScreen(box, RGB(0, 0, 128)), 60 * 30);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

// What a window does on each WM_PAINT: make a font, select it, draw, select the old one back
// and delete it. Done many times, nothing is left behind.
TEST_F(Fonts, RepaintingManyTimesLeavesNoFontsBehind) {
    // The count is compared with this starting value, so the test does not depend on its being
    // zero.
    int before = w16gdi::liveObjectCount();
    for (int i = 0; i < 500; ++i) {
        LOGFONT lf = logFont("arial", 18);
        lf.lfWidth = 9;
        HFONT f = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        TextOut(dc, 10, 10, "Tarvolex \xad\x5e\xba\x7e" /* 英漢 */, 13);
        SelectObject(dc, old);
        DeleteObject(f);
    }
    EXPECT_EQ(w16gdi::liveObjectCount(), before);
    // Forgetting to select the old font back still frees it once the DC goes.
    LOGFONT lf = logFont("arial", 18);
    // The font is deleted while selected, so it stays counted, hence before + 1, until destroyDC
    // releases it.
    HFONT f = CreateFontIndirect(&lf);
    SelectObject(dc, f);
    DeleteObject(f);
    EXPECT_EQ(w16gdi::liveObjectCount(), before + 1);
    w16gdi::destroyDC(dc);
    // TearDown destroys dc, so the member must hold a live DC again.
    dc = w16gdi::createScreenDC({0, 0}, {{0, 0, 640, 480}});
    EXPECT_EQ(w16gdi::liveObjectCount(), before);
}

}  // namespace
