#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/ordering.h"
#include "data_support.h"

using datatest::column;
using datatest::makeTable;
using datatest::marks;

namespace {

using Marks = std::vector<int32_t>;

const char* const pingguo = "\xc4\xab\xaa\x47";   // 蘋果
const char* const fengli = "\xbb\xf1\xb1\xf9";    // 鳳梨

EntryTable* fruitTable() {
    return makeTable({
        {"\x01", "apple", pingguo},
        {"\x02", "apple pie", "\xc4\xab\xaa\x47\xac\xa3"},   // 蘋果派
        {"\x02", "pineapple", fengli},
        {"\x03", "pear", "\xb1\xf9"},                        // 梨
        {"", "apple", pingguo},                              // belongs to no subject
        {"\x33", "apple", pingguo},                          // subject byte 51: out of range
    });
}

void showAll() {
    for (int16_t& shown : subjects.shown) shown = 1;
}

TEST(SearchEntries, MarksTheMatchesOfShownSubjectsOnly) {
    w16test::freshRoot();
    showAll();
    EntryTable* table = fruitTable();
    struct Case { const char* english; const char* chinese; int hidden; Marks marked; };
    const Case cases[] = {
        {"apple", nullptr, -1, {1, 1, 1, 0, 0, 0}},
        {"apple", "", -1, {1, 1, 1, 0, 0, 0}},
        {"pie", nullptr, -1, {0, 1, 0, 0, 0, 0}},
        {"Apple", nullptr, -1, {1, 1, 1, 0, 0, 0}},   // lowered, as the stored English is
        {nullptr, pingguo, -1, {1, 1, 0, 0, 0, 0}},
        {nullptr, "\xb1\xf9", -1, {0, 0, 1, 1, 0, 0}},
        {"apple", "\xb1\xf9", -1, {0, 0, 1, 0, 0, 0}},
        {"apple", nullptr, 1, {1, 0, 0, 0, 0, 0}},    // subject 1 hidden
        {nullptr, nullptr, -1, {1, 1, 1, 1, 0, 0}},
        {"", "", 0, {0, 1, 1, 1, 0, 0}},
        {"kiwi", nullptr, -1, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.english ? c.english : "(null)") + " hidden " +
                     std::to_string(c.hidden));
        showAll();
        if (c.hidden >= 0) subjects.shown[c.hidden] = 0;
        int expected = 0;
        for (int32_t m : c.marked) expected += m;
        // Marks of an earlier search never survive.
        for (uint32_t i = 0; i < table->count; i++) table->entries[i].flags = 1;
        EXPECT_EQ(searchEntries(table, c.english, c.chinese), (uint32_t)expected);
        EXPECT_EQ(marks(table), c.marked);
    }
    showAll();
    freeEntryTable(table);
}

TEST(SearchEntries, OnlyBitZeroOfTheFlagsChanges) {
    w16test::freshRoot();
    showAll();
    EntryTable* table = makeTable({{"\x01", "apple", "x", 6}, {"\x01", "fig", "y", 7}});
    searchEntries(table, "apple", nullptr);
    EXPECT_EQ(marks(table), (Marks{7, 6}));
    freeEntryTable(table);
}

// A Chinese query matches characters: 囿 is AB AA, the tail of 蘋 and the head of 果 in 蘋果
// (C4 AB AA 47), and is found only where it starts on a character boundary of the text.
TEST(SearchEntries, AChineseQueryMatchesOnlyFromACharacterBoundary) {
    w16test::freshRoot();
    showAll();
    EntryTable* table = makeTable({
        {"\x01", "a", pingguo},                              // 蘋果
        {"\x01", "b", "\xab\xaa"},                           // 囿
        {"\x01", "c", "\xc4\xab\xaa\x47\xab\xaa"},           // 蘋果囿: AB AA twice, once whole
        {"\x01", "d", "x\xab\xaa"},                          // ASCII, then 囿
        {"\x01", "e", "\xb3\x5c\xa5\x69"},                   // 許可: 許's trail byte is 5C
        {"\x01", "f", "\xaa\x47\xaa\x47"},                   // 果果
    });
    struct Case { const char* query; const char* says; Marks marked; };
    const Case cases[] = {
        {"\xab\xaa", "囿", {0, 1, 1, 1, 0, 0}},
        {"\xaa\x47", "果", {1, 0, 1, 0, 0, 1}},
        {pingguo, "蘋果", {1, 0, 1, 0, 0, 0}},
        {"\xc4\xab\xaa\x47\xab\xaa", "蘋果囿", {0, 0, 1, 0, 0, 0}},
        {"\x47\xaa", "the bytes between two 果", {0, 0, 0, 0, 0, 0}},
        {"\x5c\xa5", "許's trail and 可's lead", {0, 0, 0, 0, 0, 0}},
        {"\xa5\x69", "可", {0, 0, 0, 0, 1, 0}},
        {"x", "ASCII", {0, 0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        int expected = 0;
        for (int32_t m : c.marked) expected += m;
        EXPECT_EQ(searchEntries(table, nullptr, c.query), (uint32_t)expected);
        EXPECT_EQ(marks(table), c.marked);
    }
    // The English column is searched byte for byte, as before: 果 (AA 47) holds 'G', lowered 'g'.
    EntryTable* english = makeTable({{"\x01", "red \xc4\xab\xaa\x47 tea", "x"}});
    EXPECT_EQ(searchEntries(english, "\xab\xaa", nullptr), 1u);
    freeEntryTable(english);
    freeEntryTable(table);
}

// The English query loses its ASCII capitals, never a byte of a double-byte character: 果 is
// AA 47, and 47 is 'G'.
TEST(SearchEntries, TheEnglishQueryIsLoweredOutsideDoubleByteCharacters) {
    w16test::freshRoot();
    showAll();
    EntryTable* table = makeTable({
        {"\x01", "apple pie", "a"},
        {"\x01", "red \xaa\x47 tea", "b"},   // 果 kept as given
        {"\x01", "red \xaa\x67 tea", "c"},   // what lowering its trail byte would make of it
        {"\x01", "x@[`{z", "d"},
    });
    struct Case { const char* query; Marks marked; };
    const Case cases[] = {
        {"APPLE PIE", {1, 0, 0, 0}},
        {"aPpLe", {1, 0, 0, 0}},
        {"RED \xaa\x47", {0, 1, 0, 0}},
        {"Red \xaa\x47 TEA", {0, 1, 0, 0}},
        {"D \xaa\x47 T", {0, 1, 0, 0}},
        {"RED \xaa\x67", {0, 0, 1, 0}},
        {"RED ", {0, 1, 1, 0}},
        {"X@[`{Z", {0, 0, 0, 1}},   // the signs beside the letters stay
        {"x@{", {0, 0, 0, 0}},
        {"RED \xaa", {0, 1, 1, 0}},   // a cut lead byte at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        char query[64];
        strcpy(query, c.query);
        int expected = 0;
        for (int32_t m : c.marked) expected += m;
        EXPECT_EQ(searchEntries(table, query, nullptr), (uint32_t)expected);
        EXPECT_EQ(marks(table), c.marked);
        EXPECT_STREQ(query, c.query);   // the caller's text is left as it was
    }
    // The Chinese query is used as given.
    EXPECT_EQ(searchEntries(table, nullptr, "A"), 0u);
    freeEntryTable(table);
}

TEST(SearchEntries, ACapitalisedQueryFindsALoadedCapitalisedLine) {
    w16test::freshRoot();
    showAll();
    currentSubject = 0;
    std::string path = datatest::writeDataFile("/TARVOLEX.TVL", {"Apple#\xc4\xab\xaa\x47"});
    EntryTable* table = loadEntryFile(nullptr, path.c_str());
    for (const char* query : {"Apple", "APPLE", "apple", "pL"})
        EXPECT_EQ(searchEntries(table, query, nullptr), 1u) << query;
    freeEntryTable(table);
}

TEST(GatherMarked, MarkedEntriesComeFirstInTheirOrder) {
    w16test::freshRoot();
    struct Case { std::vector<datatest::Row> rows; std::vector<std::string> after; };
    const Case cases[] = {
        {{{"", "U1", ""}, {"", "U2", ""}, {"", "M1", "", 1}, {"", "U3", ""}, {"", "M2", "", 1}},
         {"M1", "M2", "U1", "U3", "U2"}},
        {{{"", "U1", ""}, {"", "U2", ""}, {"", "U3", ""}}, {"U1", "U2", "U3"}},
        {{{"", "M1", "", 1}, {"", "M2", "", 1}, {"", "M3", "", 1}}, {"M1", "M2", "M3"}},
        {{{"", "M1", "", 1}, {"", "U1", ""}, {"", "U2", ""}, {"", "M2", "", 1}, {"", "M3", "", 1}},
         {"M1", "M2", "M3", "U1", "U2"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EntryTable* table = makeTable(c.rows);
        EXPECT_EQ(gatherMarked(table), c.rows.size());
        EXPECT_EQ(column(table, 1), c.after);
        for (uint32_t i = 0; i < table->count; i++)
            EXPECT_EQ(table->entries[i].flags, table->entries[i].texts[1][0] == 'M' ? 1 : 0);
        freeEntryTable(table);
    }
}

// The find of the tool panel: search, then gather.
TEST(GatherMarked, AfterASearchTheMatchesLeadTheTable) {
    w16test::freshRoot();
    showAll();
    EntryTable* table = fruitTable();
    EXPECT_EQ(searchEntries(table, nullptr, "\xb1\xf9" /* 梨 */), 2u);
    gatherMarked(table);
    EXPECT_EQ(column(table, 1), (std::vector<std::string>{"pineapple", "pear", "apple", "apple pie",
                                                          "apple", "apple"}));
    EXPECT_EQ(marks(table), (Marks{1, 1, 0, 0, 0, 0}));
    freeEntryTable(table);
}

}  // namespace
