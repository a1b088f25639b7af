/*
 * Writes small stored files, loads them with loadEntryFile and checks the table that comes out;
 * resizeEntryBlock and descrambleLine are also tested directly. Test data starts as plain
 * "english#chinese" lines, is scrambled into a file and comes back as entries holding a subject
 * byte, the English text and the Chinese text. The subject is taken from the global
 * currentSubject, so it has to be set before a load whose subject matters. Passing null makes a
 * new table, while passing a table appends to it, in one block that grows in steps and is cut to
 * size at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/entry_table.h"
#include "../common/box_recorder.h"
#include "data_support.h"

using datatest::column;
using datatest::scrambled;
using datatest::writeDataFile;

namespace {

// A valid line put behind each tested one. Without it a refused line would leave a file with no
// entries, which loads as one empty entry, and the count would be 1 whether the line was taken or
// not.
const std::string sentinel = "zz#end";

// The two expected texts are compared only when accepted is true.
struct LineCase {
    const char* line;
    bool accepted;
    const char* english;
    const char* chinese;
};

TEST(DataLines, EachLineIsReadByTheFieldRules) {
    w16test::freshRoot();
    currentSubject = 0;
    // English runs up to the first '#' and is lower-cased; blanks behind that '#' are skipped, and
    // the Chinese runs to the next '#' or the line's end. A line is refused if it starts with a
    // blank, has no '#', or has nothing but blanks after it. "a#   #c" still passes, with empty
    // Chinese, because the second '#' is something left to read. In "Big \xaa\x47 Tree" the byte
    // 0x47 is also the letter 'G', but as the second half of a Big5 character it must not be
    // lower-cased.
    const LineCase cases[] = {
        {"Apple Pie#\xc4\xab\xaa\x47\xa7\xe5" /* 蘋果批 */, true, "apple pie",
         "\xc4\xab\xaa\x47\xa7\xe5"},
        {"Big \xaa\x47 Tree#x" /* 果 in the English */, true, "big \xaa\x47 tree", "x"},
        {"word", false, "", ""},
        {"word#", false, "", ""},
        {"word#   \t ", false, "", ""},
        {"#\xa4\xa4\xa4\xe5" /* 中文 */, true, "", "\xa4\xa4\xa4\xe5"},
        {"a#b#c", true, "a", "b"},
        {"a#   #c", true, "a", ""},
        {"a #b", true, "a ", "b"},
        {"a#  b c  ", true, "a", "b c  "},
        {" a#b", false, "", ""},
        {"\ta#b", false, "", ""},
        {"\x0b" "a#b", false, "", ""},
        {"MiXeD 4 CASE#X", true, "mixed 4 case", "X"},
        {"permit#\xb3\x5c\xa5\x69" /* 許可 */, true, "permit", "\xb3\x5c\xa5\x69"},
    };
    int n = 0;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::string path = writeDataFile("/CASE" + std::to_string(n++) + ".TVL", {c.line, sentinel});
        EntryTable* table = loadEntryFile(nullptr, path.c_str());
        ASSERT_NE(table, nullptr);
        if (c.accepted) {
            ASSERT_EQ(table->count, 2u);
            EXPECT_STREQ(table->entries[0].texts[1], c.english);
            EXPECT_STREQ(table->entries[0].texts[2], c.chinese);
            EXPECT_STREQ(table->entries[0].texts[0], "\x01");
            EXPECT_EQ(table->entries[0].sortKey, 0u);
            EXPECT_EQ(table->entries[0].flags, 0);
        } else {
            ASSERT_EQ(table->count, 1u);
            // The one entry has to be the sentinel; a count of 1 alone would also fit the empty
            // entry of a file without entries.
            EXPECT_STREQ(table->entries[0].texts[1], "zz");
        }
        freeEntryTable(table);
    }
}

TEST(DataLines, TheSubjectByteIsTheCurrentSubjectPlusOne) {
    w16test::freshRoot();
    std::string path = writeDataFile("/FOOD.TVL", {"Apple Pie#\xc4\xab\xaa\x47\xa7\xe5"});
    // Only the low byte of the subject counts: 0x103 gives 3 + 1 = 4, the same as subject 3, and
    // 49 gives 50. Subject 0 is stored as 1, so its text is not an empty string.
    for (int subject : {0, 3, 49, 0x103}) {
        currentSubject = (int16_t)subject;
        EntryTable* table = loadEntryFile(nullptr, path.c_str());
        ASSERT_EQ(table->count, 1u);
        EXPECT_EQ(std::string(table->entries[0].texts[0]),
                  std::string(1, (char)((subject & 0xFF) + 1)))
            << subject;
        freeEntryTable(table);
    }
    // The last round left the global at 0x103.
    currentSubject = 0;
}

TEST(DataLines, TextStreamRulesApply) {
    std::string c = w16test::driveC();
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> english;
    };
    // The third line is written only behind an end mark (0x1A), so "three" must not turn up in any
    // case. In EOFMID the mark follows "two" directly, and that unfinished line still counts as an
    // entry.
    const std::string a = scrambled("one#1"), b = scrambled("two#2"), d = scrambled("three#3");
    const Case cases[] = {
        {"CRLF", a + "\r\n" + b + "\r\n", {"one", "two"}},
        {"LASTLINE", a + "\n" + b, {"one", "two"}},
        {"EOFBYTE", a + "\n" + b + "\n\x1a" + d + "\n", {"one", "two"}},
        {"EOFMID", a + "\n" + b + "\x1a" + d + "\n", {"one", "two"}},
        {"BLANKS", "\n\n" + a + "\n\r\n" + b + "\n\n", {"one", "two"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        w16test::writeFile(c + "/" + k.name + ".TVL", k.bytes);
        EntryTable* table = loadEntryFile(nullptr, (std::string("C:\\") + k.name + ".TVL").c_str());
        ASSERT_NE(table, nullptr);
        // Stored lines are reversed, so a CR left before the LF would end up in front of the
        // English text and make this comparison fail.
        EXPECT_EQ(column(table, 1), k.english);
        EXPECT_EQ(column(table, 2).back().find('\r'), std::string::npos);
        freeEntryTable(table);
    }
}

TEST(DataLines, LongStoredLinesAreReadInPiecesOf299Bytes) {
    // 2 + 297 and 6 + 293 both make 299, the most that one read takes. The LF behind the first
    // line is therefore left for the next read, which finds a blank line and adds no row.
    std::string c = w16test::driveC();
    // A plain line of exactly 299 bytes is read whole.
    std::string whole = "w#" + std::string(297, 'x');
    // A stored line of 299 + n bytes: the first 299 bytes are a line of their own.
    std::string first = "first#" + std::string(293, 'y');
    std::string second = "second#z";
    ASSERT_EQ(whole.size(), 299u);
    ASSERT_EQ(first.size(), 299u);
    // The two parts are scrambled one by one because each piece is reversed on its own when read.
    // Scrambled as a single line, the first 299 stored bytes would hold the end of the plain text
    // instead of its beginning.
    std::string bytes = scrambled(whole) + "\n" + scrambled(first) + scrambled(second) + "\n" +
                        scrambled(sentinel) + "\n";
    w16test::writeFile(c + "/LONG.TVL", bytes);
    EntryTable* table = loadEntryFile(nullptr, "C:\\LONG.TVL");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(column(table, 1), (std::vector<std::string>{"w", "first", "second", "zz"}));
    EXPECT_EQ(std::string(table->entries[0].texts[2]), std::string(297, 'x'));
    EXPECT_EQ(std::string(table->entries[1].texts[2]), std::string(293, 'y'));
    EXPECT_STREQ(table->entries[2].texts[2], "z");
    freeEntryTable(table);
}

TEST(LoadEntryFile, AFileWithoutEntriesGivesOneEmptyEntry) {
    w16test::freshRoot();
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{}, std::vector<std::string>{"", " a#b", "word", "x#  "}}) {
        std::string path = writeDataFile("/TARVOLEX.TVL", lines);
        EntryTable* table = loadEntryFile(nullptr, path.c_str());
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->count, 1u);
        // The placeholder has no subject byte either: all three texts are empty strings, not null.
        for (int col = 0; col < 3; col++) EXPECT_STREQ(table->entries[0].texts[col], "");
        EXPECT_EQ(table->entries[0].flags, 0);
        freeEntryTable(table);
    }
}

TEST(LoadEntryFile, SubjectFilesAppendBehindTheTable) {
    w16test::freshRoot();
    std::string general = writeDataFile("/DICT/TARVOLEX.TVL", {"hello#\xa7\x41\xa6\x6e", "apple#x"});
    std::string food = writeDataFile("/DICT/FOOD.TVL", {"Apple Juice#y", "pear#z"});
    std::string empty = writeDataFile("/DICT/EMPTY.TVL", {"no second field", ""});

    currentSubject = 0;
    EntryTable* table = loadEntryFile(nullptr, general.c_str());
    ASSERT_NE(table, nullptr);
    // The loader stamps the subject current at the time of the load, so this has to change before
    // each file; column 0 then shows which file an entry came from.
    currentSubject = 1;
    EXPECT_EQ(loadEntryFile(table, food.c_str()), table);
    currentSubject = 2;
    EXPECT_EQ(loadEntryFile(table, empty.c_str()), table);   // adds nothing

    EXPECT_EQ(table->count, 4u);
    EXPECT_EQ(column(table, 0), (std::vector<std::string>{"\x01", "\x01", "\x02", "\x02"}));
    EXPECT_EQ(column(table, 1), (std::vector<std::string>{"hello", "apple", "apple juice", "pear"}));
    // The block holds exactly the entries, and stays locked once.
    EXPECT_GE(GlobalSize(table->block), 4 * sizeof(Entry));
    EXPECT_LT(GlobalSize(table->block), 5 * sizeof(Entry));
    EXPECT_EQ(GlobalFlags(table->block) & 0xFF, 1);
    freeEntryTable(table);
}

TEST(LoadEntryFile, AMissingFileChangesNothing) {
    w16test::freshRoot();
    EXPECT_EQ(loadEntryFile(nullptr, "C:\\NONE\\TARVOLEX.TVL"), nullptr);

    std::string general = writeDataFile("/TARVOLEX.TVL", {"a#b", "c#d"});
    EntryTable* table = loadEntryFile(nullptr, general.c_str());
    // Kept to show that a failed load does not move the block or the texts, so pointers into the
    // table stay valid.
    Entry* entries = table->entries;
    HGLOBAL block = table->block;
    char* text = entries[1].texts[1];
    // Null here means that the file was not loaded, not that the table is gone. A caller that
    // assigned the result to its only table pointer would lose a table that is still whole.
    EXPECT_EQ(loadEntryFile(table, "C:\\MISSING.TVL"), nullptr);
    EXPECT_EQ(table->count, 2u);
    EXPECT_EQ(table->block, block);
    EXPECT_EQ(table->entries, entries);
    EXPECT_EQ(table->entries[1].texts[1], text);
    EXPECT_EQ(GlobalFlags(table->block) & 0xFF, 1);
    freeEntryTable(table);
}

// The block grows in steps of 20000 records, the first time just before record 19999 is filled;
// loads on either side of each step keep every entry.
TEST(LoadEntryFile, LargeFilesKeepEveryEntryAcrossTheGrowthSteps) {
    w16test::freshRoot();
    // 19999 lines end at record 19998 and need no growth, while 20000 lines fill record 19999 and
    // do. The second step lies between 39999 and 40000 lines in the same way.
    for (uint32_t lines : {19998u, 19999u, 20000u, 20001u, 39999u, 40000u, 40001u}) {
        SCOPED_TRACE(lines);
        std::vector<std::string> plain;
        for (uint32_t i = 0; i < lines; i++) plain.push_back("w" + std::to_string(i) + "#c");
        std::string path = writeDataFile("/BIG.TVL", plain);
        EntryTable* table = loadEntryFile(nullptr, path.c_str());
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->count, lines);
        EXPECT_GE(GlobalSize(table->block), lines * sizeof(Entry));
        // Room for less than one record more than needed: what the last step reserved beyond the
        // entries has been given back.
        EXPECT_LT(GlobalSize(table->block), (lines + 1) * sizeof(Entry));
        for (uint32_t i = 0; i < lines; i++) {
            ASSERT_EQ(table->entries[i].texts[1], "w" + std::to_string(i));
            ASSERT_STREQ(table->entries[i].texts[2], "c");
        }
        // Appending a file of its own size to it keeps both.
        EXPECT_EQ(loadEntryFile(table, path.c_str()), table);
        ASSERT_EQ(table->count, 2 * lines);
        // The last entry of the second copy carries the file's last number, so the appended
        // entries follow the first copy without a gap.
        EXPECT_EQ(table->entries[2 * lines - 1].texts[1], "w" + std::to_string(lines - 1));
        freeEntryTable(table);
    }
}

// The kernel gives no global block above 16 MiB (524,288 records). A table of 500,000 records
// takes a file's first step (520,000 records) but not its second (540,000): so the load stops
// exactly where the block has to grow, just before the file's 20,000th entry.
TEST(LoadEntryFile, TheBlockGrowsJustBeforeTheLastRecordOfItsCapacity) {
    w16test::freshRoot();
    BoxRecorder rec;
    const uint32_t held = 500000;
    EntryTable* table = datatest::makeTable({});
    ASSERT_NE(resizeEntryBlock(table, held * sizeof(Entry)), nullptr);
    // Set by hand so that the load takes the zero-filled records as existing entries and puts its
    // first one at index 500,000.
    table->count = held;   // records without texts
    std::vector<std::string> plain;
    for (int i = 0; i < 20005; i++) plain.push_back("w" + std::to_string(i) + "#c");
    std::string path = writeDataFile("/STEP.TVL", plain);
    // A load cut short by lack of memory still returns the table, with the entries read so far,
    // unlike one whose file is missing.
    EXPECT_EQ(loadEntryFile(table, path.c_str()), table);
    // One box although six lines were still to come: the load gives up at the first growth that
    // fails.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "[continue?]can't alloc. mem.");
    ASSERT_EQ(table->count, held + 19999);
    EXPECT_STREQ(table->entries[held].texts[1], "w0");
    EXPECT_STREQ(table->entries[held + 19998].texts[1], "w19998");
    freeEntryTable(table);
}

TEST(ResizeEntryBlock, FreesAtZeroAndMakesANewBlockAfterwards) {
    w16test::freshRoot();
    EntryTable* table = datatest::makeTable({});
    ASSERT_NE(resizeEntryBlock(table, 2 * sizeof(Entry)), nullptr);
    EXPECT_EQ(GlobalFlags(table->block) & 0xFF, 1);
    // Size 0 frees the block and clears both block and entries, so null is the expected result
    // here and not a failure.
    EXPECT_EQ(resizeEntryBlock(table, 0), nullptr);
    EXPECT_EQ(table->block, 0);
    EXPECT_EQ(table->entries, nullptr);
    Entry* entries = resizeEntryBlock(table, 3 * sizeof(Entry));
    ASSERT_NE(entries, nullptr);
    EXPECT_EQ(table->entries, entries);
    EXPECT_EQ(GlobalFlags(table->block) & 0xFF, 1);
    for (int i = 0; i < 3; i++) EXPECT_EQ(entries[i].texts[1], nullptr);   // zero-filled
    table->count = 0;
    freeEntryTable(table);
}

TEST(DescrambleLine, ReversesAndKeepsTheLineEnd) {
    char line[] = "abc\n";
    // The result counts the LF, which keeps its place and is not XORed.
    EXPECT_EQ(descrambleLine(line), 4);
    EXPECT_EQ(line[3], '\n');
    EXPECT_EQ(line[0], (char)('c' ^ scrambleKey));
    EXPECT_EQ(line[2], (char)('a' ^ scrambleKey));
    // Reversing twice and XORing twice with the same key cancel out, so the one function both
    // scrambles and descrambles.
    descrambleLine(line);
    EXPECT_STREQ(line, "abc\n");
}

// Every byte, the middle one of an odd length too, reversed and XORed; the LF stays last. Every
// length up to 80 and the longest a line can have, so that the bytes taken eight at a time from
// both ends meet in every way.
TEST(DescrambleLine, EveryLengthByteForByte) {
    std::vector<std::string> plains = {"\xa4\x40\xaf\xeb"};
    for (size_t length = 0; length <= 80; length++) {
        std::string plain;
        // 37 and 0xDD (221) have no common factor, so the bytes repeat only after 221 steps and a
        // byte put in the wrong place shows. They run from 0x21 to 0xFD, which keeps out NUL and
        // LF, the bytes that would end the line early.
        for (size_t i = 0; i < length; i++) plain += (char)(0x21 + (i * 37) % 0xDD);   // all differ
        plains.push_back(plain);
    }
    plains.push_back(std::string(299, 'q').replace(0, 3, "\xa4\x40z"));
    plains.push_back(std::string(298, 'r').replace(297, 1, "s"));
    for (const std::string& plain : plains) {
        for (bool lf : {false, true}) {
            std::string text = std::string(plain) + (lf ? "\n" : "");
            SCOPED_TRACE(text);
            std::string expected(plain);
            std::reverse(expected.begin(), expected.end());
            for (char& c : expected) c = (char)(c ^ scrambleKey);
            if (lf) expected += '\n';
            std::string line = text;
            EXPECT_EQ(descrambleLine(line.data()), (int)text.size());
            EXPECT_EQ(line, expected);
        }
    }
}

// No byte of real text may be stored as a byte that a text stream loses or stops at.
TEST(DescrambleLine, RealTextNeverScramblesToAStreamByte) {
    // Tab, printable ASCII and the byte range of Big5 characters; 0x80, 0xFF and the other control
    // bytes are not covered by this rule.
    std::vector<int> text = {'\t'};
    for (int b = 0x20; b <= 0x7E; b++) text.push_back(b);
    for (int b = 0x81; b <= 0xFE; b++) text.push_back(b);
    for (int b : text) {
        // With a single byte there is nothing to reverse, so the result is just that byte XORed
        // with the key.
        char line[2] = {(char)b, 0};
        descrambleLine(line);
        unsigned char s = (unsigned char)line[0];
        // NUL would end the text in the buffer, LF the line and 0x1A the file, and a CR can be
        // dropped in reading.
        EXPECT_TRUE(s != 0x00 && s != 0x0A && s != 0x0D && s != 0x1A) << std::hex << b;
    }
}

}  // namespace
