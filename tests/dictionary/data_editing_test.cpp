/*
 * Checks the operations that change a loaded table in place, from single inserts and deletes to
 * marks. Each test builds a small table with rowsOf, calls the operation, then compares whole
 * columns and the flags of the rows. What matters is which data travels: a single insert or delete
 * shifts the texts while the marks keep their row numbers, but deleteMarked moves whole records.
 * Two tests also take a table down to no entries, where its block is freed, and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/editing.h"
#include "data_support.h"

using datatest::column;
using datatest::makeTable;
using datatest::marks;

namespace {

using Texts = std::vector<std::string>;
using Marks = std::vector<int32_t>;

// Rows with English texts and marks as given.
EntryTable* rowsOf(const Texts& english, const Marks& flags) {
    // The Chinese text is made from the English one, so a test can tell when the two columns of a
    // row have come apart. Flags are indexed by the English texts, so there must be at least as
    // many of them.
    std::vector<datatest::Row> rows;
    for (size_t i = 0; i < english.size(); i++)
        rows.push_back({"\x01", english[i], english[i] + "-zh", flags[i]});
    return makeTable(rows);
}

void expectEmptyEntry(const EntryTable* table, uint32_t row) {
    // The texts must be empty strings: a null pointer fails here, since EXPECT_STREQ tells null
    // from "".
    for (int col = 0; col < 3; col++) EXPECT_STREQ(table->entries[row].texts[col], "") << col;
    EXPECT_EQ(table->entries[row].sortKey, 0u);
    EXPECT_EQ(table->entries[row].flags, 0);
}

TEST(InsertEntry, MovesTextsButLeavesMarksOnTheirRows) {
    w16test::freshRoot();
    EntryTable* table = rowsOf({"A", "B", "C"}, {1, 0, 1});
    EXPECT_EQ(insertEntry(table, 1), 4u);
    EXPECT_EQ(column(table, 1), (Texts{"A", "", "B", "C"}));
    EXPECT_EQ(column(table, 2), (Texts{"A-zh", "", "B-zh", "C-zh"}));
    // Row 2 stays marked, so the mark that was C's is now B's, while C in row 3 has none.
    EXPECT_EQ(marks(table), (Marks{1, 0, 1, 0}));
    expectEmptyEntry(table, 1);
    freeEntryTable(table);
}

TEST(InsertEntry, AtTheStartAndPastTheEnd) {
    w16test::freshRoot();
    struct Case { uint32_t row; Texts after; };
    // Row 3 equals the count and appends; 99 is cut down to the same place.
    for (Case c : {Case{0, {"", "A", "B", "C"}}, Case{3, {"A", "B", "C", ""}},
                   Case{99, {"A", "B", "C", ""}}}) {
        EntryTable* table = rowsOf({"A", "B", "C"}, {0, 0, 0});
        EXPECT_EQ(insertEntry(table, c.row), 4u);
        EXPECT_EQ(column(table, 1), c.after) << c.row;
        freeEntryTable(table);
    }
}

TEST(DeleteEntry, MovesTextsButLeavesMarksOnTheirRows) {
    w16test::freshRoot();
    EntryTable* table = rowsOf({"A", "B", "C", "D"}, {0, 1, 0, 1});
    EXPECT_EQ(deleteEntry(table, 1), 3u);
    EXPECT_EQ(column(table, 1), (Texts{"A", "C", "D"}));
    EXPECT_EQ(column(table, 2), (Texts{"A-zh", "C-zh", "D-zh"}));
    // Row 1 keeps its mark, which passes from B to C; D moves up to row 2 and loses its own.
    EXPECT_EQ(marks(table), (Marks{0, 1, 0}));
    EXPECT_LT(GlobalSize(table->block), 4 * sizeof(Entry));

    EXPECT_EQ(deleteEntry(table, 3), 3u);   // row count: nothing happens
    EXPECT_EQ(column(table, 1), (Texts{"A", "C", "D"}));
    EXPECT_EQ(deleteEntry(table, 2), 2u);
    EXPECT_EQ(column(table, 1), (Texts{"A", "C"}));
    freeEntryTable(table);
}

TEST(DeleteEntry, TheLastEntryTakesTheBlockWithIt) {
    w16test::freshRoot();
    EntryTable* table = rowsOf({"A"}, {1});
    EXPECT_EQ(deleteEntry(table, 0), 0u);
    EXPECT_EQ(table->block, 0);
    // With no entries left, row 5 becomes row 0 and a block is made anew.
    EXPECT_EQ(insertEntry(table, 5), 1u);
    ASSERT_NE(table->block, 0);
    expectEmptyEntry(table, 0);
    freeEntryTable(table);
}

TEST(DeleteMarked, RemovesWholeRecordsAndKeepsTheOrder) {
    w16test::freshRoot();
    struct Case { Texts english; Marks flags; Texts after; };
    const Case cases[] = {
        {{"A", "B", "C", "D"}, {0, 1, 0, 1}, {"A", "C"}},
        {{"A", "B", "C", "D"}, {1, 1, 0, 0}, {"C", "D"}},
        {{"A", "B", "C"}, {0, 0, 0}, {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        EntryTable* table = rowsOf(c.english, c.flags);
        EXPECT_EQ(deleteMarked(table), c.after.size());
        EXPECT_EQ(column(table, 1), c.after);
        // Survivors are unmarked even in rows that held marks: in the second case C and D move
        // into rows 0 and 1, both marked before.
        EXPECT_EQ(marks(table), Marks(c.after.size(), 0));
        for (uint32_t i = 0; i < table->count; i++)
            EXPECT_EQ(table->entries[i].texts[2], c.after[i] + "-zh");
        freeEntryTable(table);
    }
}

TEST(DeleteMarked, EveryEntryMarkedLeavesAnEmptyTableThatTakesAnInsert) {
    w16test::freshRoot();
    EntryTable* table = rowsOf({"A", "B"}, {1, 1});
    EXPECT_EQ(deleteMarked(table), 0u);
    EXPECT_EQ(table->block, 0);
    EXPECT_EQ(deleteMarked(table), 0u);
    EXPECT_EQ(entryText(table, 0, 1), nullptr);
    EXPECT_EQ(insertEntry(table, 0), 1u);
    expectEmptyEntry(table, 0);
    freeEntryTable(table);
}

TEST(RowAccess, RowsPastTheEndAreIgnored) {
    w16test::freshRoot();
    EntryTable* table = rowsOf({"A", "B"}, {0, 1});
    EXPECT_STREQ(entryText(table, 0, 1), "A");
    EXPECT_STREQ(entryText(table, 1, 2), "B-zh");
    EXPECT_STREQ(entryText(table, 1, 0), "\x01");
    EXPECT_EQ(entryText(table, 2, 1), nullptr);
    EXPECT_EQ(entryMarked(table, 1), 1);
    EXPECT_EQ(entryMarked(table, 2), 0);
    EXPECT_EQ(setEntryMarked(table, 0, 1), 1);
    // The result is the mark asked for, though row 2 does not exist, so it does not tell whether a
    // mark was stored.
    EXPECT_EQ(setEntryMarked(table, 2, 1), 1);
    EXPECT_EQ(setEntryMarked(table, 1, 0), 0);
    EXPECT_EQ(marks(table), (Marks{1, 0}));
    freeEntryTable(table);
}

TEST(Marks, MarkAllAndInvertTouchOnlyBitZero) {
    w16test::freshRoot();
    EntryTable* table = rowsOf({"A", "B", "C"}, {0, 1, 4});
    Marks before = marks(table);
    EXPECT_EQ(invertMarks(table), 3u);
    EXPECT_EQ(marks(table), (Marks{1, 0, 5}));
    invertMarks(table);
    EXPECT_EQ(marks(table), before);
    // Three is the number of entries, not of marks newly set: B was marked already.
    EXPECT_EQ(markAll(table), 3u);
    EXPECT_EQ(marks(table), (Marks{1, 1, 5}));
    invertMarks(table);
    EXPECT_EQ(marks(table), (Marks{0, 0, 4}));
    freeEntryTable(table);
}

}  // namespace
