// searchEntries against the plain procedure (strstr of the lowered English query; strstr and the
// walk over the characters for the Chinese query; the subject's shown flag) on random tables of
// ASCII, capitals and Big5 text, with empty and null queries and hidden subjects. Some texts end
// on the last byte before a page that cannot be read, so a search that reads past a text's end
// into the next page stops the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/ordering.h"
#include "data_support.h"

namespace {

// Bytes the texts are made of: a few letters (so that queries are found), capitals, a blank,
// and Big5 characters whose trail bytes are ASCII ('G' 47, '\' 5C) or repeat a lead byte.
std::string randomPiece(std::mt19937& random) {
    static const char* const pieces[] = {
        "a", "b", "e", "p", "l", "A", "E", " ", "G", "\\",
        "\xaa\x47",   // 果
        "\xc4\xab",   // 蘋
        "\xab\xaa",   // 囿
        "\xb3\x5c",   // 許
        "\xa5\x69",   // 可
        "\xaa\xaa",   // a lead byte as the trail
        "\xa4\x40",   // 一
    };
    return pieces[random() % (sizeof pieces / sizeof pieces[0])];
}

std::string randomText(std::mt19937& random, size_t longest) {
    size_t length = random() % (longest + 1);
    std::string text;
    while (text.size() < length) text += randomPiece(random);
    return text;
}

// A query: null, empty, made up, or a piece of a text of the table (cut anywhere, so that a
// Chinese one may start or end inside a character).
const char* randomQuery(std::mt19937& random, const std::vector<datatest::Row>& rows, bool chinese,
                        std::string& kept) {
    switch (random() % 6) {
    case 0: return nullptr;
    case 1: kept.clear(); return kept.c_str();
    case 2: kept = randomText(random, 4); break;
    default: {
        const std::string& text = chinese ? rows[random() % rows.size()].chinese
                                          : rows[random() % rows.size()].english;
        size_t from = text.empty() ? 0 : random() % text.size();
        size_t length = 1 + random() % (random() % 3 == 0 ? 40 : 5);
        kept = text.substr(from, length);
    }
    }
    if (!kept.empty() && random() % 4 == 0) kept[0] = (char)toupper((unsigned char)kept[0]);
    return kept.c_str();
}

bool plainMatch(const Entry& entry, const char* english, const char* chinese) {
    unsigned subject = (unsigned char)entry.texts[COLUMN_SUBJECT][0];
    if (subject < 1 || subject > SUBJECT_SLOTS || subjects.shown[subject - 1] != 1) return false;
    if (english && *english) {
        std::string lowered = english;
        AnsiLower(lowered.data());
        if (!strstr(entry.texts[COLUMN_ENGLISH], lowered.c_str())) return false;
    }
    if (chinese && *chinese) {
        const char* text = entry.texts[COLUMN_CHINESE];
        bool found = false;
        for (const char* at = strstr(text, chinese); at && !found; at = strstr(at + 1, chinese)) {
            const char* boundary = text;
            while (boundary < at) boundary = AnsiNext(boundary);
            found = boundary == at;
        }
        if (!found) return false;
    }
    return true;
}

TEST(SearchEntriesDifferential, MarksWhatThePlainSearchMarks) {
    w16test::freshRoot();
    std::mt19937 random(1994);
    datatest::GuardedPages guarded(64);
    for (int round = 0; round < 400; round++) {
        std::vector<datatest::Row> rows(1 + random() % 120);
        for (datatest::Row& row : rows) {
            static const int subjectBytes[] = {0, 1, 2, 3, 4, 49, 50, 51};   // 0: empty
            const int subject = subjectBytes[random() % 8];
            row.subject = subject ? std::string(1, (char)subject) : "";
            row.english = randomText(random, random() % 4 == 0 ? 90 : 30);
            row.chinese = randomText(random, random() % 4 == 0 ? 90 : 20);
            row.flags = (int32_t)(random() % 8);
        }
        for (int16_t& shown : subjects.shown) shown = random() % 4 ? 1 : (int16_t)(random() % 3);
        EntryTable* table = datatest::makeTable(rows);
        datatest::MovedTexts moved(table, guarded, random);
        for (int q = 0; q < 12; q++) {
            std::string keptEnglish, keptChinese;
            const char* english = randomQuery(random, rows, false, keptEnglish);
            const char* chinese = randomQuery(random, rows, true, keptChinese);
            std::vector<int32_t> before = datatest::marks(table), expected = before;
            uint32_t expectedCount = 0;
            for (uint32_t i = 0; i < table->count; i++) {
                bool match = plainMatch(table->entries[i], english, chinese);
                expected[i] = (before[i] & ~1) | (match ? 1 : 0);
                expectedCount += match;
            }
            SCOPED_TRACE("round " + std::to_string(round) + " English '" +
                         (english ? english : "(null)") + "' Chinese '" +
                         (chinese ? chinese : "(null)") + "'");
            ASSERT_EQ(searchEntries(table, english, chinese), expectedCount);
            ASSERT_EQ(datatest::marks(table), expected);
        }
        moved.putBack();
        freeEntryTable(table);
    }
    for (int16_t& shown : subjects.shown) shown = 1;
}

}  // namespace
