// The kernel's string helpers over Big5 text: lead bytes, stepping, case changes.
#include <gtest/gtest.h>

#include <cstdint>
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
