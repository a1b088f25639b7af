// The program's resources: names, the string table, and which set a name is found in.
#include <gtest/gtest.h>

#include <cstring>

#include "testroot.h"
#include "w16res.h"
#include "windows.h"

namespace {

// Checks how resource names are compared, how LoadString fills a buffer, and in what order
// registered sets are searched. The name test calls Name::matches directly and needs no
// registration. The other two start from a fresh root, register their sets and read strings back
// by number.
const w16res::Resources kStrings = {
    {}, {}, {{6, "can only run in windows 3.1"}, {151, "Velmora shell"},
             {208, "\xb5\x4c\xaa\x6b\xb6\x7d\xb1\xd2\xc0\xc9\xae\xd7 %s !"} /* 無法開啟檔案 %s ! */,
             {7, ""}}};

// A plain "5" is a name and not the number 5; the hash makes it a number. A name stored as "#7" is
// also compared by value, so "#07" matches it.
TEST(ResourceNames, MatchNumbersHashNumbersAndNamesWithoutCase) {
    struct Case {
        w16res::Name name;
        LPCSTR asked;
        bool matches;
    } cases[] = {
        {5, MAKEINTRESOURCE(5), true},   {5, "#5", true},
        {5, "#6", false},                {5, "5", false},
        {"TVICON", "tvicon", true},      {"TVICON", "TVICO", false},
        {"TVICON", MAKEINTRESOURCE(5), false},
        {"#7", MAKEINTRESOURCE(7), true}, {"#7", "#07", true},
        {"ksetup", "KSETUP", true},      {5, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name.matches(c.asked), c.matches)
            << (c.name.text ? c.name.text : std::to_string(c.name.id)) << " vs "
            << (IS_INTRESOURCE(c.asked) ? "#" + std::to_string((uintptr_t)c.asked) : c.asked);
}

// The size counts the closing NUL: the 13 characters of string 151 need 14, and a size of 13
// leaves 12 of them. Lengths are in bytes, so six Big5 characters and the 5 bytes after them give
// 17.
TEST(LoadString, CopiesAtMostSizeLessOneBytesAndGivesTheLength) {
    w16test::freshRoot();
    w16res::registerResources(&kStrings);
    struct Case {
        UINT id;
        int size;
        const char* text;
        int length;
    } cases[] = {
        {151, 100, "Velmora shell", 13},
        {151, 14, "Velmora shell", 13},   // just fits with its NUL
        {151, 13, "Velmora shel", 12},
        {151, 1, "", 0},
        {208, 100, "\xb5\x4c\xaa\x6b\xb6\x7d\xb1\xd2\xc0\xc9\xae\xd7 %s !", 17},
        {999, 100, "", 0},                // no such string
        {7, 100, "", 0},
    };
    for (const Case& c : cases) {
        char buf[128];
        // The fill lets the check of buf[c.size] notice a write one past the given size; buf must
        // stay larger than the largest size in the table.
        memset(buf, 'x', sizeof buf);
        EXPECT_EQ(LoadString(0, c.id, buf, c.size), c.length) << c.id << "/" << c.size;
        EXPECT_STREQ(buf, c.text) << c.id << "/" << c.size;
        EXPECT_EQ(buf[c.size], 'x') << "wrote past the buffer for " << c.id;
    }
    // With size 0 there is no room even for the NUL, so nothing may be written.
    char untouched = 'x';
    EXPECT_EQ(LoadString(0, 151, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
}

TEST(Resources, TheNewestSetIsAskedFirstAndTheOlderStillAnswers) {
    w16test::freshRoot();
    // Static because the registry keeps the address, as the check on programResources() shows.
    static const w16res::Resources program = {{}, {}, {{1, "program"}, {2, "only here"}}};
    static const w16res::Resources test = {{}, {}, {{1, "test"}}};
    w16res::registerResources(&program);
    // Registered last, so its string 1 hides the program's, while string 2 is still found in the
    // older set.
    w16res::registerResources(&test);
    EXPECT_EQ(w16res::programResources(), &test);
    char buf[32];
    LoadString(0, 1, buf, sizeof buf);
    EXPECT_STREQ(buf, "test");
    LoadString(0, 2, buf, sizeof buf);
    EXPECT_STREQ(buf, "only here");
}

}  // namespace
