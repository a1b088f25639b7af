// orderByColumn against the grouping and the exchange sort written out step by step, on random
// tables full of equal texts and equal first bytes: equal texts end in no particular order, so
// only the exact procedure gives the same rows. gatherMarked likewise: the unmarked rows end in
// the order its swaps leave them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/ordering.h"
#include "data_support.h"

namespace {

// Unsigned bytes; a text that is a prefix of the other is the smaller.
int compareBytes(const char* a, const char* b) {
    for (size_t i = 0;; i++) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

void swapRecords(std::vector<Entry>& rows, size_t a, size_t b) {
    Entry kept = rows[a];
    rows[a] = rows[b];
    rows[b] = kept;
}

void referenceSortRange(std::vector<Entry>& rows, int textColumn, size_t first, size_t last) {
    if (last <= first) return;
    for (size_t i = first; i <= last; i++) {
        bool changed = false;
        for (size_t j = i + 1; j <= last; j++) {
            int order = compareBytes(rows[i].texts[textColumn], rows[j].texts[textColumn]);
            if (order != 0) {
                changed = true;
                if (order > 0) swapRecords(rows, i, j);
            }
        }
        if (!changed) return;
    }
}

// The ordering exactly as its steps read, on a copy of the records.
void referenceOrder(std::vector<Entry>& rows, int column) {
    const int textColumn = column == 4 ? 2 : column;
    const long long count = (long long)rows.size();
    for (Entry& e : rows)
        e.sortKey = column == 4 ? (uint32_t)strlen(e.texts[2])
                                : (unsigned char)e.texts[textColumn][0];
    long long lo = 255, hi = 0;
    for (const Entry& e : rows) {
        if (e.sortKey < lo) lo = e.sortKey;
        if (e.sortKey > hi) hi = e.sortKey;
    }
    long long start = 0;
    for (long long v = lo; v <= hi; v++) {
        long long next = start + 1;
        for (long long k = start; k < count; k++) {
            if (next <= k) next = k + 1;
            if (rows[k].sortKey == v) continue;
            long long m = next;
            while (m < count && rows[m].sortKey != v) m++;
            if (m >= count) break;
            swapRecords(rows, k, m);
            next = m + 1;
        }
        long long end = start;
        while (end < count && rows[end].sortKey == v) end++;
        if (end - start >= 2 && column != 4) referenceSortRange(rows, textColumn, start, end - 1);
        start = end;
        if (start >= count - 1) break;
    }
}

// A text over a small alphabet, so that equal texts and equal first bytes are common. The
// alphabet holds a Big5 lead byte and a byte above it, to catch signed comparisons.
std::string randomText(std::mt19937& random, int letters, int longest) {
    static const char alphabet[] = {'a', '\xa4', 'b', '\x01', '\xf9'};
    std::string text(std::uniform_int_distribution<int>(0, longest)(random), ' ');
    for (char& c : text) c = alphabet[std::uniform_int_distribution<int>(0, letters - 1)(random)];
    return text;
}

// Random tables full of equal texts and equal first bytes, in every column: sizes 0..200, small
// ones often; now and then Chinese lengths around 255.
std::string randomTable(std::mt19937& random, int round, std::vector<datatest::Row>& rows,
                        int& code) {
    code = (int[]){0, 1, 2, 4}[round % 4];
    const int letters = std::uniform_int_distribution<int>(1, 5)(random);
    const int longest = std::uniform_int_distribution<int>(0, 4)(random);
    const int size = round % 3 == 0 ? std::uniform_int_distribution<int>(0, 8)(random)
                                    : std::uniform_int_distribution<int>(0, 200)(random);
    const bool longTexts = round % 7 == 3;
    for (int i = 0; i < size; i++) {
        datatest::Row row{randomText(random, letters, longest),
                          randomText(random, letters, longest),
                          randomText(random, letters, longest)};
        if (longTexts)
            row.chinese = std::string(std::uniform_int_distribution<int>(250, 262)(random), 'x');
        row.flags = i & 1;
        rows.push_back(row);
    }
    return "code " + std::to_string(code);
}

// Long first-byte groups, as a big dictionary has them: random ones with many repeated texts,
// and rows already in order, in reverse order, and alternating between two runs.
std::string longGroup(std::mt19937& random, int round, std::vector<datatest::Row>& rows,
                      int& code) {
    code = (int[]){1, 2}[round % 2];
    const int size = std::uniform_int_distribution<int>(500, 2500)(random);
    const int shape = round / 2 % 4;   // random, ascending, descending, alternating
    std::vector<std::string> texts;
    for (int i = 0; i < size; i++)
        texts.push_back("a" + randomText(random, 2 + round % 4, 3 + round % 5));
    if (shape == 1) std::sort(texts.begin(), texts.end());
    if (shape == 2) std::sort(texts.rbegin(), texts.rend());
    if (shape == 3)
        for (int i = 0; i < size; i++) texts[i] = i % 2 ? "ab" : "a" + std::to_string(i % 7);
    for (int i = 0; i < size; i++) {
        datatest::Row row{"\x01", "e", "c"};
        (code == 1 ? row.english : row.chinese) = texts[i];
        rows.push_back(row);
    }
    return "code " + std::to_string(code) + " shape " + std::to_string(shape);
}

struct RandomTables {
    const char* name;
    unsigned seed;
    int rounds;
    // Makes one round's rows and the column to order them by; says what it chose.
    std::string (*make)(std::mt19937& random, int round, std::vector<datatest::Row>& rows,
                        int& code);
};
// Printed by name: a test's full name must not hold addresses, which change each build.
void PrintTo(const RandomTables& t, std::ostream* os) { *os << t.name; }

const RandomTables kRandomTables[] = {
    {"RandomTables", 20240611, 1500, randomTable},
    {"LongGroups", 99, 24, longGroup},
};

class OrderByColumnOn : public ::testing::TestWithParam<RandomTables> {};

TEST_P(OrderByColumnOn, GivesTheRowsOfTheStepByStepProcedure) {
    w16test::freshRoot();
    std::mt19937 random(GetParam().seed);
    for (int round = 0; round < GetParam().rounds; round++) {
        std::vector<datatest::Row> rows;
        int code = 0;
        std::string chosen = GetParam().make(random, round, rows, code);
        const int size = (int)rows.size();
        EntryTable* table = datatest::makeTable(rows);
        std::vector<Entry> expected(table->entries, table->entries + table->count);
        referenceOrder(expected, code);

        SCOPED_TRACE("round " + std::to_string(round) + " " + chosen + " size " +
                     std::to_string(size));
        ASSERT_EQ(orderByColumn(table, code, nullptr), (uint32_t)size);
        // Each text is a block of its own, so the pointers name the entries.
        for (int i = 0; i < size; i++) {
            const Entry& got = table->entries[i];
            const Entry& want = expected[i];
            ASSERT_TRUE(got.texts[0] == want.texts[0] && got.texts[1] == want.texts[1] &&
                        got.texts[2] == want.texts[2])
                << "row " << i << ": " << got.texts[code == 4 ? 2 : code] << " where "
                << want.texts[code == 4 ? 2 : code] << " belongs";
            ASSERT_EQ(got.flags, want.flags) << "row " << i;
            ASSERT_EQ(got.sortKey, want.sortKey) << "row " << i;
        }
        freeEntryTable(table);
    }
}

INSTANTIATE_TEST_SUITE_P(, OrderByColumnOn, ::testing::ValuesIn(kRandomTables),
                         [](const auto& info) { return std::string(info.param.name); });

// Gathering exactly as its steps read: every unmarked row takes the first marked row after it,
// searched from the row behind it each time.
void referenceGather(std::vector<Entry>& rows) {
    for (size_t k = 0; k < rows.size(); k++) {
        if (rows[k].flags & 1) continue;
        size_t m = k + 1;
        while (m < rows.size() && !(rows[m].flags & 1)) m++;
        if (m >= rows.size()) return;
        swapRecords(rows, k, m);
    }
}

TEST(GatherMarked, GivesTheRowsOfTheStepByStepProcedureOnRandomMarks) {
    w16test::freshRoot();
    std::mt19937 random(7);
    for (int round = 0; round < 1000; round++) {
        const int size = std::uniform_int_distribution<int>(0, 300)(random);
        // From hardly any marks to nearly all, in runs now and then.
        const int percent = std::uniform_int_distribution<int>(0, 100)(random);
        std::vector<datatest::Row> rows;
        int32_t mark = 0;
        for (int i = 0; i < size; i++) {
            if (round % 2 == 0 || random() % 8 == 0) mark = (int)(random() % 100) < percent;
            rows.push_back({"\x01", std::to_string(i), "x", mark | (i & 2)});
        }
        EntryTable* table = datatest::makeTable(rows);
        std::vector<Entry> expected(table->entries, table->entries + table->count);
        referenceGather(expected);

        SCOPED_TRACE("round " + std::to_string(round) + " size " + std::to_string(size));
        ASSERT_EQ(gatherMarked(table), (uint32_t)size);
        for (int i = 0; i < size; i++)
            ASSERT_TRUE(table->entries[i].texts[1] == expected[i].texts[1] &&
                        table->entries[i].flags == expected[i].flags)
                << "row " << i << ": " << table->entries[i].texts[1] << " where "
                << expected[i].texts[1] << " belongs";
        freeEntryTable(table);
    }
}

}  // namespace
