// wsprintf with the real platform's 16-bit integer conversions, and MulDiv's rounding.
#include <gtest/gtest.h>

#include <string>

#include "testroot.h"
#include "windows.h"

// Compares the results of wsprintf and MulDiv with fixed expectations, mostly in tables that a
// loop walks through. The integer rows pin the widths: a conversion without an l keeps the low 16
// bits of its argument, one with an l the low 32. Each test starts from a fresh root.
TEST(KernelWsprintf, Conversions) {
    w16test::freshRoot();
    char buf[1100];
    struct Case {
        std::string got;
        const char* expected;
    };
    // Returns a copy, so the next call can overwrite the shared buf without changing results
    // already in the table.
    auto fmt = [&](const char* f, auto... args) {
        wsprintf(buf, f, args...);
        return std::string(buf);
    };
    // 40000 read as a signed 16-bit value is 40000 - 65536 = -25536, and 70000 unsigned is 70000 -
    // 65536 = 4464.
    const Case cases[] = {
        {fmt("%d", 42), "42"},
        {fmt("%d", -7), "-7"},
        {fmt("%d", 40000), "-25536"},   // a 16-bit int
        {fmt("%i", 65535), "-1"},
        {fmt("%u", 65535), "65535"},
        {fmt("%u", -1), "65535"},
        {fmt("%u", 70000), "4464"},
        {fmt("%x", 0xBEEF), "beef"},
        {fmt("%X", 0x1beef), "BEEF"},
        {fmt("%ld", 90000L), "90000"},
        {fmt("%ld", -90000L), "-90000"},
        {fmt("%lu", 4000000000UL), "4000000000"},
        {fmt("%lu", -1L), "4294967295"},
        {fmt("%lx", 0x12345678L), "12345678"},
        {fmt("%ld", (long)0x100000005LL), "5"},   // low 32 bits of a long
        {fmt("%c%c", 'o', 'k'), "ok"},
        {fmt("%s|%5s|%-5s|", "a", "bc", "de"), "a|   bc|de   |"},
        {fmt("%.3s", "abcdef"), "abc"},
        {fmt("%5.2s|", "abcdef"), "   ab|"},
        {fmt("%05d", 42), "00042"},
        {fmt("%05d", -42), "-0042"},
        {fmt("%-5d|", 42), "42   |"},
        {fmt("%-05d|", 42), "42   |"},
        {fmt("%04x", 0xA), "000a"},
        {fmt("%.3d", 7), "007"},
        {fmt("100%%"), "100%"},
        {fmt("%s", "\xa4\x40\xaf\xeb" /* 一般 */), "\xa4\x40\xaf\xeb"},
        {fmt("read %d byte (required %d) for file with handle %d", -1, 16384, 5),
         "read -1 byte (required 16384) for file with handle 5"},
    };
    for (const Case& k : cases) EXPECT_EQ(k.got, k.expected);
}

TEST(KernelWsprintf, OutputIsBoundedTo1024BytesWithTerminator) {
    w16test::freshRoot();
    std::string big(3000, 'x');
    // The buffer is longer than the limit and filled with #, so a write past byte 1023 would show.
    std::string out(2000, '#');
    int n = wsprintf(out.data(), "%s%s", big.c_str(), "tail");
    EXPECT_EQ(n, 1023);
    EXPECT_EQ(out[1023], '\0');
    EXPECT_EQ(out[1024], '#') << "nothing written past 1024 bytes";
    EXPECT_EQ(wsprintf(out.data(), ""), 0);
    EXPECT_EQ(out[0], '\0');
}

TEST(KernelMulDiv, RoundsHalvesAwayFromZero) {
    w16test::freshRoot();
    // 10*2/3 = 6.67 gives 7 and 3*1/-2 = -1.5 gives -2. A zero divisor and an overflow give -1,
    // which is also a proper result, as in -1*1/2.
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {163 * 2, 1200, 2400, 163}, {10, 1, 3, 3},   {10, 2, 3, 7},   {1, 1, 2, 1},
        {-1, 1, 2, -1},             {3, 1, -2, -2},  {-3, -1, 2, 2},  {5, 0, 7, 0},
        {7, 5, 0, -1},              {100000, 100000, 100000, 100000},
        {0x7FFFFFFF, 2, 1, -1},     // beyond an int
    };
    for (const Case& k : cases)
        EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
}
