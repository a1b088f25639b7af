// The dictionary tool, run as the people who make dictionaries run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/ordering.h"
#include "data_support.h"

namespace fs = std::filesystem;

namespace {

// What one run of the tool leaves behind: status is the exit code, or -1 when the shell did not
// exit normally, errors is what went to stderr and printed what went to stdout. The tests below
// expect 0 for a finished run, 1 for input that is refused or cannot be read, and 2 for a command
// without its arguments.
struct ToolRun {
    int status;
    std::string errors;
    std::string printed;
};

// Runs the tool through the shell with both streams sent to files, then reads the files back. args
// is pasted into the command line unquoted, so a path in it must hold no spaces or shell
// characters. The captures lie directly under the root, outside work(), so they never show up in a
// folder that a test lists, and each run overwrites those of the run before.
ToolRun tvl(const std::string& args) {
    std::string tool = std::string(W16_BIN_DIR) + "/tvl";
    // ADD_FAILURE does not end the test. The run goes on, the shell exits with 127 for a command
    // it cannot find, and that matches none of the statuses the tests expect.
    if (!fs::exists(tool)) ADD_FAILURE() << "the tvl tool is not built: " << tool;
    std::string errors = w16test::freshRoot() + "/tvl-errors.txt";
    std::string printed = w16test::freshRoot() + "/tvl-printed.txt";
    int raw = std::system((tool + " " + args + " >" + printed + " 2>" + errors).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, w16test::readFile(errors),
            w16test::readFile(printed)};
}

// The names in a folder, to see that a refused run left no temporary file behind.
std::vector<std::string> namesIn(const std::string& dir) {
    // directory_iterator gives the names in no fixed order, so they are sorted before anyone
    // compares them.
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(dir)) names.push_back(item.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The tests count on freshRoot() naming the same folder throughout one test: tvl() calls it again
// after the inputs have been written here, and they must still be there.
std::string work() {
    std::string dir = w16test::freshRoot() + "/work";
    fs::create_directories(dir);
    return dir;
}

// The lines hold what could get lost on the way: an empty line, the euro sign, 許 with its Big5
// trail byte 5C (a backslash), a blank before '#', and a second '#' in one line.
const std::string utf8Text =
    "apple pie#蘋果派\n"
    "pineapple#鳳梨\n"
    "\n"
    "euro sign#€\n"
    "permit#許可\n"
    "a #b#c\n";

TEST(Tvl, PackThenUnpackGivesTheTextBack) {
    std::string dir = work();
    w16test::writeFile(dir + "/in.txt", utf8Text);
    ASSERT_EQ(tvl("pack " + dir + "/in.txt " + dir + "/out.tvl").status, 0);
    std::string packed = w16test::readFile(dir + "/out.tvl");
    EXPECT_EQ(packed.find("apple"), std::string::npos);   // stored scrambled
    ASSERT_EQ(tvl("unpack " + dir + "/out.tvl " + dir + "/back.txt").status, 0);
    // Whole files are compared, so the empty line, the blank before '#' and the last LF must come
    // back too.
    EXPECT_EQ(w16test::readFile(dir + "/back.txt"), utf8Text);

    // Big5 kept as it is, both ways.
    ASSERT_EQ(tvl("unpack --big5 " + dir + "/out.tvl " + dir + "/big5.txt").status, 0);
    std::string big5 = w16test::readFile(dir + "/big5.txt");
    EXPECT_NE(big5.find("apple pie#\xc4\xab\xaa\x47\xac\xa3\n"), std::string::npos);
    EXPECT_NE(big5.find("euro sign#\xa3\xe1\n"), std::string::npos);
    ASSERT_EQ(tvl("pack --big5 " + dir + "/big5.txt " + dir + "/again.tvl").status, 0);
    // Packing the Big5 text must give the very bytes that packing the UTF-8 text gave: after the
    // conversion both ways in are the same.
    EXPECT_EQ(w16test::readFile(dir + "/again.tvl"), packed);
}

// The first input differs from the second in two ways, a UTF-8 byte order mark at the front and CR
// LF line ends. Equal output means that neither the mark nor a CR reaches the stored lines.
TEST(Tvl, CrLfInputPacksLikeLf) {
    std::string dir = work();
    w16test::writeFile(dir + "/crlf.txt", "\xEF\xBB\xBF" "one#\xe4\xb8\x80\r\ntwo#\xe4\xba\x8c\r\n");
    w16test::writeFile(dir + "/lf.txt", "one#\xe4\xb8\x80\ntwo#\xe4\xba\x8c\n");
    ASSERT_EQ(tvl("pack " + dir + "/crlf.txt " + dir + "/crlf.tvl").status, 0);
    ASSERT_EQ(tvl("pack " + dir + "/lf.txt " + dir + "/lf.tvl").status, 0);
    EXPECT_EQ(w16test::readFile(dir + "/crlf.tvl"), w16test::readFile(dir + "/lf.tvl"));
}

TEST(Tvl, EncodeThenDecodePrintsTheTextBack) {
    std::string dir = work();
    w16test::writeFile(dir + "/in.txt", utf8Text);
    ToolRun encode = tvl("encode " + dir + "/in.txt " + dir + "/out.tvl");
    ASSERT_EQ(encode.status, 0) << encode.errors;
    EXPECT_EQ(encode.printed, "");
    // encode is pack under its other name.
    ASSERT_EQ(tvl("pack " + dir + "/in.txt " + dir + "/packed.tvl").status, 0);
    EXPECT_EQ(w16test::readFile(dir + "/out.tvl"), w16test::readFile(dir + "/packed.tvl"));

    ToolRun decode = tvl("decode " + dir + "/out.tvl");
    ASSERT_EQ(decode.status, 0) << decode.errors;
    EXPECT_EQ(decode.printed, utf8Text);
    // The empty line in the text is not worth a message, unlike a stored line that lacks '#',
    // which decode does name.
    EXPECT_EQ(decode.errors, "");

    ToolRun big5 = tvl("decode --big5 " + dir + "/out.tvl");
    ASSERT_EQ(big5.status, 0);
    EXPECT_NE(big5.printed.find("permit#\xb3\x5c\xa5\x69\n" /* 許可 */), std::string::npos);
    w16test::writeFile(dir + "/big5.txt", big5.printed);
    ASSERT_EQ(tvl("encode --big5 " + dir + "/big5.txt " + dir + "/again.tvl").status, 0);
    EXPECT_EQ(w16test::readFile(dir + "/again.tvl"), w16test::readFile(dir + "/out.tvl"));
}

// The limit is the loader's 299 bytes of Big5, not of the UTF-8 that was typed.
TEST(Tvl, ALineOf299Big5BytesIsReadBackWhole) {
    // The line is exactly at the limit: 200 letters, 1 for '#', and 49 characters of 2 bytes make
    // 200 + 1 + 98 = 299 bytes of Big5. A limit counted in UTF-8 would refuse it at 348.
    std::string dir = work();
    std::string chinese;
    for (int i = 0; i < 49; i++) chinese += "\xe8\x98\x8b";   // 蘋: 3 bytes of UTF-8, 2 of Big5
    const std::string english(200, 'A');
    w16test::writeFile(dir + "/long.txt", english + "#" + chinese + "\n");   // 348 bytes of UTF-8
    ToolRun run = tvl("encode " + dir + "/long.txt " + w16test::driveC() + "/LONG.TVL");
    ASSERT_EQ(run.status, 0) << run.errors;

    // The loader files entries under currentSubject, a global that another test may have changed,
    // so it is set before loading.
    currentSubject = 0;
    EntryTable* table = loadEntryFile(nullptr, "C:\\LONG.TVL");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->count, 1u);
    // The capitals went in as typed. It is the loader that lowers the English, so 200 'A' are read
    // as 200 'a'.
    EXPECT_EQ(std::string(table->entries[0].texts[1]), std::string(200, 'a'));
    EXPECT_EQ(strlen(table->entries[0].texts[2]), 98u);
    freeEntryTable(table);

    // One more letter makes 201 + 1 + 98 = 300 bytes, the shortest line that must be refused.
    w16test::writeFile(dir + "/longer.txt", english + "b#" + chinese + "\n");
    run = tvl("encode " + dir + "/longer.txt " + dir + "/longer.tvl");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("line 1: longer than 299 bytes (300)"), std::string::npos)
        << run.errors;
}

// Each pair in the list of stored bytes differs by XOR with 0x15, for example 0x1F ^ 0x15 = 0x0A,
// so a harmless looking byte would turn into a line end or a terminator in the file. Lines and
// columns in the messages count from 1: in "bad#" the '#' is column 4, so the byte after it is
// column 5. Good lines come before some of the bad ones to show that the line number is really
// counted.
TEST(Tvl, LinesTheDictionaryCouldNotReadAreRefused) {
    std::string dir = work() + "/refused";
    fs::create_directories(dir);
    struct Case { const char* name; std::string text; const char* says; };
    // With the key, 0x15, 0x1F, 0x18 and 0x0F would be stored as 0x00, 0x0A, 0x0D and 0x1A.
    const Case cases[] = {
        {"emoji", "ok#好\nsmile#😀\n", "line 2"},
        {"simplified", "one#一\ntwo#二\nwater#水\ndragon#龙\n", "line 4"},
        {"long", "ok#x\n" + std::string(300, 'a') + "#b\n", "line 2"},
        {"notutf8", "bad#\xff\xfe\n", "line 1"},
        {"nul", "ok#x\nbad#\x15\n", "line 2: byte 0x15 at column 5"},
        {"lf", "bad#\x1f\n", "line 1: byte 0x1F at column 5"},
        {"cr", "ok#x\nok#y\nb\x18" "d#z\n", "line 3: byte 0x18 at column 2"},
        {"eof", "bad#\x0f\n", "line 1: byte 0x0F"},
        // Lines the loader would pass over.
        {"nohash", "ok#x\nword\n", "line 2: no '#' between English and Chinese"},
        {"blank", "ok#x\n  indented#y\n", "line 2: starts with a blank"},
        {"tab", "\tword#y\n", "line 1: starts with a blank"},
        {"nochinese", "ok#x\nword#   \n", "line 2: no Chinese after '#'"},
    };
    // encode and pack are two names for one command, so both must refuse the same lines with the
    // same words.
    for (const char* command : {"encode", "pack"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command) + " " + c.name);
            std::string in = dir + "/" + c.name + ".txt", out = dir + "/" + c.name + ".tvl";
            w16test::writeFile(in, c.text);
            ToolRun run = tvl(std::string(command) + " " + in + " " + out);
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
            // A refusal must come before the output file appears, even when the lines ahead of the
            // bad one were good.
            EXPECT_FALSE(fs::exists(out));

            // A file already there is left as it was.
            w16test::writeFile(out, "kept");
            EXPECT_EQ(tvl(std::string(command) + " " + in + " " + out).status, 1);
            EXPECT_EQ(w16test::readFile(out), "kept");
            // The kept file has to go: the second command expects no output file at the start, and
            // the listing at the end expects the inputs alone.
            fs::remove(out);
        }
    }
    std::vector<std::string> inputs;
    for (const Case& c : cases) inputs.push_back(std::string(c.name) + ".txt");
    std::sort(inputs.begin(), inputs.end());
    // An exact match of the listing catches leftovers under any name, so the test need not know
    // what a temporary file would be called.
    EXPECT_EQ(namesIn(dir), inputs);
}

// With --big5 the bytes are taken as they are: each line must be Big5 text, as the dictionary
// shows it (a stray 0xFF would be shown as something else).
TEST(Tvl, WithBig5EveryLineMustBeBig5Text) {
    // Columns count bytes, not characters: in the "cut" case A4 40 fills columns 5 and 6, and the
    // lone lead byte is found at column 7.
    std::string dir = work() + "/big5";
    fs::create_directories(dir);
    struct Case { const char* name; std::string text; const char* says; };
    const Case cases[] = {
        {"ff", "ok#x\nbad#\xff\n", "line 2: byte 0xFF at column 5 is not Big5 text"},
        {"eighty", "bad#\x80x\n", "line 1: byte 0x80 at column 5"},
        {"trail", "bad#\xa4\xff\n", "line 1: bytes 0xA4 0xFF at column 5 are no Big5 character"},
        {"ascii", "bad#\xa4\x20\n", "line 1: bytes 0xA4 0x20 at column 5"},
        {"cut", "bad#\xa4\x40\xa4\n", "line 1: byte 0xA4 at column 7 is half a character"},
        {"nohash", "word\n", "line 1: no '#'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = dir + "/" + c.name + ".txt", out = dir + "/" + c.name + ".tvl";
        w16test::writeFile(in, c.text);
        ToolRun run = tvl("encode --big5 " + in + " " + out);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(out));
    }
    // Big5 text passes, a trail byte 5C (許) and the euro sign (A3 E1) among it.
    w16test::writeFile(dir + "/good.txt", "permit#\xb3\x5c\xa5\x69\neuro#\xa3\xe1\n\nA#b\n");
    ToolRun run = tvl("encode --big5 " + dir + "/good.txt " + w16test::driveC() + "/GOOD.TVL");
    ASSERT_EQ(run.status, 0) << run.errors;
    currentSubject = 0;
    EntryTable* table = loadEntryFile(nullptr, "C:\\GOOD.TVL");
    ASSERT_NE(table, nullptr);
    // Four lines go in but three entries come out, because the empty line passes the tool and
    // makes no entry in the loader.
    EXPECT_EQ(datatest::column(table, 2),
              (std::vector<std::string>{"\xb3\x5c\xa5\x69", "\xa3\xe1", "b"}));
    freeEntryTable(table);
}

// decode prints what the dictionary reads: a stored line longer than 299 bytes as the pieces the
// loader takes, each descrambled on its own (the last 299 bytes of the line come first). Encoding
// what decode printed gives a file that the loader reads as the same entries; a piece the loader
// skips is named by decode and refused by encode.
TEST(Tvl, DecodeShowsALongLineAsThePiecesTheDictionaryReads) {
    std::string dir = work();
    const std::string c = w16test::driveC();
    // front is 6 + 45 = 51 bytes and back is 5 + 294 = 299, so front + back is 350 bytes and the
    // loader's cut falls exactly between them.
    const std::string front = "front#" + std::string(45, 'f'), back = "back#" + std::string(294, 'k');
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        std::vector<std::string> printed;
        const char* says;
    };
    // "whole" is 150 + 1 + 148 = 299 bytes and stays in one piece. "exact" is twice 299 and must
    // give two pieces, with no empty third. "skipped" is 60 + 1 + 289 = 350 bytes: its last 299
    // keep 9 of the 'e's and the '#', which leaves a piece of 51 'e's without any '#'.
    const Case cases[] = {
        {"whole", {std::string(150, 'a') + "#" + std::string(148, 'b'), "tea#t"},
         {std::string(150, 'a') + "#" + std::string(148, 'b'), "tea#t"}, ""},
        {"two", {"tea#t", front + back}, {"tea#t", back, front},
         "line 2: 350 bytes, read by the dictionary as 2 lines"},
        {"exact", {back + "x" + back.substr(1)}, {"x" + back.substr(1), back},
         "line 1: 598 bytes, read by the dictionary as 2 lines"},
        {"skipped", {std::string(60, 'e') + "#" + std::string(289, 'c')},
         {std::string(9, 'e') + "#" + std::string(289, 'c'), std::string(51, 'e')},
         "line 1: no '#' between English and Chinese: the dictionary skips it"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string original = std::string("/") + k.name + ".TVL";
        datatest::writeDataFile(original, k.stored);
        ToolRun run = tvl("decode --big5 " + c + original);
        ASSERT_EQ(run.status, 0) << run.errors;
        std::string printed;
        for (const std::string& line : k.printed) printed += line + "\n";
        EXPECT_EQ(run.printed, printed);
        // An empty says means that decode must stay silent, so it is checked by equality; finding
        // an empty string would succeed with any output.
        if (*k.says) EXPECT_NE(run.errors.find(k.says), std::string::npos) << run.errors;
        else EXPECT_EQ(run.errors, "");

        w16test::writeFile(dir + "/" + k.name + ".txt", run.printed);
        ToolRun again = tvl("encode --big5 " + dir + "/" + k.name + ".txt " + c + "/AGAIN.TVL");
        if (std::string(k.name) == "skipped") {
            EXPECT_EQ(again.status, 1);
            EXPECT_NE(again.errors.find("line 2: no '#'"), std::string::npos) << again.errors;
            continue;
        }
        ASSERT_EQ(again.status, 0) << again.errors;
        currentSubject = 0;
        EntryTable* read = loadEntryFile(nullptr, ("C:" + original).c_str());
        EntryTable* reread = loadEntryFile(nullptr, "C:\\AGAIN.TVL");
        ASSERT_TRUE(read && reread);
        EXPECT_EQ(datatest::column(reread, 1), datatest::column(read, 1));
        EXPECT_EQ(datatest::column(reread, 2), datatest::column(read, 2));
        // In the cases that get this far each printed piece has its '#', so each one must have
        // become an entry.
        EXPECT_EQ(read->count, k.printed.size());
        freeEntryTable(read);
        freeEntryTable(reread);
    }
}

// The good first line must not be printed either: the text has to be converted to its end before
// the first byte goes out. With --big5 decode passes the same bytes through, although encode
// --big5 would refuse them.
TEST(Tvl, DecodeNamesALineThatIsNotBig5AndPrintsNothing) {
    std::string dir = work();
    w16test::writeFile(dir + "/bad.tvl", datatest::scrambled("good#x") + "\n" +
                                             datatest::scrambled("bad#\xff\xff") + "\n");
    ToolRun run = tvl("decode " + dir + "/bad.tvl");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("bad.tvl line 2: not Big5 text"), std::string::npos) << run.errors;
    EXPECT_EQ(run.printed, "");

    run = tvl("unpack " + dir + "/bad.tvl " + dir + "/bad.txt");
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(fs::exists(dir + "/bad.txt"));

    // Big5 bytes as they are: nothing to convert, nothing refused.
    run = tvl("decode --big5 " + dir + "/bad.tvl");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.printed, "good#x\nbad#\xff\xff\n");

    run = tvl("decode " + dir + "/missing.tvl");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("cannot read"), std::string::npos) << run.errors;
    // A missing argument is a mistake in the command itself and has its own status, 2, apart from
    // the 1 for a file that cannot be read.
    EXPECT_EQ(tvl("decode").status, 2);
}

TEST(Tvl, PackDirMakesTheSampleDictionaryThatTheLoaderReads) {
    std::string c = w16test::driveC();
    std::string out = c + "/SAMPLE";
    ASSERT_EQ(tvl("pack-dir " + std::string(W16_SOURCE_DIR) + "/dictionary/sample " + out).status, 0);
    for (const char* name : {"tarvolex.tvl", "food.tvl", "computer.tvl", "medicine.tvl",
                             "travel.tvl", "index.txt"})
        EXPECT_TRUE(fs::exists(out + "/" + name)) << name;
    std::string index = w16test::readFile(out + "/index.txt");
    // The pair is found in plain Big5, so the index is converted but, unlike the .tvl files, not
    // scrambled.
    EXPECT_NE(index.find("food#\xad\xb9\xaa\xab\n"), std::string::npos);   // 食物 in Big5

    currentSubject = 0;
    EntryTable* table = loadEntryFile(nullptr, "C:\\SAMPLE\\TARVOLEX.TVL");
    ASSERT_NE(table, nullptr);
    uint32_t general = table->count;
    currentSubject = 1;
    // Given a table, the loader appends to it and returns the same pointer. There is still one
    // table to free.
    ASSERT_EQ(loadEntryFile(table, "C:\\SAMPLE\\FOOD.TVL"), table);
    currentSubject = 0;
    EXPECT_GT(general, 100u);
    EXPECT_GT(table->count, general + 50);

    // The search matches parts of words, so "pineapple" would count as well. Lower bounds leave
    // room for the sample to grow.
    EXPECT_GE(searchEntries(table, "apple", nullptr), 8u);
    bool pie = false;
    for (uint32_t i = 0; i < table->count; i++)
        if (std::string(table->entries[i].texts[1]) == "apple pie") {
            pie = true;
            EXPECT_STREQ(table->entries[i].texts[2], "\xc4\xab\xaa\x47\xac\xa3");   // 蘋果派
            // The subject is stored as a byte one above its number: food was loaded with
            // currentSubject 1, so its entries hold 2. That also keeps subject 0 from being an
            // empty string.
            EXPECT_STREQ(table->entries[i].texts[0], "\x02");
        }
    EXPECT_TRUE(pie);
    freeEntryTable(table);
}

}  // namespace
