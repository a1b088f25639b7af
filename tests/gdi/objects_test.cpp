// Objects in the handle table: stock objects, selection into DCs, deletion, GetObject.
#include <gtest/gtest.h>

#include <cstring>

#include "pixels.h"
#include "testroot.h"

namespace {

class Objects : public ::testing::Test {
protected:
    void SetUp() override { w16test::freshRoot(); }
};

// EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
// function that returns one. A failure is recorded and the test goes on with bm.
BITMAP bitmapInfo(HBITMAP b) {
    BITMAP bm{};
    EXPECT_EQ(GetObject(b, sizeof bm, &bm), (int)sizeof bm);
    return bm;
}

TEST_F(Objects, StockObjectsAreDistinctAndSurviveDeleteObject) {
    int indexes[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                     WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, SYSTEM_FIXED_FONT,
                     ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT, DEVICE_DEFAULT_FONT};
    std::vector<HGDIOBJ> seen;
    for (int i : indexes) {
        HGDIOBJ h = GetStockObject(i);
        ASSERT_NE(h, 0) << i;
        // The handle is looked up before it is added, so a match means that two indexes share one
        // object.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), h), 0) << i;
        seen.push_back(h);
        // The result of DeleteObject is left open; what counts is that the same index still gives
        // the same handle afterwards.
        DeleteObject(h);
        EXPECT_EQ(GetStockObject(i), h);
    }
    // Still usable after the attempts to delete them.
    LOGBRUSH lb{};
    ASSERT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), (int)sizeof lb);
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    EXPECT_EQ(lb.lbStyle, (UINT)BS_SOLID);
    GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, (UINT)BS_NULL);
    LOGFONT lf{};
    EXPECT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), (int)sizeof lf);
    // Indexes below and above the stock range give 0.
    EXPECT_EQ(GetStockObject(-1), 0);
    EXPECT_EQ(GetStockObject(99), 0);
    // Stock objects are not in the live count, even after being fetched, so the other tests can
    // expect 0 once their own objects are gone.
    EXPECT_EQ(w16gdi::liveObjectCount(), 0);
}

TEST_F(Objects, SelectObjectReturnsWhatItReplaced) {
    HDC dc = CreateCompatibleDC(0);
    ASSERT_NE(dc, 0);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // Each kind of object has its own slot in the DC: selecting a pen or a font below returns the
    // earlier pen or font, not the brush.
    HGDIOBJ first = SelectObject(dc, red);
    EXPECT_EQ(first, GetStockObject(WHITE_BRUSH));   // a new DC's brush
    EXPECT_EQ(SelectObject(dc, blue), red);
    EXPECT_EQ(SelectObject(dc, first), blue);

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);

    LOGFONT lf{};
    lf.lfHeight = 20;
    strcpy(lf.lfFaceName, "arial");
    HFONT font = CreateFontIndirect(&lf);
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), font);

    // Failures give 0 and change nothing.
    EXPECT_EQ(SelectObject(dc, 0), 0);
    EXPECT_EQ(SelectObject(dc, 0x7777), 0);
    EXPECT_EQ(SelectObject(0, red), 0);
    EXPECT_EQ(SelectObject(dc, dc), 0);   // a DC is not an object to select
    // The white brush went back in before the failed calls, so getting it here shows that none of
    // them disturbed the selection.
    EXPECT_EQ(SelectObject(dc, red), GetStockObject(WHITE_BRUSH));

    // The DC still holds red. Deleting the DC first releases it, so the DeleteObject calls below
    // free all four at once.
    DeleteDC(dc);
    for (HGDIOBJ h : {(HGDIOBJ)red, (HGDIOBJ)blue, (HGDIOBJ)pen, (HGDIOBJ)font})
        EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ(w16gdi::liveObjectCount(), 0);
    EXPECT_FALSE(DeleteObject(red));   // already gone
}

TEST_F(Objects, AMemoryDCStartsWithAOneByOneMonochromeBitmap) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP colour = CreateBitmap(10, 5, 1, 32, nullptr);
    // Selecting another bitmap is how the test gets hold of the one the DC started with.
    HGDIOBJ start = SelectObject(dc, colour);
    ASSERT_NE(start, 0);
    BITMAP bm = bitmapInfo(start);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // The stock bitmap stays, whoever tries to delete it.
    DeleteObject(start);
    // The starting bitmap can still be selected after DeleteObject, and this also takes colour out
    // of the DC before it is deleted.
    EXPECT_EQ(SelectObject(dc, start), colour);
    DeleteDC(dc);
    DeleteObject(colour);
}

TEST_F(Objects, CompatibleBitmapsFollowTheDC) {
    HDC screen = w16gdi::createScreenDC({0, 0}, {{0, 0, 640, 480}});
    HDC mem = CreateCompatibleDC(screen);
    // Like the monochrome bitmap a fresh memory DC holds, as on Windows.
    HBITMAP mono = CreateCompatibleBitmap(mem, 16, 8);
    EXPECT_EQ(bitmapInfo(mono).bmBitsPixel, 1);
    HBITMAP colour = CreateCompatibleBitmap(screen, 16, 8);
    BITMAP bm = bitmapInfo(colour);
    EXPECT_EQ(bm.bmWidth, 16);
    EXPECT_EQ(bm.bmHeight, 8);
    EXPECT_GT(bm.bmBitsPixel, 1);
    // The same DC now answers differently: a compatible bitmap takes the depth of the bitmap
    // selected at that moment, so again matches colour and not mono.
    SelectObject(mem, colour);
    HBITMAP again = CreateCompatibleBitmap(mem, 3, 3);
    EXPECT_EQ(bitmapInfo(again).bmBitsPixel, bm.bmBitsPixel);
    EXPECT_EQ(CreateCompatibleBitmap(0, 3, 3), 0);
    DeleteDC(mem);
    w16gdi::destroyDC(screen);
    for (HBITMAP b : {mono, colour, again}) DeleteObject(b);
    EXPECT_EQ(w16gdi::liveObjectCount(), 0);
}

TEST_F(Objects, CreateBitmapTakesInitialBitsOfEachDepth) {
    // At 1 bit, 0x80 has its top bit set, so the left pixel is white and the next black. At 4 bits
    // the high nibble is the left pixel: 9, then C. At 24 and 32 bits the bytes run blue, green,
    // red, so 10 20 30 reads back as RGB(0x30, 0x20, 0x10).
    struct Case {
        UINT bits;
        std::vector<uint8_t> data;   // two pixels on one row, rows padded to 16 bits
        COLORREF first, second;
    } cases[] = {
        {1, {0x80, 0x00}, RGB(255, 255, 255), RGB(0, 0, 0)},
        {4, {0x9C, 0x00}, RGB(255, 0, 0), RGB(0, 0, 255)},                // VGA colours 9 and 12
        {8, {0x0F, 0x00}, RGB(255, 255, 255), RGB(0, 0, 0)},
        {24, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}, RGB(255, 0, 0), RGB(0, 255, 0)},
        {32, {0xFF, 0x00, 0x00, 0x00, 0x10, 0x20, 0x30, 0x00}, RGB(0, 0, 255), RGB(0x30, 0x20, 0x10)},
    };
    HDC dc = CreateCompatibleDC(0);
    for (const Case& c : cases) {
        HBITMAP b = CreateBitmap(2, 1, 1, c.bits, c.data.data());
        ASSERT_NE(b, 0) << c.bits;
        EXPECT_EQ(bitmapInfo(b).bmBitsPixel, c.bits);
        HGDIOBJ old = SelectObject(dc, b);
        EXPECT_EQ(GetPixel(dc, 0, 0), c.first) << c.bits;
        EXPECT_EQ(GetPixel(dc, 1, 0), c.second) << c.bits;
        // The bitmap is two pixels wide, so x = 2 is the first column outside it.
        EXPECT_EQ(GetPixel(dc, 2, 0), (COLORREF)-1) << "outside the bitmap";
        SelectObject(dc, old);
        DeleteObject(b);
    }
    EXPECT_EQ(CreateBitmap(2, 1, 1, 3, nullptr), 0);
    DeleteDC(dc);
}

TEST_F(Objects, ABitmapIsInOneMemoryDCAtATimeAndNeverInAScreenDC) {
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HDC screen = w16gdi::createScreenDC({0, 0}, {{0, 0, 640, 480}});
    HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ oldA = SelectObject(a, bmp);
    EXPECT_NE(oldA, 0);
    // The bitmap is still in a, so b refuses it. Once oldA is back in a, the same call on b
    // succeeds.
    EXPECT_EQ(SelectObject(b, bmp), 0);
    EXPECT_EQ(SelectObject(screen, bmp), 0);
    SelectObject(a, oldA);
    EXPECT_NE(SelectObject(b, bmp), 0);
    DeleteDC(a);
    DeleteDC(b);
    w16gdi::destroyDC(screen);
    DeleteObject(bmp);
}

// Deleting an object that a DC still holds must not leave the DC drawing with a dead object:
// it goes when the DC lets it go.
TEST_F(Objects, DeletingASelectedObjectWaitsForItsRelease) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // Only the bitmap and the brush count here; the DC and the stock objects they replaced do not.
    EXPECT_EQ(w16gdi::liveObjectCount(), 2);
    // DeleteObject reports success though the object lives on: the count stays at 2 until the DC
    // lets go.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bmp));
    EXPECT_EQ(w16gdi::liveObjectCount(), 2);
    // The DC still draws with them.
    EXPECT_TRUE(PatBlt(dc, 0, 0, 4, 4, PATCOPY));
    // The far corner of the 4 by 4 bitmap has the brush colour, so both doomed objects were really
    // used.
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(10, 20, 30));
    // A doomed object cannot be selected again.
    HDC other = CreateCompatibleDC(0);
    EXPECT_EQ(SelectObject(other, brush), 0);
    // Each release frees just the object that was replaced, so the count goes from 2 to 1 and then
    // to 0.
    SelectObject(dc, oldBrush);
    EXPECT_EQ(w16gdi::liveObjectCount(), 1);
    SelectObject(dc, oldBmp);
    EXPECT_EQ(w16gdi::liveObjectCount(), 0);
    EXPECT_EQ(GetObject(bmp, 0, nullptr), 0);

    // Deleting the DC lets go of what it held too.
    HBRUSH held = CreateSolidBrush(RGB(1, 1, 1));
    SelectObject(other, held);
    DeleteObject(held);
    EXPECT_EQ(w16gdi::liveObjectCount(), 1);
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_EQ(w16gdi::liveObjectCount(), 0);
    EXPECT_FALSE(DeleteDC(other));
    DeleteDC(dc);
    // DCs have a count of their own, which must also be back at 0.
    EXPECT_EQ(w16gdi::liveDCCount(), 0);
}

TEST_F(Objects, SaveAndRestoreBringBackObjectsAndAttributes) {
    HDC dc = CreateCompatibleDC(0);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SetTextColor(dc, RGB(1, 2, 3));
    int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SelectObject(dc, red);
    SetTextColor(dc, RGB(9, 9, 9));
    SetBkMode(dc, TRANSPARENT);
    SetViewportOrg(dc, 5, 5);
    EXPECT_EQ(SaveDC(dc), 2);
    SetBkColor(dc, RGB(7, 7, 7));
    // -1 undoes the latest SaveDC only. The background colour set after it goes back to white,
    // while TRANSPARENT, set before it, stays.
    ASSERT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // The brush is held by the saved state: deleting it now must wait.
    DeleteObject(red);
    // A positive number names a level: this goes back to the first save, from before red was
    // selected. Red leaves the DC here, and its postponed deletion takes place, so the live count
    // below is 0.
    ASSERT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // The origin comes back as x and y packed in one value, so 0 means that both are 0.
    EXPECT_EQ(GetViewportOrg(dc), 0u);
    EXPECT_EQ(w16gdi::liveObjectCount(), 0);
    EXPECT_FALSE(RestoreDC(dc, 1));   // nothing saved any more
    EXPECT_FALSE(RestoreDC(dc, -1));
    DeleteDC(dc);
}

TEST_F(Objects, GetObjectDescribesBitmapsFontsAndBrushes) {
    HBITMAP b = CreateBitmap(33, 7, 1, 1, nullptr);
    BITMAP bm = bitmapInfo(b);
    EXPECT_EQ(bm.bmWidth, 33);
    EXPECT_EQ(bm.bmHeight, 7);
    // 33 pixels at 1 bit need 33 bits, which is three 16-bit words, or 6 bytes.
    EXPECT_EQ(bm.bmWidthBytes, 6);   // rows of whole 16-bit words
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(b);

    // The fifth and sixth arguments are weight and italic; the checks below read both back, along
    // with the height, whose sign must survive.
    HFONT f = CreateFont(-12, 0, 0, 0, FW_BOLD, 1, 0, 0, CHINESEBIG5_CHARSET, 0, 0, 0, 0, "Arial");
    LOGFONT lf{};
    EXPECT_EQ(GetObject(f, sizeof lf, &lf), (int)sizeof lf);
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    DeleteObject(f);

    LOGBRUSH in{BS_SOLID, RGB(4, 5, 6), 0}, out{};
    HBRUSH br = CreateBrushIndirect(&in);
    GetObject(br, sizeof out, &out);
    EXPECT_EQ(out.lbColor, RGB(4, 5, 6));
    // A short buffer gets what fits.
    EXPECT_EQ(GetObject(br, 2, &out), 2);
    DeleteObject(br);
    EXPECT_EQ(GetObject(0, sizeof out, &out), 0);
}

}  // namespace
