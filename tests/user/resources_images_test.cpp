// Pictures among the resources: icons by name (or the system's by number), bitmaps made afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kernel/kernel.h"
#include "testroot.h"
#include "w16res.h"
#include "windows.h"

namespace {

// A 24-bit BMP file of w x h pixels, all of one colour.
std::vector<unsigned char> bmp(int w, int h, uint32_t rgb) {
    // Rows of a BMP are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and get 12, while
    // 20 pixels take 60 and need no padding.
    int stride = (w * 3 + 3) & ~3;
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header; the 20 x
    // 12 tile makes 54 + 60 * 12 = 774 bytes.
    uint32_t size = 54 + stride * h;
    // Fields not set below stay zero, among them the compression, where zero means plain
    // uncompressed pixels.
    std::vector<unsigned char> b(size, 0);
    auto put16 = [&](int at, uint32_t v) { b[at] = v & 0xFF, b[at + 1] = (v >> 8) & 0xFF; };
    auto put32 = [&](int at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
    b[0] = 'B', b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    put16(26, 1);
    put16(28, 24);
    put32(34, stride * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &b[54 + y * stride + x * 3];
            // A BMP stores blue first, so 0x0000FF puts 0xFF in p[0] and gives a blue picture.
            p[0] = rgb & 0xFF, p[1] = (rgb >> 8) & 0xFF, p[2] = (rgb >> 16) & 0xFF;
        }
    return b;
}

// These must stay above kPictures, which takes their data pointers and sizes when it is
// initialised.
const std::vector<unsigned char> kIcon = bmp(32, 32, 0x0000FF);
const std::vector<unsigned char> kTile = bmp(20, 12, 0x808080);

const w16res::Resources kPictures = {
    {}, {}, {}, {},
    {{"TVICON", w16res::Image::Icon, kIcon.data(), kIcon.size()},
     {1, w16res::Image::Bitmap, kTile.data(), kTile.size()}}};

struct Pictures : ::testing::Test {
    HINSTANCE inst = 0;
    void SetUp() override {
        w16test::freshRoot();
        w16res::registerResources(&kPictures);
        inst = w16::programInstance();
    }
};

TEST_F(Pictures, IconsComeByNameOnceAndAMissingNameGivesNone) {
    HICON icon = LoadIcon(inst, "tvicon");
    EXPECT_NE(icon, 0);
    EXPECT_EQ(LoadIcon(inst, "TVICON"), icon);
    EXPECT_EQ(LoadIcon(inst, "TVDIC"), 0);
    // A bitmap is no icon.
    EXPECT_EQ(LoadIcon(inst, MAKEINTRESOURCE(1)), 0);
}

TEST_F(Pictures, TheSystemsIconsComeWithoutAnInstance) {
    for (LPCSTR name : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK})
        EXPECT_NE(LoadIcon(0, name), 0) << (uintptr_t)name;
    EXPECT_EQ(LoadIcon(0, "TVICON"), 0);
}

TEST_F(Pictures, EachLoadBitmapIsANewBitmapOfThePicture) {
    HBITMAP a = LoadBitmap(inst, MAKEINTRESOURCE(1));
    // "#1" asks for the same number as MAKEINTRESOURCE(1).
    HBITMAP b = LoadBitmap(inst, "#1");
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    // Unlike the icon, which came back as one shared handle, each call here gives a handle of its
    // own, so both are deleted below.
    EXPECT_NE(a, b);
    BITMAP info{};
    ASSERT_NE(GetObject(a, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 12);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_EQ(LoadBitmap(inst, MAKEINTRESOURCE(2)), 0);
}

}  // namespace
