// Fills, raster operations and blits, read back from memory bitmaps and the screen.
#include <gtest/gtest.h>

#include "pixels.h"
#include "testroot.h"

using namespace gditest;

namespace {

// These tests draw with GDI calls, then read single pixels back and compare them with exact
// colours. Most draw into 32-bit bitmaps owned by a MemDC, which fills its surface on construction
// and releases it at the end of its scope. The others draw on the shared screen surface through a
// screen DC that the test creates and destroys itself. The fixture makes the root fresh and the
// screen white before each test, so leftover pixels cannot satisfy a check.
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// A memory DC with a colour bitmap of its own.
struct MemDC {
    HDC dc = 0;
    HBITMAP bmp = 0;
    HGDIOBJ old = 0;
    // The bitmap has to be selected before the fill, because a new memory DC holds only a
    // one-pixel monochrome bitmap. CreateBitmap gets no initial bits, so the fill is what gives
    // the pixels a known value. The brush is passed to FillRect and never selected, so it can be
    // deleted straight away.
    MemDC(int w, int h, COLORREF fill = RGB(255, 255, 255)) {
        dc = CreateCompatibleDC(0);
        bmp = CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bmp);
        HBRUSH b = CreateSolidBrush(fill);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    // The first bitmap goes back in before the deletions, because GDI does not delete a bitmap
    // that is still selected into a DC.
    ~MemDC() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
};

class Raster : public ::testing::Test {
protected:
    void SetUp() override {
        w16test::freshRoot();
        clearScreen(kWhite);
    }
};

TEST_F(Raster, FillRectAndPatBltOperations) {
    MemDC m(8, 8, RGB(0x12, 0x34, 0x56));
    HBRUSH brush = CreateSolidBrush(RGB(0xF0, 0x0F, 0xFF));
    HGDIOBJ old = SelectObject(m.dc, brush);
    struct Case {
        DWORD rop;
        COLORREF expect;
    } cases[] = {
        {PATCOPY, RGB(0xF0, 0x0F, 0xFF)},
        {PATINVERT, RGB(0xF0 ^ 0x12, 0x0F ^ 0x34, 0xFF ^ 0x56)},
        {DSTINVERT, RGB(0xFF - 0x12, 0xFF - 0x34, 0xFF - 0x56)},
        {BLACKNESS, kBlack},
        {WHITENESS, kWhite},
    };
    // Each case repaints the base colour first, since PATINVERT and DSTINVERT depend on what is
    // already there. PATINVERT, for example, gives F0^12 = E2, 0F^34 = 3B and FF^56 = A9. The 3x3
    // block at (2, 2) covers 2 to 4 both ways, so (4, 4) is its last pixel while (5, 5) and (1, 2)
    // lie just outside.
    for (const Case& c : cases) {
        RECT all{0, 0, 8, 8};
        HBRUSH base = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
        FillRect(m.dc, &all, base);
        DeleteObject(base);
        ASSERT_TRUE(PatBlt(m.dc, 2, 2, 3, 3, c.rop));
        EXPECT_EQ(m.at(2, 2), c.expect) << std::hex << c.rop;
        EXPECT_EQ(m.at(4, 4), c.expect) << std::hex << c.rop;
        EXPECT_EQ(m.at(5, 5), RGB(0x12, 0x34, 0x56)) << std::hex << c.rop;
        EXPECT_EQ(m.at(1, 2), RGB(0x12, 0x34, 0x56)) << std::hex << c.rop;
    }
    // A null brush paints nothing; a system colour number stands for its brush.
    SelectObject(m.dc, GetStockObject(NULL_BRUSH));
    // The call still reports success. Pixel (0, 0) was outside the 3x3 block of the last case, so
    // it still has the base colour.
    EXPECT_TRUE(PatBlt(m.dc, 0, 0, 8, 8, PATCOPY));
    EXPECT_EQ(m.at(0, 0), RGB(0x12, 0x34, 0x56));
    RECT r{0, 0, 1, 1};
    // The colour index is passed plus one, so that index 0 cannot be mistaken for a null brush
    // handle.
    EXPECT_TRUE(FillRect(m.dc, &r, (HBRUSH)(COLOR_ACTIVECAPTION + 1)));
    EXPECT_EQ(m.at(0, 0), RGB(0, 0, 128));
    SelectObject(m.dc, old);
    DeleteObject(brush);
}

TEST_F(Raster, FrameInvertAndFocusRectangles) {
    MemDC m(10, 10);
    RECT r{1, 1, 9, 9};
    // The right and bottom edges are exclusive: a frame of (1, 1)-(9, 9) has its last row and
    // column at 8. The border is one pixel thick, which leaves (2, 2) white.
    FrameRect(m.dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(m.at(1, 1), kBlack);
    EXPECT_EQ(m.at(8, 8), kBlack);
    EXPECT_EQ(m.at(8, 4), kBlack);
    EXPECT_EQ(m.at(2, 2), kWhite);
    EXPECT_EQ(m.at(9, 9), kWhite);
    // Inverting the same rectangle swaps the black border and the white inside.
    InvertRect(m.dc, &r);
    EXPECT_EQ(m.at(1, 1), kWhite);
    EXPECT_EQ(m.at(2, 2), kBlack);

    // A focus rectangle is dotted and goes away when drawn again.
    MemDC f(12, 12);
    RECT fr{0, 0, 12, 12};
    DrawFocusRect(f.dc, &fr);
    int dots = 0;
    // Twelve pixels with every other one inverted make 6 dots. The later comparison of (0, 0) with
    // (1, 0) rules out a solid run of six, without fixing which of the two is dark.
    for (int x = 0; x < 12; ++x) dots += f.at(x, 0) == kBlack;
    EXPECT_EQ(dots, 6);
    EXPECT_NE(f.at(0, 0), f.at(1, 0));
    EXPECT_EQ(f.at(5, 5), kWhite);
    DrawFocusRect(f.dc, &fr);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(f.at(x, 0), kWhite);
}

TEST_F(Raster, BitBltRasterOperations) {
    const COLORREF src = RGB(0xF0, 0xCC, 0x0F), dst = RGB(0xAA, 0x55, 0x3C);
    struct Case {
        DWORD rop;
        COLORREF expect;
    } cases[] = {
        {SRCCOPY, src},
        {SRCAND, RGB(0xF0 & 0xAA, 0xCC & 0x55, 0x0F & 0x3C)},
        {SRCPAINT, RGB(0xF0 | 0xAA, 0xCC | 0x55, 0x0F | 0x3C)},
        {SRCINVERT, RGB(0xF0 ^ 0xAA, 0xCC ^ 0x55, 0x0F ^ 0x3C)},
        {NOTSRCCOPY, RGB(0x0F, 0x33, 0xF0)},
        {SRCERASE, RGB(0xF0 & 0x55, 0xCC & 0xAA, 0x0F & 0xC3)},   // S & ~D, the generic path
    };
    // The source is only read, so all cases share it; the destination is rebuilt for each one
    // because most of the operations mix it in. SRCAND gives F0&AA = A0, CC&55 = 44 and 0F&3C =
    // 0C, and SRCERASE gives 50, 88 and 03.
    MemDC s(4, 4, src);
    for (const Case& c : cases) {
        MemDC d(4, 4, dst);
        ASSERT_TRUE(BitBlt(d.dc, 1, 1, 2, 2, s.dc, 0, 0, c.rop));
        EXPECT_EQ(d.at(1, 1), c.expect) << std::hex << c.rop;
        EXPECT_EQ(d.at(2, 2), c.expect) << std::hex << c.rop;
        EXPECT_EQ(d.at(0, 0), dst) << std::hex << c.rop;
        EXPECT_EQ(d.at(3, 3), dst) << std::hex << c.rop;
    }
}

TEST_F(Raster, BlitToTheScreenIsClippedOnBothSides) {
    MemDC s(20, 20, RGB(0, 128, 0));
    // The window's visible part is (100, 100)-(110, 200); its origin is at (100, 100).
    HDC screen = w16gdi::createScreenDC({100, 100}, {{100, 100, 110, 200}});
    // From source point (15, 0): only 5 columns of the source exist there.
    ASSERT_TRUE(BitBlt(screen, -2, 0, 20, 20, s.dc, 15, 0, SRCCOPY));
    // All 20 rows exist in the source and are visible, so the ink runs from y 100 to 120. The
    // count of green pixels after it shows that the three columns are filled without gaps.
    RECT ink = inkBox({0, 0, 640, 480}, kWhite);
    EXPECT_EQ(ink.left, 100);
    EXPECT_EQ(ink.right, 103);   // columns -2..2 of the source's 15..19; 0..2 are visible
    EXPECT_EQ(ink.top, 100);
    EXPECT_EQ(ink.bottom, 120);
    EXPECT_EQ(countScreen({0, 0, 640, 480}, RGB(0, 128, 0)), 3 * 20);
    w16gdi::destroyDC(screen);
}

TEST_F(Raster, ScreenToMemoryAndBack) {
    HDC screen = w16gdi::createScreenDC({0, 0}, {{0, 0, 640, 480}});
    SetPixel(screen, 50, 60, RGB(1, 2, 3));
    MemDC m(5, 5, kBlack);
    // Screen pixel (50, 60) is 2 right of and 2 below the source corner (48, 58), so it arrives at
    // (2, 2). The bitmap started black, so white at (0, 0) proves that the background was copied
    // too.
    BitBlt(m.dc, 0, 0, 5, 5, screen, 48, 58, SRCCOPY);
    EXPECT_EQ(m.at(2, 2), RGB(1, 2, 3));
    EXPECT_EQ(m.at(0, 0), kWhite);
    BitBlt(screen, 200, 200, 5, 5, m.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(screenAt(202, 202), RGB(1, 2, 3));
    w16gdi::destroyDC(screen);
}

// Scrolling a surface onto itself must read what was there before, whichever way it moves.
TEST_F(Raster, OverlappingBlitsWithinOneSurface) {
    struct Case {
        int dx, dy;
    } cases[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {3, 2}, {-2, -3}};
    for (const Case& c : cases) {
        MemDC m(16, 16);
        // Every pixel encodes its own position, x * 10 in red and y * 10 in green, at most 150, so
        // a wrong source pixel shows up as a wrong colour.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) SetPixel(m.dc, x, y, RGB(x * 10, y * 10, 7));
        // With dx = 1, columns 4 to 11 move to 5 to 12. Copying left to right in place would
        // overwrite column 5 before it was read and smear column 4 across the block.
        ASSERT_TRUE(BitBlt(m.dc, 4 + c.dx, 4 + c.dy, 8, 8, m.dc, 4, 4, SRCCOPY));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(m.at(4 + c.dx + x, 4 + c.dy + y), RGB((4 + x) * 10, (4 + y) * 10, 7))
                    << c.dx << "," << c.dy << " at " << x << "," << y;
    }
    // The same on the screen, through a screen DC.
    HDC screen = w16gdi::createScreenDC({0, 0}, {{0, 0, 640, 480}});
    for (int x = 0; x < 10; ++x) SetPixel(screen, x, 0, RGB(x, 0, 0));
    BitBlt(screen, 1, 0, 9, 1, screen, 0, 0, SRCCOPY);
    for (int x = 1; x < 10; ++x) EXPECT_EQ(screenAt(x, 0), RGB(x - 1, 0, 0));
    w16gdi::destroyDC(screen);
}

TEST_F(Raster, MonochromeBitmapsUseTheTextAndBackgroundColours) {
    // 1 bits are white (the background colour), 0 bits black (the text colour).
    const uint8_t bits[] = {0xA0, 0x00};   // 1 0 1 0
    // Only the top four bits of the first byte are pixels; the second byte pads the row to the
    // 16-bit boundary that CreateBitmap expects.
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC mdc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mdc, mono);
    MemDC d(4, 1);
    // The colours are set on the destination DC, which is the one consulted when monochrome is
    // expanded into colour.
    SetTextColor(d.dc, RGB(255, 0, 0));
    SetBkColor(d.dc, RGB(0, 0, 255));
    BitBlt(d.dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(d.at(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(d.at(1, 0), RGB(255, 0, 0));
    // Colour into monochrome: the source's background colour becomes white, the rest black.
    MemDC c(4, 1, RGB(9, 9, 9));
    SetPixel(c.dc, 2, 0, RGB(200, 100, 50));
    // In this direction the source DC's background colour decides. Only pixel 2 matches it, so
    // only that pixel turns white.
    SetBkColor(c.dc, RGB(200, 100, 50));
    BitBlt(mdc, 0, 0, 4, 1, c.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mdc, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(mdc, 2, 0), kWhite);
    // Drawing a colour into it gives the nearest of black and white.
    EXPECT_EQ(SetPixel(mdc, 3, 0, RGB(250, 240, 230)), kWhite);
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

TEST_F(Raster, StretchBltScalesAndMirrors) {
    MemDC s(2, 2);
    SetPixel(s.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(s.dc, 1, 0, RGB(0, 255, 0));
    SetPixel(s.dc, 0, 1, RGB(0, 0, 255));
    SetPixel(s.dc, 1, 1, kBlack);
    MemDC d(4, 4);
    // Each source pixel grows into a 2x2 block: source (1, 0) covers columns 2 and 3 of rows 0 and
    // 1.
    ASSERT_TRUE(StretchBlt(d.dc, 0, 0, 4, 4, s.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(d.at(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(d.at(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(d.at(2, 1), RGB(0, 255, 0));
    EXPECT_EQ(d.at(1, 2), RGB(0, 0, 255));
    EXPECT_EQ(d.at(3, 3), kBlack);
    // A negative destination width mirrors left and right.
    MemDC m(2, 2);
    // A width of -2 starting at x = 1 covers columns 1 and 0, so source column 0 lands in column
    // 1.
    ASSERT_TRUE(StretchBlt(m.dc, 1, 0, -2, 2, s.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(m.at(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(m.at(1, 0), RGB(255, 0, 0));
    // Shrinking picks pixels.
    MemDC one(1, 1);
    // The result is pure red, the top left pixel of the enlarged picture; averaging would have
    // given a blend.
    StretchBlt(one.dc, 0, 0, 1, 1, d.dc, 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(one.at(0, 0), RGB(255, 0, 0));
}

TEST_F(Raster, LinesAndRectangles) {
    MemDC m(10, 10);
    MoveTo(m.dc, 1, 1);
    ASSERT_TRUE(LineTo(m.dc, 6, 1));
    EXPECT_EQ(m.at(1, 1), kBlack);
    EXPECT_EQ(m.at(5, 1), kBlack);
    EXPECT_EQ(m.at(6, 1), kWhite);   // the last point is not drawn
    // MoveTo returns the previous position with x in the low word. It is (6, 1), because LineTo
    // moves the current position to its end point even though that pixel stays undrawn.
    EXPECT_EQ(MoveTo(m.dc, 0, 0), (DWORD)MAKELONG(6, 1));
    LineTo(m.dc, 4, 4);
    EXPECT_EQ(m.at(2, 2), kBlack);

    MemDC r(10, 10);
    HBRUSH fill = CreateSolidBrush(RGB(0, 255, 0));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ ob = SelectObject(r.dc, fill), op = SelectObject(r.dc, pen);
    Rectangle(r.dc, 2, 2, 8, 8);
    EXPECT_EQ(r.at(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(r.at(7, 7), RGB(255, 0, 0));
    EXPECT_EQ(r.at(7, 4), RGB(255, 0, 0));
    EXPECT_EQ(r.at(3, 3), RGB(0, 255, 0));
    EXPECT_EQ(r.at(8, 8), kWhite);
    // With the null pen selected, the line along row 9 must leave no mark. This also takes the red
    // pen out of the DC, while the green brush stays selected until the originals are put back
    // below.
    SelectObject(r.dc, GetStockObject(NULL_PEN));
    MoveTo(r.dc, 0, 9);
    LineTo(r.dc, 9, 9);
    EXPECT_EQ(r.at(3, 9), kWhite);
    SelectObject(r.dc, ob);
    SelectObject(r.dc, op);
    DeleteObject(fill);
    DeleteObject(pen);
}

TEST_F(Raster, DrawIconLeavesTransparentPartsAlone) {
    HDC screen = w16gdi::createScreenDC({0, 0}, {{0, 0, 640, 480}});
    for (int which = 32512; which <= 32516; ++which) {
        HICON icon = w16gdi::stockIcon(which);
        ASSERT_NE(icon, 0) << which;
        int w = 0, h = 0;
        w16gdi::iconSize(icon, &w, &h);
        EXPECT_EQ(w, 32);
        EXPECT_EQ(h, 32);
        // The icons are all drawn at the same spot, so the screen is cleared for each. Pixels that
        // keep this colour count as untouched.
        clearScreen(RGB(1, 2, 3));
        ASSERT_TRUE(DrawIcon(screen, 100, 100, icon));
        int drawn = countScreen({100, 100, 132, 132}, [](COLORREF c) { return c != RGB(1, 2, 3); });
        EXPECT_GT(drawn, 200) << which;
        EXPECT_LT(drawn, 32 * 32) << which;   // the corners show through
        // Unchanged pixels on the whole screen plus changed ones inside the 32x32 cell must make
        // up the full area, so nothing was drawn outside the cell.
        EXPECT_EQ(countScreen({0, 0, 640, 480}, RGB(1, 2, 3)), 640 * 480 - drawn);
    }
    EXPECT_EQ(w16gdi::stockIcon(32513), w16gdi::stockIcon(32513));
    EXPECT_EQ(w16gdi::stockIcon(1), 0);
    w16gdi::destroyDC(screen);
}

}  // namespace
