// PNG snapshots read back with libpng: the format and every pixel.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "host/host.h"
#include "testroot.h"

using namespace w16host;

namespace {

struct ReadBack {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    std::vector<std::vector<png_byte>> rows;
};

// Reads the whole file at path into out. The null handlers leave libpng's own error handling in
// place, which jumps to the setjmp point, so a failure in a png_ call below it ends in that
// branch, where the structs and the file are released and false is returned.
bool readPng(const std::string& path, ReadBack& out) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.depth = png_get_bit_depth(png, info);
    out.colourType = png_get_color_type(png, info);
    // Each row is sized as libpng reports it for the file, with no conversion asked for: 7 pixels
    // of 8-bit RGB give 21 bytes.
    out.rows.assign(out.height, std::vector<png_byte>(png_get_rowbytes(png, info)));
    for (auto& row : out.rows) png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    return true;
}

}  // namespace

TEST(HostPng, WritesEightBitRgbWithEveryPixel) {
    std::string root = w16test::freshRoot();
    Surface s;
    s.width = 7;
    s.height = 3;
    s.pixels.resize(21);
    // Every channel differs from pixel to pixel, so swapped channels or shifted rows show up.
    // Pixel 3 is 111, 252, 33, that is 0x6FFC21. From pixel 7 on, i * 37 passes 255 and spills
    // into the top byte: 259 is 0x103, which leaves red 0x03.
    for (int i = 0; i < 21; ++i) s.pixels[i] = (uint32_t)((i * 37) << 16 | (255 - i) << 8 | i * 11);
    s.pixels[20] = 0xFF000000 | 0x0000FF;   // the unused top byte never reaches the file

    std::string path = root + "/shot.png";
    ASSERT_TRUE(writePng(path, s));
    ReadBack png;
    ASSERT_TRUE(readPng(path, png));
    EXPECT_EQ(png.width, 7u);
    EXPECT_EQ(png.height, 3u);
    EXPECT_EQ(png.depth, 8);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            uint32_t want = s.pixels[y * 7 + x];
            const png_byte* px = &png.rows[y][x * 3];
            EXPECT_EQ(px[0], (want >> 16) & 0xFF) << x << "," << y;
            EXPECT_EQ(px[1], (want >> 8) & 0xFF) << x << "," << y;
            EXPECT_EQ(px[2], want & 0xFF) << x << "," << y;
        }
    }
    // Written aside and renamed: nothing but the picture is left.
    for (auto& entry : std::filesystem::directory_iterator(root))
        if (entry.path().filename().string().rfind("shot.png", 0) == 0) {
            // The rfind at position 0 accepts names that begin with shot.png, so a leftover with a
            // longer name gets here and fails.
            EXPECT_EQ(entry.path().filename(), "shot.png");
        }
}

TEST(HostPng, FailsCleanlyWhereItCannotWrite) {
    std::string root = w16test::freshRoot();
    Surface s;
    s.width = 2;
    s.height = 2;
    s.pixels.assign(4, 0);
    EXPECT_FALSE(writePng(root + "/no/such/folder/x.png", s));
    Surface empty;
    EXPECT_FALSE(writePng(root + "/empty.png", empty));
    // A refused picture must not leave an empty file behind either, so stat has to fail.
    struct stat st;
    EXPECT_NE(stat((root + "/empty.png").c_str(), &st), 0);
}

TEST(HostPng, TheScreenIsTheSizeW16ScreenAsks) {
    w16test::freshRoot();
    setenv("W16_SCREEN", "800x600", 1);
    Surface& s = screen();
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.pixels.size(), 800u * 600u);
}
