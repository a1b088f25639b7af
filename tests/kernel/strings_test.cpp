// The kernel's string helpers over Big5 text: lead bytes, stepping, case changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "testroot.h"
#include "windows.h"

TEST(KernelStrings, LeadBytesAndStepping) {
    w16test::freshRoot();
    EXPECT_FALSE(IsDBCSLeadByte(0x80));
    EXPECT_TRUE(IsDBCSLeadByte(0x81));
    EXPECT_TRUE(IsDBCSLeadByte(0xA4));
    EXPECT_TRUE(IsDBCSLeadByte(0xFE));
    EXPECT_FALSE(IsDBCSLeadByte(0xFF));
    EXPECT_FALSE(IsDBCSLeadByte('A'));

    // a, 許 (B3 5C), 功 (A5 5C), b: the trail bytes look like a backslash and a lead byte.
    const char* s = "a\xb3\x5c\xa5\x5c" "b";
    const char* p = s;
    int offsets[] = {1, 3, 5, 6, 6};
    for (int expected : offsets) {
        p = AnsiNext(p);
        EXPECT_EQ(p - s, expected);
    }
    struct Prev {
        int from, expected;
    } prevs[] = {{6, 5}, {5, 3}, {3, 1}, {1, 0}, {0, 0}, {4, 3}};
    for (const Prev& k : prevs) EXPECT_EQ(AnsiPrev(s, s + k.from) - s, k.expected) << k.from;
}

TEST(KernelStrings, CaseChangesSkipTrailBytes) {
    w16test::freshRoot();
    char text[] = "ab\xa4\x61" "c\xb3\x5c" "Z";   // 牙-like pair with trail 'a'
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_EQ(std::string(text), "AB\xa4\x61" "C\xb3\x5c" "Z");
    AnsiLower(text);
    EXPECT_EQ(std::string(text), "ab\xa4\x61" "c\xb3\x5c" "z");
    // One character in the low word of the pointer.
    EXPECT_EQ((uintptr_t)AnsiUpper((LPSTR)(uintptr_t)'q'), (uintptr_t)'Q');
    EXPECT_EQ((uintptr_t)AnsiLower((LPSTR)(uintptr_t)'Q'), (uintptr_t)'q');

    EXPECT_EQ(lstrcmpi("Hello", "hELLO"), 0);
    EXPECT_LT(lstrcmpi("apple", "Banana"), 0);
    EXPECT_NE(lstrcmpi("\xa4\x61", "\xa4\x41"), 0) << "trail bytes are not letters";
    EXPECT_GT(lstrcmp("b", "a"), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
    char buf[16];
    lstrcpy(buf, "ab");
    lstrcat(buf, "cd");
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(lstrlen(buf), 4);
}

// Case changes work on long runs of plain bytes at a time: against a walk a character at a time,
// on random texts of every length up to 70 from letters, the bytes beside the letter ranges
// (@ [ ` {), other ASCII, lead bytes with trail bytes that look like letters, 0x80 and 0xFF, and
// a lead byte as the last byte.
TEST(KernelStrings, CaseChangesOfLongTextsAgreeWithACharacterAtATime) {
    w16test::freshRoot();
    const unsigned char pool[] = {'a', 'z', 'A', 'Z', 'm', 'Q', '@', '[', '`', '{', ' ', '0',
                                  '~', 0x7F, 0x80, 0xFF, 0xA4, 0x81, 0xFE, 0x5C};
    auto walk = [](std::string s, bool upper) {
        for (size_t i = 0; i < s.size(); i++) {
            unsigned char c = (unsigned char)s[i];
            if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) i++;
            else if (upper && c >= 'a' && c <= 'z') s[i] = (char)(c - 32);
            else if (!upper && c >= 'A' && c <= 'Z') s[i] = (char)(c + 32);
        }
        return s;
    };
    std::mt19937 rnd(7);
    for (int round = 0; round < 3000; round++) {
        std::string text;
        size_t length = rnd() % 71;
        bool plain = rnd() % 2;   // half of them ASCII only, for the long runs
        while (text.size() < length) {
            unsigned char c = pool[rnd() % sizeof pool];
            text += (char)(plain ? c & 0x7F ? c & 0x7F : 'x' : c);
        }
        for (bool upper : {false, true}) {
            std::string changed = text;
            char* p = changed.data();
            EXPECT_EQ(upper ? AnsiUpper(p) : AnsiLower(p), p);
            EXPECT_EQ(changed, walk(text, upper)) << (upper ? "upper " : "lower ") << text;
        }
    }
}

TEST(KernelSystem, VersionAndFolders) {
    w16test::freshRoot();
    DWORD v = GetVersion();
    EXPECT_EQ(LOBYTE(LOWORD(v)), 3);
    EXPECT_EQ(HIBYTE(LOWORD(v)), 10);
    char buf[80];
    EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), 10u);
    EXPECT_STREQ(buf, "C:\\WINDOWS");
    EXPECT_EQ(GetSystemDirectory(buf, sizeof buf), 17u);
    EXPECT_STREQ(buf, "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(GetSystemDirectory(buf, 10), 18u) << "too small: the size it needs";
    // Both name real folders of drive C.
    OFSTRUCT of;
    HFILE h = OpenFile("C:\\WINDOWS\\SYSTEM\\PROBE.TMP", &of, OF_CREATE);
    EXPECT_NE(h, HFILE_ERROR);
    _lclose(h);
}
