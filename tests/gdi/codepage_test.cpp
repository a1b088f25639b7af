// Big5 (code page 950) <-> UTF-8 at the platform's edges.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "testroot.h"

namespace {

class Codepage : public ::testing::Test {
protected:
    void SetUp() override { w16test::freshRoot(); }
};

TEST_F(Codepage, RoundTrips) {
    struct Case {
        const char* big5;
        const char* utf8;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"\xa3\xe1", "\xe2\x82\xac"},                       // €
        {"\xb3\x5c", "\xe8\xa8\xb1"},                       // 許: its trail byte is '\\'
        {"\xa4\xa4\xa4\xe5", "\xe4\xb8\xad\xe6\x96\x87"},   // 中文
        {"a\xb3\x5c\\b", "a\xe8\xa8\xb1\\b"},               // 許 next to a real backslash
        {"\xa1\x47", "\xef\xbc\x9a"},                       // ：
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w16host::big5ToUtf8(c.big5), c.utf8) << c.big5;
        int bad = -1;
        EXPECT_EQ(w16host::utf8ToBig5(c.utf8, &bad), c.big5) << c.big5;
        EXPECT_EQ(bad, 0) << c.big5;
    }
}

TEST_F(Codepage, WhatHasNoEquivalentIsLeftOutAndCounted) {
    int bad = 0;
    // Hiragana あ and an emoji are not in Big5; 中 is. No ASCII letter takes their place.
    EXPECT_EQ(w16host::utf8ToBig5("\xe3\x81\x82x\xf0\x9f\x98\x80\xe4\xb8\xad", &bad), "x\xa4\xa4");
    EXPECT_EQ(bad, 2);
    // Broken UTF-8 counts too.
    EXPECT_EQ(w16host::utf8ToBig5("a\xff" "b", &bad), "ab");
    EXPECT_EQ(bad, 1);
    // A Big5 pair CP950 does not define, and a lead byte cut off at the end: U+FFFD.
    EXPECT_EQ(w16host::big5ToUtf8("\xa3\xfe" "z", &bad), "\xef\xbf\xbd" "z");
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(w16host::big5ToUtf8("z\xa4"), "z\xef\xbf\xbd");
}

TEST_F(Codepage, CodePointsOfOneCharacter) {
    struct Case {
        const char* bytes;
        size_t available;
        uint32_t cp;
        int length;
    } cases[] = {
        {"A", 1, 'A', 1},
        {"\xa3\xe1", 2, 0x20AC, 2},
        {"\xb3\x5c", 2, 0x8A31, 2},
        {"\xa4\x40", 2, 0x4E00, 2},
        {"\xa4", 1, 0xFFFD, 1},          // a lead byte with nothing after it
        {"\xa4\x40", 1, 0xFFFD, 1},      // ... or nothing available
        {"\xa3\xfe", 2, 0xFFFD, 2},      // a pair with no character: still two bytes
        {"\x80", 1, 0xFFFD, 1},
    };
    for (const Case& c : cases) {
        int len = 0;
        EXPECT_EQ(w16host::big5CodePoint((const unsigned char*)c.bytes, c.available, &len), c.cp)
            << c.bytes;
        EXPECT_EQ(len, c.length) << c.bytes;
    }
}

}  // namespace
