/*
 * Checks orderByColumn and sortRange on small tables whose expected rows are written out by hand.
 * Each test builds a table from literal rows, orders it in place, reads a column back in row order
 * and frees the table. A row carries an English text, a Chinese text or a subject byte that the
 * test does not sort by, so the rows can still be followed after they move. The progress test also
 * collects the callback's calls in a list shared at file level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ordering.h"
#include "data_support.h"

using datatest::column;
using datatest::makeTable;
using datatest::Row;

namespace {

using Texts = std::vector<std::string>;

// Rows told apart by their Chinese text; the column under test holds the given texts.
EntryTable* tableOf(int col, const Texts& texts) {
    std::vector<Row> rows;
    for (size_t i = 0; i < texts.size(); i++) {
        // The running number is written first and then overwritten when col is 2, so in that case
        // only the given texts tell the rows apart.
        Row row{"\x01", "e", std::to_string(i)};
        (col == 0 ? row.subject : col == 1 ? row.english : row.chinese) = texts[i];
        rows.push_back(row);
    }
    return makeTable(rows);
}

TEST(OrderByColumn, TextColumnsEndInAscendingByteOrder) {
    w16test::freshRoot();
    struct Case { int col; Texts before, after; };
    // Bytes compare as unsigned, so Big5 lead bytes such as C4 come after all ASCII, and a prefix
    // comes before the longer text. In the last case A4 40 AF EB precedes A4 A4 although it is
    // longer, because 40 is less than A4 at the second byte.
    const Case cases[] = {
        {1,
         {"apple", "", "Apple", "\xc4\xab\xaa\x47" /* 蘋果 */, "1 apple", "apple pie", "app", "Zoo"},
         {"", "1 apple", "Apple", "Zoo", "app", "apple", "apple pie", "\xc4\xab\xaa\x47"}},
        {0, {"\x03", "\x01", "", "\x02", "\x01"}, {"", "\x01", "\x01", "\x02", "\x03"}},
        {2,
         {"\xc4\xab\xaa\x47", "\xa4\xa4", "x", "\xa4\x40\xaf\xeb", "\xc4\xab"},
         {"x", "\xa4\x40\xaf\xeb", "\xa4\xa4", "\xc4\xab", "\xc4\xab\xaa\x47"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        EntryTable* table = tableOf(c.col, c.before);
        EXPECT_EQ(orderByColumn(table, c.col, nullptr), c.before.size());
        EXPECT_EQ(column(table, c.col), c.after);
        freeEntryTable(table);
    }
}

TEST(OrderByColumn, WholeRecordsMove) {
    w16test::freshRoot();
    EntryTable* table = makeTable({{"\x02", "pear", "p", 1}, {"\x01", "fig", "f", 0},
                                   {"\x03", "apple", "a", 1}});
    orderByColumn(table, 1, nullptr);
    EXPECT_EQ(column(table, 1), (Texts{"apple", "fig", "pear"}));
    EXPECT_EQ(column(table, 0), (Texts{"\x03", "\x01", "\x02"}));
    EXPECT_EQ(column(table, 2), (Texts{"a", "f", "p"}));
    EXPECT_EQ(datatest::marks(table), (std::vector<int32_t>{1, 0, 1}));
    freeEntryTable(table);
}

// Equal keys keep no particular order: the order that the grouping and the exchange sort give.
TEST(OrderByColumn, EqualKeysEndInTheOrderTheProcedureGives) {
    w16test::freshRoot();
    {
        // Chinese lengths 4, 6, 4, 2 for rows A, B, C, D.
        EntryTable* table = makeTable({{"\x01", "A", "1234"}, {"\x01", "B", "123456"},
                                       {"\x01", "C", "1234"}, {"\x01", "D", "12"}});
        EXPECT_EQ(orderByColumn(table, ORDER_CHINESE_LENGTH, nullptr), 4u);
        // Length 2 first swaps A with D, giving D B C A. Length 4 then swaps B with C and B with
        // A, giving D C A B, so C ends before A although it started after it.
        EXPECT_EQ(column(table, 1), (Texts{"D", "C", "A", "B"}));
        freeEntryTable(table);
    }
    {
        EntryTable* table = makeTable({{"\x01", "b", "1"}, {"\x01", "a", "2"}, {"\x01", "b", "3"},
                                       {"\x01", "a", "4"}});
        orderByColumn(table, 1, nullptr);
        // Gathering the a rows swaps row 1 with 2, then row 1 with 4, which leaves 2 4 3 1. Equal
        // texts are not swapped afterwards, so 3 stays ahead of 1.
        EXPECT_EQ(column(table, 2), (Texts{"2", "4", "3", "1"}));
        freeEntryTable(table);
    }
}

TEST(OrderByColumn, ChineseLengthOrdersByBytes) {
    w16test::freshRoot();
    {
        EntryTable* table = makeTable({{"\x01", "a", "\xa4\xa4\xa4\xe5"}, {"\x01", "b", ""},
                                       {"\x01", "c", "\xa4\xa4"}, {"\x01", "d", "abc"}});
        orderByColumn(table, ORDER_CHINESE_LENGTH, nullptr);
        // The two Big5 characters of row a count as 4 bytes, so it follows the three letters of
        // row d. Counted in characters it would come before d.
        EXPECT_EQ(column(table, 1), (Texts{"b", "c", "d", "a"}));
        EXPECT_EQ(table->entries[3].sortKey, 4u);
        freeEntryTable(table);
    }
    {
        // Every length above 255.
        EntryTable* table = makeTable({{"\x01", "a", std::string(400, 'x')},
                                       {"\x01", "b", std::string(256, 'x')},
                                       {"\x01", "c", std::string(300, 'x')}});
        orderByColumn(table, ORDER_CHINESE_LENGTH, nullptr);
        EXPECT_EQ(column(table, 1), (Texts{"b", "c", "a"}));
        freeEntryTable(table);
    }
    {
        // All of one length: nothing moves.
        EntryTable* table = makeTable({{"\x01", "z", "ab"}, {"\x01", "y", "cd"}, {"\x01", "x", "ef"}});
        orderByColumn(table, ORDER_CHINESE_LENGTH, nullptr);
        EXPECT_EQ(column(table, 1), (Texts{"z", "y", "x"}));
        freeEntryTable(table);
    }
}

TEST(OrderByColumn, OtherCodesAreRefused) {
    w16test::freshRoot();
    for (int code : {3, 5, -1, 255}) {
        EntryTable* table = makeTable({{"\x02", "b", "x"}, {"\x01", "a", "yy"}});
        table->entries[0].sortKey = 77;
        // A refused code returns 0 and leaves both the row order and the sort keys alone, which
        // the planted 77 shows.
        EXPECT_EQ(orderByColumn(table, code, nullptr), 0u) << code;
        EXPECT_EQ(column(table, 1), (Texts{"b", "a"}));
        EXPECT_EQ(table->entries[0].sortKey, 77u);
        freeEntryTable(table);
    }
}

TEST(OrderByColumn, SmallTablesStayAsTheyAre) {
    w16test::freshRoot();
    for (int code : {0, 1, 2, 4}) {
        EntryTable* one = makeTable({{"\x05", "only", "one"}});
        EXPECT_EQ(orderByColumn(one, code, nullptr), 1u);
        EXPECT_STREQ(one->entries[0].texts[1], "only");
        freeEntryTable(one);
        EntryTable* none = makeTable({});
        // An empty table also gives 0, so the result alone does not tell it from a refused code.
        EXPECT_EQ(orderByColumn(none, code, nullptr), 0u);
        freeEntryTable(none);
    }
}

TEST(SortRange, OrdersOnlyTheRange) {
    w16test::freshRoot();
    EntryTable* table = tableOf(1, {"d", "ab", "aa", "ac", "a", "b"});
    orderByColumn(table, 1, nullptr);   // remembers the English column
    table->entries[1].texts[1][0] = 'z';   // "aa" becomes "za"
    table->entries[4].texts[1][0] = '0';   // "b" becomes "0"
    // The table now reads a, za, ab, ac, 0, d. Both bounds are inclusive, so rows 1 to 3 become
    // ab, ac, za, while 0 stays in row 4 although it would sort before them all.
    sortRange(table, 1, 3);
    EXPECT_EQ(column(table, 1), (Texts{"a", "ab", "ac", "za", "0", "d"}));
    // A range of one row and a range whose end lies before its start both change nothing.
    sortRange(table, 3, 3);
    sortRange(table, 4, 2);
    EXPECT_EQ(column(table, 1), (Texts{"a", "ab", "ac", "za", "0", "d"}));
    freeEntryTable(table);
}

// What an ordering tells its progress: done 0 to clear, then one call a key value from lo (each
// the value less lo, of hi less lo) until the rows are placed, then the whole range.
std::vector<std::pair<int, int>> told;
// The callback receives only the two numbers, so the calls have to be gathered in a variable
// outside the test.
void record(int16_t done, int16_t total) { told.push_back({done, total}); }

TEST(OrderByColumn, TellsItsProgressOnceAKeyValue) {
    w16test::freshRoot();
    using Calls = std::vector<std::pair<int, int>>;
    struct Case { int code; Texts texts; Calls calls; };
    // For a, c, e the range is 4. The value 1 is told although no row starts with b, and 3 is
    // skipped because placing c leaves just the last row, which is then already in place.
    const Case cases[] = {
        {1, {"b", "a", "c"}, {{0, 0}, {0, 2}, {1, 2}, {2, 2}}},
        {1, {"a", "a", "a"}, {{0, 0}, {0, 0}, {0, 0}}},   // a range of 0
        {1, {"a", "c", "e"}, {{0, 0}, {0, 4}, {1, 4}, {2, 4}, {4, 4}}},
        {4, {"xx", "x", "xxx", "x"}, {{0, 0}, {0, 2}, {1, 2}, {2, 2}}},
        {3, {"b", "a"}, {}},   // refused: nothing told
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EntryTable* table = tableOf(c.code == 4 ? 2 : 1, c.texts);
        // The list outlives each case, so it is emptied before the ordering. Otherwise the refused
        // code would seem to have told the calls of the case before it.
        told.clear();
        orderByColumn(table, c.code, record);
        EXPECT_EQ(told, c.calls);
        freeEntryTable(table);
    }
}

}  // namespace
