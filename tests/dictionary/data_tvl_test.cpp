// The dictionary tool, run as the people who make dictionaries run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/ordering.h"
#include "data_support.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int status;
    std::string errors;
};

ToolRun tvl(const std::string& args) {
    std::string tool = std::string(W16_BIN_DIR) + "/tvl";
    if (!fs::exists(tool)) ADD_FAILURE() << "the tvl tool is not built: " << tool;
    std::string errors = w16test::freshRoot() + "/tvl-errors.txt";
    int raw = std::system((tool + " " + args + " 2>" + errors).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, w16test::readFile(errors)};
}

std::string work() {
    std::string dir = w16test::freshRoot() + "/work";
    fs::create_directories(dir);
    return dir;
}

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
    EXPECT_EQ(w16test::readFile(dir + "/back.txt"), utf8Text);

    // Big5 kept as it is, both ways.
    ASSERT_EQ(tvl("unpack --big5 " + dir + "/out.tvl " + dir + "/big5.txt").status, 0);
    std::string big5 = w16test::readFile(dir + "/big5.txt");
    EXPECT_NE(big5.find("apple pie#\xc4\xab\xaa\x47\xac\xa3\n"), std::string::npos);
    EXPECT_NE(big5.find("euro sign#\xa3\xe1\n"), std::string::npos);
    ASSERT_EQ(tvl("pack --big5 " + dir + "/big5.txt " + dir + "/again.tvl").status, 0);
    EXPECT_EQ(w16test::readFile(dir + "/again.tvl"), packed);
}

TEST(Tvl, CrLfInputPacksLikeLf) {
    std::string dir = work();
    w16test::writeFile(dir + "/crlf.txt", "\xEF\xBB\xBF" "one#\xe4\xb8\x80\r\ntwo#\xe4\xba\x8c\r\n");
    w16test::writeFile(dir + "/lf.txt", "one#\xe4\xb8\x80\ntwo#\xe4\xba\x8c\n");
    ASSERT_EQ(tvl("pack " + dir + "/crlf.txt " + dir + "/crlf.tvl").status, 0);
    ASSERT_EQ(tvl("pack " + dir + "/lf.txt " + dir + "/lf.tvl").status, 0);
    EXPECT_EQ(w16test::readFile(dir + "/crlf.tvl"), w16test::readFile(dir + "/lf.tvl"));
}

TEST(Tvl, LinesTheDictionaryCouldNotReadAreRefused) {
    std::string dir = work();
    struct Case { const char* name; std::string text; const char* says; };
    const Case cases[] = {
        {"emoji", "ok#好\nsmile#😀\n", "line 2"},
        {"simplified", "one#一\ntwo#二\nwater#水\ndragon#龙\n", "line 4"},
        {"long", "ok#x\n" + std::string(300, 'a') + "#b\n", "line 2"},
        {"control", "bad#\x0f\n", "line 1"},
        {"notutf8", "bad#\xff\xfe\n", "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string in = dir + "/" + c.name + ".txt", out = dir + "/" + c.name + ".tvl";
        w16test::writeFile(in, c.text);
        ToolRun run = tvl("pack " + in + " " + out);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST(Tvl, PackDirMakesTheSampleDictionaryThatTheLoaderReads) {
    std::string c = w16test::driveC();
    std::string out = c + "/SAMPLE";
    ASSERT_EQ(tvl("pack-dir " + std::string(W16_SOURCE_DIR) + "/dictionary/sample " + out).status, 0);
    for (const char* name : {"tarvolex.tvl", "food.tvl", "computer.tvl", "medicine.tvl",
                             "travel.tvl", "index.txt"})
        EXPECT_TRUE(fs::exists(out + "/" + name)) << name;
    std::string index = w16test::readFile(out + "/index.txt");
    EXPECT_NE(index.find("food#\xad\xb9\xaa\xab\n"), std::string::npos);   // 食物 in Big5

    currentSubject = 0;
    EntryTable* table = loadEntryFile(nullptr, "C:\\SAMPLE\\TARVOLEX.TVL");
    ASSERT_NE(table, nullptr);
    uint32_t general = table->count;
    currentSubject = 1;
    ASSERT_EQ(loadEntryFile(table, "C:\\SAMPLE\\FOOD.TVL"), table);
    currentSubject = 0;
    EXPECT_GT(general, 100u);
    EXPECT_GT(table->count, general + 50);

    EXPECT_GE(searchEntries(table, "apple", nullptr), 8u);
    bool pie = false;
    for (uint32_t i = 0; i < table->count; i++)
        if (std::string(table->entries[i].texts[1]) == "apple pie") {
            pie = true;
            EXPECT_STREQ(table->entries[i].texts[2], "\xc4\xab\xaa\x47\xac\xa3");   // 蘋果派
            EXPECT_STREQ(table->entries[i].texts[0], "\x02");
        }
    EXPECT_TRUE(pie);
    freeEntryTable(table);
}

}  // namespace
