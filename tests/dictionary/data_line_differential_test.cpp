// The loader's one pass over a line (readStoredLine) against the procedure it replaced, written
// out here as it was: descramble the whole line in place, split it at '#' with the field rules,
// copy the fields and lower-case the English copy with AnsiLower. Single lines of every kind and
// whole files (CR, the end mark, NUL bytes, lines read in pieces) must give the same entries.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data_support.h"
#include "dosrt.h"

namespace {

struct Fields {
    bool accepted = false;
    std::string english, chinese;
    bool operator==(const Fields&) const = default;
};

// The old procedure, byte by byte, on a copy of the NUL-terminated text fgets left in a buffer.
Fields referenceLine(const char* read) {
    char line[DATA_LINE_SIZE + 1];
    strcpy(line, read);
    const size_t length = strlen(line);
    const size_t body = (length > 0 && line[length - 1] == '\n') ? length - 1 : length;
    for (size_t i = 0; i < body; i++) line[i] = (char)(read[body - 1 - i] ^ scrambleKey);

    Fields out;
    const unsigned char first = (unsigned char)line[0];
    if (first == ' ' || (first >= '\t' && first <= '\r')) return out;
    const char* p = line + strcspn(line, "#\n");
    std::string english(line, (size_t)(p - line));
    if (*p != '#') return out;
    p++;
    while (*p && *p != '\n' && (unsigned char)*p <= 0x20) p++;
    if (*p == 0 || *p == '\n') return out;
    const char* chinese = p;
    p += strcspn(p, "#\n");
    out.accepted = true;
    std::vector<char> copy(english.begin(), english.end());
    copy.push_back(0);
    AnsiLower(copy.data());
    out.english = copy.data();
    out.chinese.assign(chinese, p);
    return out;
}

Fields newLine(const char* read) {
    // As the loader holds them: 16 readable bytes in front of the line.
    char stored[16 + DATA_LINE_SIZE] = {};
    char plain[DATA_LINE_SIZE + 16];
    strcpy(stored + 16, read);
    DataLine fields;
    Fields out;
    if (!readStoredLine(stored + 16, strlen(read), plain, fields)) return out;
    out.accepted = true;
    out.english.assign(fields.english, fields.englishLength);
    out.chinese.assign(fields.chinese, fields.chineseLength);
    return out;
}

// Plain bytes chosen to meet every rule: letters and their neighbours, the field and blank bytes,
// lead bytes (with letters after them, which are trail bytes then), 0x80 and 0xFF, and the bytes
// that descramble to NUL or LF.
unsigned char plainByte(std::mt19937& rnd) {
    static const unsigned char odd[] = {'#', '#', ' ', '\t', '\n', '\r', 0x0B, 0x00, 0x20, 0x21,
                                        '@', '[', '`', '{', 'A', 'Z', 'a', 'z', 0x80, 0x81,
                                        0xA4, 0xAA, 0xC4, 0xFE, 0xFF, 0x47, 0x5C, 0x7F, 0x15, 0x1F};
    switch (rnd() % 4) {
    case 0: return odd[rnd() % sizeof odd];
    case 1: return (unsigned char)('A' + rnd() % 26);
    case 2: return (unsigned char)(0x20 + rnd() % 0x60);
    default: return (unsigned char)(0x81 + rnd() % 0x7E);
    }
}

// A stored line as fgets leaves it: no LF but perhaps the last byte, no NUL but the end.
std::string storedLine(const std::string& plain, bool lf) {
    std::string stored(plain.rbegin(), plain.rend());
    for (char& c : stored) c = (char)(c ^ scrambleKey);
    if (lf) stored += '\n';
    return stored;
}

TEST(DataLineOnePass, AgreesWithTheOldProcedureOnEveryKindOfLine) {
    std::vector<std::string> plains = {
        "", "Apple Pie#\xc4\xab\xaa\x47\xa7\xe5", "word", "word#", "word#   \t ", "#\xa4\xa4",
        "a#b#c", "a#   #c", "a #b", " a#b", "\ta#b", "\nA#B", "A\nB#C", "AB#C\nD", "A#\nB",
        "X\xa4" "A#b", "X\xa4#A", "\xa4" "ABCDEFGHIJ#K", "ABCDEFG\xa4" "A#B", "ABCDEFGH\xa4" "A#B",
        "ABCDEFGHIJKLMNO#\xaa\x47", "ABCDEFG#", "ABCDEFGH#x", "ABCDEFGHI#x", "ABC\x80" "DEF#x",
        "ZZ\xff" "ZZ#x", "#", "##", "# #", "#   ", "A#\x01\x02" "b", std::string("AB\0CD#x", 7),
        std::string("AB#\0x", 5), std::string(299, 'Q').replace(150, 1, "#"),
        std::string(299, 'Q').replace(298, 1, "#"), std::string(298, 'Q') + "#z",
    };
    std::mt19937 rnd(20261225);
    for (int n = 0; n < 20000; n++) {
        std::string plain;
        const size_t length = rnd() % 3 == 0 ? rnd() % 300 : rnd() % 40;
        for (size_t i = 0; i < length; i++) plain += (char)plainByte(rnd);
        plains.push_back(plain);
    }
    for (const std::string& plain : plains) {
        for (bool lf : {false, true}) {
            if (plain.size() + lf > DATA_LINE_SIZE - 1) continue;
            std::string stored = storedLine(plain, lf);
            // A stored byte fgets stops at or that ends the text cannot be inside the buffer.
            if (stored.find('\n') < stored.size() - lf) continue;
            SCOPED_TRACE(::testing::PrintToString(plain) + (lf ? " LF" : ""));
            ASSERT_EQ(newLine(stored.c_str()), referenceLine(stored.c_str()));
        }
    }
}

// A random data file in stored bytes: lines of random plain bytes scrambled, some longer than a
// line buffer, with CR LF or LF ends, stray CRs, NUL bytes, sometimes an end mark (0x1A) with lines
// behind it, the last line with or without an end.
std::string randomFile(std::mt19937& rnd) {
    std::string bytes;
    // Now and then more lines than the stream's buffer of 64 KiB holds, so that lines cross it.
    const int lines = (int)(rnd() % 40 == 0 ? 3000 + rnd() % 3000 : rnd() % 60);
    for (int n = 0; n < lines; n++) {
        std::string plain;
        const size_t length = rnd() % 8 == 0 ? 250 + rnd() % 700 : rnd() % 50;
        for (size_t i = 0; i < length; i++) plain += (char)plainByte(rnd);
        if (rnd() % 2) plain.replace(0, std::min<size_t>(plain.size(), 3), "Ab#");
        std::string stored = storedLine(plain, false);
        for (char& c : stored)
            if (rnd() % 100 == 0) c = "\r\0\x1a"[rnd() % 3];
        bytes += stored;
        if (n + 1 < lines || rnd() % 2) bytes += rnd() % 2 ? "\r\n" : "\n";
    }
    return bytes;
}

// The rows the old loader made (subject, English, Chinese): every piece fgets gives, through the
// old procedure; a file that gives none, one empty entry.
std::vector<std::vector<std::string>> referenceFile(const std::string& path, int subject) {
    std::vector<std::vector<std::string>> rows;
    DOSFILE* file = dos_fopen(path.c_str(), "r");
    char line[DATA_LINE_SIZE];
    while (dos_fgets(line, sizeof line, file)) {
        Fields f = referenceLine(line);
        if (f.accepted) rows.push_back({std::string(1, (char)(subject + 1)), f.english, f.chinese});
    }
    dos_fclose(file);
    if (rows.empty()) rows.push_back({"", "", ""});
    return rows;
}

TEST(DataLineOnePass, LoadsRandomFilesEntryByEntryAsTheOldProcedure) {
    w16test::freshRoot();
    std::mt19937 rnd(1225);
    for (int n = 0; n < 300; n++) {
        const std::string bytes = randomFile(rnd);
        w16test::writeFile(w16test::driveC() + "/RANDOM.TVL", bytes);
        SCOPED_TRACE(::testing::PrintToString(bytes));
        currentSubject = (int16_t)(n % 50);
        EntryTable* table = loadEntryFile(nullptr, "C:\\RANDOM.TVL");
        ASSERT_NE(table, nullptr);
        const auto expected = referenceFile("C:\\RANDOM.TVL", n % 50);
        ASSERT_EQ(table->count, expected.size());
        for (size_t i = 0; i < expected.size(); i++) {
            for (int c = 0; c < 3; c++) EXPECT_EQ(table->entries[i].texts[c], expected[i][c]) << i;
            EXPECT_EQ(table->entries[i].sortKey, 0u);
            EXPECT_EQ(table->entries[i].flags, 0);
        }
        freeEntryTable(table);
    }
    currentSubject = 0;
}

}  // namespace
