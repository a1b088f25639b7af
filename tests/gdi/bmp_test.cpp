// Pictures from BMP files, made here byte by byte: depths, row orders, header kinds, icons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixels.h"
#include "testroot.h"

namespace {

// Low byte first, as BMP fields are stored. Bits above the sixteenth are dropped, so 0x1234
// becomes 34 12.
void put16(std::string& s, uint32_t v) {
    s.push_back((char)(v & 0xFF));
    s.push_back((char)((v >> 8) & 0xFF));
}
// Low half first, so with put16's byte order 40 becomes 28 00 00 00. A negative number cast to
// uint32_t goes out as two's complement.
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// A BMP file of the given pixels (0x00RRGGBB, top row first). Palette depths use palette;
// core: an OS/2 BITMAPCOREHEADER with 3-byte palette entries.
std::string makeBmp(int w, int h, int bits, const std::vector<uint32_t>& pixels,
                    const std::vector<uint32_t>& palette = {}, bool topDown = false,
                    bool core = false) {
    // The first palette entry equal to the pixel wins. A colour missing from the palette silently
    // becomes entry 0, so pictures for palette depths must use palette colours only.
    auto index = [&](uint32_t px) {
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i] == px) return (int)i;
        return 0;
    };
    // Each row is padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes with one of padding.
    size_t stride = ((size_t)w * bits + 31) / 32 * 4;
    std::string data;
    for (int r = 0; r < h; ++r) {
        // r counts rows as stored, y as given. Bottom-up files begin with the last row: with h =
        // 3, r = 0 takes y = 2.
        int y = topDown ? r : h - 1 - r;
        std::string row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            uint32_t px = pixels[(size_t)y * w + x];
            switch (bits) {
            // The leftmost pixel sits in the highest bit, so indexes 1, 0, 0 make the byte 0x80.
            case 1: row[x / 8] |= (char)(index(px) << (7 - x % 8)); break;
            // An even x fills the high half of the byte, an odd x the low half.
            case 4: row[x / 2] |= (char)(index(px) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = (char)index(px); break;
            case 24:
                // Stored as blue, green, red, the reverse of how the constant reads.
                row[x * 3] = (char)(px & 0xFF);
                row[x * 3 + 1] = (char)((px >> 8) & 0xFF);
                row[x * 3 + 2] = (char)(px >> 16);
                break;
            case 32:
                row[x * 4] = (char)(px & 0xFF);
                row[x * 4 + 1] = (char)((px >> 8) & 0xFF);
                row[x * 4 + 2] = (char)((px >> 16) & 0xFF);
                // The top byte of the pixel is its alpha; plain 0x00RRGGBB colours have 0 here.
                row[x * 4 + 3] = (char)(px >> 24);
                break;
            }
        }
        data += row;
    }
    std::string info;
    // This header has 16-bit sizes and no fields for compression or palette length. The height is
    // written unsigned, so topDown would leave no mark in it; no test combines the two.
    if (core) {
        put32(info, 12);
        put16(info, w);
        put16(info, h);
        put16(info, 1);
        put16(info, bits);
    } else {
        put32(info, 40);
        put32(info, w);
        // A negative height is what marks the rows as stored top first.
        put32(info, topDown ? (uint32_t)-h : (uint32_t)h);
        put16(info, 1);
        put16(info, bits);
        put32(info, 0);
        put32(info, (uint32_t)data.size());
        put32(info, 2835);
        put32(info, 2835);
        // The number of entries really present. With kVga16 at 8 bits it is 16, and the pixels
        // follow those 16 rather than a full table of 256.
        put32(info, (uint32_t)palette.size());
        put32(info, 0);
    }
    std::string pal;
    for (uint32_t c : palette) {
        pal.push_back((char)(c & 0xFF));
        pal.push_back((char)((c >> 8) & 0xFF));
        pal.push_back((char)(c >> 16));
        if (!core) pal.push_back(0);
    }
    std::string file = "BM";
    // The 14 bytes are the file header written below. For a 4-bit picture with kVga16 the pixels
    // start at 14 + 40 + 64 = 118.
    uint32_t offset = 14 + (uint32_t)info.size() + (uint32_t)pal.size();
    put32(file, offset + (uint32_t)data.size());
    put32(file, 0);
    put32(file, offset);
    return file + info + pal + data;
}

const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF,
               kBlack = 0x000000, kMagenta = 0xFF00FF, kNavy = 0x000080;

// A 5x3 picture whose rows and columns can all be told apart.
const std::vector<uint32_t> kPicture = {
    kRed,   kGreen, kBlue,  kWhite, kBlack,   //
    kGreen, kBlue,  kWhite, kBlack, kRed,     //
    kNavy,  kNavy,  kRed,   kRed,   kWhite,   //
};
// The order matters: the run-length test writes indexes into this table by hand (9 red, 10 green,
// 12 blue, 15 white).
const std::vector<uint32_t> kVga16 = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                      0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

class Bmp : public ::testing::Test {
protected:
    void SetUp() override { w16test::freshRoot(); }

    // Decodes the file and compares every pixel with what was encoded.
    void expectPicture(const std::string& file, int w, int h, const std::vector<uint32_t>& want,
                       const char* what) {
        HBITMAP b = w16gdi::bitmapFromBmp((const unsigned char*)file.data(), file.size());
        // A failed ASSERT leaves only this helper; the calling test goes on to its next picture.
        ASSERT_NE(b, 0) << what;
        BITMAP bm{};
        GetObject(b, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, w) << what;
        EXPECT_EQ(bm.bmHeight, h) << what;
        HDC dc = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(dc, b);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t px = want[(size_t)y * w + x];
                // COLORREF keeps red in the low byte, the test's constants keep it in the high
                // one, so the parts are taken out and put together again by RGB.
                EXPECT_EQ(GetPixel(dc, x, y), RGB(px >> 16, (px >> 8) & 0xFF, px & 0xFF))
                    << what << " at " << x << "," << y;
            }
        // The bitmap must be out of the DC before it is deleted, as GDI does not delete a selected
        // one.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(b);
    }
};

TEST_F(Bmp, DecodesEachDepthAndRowOrder) {
    expectPicture(makeBmp(5, 3, 4, kPicture, kVga16), 5, 3, kPicture, "4-bit");
    expectPicture(makeBmp(5, 3, 4, kPicture, kVga16, true), 5, 3, kPicture, "4-bit top-down");
    expectPicture(makeBmp(5, 3, 24, kPicture), 5, 3, kPicture, "24-bit");
    expectPicture(makeBmp(5, 3, 24, kPicture, {}, true), 5, 3, kPicture, "24-bit top-down");
    expectPicture(makeBmp(5, 3, 8, kPicture, kVga16), 5, 3, kPicture, "8-bit, 16 colours used");
    expectPicture(makeBmp(5, 3, 4, kPicture, kVga16, false, true), 5, 3, kPicture,
                  "4-bit, core header");
    expectPicture(makeBmp(5, 3, 24, kPicture, {}, false, true), 5, 3, kPicture,
                  "24-bit, core header");
    std::vector<uint32_t> bw = {kWhite, kBlack, kBlack, kWhite, kWhite, kBlack};
    expectPicture(makeBmp(3, 2, 1, bw, {kBlack, kWhite}), 3, 2, bw, "1-bit");
    // A two-colour picture that is not black and white keeps its colours.
    std::vector<uint32_t> two = {kRed, kBlue, kBlue, kRed};
    expectPicture(makeBmp(2, 2, 1, two, {kRed, kBlue}), 2, 2, two, "1-bit coloured");
}

// The runs contain zero bytes, so each piece is built with an explicit length; a plain C string
// would end at the first zero.
TEST_F(Bmp, RunLengthEncodedEightBit) {
    // Bottom row: one red (9), then a literal run of blue (12), white (15) and red, padded to
    // a word; top row: four green (10), then the end of the picture.
    std::string rle = std::string("\x01\x09", 2) + std::string("\x00\x03\x0c\x0f\x09\x00", 6) +
                      std::string("\x00\x00", 2) + std::string("\x04\x0a", 2) +
                      std::string("\x00\x01", 2);
    // The black pixels are only placeholders; what is kept is the headers and the palette.
    std::string file = makeBmp(4, 2, 8, std::vector<uint32_t>(8, kBlack), kVga16);
    // Swap the plain pixels for the encoded ones and mark the compression (BI_RLE8).
    size_t offset = 14 + 40 + 16 * 4;
    file = file.substr(0, offset) + rle;
    // The compression field is 16 bytes into the info header. Its other three bytes are already 0,
    // so setting the low one makes it 1.
    file[14 + 16] = 1;
    // Top row first, though the encoded data begins with the bottom row.
    std::vector<uint32_t> want = {kGreen, kGreen, kGreen, kGreen, kRed, kBlue, kWhite, kRed};
    expectPicture(file, 4, 2, want, "RLE8");
}

TEST_F(Bmp, TheProgramsOwnPicturesDecode) {
    struct Case {
        const char* path;
        int w, h;
    } cases[] = {
        {W16_SOURCE_DIR "/installer/pictures/tile.bmp", 200, 120},
        {W16_SOURCE_DIR "/installer/pictures/logo.bmp", 231, 90},
    };
    for (const Case& c : cases) {
        std::string file = w16test::readFile(c.path);
        // Stops on an empty read, so that it is not reported as a decoding failure.
        ASSERT_FALSE(file.empty()) << c.path;
        HBITMAP b = w16gdi::bitmapFromBmp((const unsigned char*)file.data(), file.size());
        ASSERT_NE(b, 0) << c.path;
        BITMAP bm{};
        GetObject(b, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, c.w);
        EXPECT_EQ(bm.bmHeight, c.h);
        DeleteObject(b);
    }
}

TEST_F(Bmp, BadFilesGiveNoBitmap) {
    std::string good = makeBmp(5, 3, 24, kPicture);
    std::string noMagic = good;
    noMagic[0] = 'X';
    // Cuts into the 48 bytes of pixels; both headers stay whole.
    std::string truncated = good.substr(0, good.size() - 10);
    std::string badDepth = good;
    // The low byte of the bit depth, 14 bytes into the info header: 24 becomes 7.
    badDepth[14 + 14] = 7;
    std::string zeroWidth = makeBmp(5, 3, 24, kPicture);
    // The upper two bytes of the width are 0 already, so clearing these two makes it 0.
    zeroWidth[14 + 4] = zeroWidth[14 + 5] = 0;
    for (const std::string* f : {&noMagic, &truncated, &badDepth, &zeroWidth})
        EXPECT_EQ(w16gdi::bitmapFromBmp((const unsigned char*)f->data(), f->size()), 0);
    EXPECT_EQ(w16gdi::bitmapFromBmp(nullptr, 0), 0);
    // A good file cut to 20 bytes: the file header and only 6 bytes of the info header.
    EXPECT_EQ(w16gdi::bitmapFromBmp((const unsigned char*)good.data(), 20), 0);
    EXPECT_EQ(w16gdi::iconFromBmp((const unsigned char*)truncated.data(), truncated.size()), 0);
}

TEST_F(Bmp, IconsLeaveMagentaTransparent) {
    // A 4x4 icon: a magenta border around a 2x2 navy middle.
    std::vector<uint32_t> px(16, kMagenta);
    // Row 1 holds indexes 4 to 7 and row 2 holds 8 to 11, so these four are the middle columns of
    // the middle rows.
    px[5] = px[6] = px[9] = px[10] = kNavy;
    std::string file = makeBmp(4, 4, 4, px, kVga16);
    HICON icon = w16gdi::iconFromBmp((const unsigned char*)file.data(), file.size());
    ASSERT_NE(icon, 0);
    int w = 0, h = 0;
    w16gdi::iconSize(icon, &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
    // A background that is neither navy nor magenta, so a transparent pixel can be told from a
    // painted one.
    gditest::clearScreen(RGB(0, 128, 0));
    HDC screen = w16gdi::createScreenDC({0, 0}, {{0, 0, 640, 480}});
    ASSERT_TRUE(DrawIcon(screen, 10, 10, icon));
    EXPECT_EQ(gditest::screenAt(10, 10), RGB(0, 128, 0));
    EXPECT_EQ(gditest::screenAt(11, 11), RGB(0, 0, 128));
    EXPECT_EQ(gditest::screenAt(12, 12), RGB(0, 0, 128));
    EXPECT_EQ(gditest::screenAt(13, 12), RGB(0, 128, 0));
    // Exactly the 2x2 middle: the icon was neither stretched nor drawn twice.
    EXPECT_EQ(gditest::countScreen({0, 0, 640, 480}, RGB(0, 0, 128)), 4);

    // A 32-bit picture with alpha uses the alpha instead.
    std::vector<uint32_t> alpha = {0xFF000000 | kRed, 0x00000000 | kRed, 0x80000000 | kBlue,
                                   0x10000000 | kBlue};
    std::string afile = makeBmp(2, 2, 32, alpha);
    HICON ai = w16gdi::iconFromBmp((const unsigned char*)afile.data(), afile.size());
    ASSERT_NE(ai, 0);
    DrawIcon(screen, 100, 100, ai);
    // Alpha decides between painting and leaving, without blending: 0xFF and 0x80 give the full
    // colour, 0x00 and 0x10 leave the green.
    EXPECT_EQ(gditest::screenAt(100, 100), RGB(255, 0, 0));
    EXPECT_EQ(gditest::screenAt(101, 100), RGB(0, 128, 0));
    EXPECT_EQ(gditest::screenAt(100, 101), RGB(0, 0, 255));
    EXPECT_EQ(gditest::screenAt(101, 101), RGB(0, 128, 0));
    w16gdi::destroyDC(screen);
}

}  // namespace
