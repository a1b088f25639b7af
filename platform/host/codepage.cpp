// The code points of Big5 (code page 950) characters for glyph rendering: every double-byte
// pair is tabled on first use through glibc's iconv "CP950", so that drawing never calls iconv.
// The text conversions themselves are the kernel's (kernel/big5.h).
#include <iconv.h>

#include <vector>

#include "host/host.h"
#include "kernel/big5.h"

namespace w16host {

namespace {

// Code points of the pairs lead 0x81..0xFE, trail 0x40..0xFE; 0 where CP950 has none.
const std::vector<uint32_t>& pairTable() {
    static std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(126 * 191, 0);
        iconv_t h = iconv_open("UTF-32LE", "CP950");
        if (h == (iconv_t)-1) return t;
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                char in[2] = {(char)lead, (char)trail};
                uint32_t cp = 0;
                char* src = in;
                size_t left = 2;
                char* dst = (char*)&cp;
                size_t room = 4;
                iconv(h, nullptr, nullptr, nullptr, nullptr);
                if (iconv(h, &src, &left, &dst, &room) != (size_t)-1 && left == 0 && room == 0)
                    t[(lead - 0x81) * 191 + (trail - 0x40)] = cp;
            }
        iconv_close(h);
        return t;
    }();
    return table;
}

}  // namespace

// A lead byte followed by any byte but NUL is one character, as the rest of the platform steps
// through Big5 text (AnsiNext); a pair CP950 cannot map decodes as U+FFFD.
uint32_t big5CodePoint(const unsigned char* p, size_t available, int* length) {
    if (available == 0 || !p) {
        if (length) *length = 0;
        return 0;
    }
    unsigned char c = p[0];
    if (w16::isBig5Lead(c) && available >= 2 && p[1] != 0) {
        if (length) *length = 2;
        unsigned char t = p[1];
        if (t < 0x40 || t == 0xFF) return 0xFFFD;
        uint32_t cp = pairTable()[(c - 0x81) * 191 + (t - 0x40)];
        return cp ? cp : 0xFFFD;
    }
    if (length) *length = 1;
    if (c < 0x80) return c;
    return 0xFFFD;
}

}  // namespace w16host
