// Decoding BMP files into 0x00RRGGBB pixels, top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace w16gdi {

struct DecodedBmp {
    int width = 0, height = 0, bits = 0;
    bool monochrome = false;        // 1 bit a pixel, black and white
    std::vector<uint32_t> pixels;   // width * height, top row first
    std::vector<uint8_t> alpha;     // 32-bit files whose alpha bytes are not all zero
};

bool decodeBmp(const unsigned char* data, size_t size, DecodedBmp& out);

}  // namespace w16gdi
