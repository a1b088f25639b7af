// Pictures from BMP files: 1, 4, 8, 16, 24 and 32 bits a pixel, uncompressed or RLE, bottom-up
// or top-down, with a BITMAPINFOHEADER (or a later one) or an OS/2 BITMAPCOREHEADER.
#include <cstring>

#include "gdi/bmp.h"
#include "gdi/objects.h"

namespace w16gdi {

namespace {

uint32_t u16(const unsigned char* p) { return p[0] | p[1] << 8; }
// The top byte is widened to unsigned before its shift, since as an int it could run into the sign
// bit.
uint32_t u32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

// The value of a colour channel under a bit mask, scaled to 0..255.
uint32_t channel(uint32_t v, uint32_t mask) {
    // A zero mask means the channel is absent, and the search for the lowest set bit below would
    // not end on it.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    uint32_t m = mask >> shift;
    // With mask 0x03E0 the shift is 5 and m is 31, so a field value of 16 becomes 16 * 255 / 31 =
    // 131, and 31 becomes 255.
    return (uint32_t)(((v >> shift) & m) * 255 / m);
}

// Run-length encoded pixels (compression 1: 8 bits, 2: 4 bits) into palette indexes.
bool decodeRle(const unsigned char* p, size_t n, int width, int height, int bits,
               std::vector<uint8_t>& idx) {
    // Pixels that the stream jumps over with a move or an early end of line keep index 0.
    idx.assign((size_t)width * height, 0);
    int x = 0, y = 0;   // y counts rows as stored (bottom row first)
    size_t i = 0;
    while (i + 1 < n) {
        unsigned count = p[i], value = p[i + 1];
        i += 2;
        if (count > 0) {
            for (unsigned k = 0; k < count; ++k, ++x) {
                // At 4 bits the value byte holds two indexes used in turn, high half first: count
                // 5 with 0x12 gives 1 2 1 2 1.
                unsigned v = bits == 8 ? value : (k % 2 ? value & 15 : value >> 4);
                // Pixels beyond the edge are dropped but still advance x; a run does not wrap into
                // the next row.
                if (x < width && y < height) idx[(size_t)y * width + x] = (uint8_t)v;
            }
            continue;
        }
        if (value == 0) {   // end of line
            x = 0;
            ++y;
        } else if (value == 1) {   // end of picture
            return true;
        } else if (value == 2) {   // move
            if (i + 1 >= n) return false;
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else {   // a run of literal pixels, padded to a word
            // At 4 bits, 5 literal pixels take 3 bytes, and the pad byte added after the loop
            // makes it 4.
            unsigned bytes = bits == 8 ? value : (value + 1) / 2;
            if (i + bytes > n) return false;
            for (unsigned k = 0; k < value; ++k, ++x) {
                unsigned v = bits == 8 ? p[i + k] : (k % 2 ? p[i + k / 2] & 15 : p[i + k / 2] >> 4);
                if (x < width && y < height) idx[(size_t)y * width + x] = (uint8_t)v;
            }
            i += bytes + (bytes & 1);
        }
    }
    // Data that stops without an end-of-picture code is accepted with the rows decoded so far.
    return true;
}

}  // namespace

// Fills out with 0xRRGGBB pixels, top row first, whatever the order in the file. The header checks
// come before out is touched, but a failure in the pixel data leaves it partly filled, so use it
// only when the result is true.
bool decodeBmp(const unsigned char* data, size_t size, DecodedBmp& out) {
    if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
    uint32_t offBits = u32(data + 10);
    const unsigned char* info = data + 14;
    uint32_t headerSize = u32(info);
    // The whole header must lie inside the data, as the field reads below rely on it and the
    // colour table is located from its end.
    if (headerSize < 12 || 14 + (size_t)headerSize > size) return false;
    int width, height, bits;
    uint32_t compression = 0, colorsUsed = 0;
    bool core = headerSize == 12;
    bool topDown = false;
    uint32_t masks[4] = {0, 0, 0, 0};
    if (core) {
        width = (int)u16(info + 4);
        height = (int)u16(info + 6);
        bits = (int)u16(info + 10);
    } else {
        if (headerSize < 40) return false;
        width = (int32_t)u32(info + 4);
        height = (int32_t)u32(info + 8);
        bits = (int)u16(info + 14);
        compression = u32(info + 16);
        colorsUsed = u32(info + 32);
        // A negative height marks rows stored top first: -20 means 20 rows, read without flipping.
        if (height < 0) {
            topDown = true;
            height = -height;
        }
        if (compression == 3) {   // BI_BITFIELDS: masks after the header (or inside a later one)
            // Headers of 52 bytes or more carry the masks inside at offset 40; for a 40-byte
            // header they come right after it, which is the same place in the file.
            const unsigned char* m = headerSize >= 52 ? info + 40 : info + headerSize;
            if (m + 12 > data + size) return false;
            masks[0] = u32(m);
            masks[1] = u32(m + 4);
            masks[2] = u32(m + 8);
            // Only headers of 56 bytes or more have room for an alpha mask; otherwise it stays 0
            // and no alpha is read.
            if (headerSize >= 56) masks[3] = u32(info + 52);
        }
    }
    // The limits keep width * height below 2^30, which bounds the buffers allocated from it.
    if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (compression != 0 && !(compression == 1 && bits == 8) && !(compression == 2 && bits == 4) &&
        !(compression == 3 && (bits == 16 || bits == 32)))
        return false;
    // The run-length path below always flips the rows, so it handles bottom-up pictures only.
    if ((compression == 1 || compression == 2) && topDown) return false;

    // The colour table follows the header (and the masks of a BITMAPINFOHEADER with bit fields).
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        // A colour count of 0, or one above what the depth can index, means the full table: 256
        // entries at 8 bits.
        size_t entries = colorsUsed && colorsUsed <= (1u << bits) ? colorsUsed : (1u << bits);
        size_t entrySize = core ? 3 : 4;
        const unsigned char* pal = info + headerSize;
        size_t avail = (size_t)(data + size - pal) / entrySize;
        // A table cut short by the end of the data is read as far as it goes.
        if (avail < entries) entries = avail;
        for (size_t i = 0; i < entries; ++i) {
            const unsigned char* e = pal + i * entrySize;
            palette.push_back((uint32_t)e[2] << 16 | (uint32_t)e[1] << 8 | e[0]);
        }
        if (palette.empty()) return false;
        // Missing entries become black, so any index the pixel bits can form has a palette entry
        // and the loops below need no check.
        palette.resize(1u << bits, 0);
    }
    if (offBits >= size) return false;
    const unsigned char* pixels = data + offBits;
    size_t avail = size - offBits;

    out.width = width;
    out.height = height;
    out.bits = bits;
    out.pixels.assign((size_t)width * height, 0);
    out.alpha.clear();
    // Two colours alone are not enough: only pure black and white, in either order, count as
    // monochrome, and bitmapFromBmp keeps other 1-bit pictures at 32 bits.
    out.monochrome = bits == 1 && ((palette[0] == 0 && palette[1] == 0xFFFFFF) ||
                                   (palette[0] == 0xFFFFFF && palette[1] == 0));

    if (compression == 1 || compression == 2) {
        std::vector<uint8_t> idx;
        if (!decodeRle(pixels, avail, width, height, bits, idx)) return false;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.pixels[(size_t)(height - 1 - y) * width + x] = palette[idx[(size_t)y * width + x]];
        return true;
    }

    // Rows are padded to 4 bytes: 5 pixels at 24 bits take 120 bits, so (120 + 31) / 32 = 4 words,
    // or 16 bytes.
    size_t stride = (((size_t)width * bits + 31) / 32) * 4;
    // This one check covers every row, so the pixel loop reads without further bounds tests.
    if (stride * height > avail) return false;
    bool anyAlpha = false;
    std::vector<uint8_t> alpha;
    if (bits == 32) alpha.assign((size_t)width * height, 0);
    // Uncompressed 16-bit pixels are 5 bits a channel with the top bit ignored. At 32 bits the top
    // byte is tried as alpha.
    if (compression != 3) {
        if (bits == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else if (bits == 32) {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
            masks[3] = 0xFF000000;
        }
    }
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = pixels + stride * (topDown ? y : height - 1 - y);
        uint32_t* dst = out.pixels.data() + (size_t)y * width;
        for (int x = 0; x < width; ++x) {
            uint32_t px = 0;
            switch (bits) {
            // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by 5.
            case 1: px = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: px = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
            case 8: px = palette[row[x]]; break;
            case 24: px = (uint32_t)row[x * 3 + 2] << 16 | (uint32_t)row[x * 3 + 1] << 8 | row[x * 3]; break;
            case 16:
            case 32: {
                uint32_t v = bits == 16 ? u16(row + x * 2) : u32(row + x * 4);
                px = channel(v, masks[0]) << 16 | channel(v, masks[1]) << 8 | channel(v, masks[2]);
                if (bits == 32 && masks[3]) {
                    uint32_t a = channel(v, masks[3]);
                    alpha[(size_t)y * width + x] = (uint8_t)a;
                    if (a) anyAlpha = true;
                }
                break;
            }
            }
            dst[x] = px;
        }
    }
    // An alpha channel that is zero everywhere is taken as unused, since it would make the whole
    // picture invisible. out.alpha then stays empty, and iconFromBmp goes by colour instead.
    if (anyAlpha) out.alpha = std::move(alpha);
    return true;
}

HBITMAP bitmapFromBmp(const unsigned char* data, size_t size) {
    DecodedBmp d;
    if (!decodeBmp(data, size, d)) return 0;
    // The depth is 1 only for black and white pictures, but the surface receives the decoded
    // colour values in either case.
    HBITMAP h = newBitmap(d.width, d.height, d.monochrome ? 1 : 32);
    Bitmap* b = lookupAs<Bitmap>(h, Kind::Bitmap);
    if (!b) return 0;
    b->surface.pixels = std::move(d.pixels);
    return h;
}

HICON iconFromBmp(const unsigned char* data, size_t size) {
    DecodedBmp d;
    if (!decodeBmp(data, size, d)) return 0;
    auto icon = std::make_unique<Icon>();
    icon->picture.width = d.width;
    icon->picture.height = d.height;
    icon->opaque.resize(d.pixels.size());
    // Without alpha, pixels of exactly 0xFF00FF are transparent. With it, the edge is at half: 127
    // is transparent and 128 opaque.
    for (size_t i = 0; i < d.pixels.size(); ++i)
        icon->opaque[i] = d.alpha.empty() ? d.pixels[i] != 0xFF00FF : d.alpha[i] >= 128;
    icon->picture.pixels = std::move(d.pixels);
    return addObject(std::move(icon));
}

// A handle that is not an icon gives 0 by 0, and either pointer may be null when that size is not
// wanted.
void iconSize(HICON icon, int* width, int* height) {
    Icon* ic = lookupAs<Icon>(icon, Kind::Icon);
    if (width) *width = ic ? ic->picture.width : 0;
    if (height) *height = ic ? ic->picture.height : 0;
}

}  // namespace w16gdi
