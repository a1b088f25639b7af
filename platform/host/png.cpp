// Snapshots of the screen as 8-bit RGB PNG files. The file appears whole or not at all, so a
// test waiting for it never reads half of one.
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "host/host.h"

namespace w16host {

static bool writeRows(FILE* f, const Surface& s) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row((size_t)s.width * 3);
    // libpng reports an error by jumping back to this setjmp, so a failure in the calls below ends
    // here, where both structs are freed. The row buffer is built before it, so the jump cannot
    // skip its construction.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, s.width, s.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* src = s.pixels.data() + (size_t)y * s.width;
        for (int x = 0; x < s.width; ++x) {
            // A pixel 0x00123456 becomes the bytes 12, 34, 56 in hex, whatever the machine's byte
            // order.
            row[x * 3] = (png_byte)(src[x] >> 16);
            row[x * 3 + 1] = (png_byte)(src[x] >> 8);
            row[x * 3 + 2] = (png_byte)src[x];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writePng(const std::string& hostPath, const Surface& s) {
    // writeRows reads width * height pixels without checking, so a short buffer is refused here.
    if (s.width <= 0 || s.height <= 0 || s.pixels.size() < (size_t)s.width * s.height)
        return false;
    // The temporary sits beside the target, because rename cannot cross file systems; the process
    // id keeps two programs' temporaries apart.
    std::string temp = hostPath + ".part" + std::to_string(getpid());
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = writeRows(f, s);
    // Closing comes first in the expression, so the file is closed even after a failed write, and
    // an error in flushing the last bytes counts.
    ok = (fclose(f) == 0) && ok;
    if (ok && rename(temp.c_str(), hostPath.c_str()) == 0) return true;
    remove(temp.c_str());
    return false;
}

}  // namespace w16host
