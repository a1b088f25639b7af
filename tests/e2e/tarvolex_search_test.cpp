// tarvolex end to end: a search typed into the panel, Enter in a table cell, a search from the
// clipboard, the Subject menu leaving a subject out of the next search, a Chinese phrase found
// as characters, Simplified Chinese typed and pasted, and a subject index that names a file outside the program's folder.
#include <gtest/gtest.h>

#include "tarvolex_support.h"
#include "windows.h"

using namespace tve2e;

namespace {

const DataFiles kData = {
    {"general", {"apple#蘋果", "tea#茶", "apple pie#蘋果派", "hello#你好", "say hello world#說哈囉",
                 "garden#囿"}},
    {"food", {"pineapple#鳳梨", "bread#麵包"}},
    {"index", {"food#食物"}},
};

struct Search : ::testing::Test {
    Program program{kData};
    void SetUp() override {
        // The panel in the bottom right corner, clear of the rows.
        placePanel(330, 360, 300, 110);
    }
    void expectRows(const tvjson::Value& table, const std::vector<std::string>& marked) {
        for (size_t i = 0; i < marked.size(); i++) {
            Row r = rowOf(table, (int)i);
            EXPECT_EQ(r.english, marked[i]) << "row " << i;
            EXPECT_TRUE(r.checked) << "row " << i;
            EXPECT_TRUE(r.enabled) << "row " << i;
        }
        Row next = rowOf(table, (int)marked.size());
        EXPECT_FALSE(next.checked) << next.english;
        EXPECT_FALSE(next.enabled) << next.english;
    }
};

TEST_F(Search, TypingAPhraseAndEnterGathersTheMarkedEntriesAtTheTop) {
    Exit exit = program.run({"click-id 6", "type apple", "key Return", "dump search.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value d = program.dump("search.json");
    const tvjson::Value* table = topLevel(d, "TARVOLEX");
    const tvjson::Value* panel = topLevel(d, "tvDict");
    ASSERT_TRUE(table && panel);
    expectRows(*table, {"apple", "apple pie", "pineapple"});
    EXPECT_EQ(rowOf(*table, 0).subject, "一般");
    EXPECT_EQ(rowOf(*table, 2).subject, "食物");
    EXPECT_EQ(rowOf(*table, 2).chinese, "鳳梨");
    EXPECT_EQ(rowOf(*table, 0).number, "1");
    // The panel stays active with the focus in its field; the table comes up just below it.
    EXPECT_TRUE((*panel)["active"].boolean);
    EXPECT_TRUE((*child(*panel, 6))["focus"].boolean);
    EXPECT_EQ((*panel)["z"].integer(), 0);
    EXPECT_EQ((*table)["z"].integer(), 1);
    EXPECT_TRUE(program.boxes().empty());
}

TEST_F(Search, ThePhraseFieldKeepsWhatWasTypedAfterTheSearch) {
    // The dump reads a field's text as the field holds it, typed characters included.
    Exit exit = program.run({"click-id 6", "type apple", "key Return", "dump typed.json", "close"});
    ASSERT_TRUE(exit.exited);
    tvjson::Value d = program.dump("typed.json");
    const tvjson::Value* panel = topLevel(d, "tvDict");
    ASSERT_TRUE(panel);
    EXPECT_EQ(textOf(*panel, 6), "apple");
}

// Each way a person gives the panel a phrase: the field shows it, and its entries are marked and
// gathered at the top.
TEST_F(Search, EachWayOfGivingAPhraseFindsItsEntries) {
    w16test::writeFile(program.path("copied.txt"), "apple pie\n");
    struct Case {
        const char* why;
        std::vector<std::string> steps;
        std::string field;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"Enter in a cell looks up its selected text",
         {"click-id 6", "type apple", "key Return",
          "click-id 104",   // the English cell of row 1: "apple pie"
          "key End", "key shift+Left shift+Left shift+Left", "key Return"},
         "pie", {"apple pie"}},
        {"from clipboard", {"clipboard tea", "click-text from clipboard"}, "tea", {"tea"}},
        // A line copied in another program ends in a line end, which is no part of the phrase.
        {"from clipboard, a copied line", {"clipboard-file copied.txt", "click-text from clipboard"},
         "apple pie", {"apple pie"}},
        // 囿 is AB AA in Big5, the bytes that join 蘋 and 果 in 蘋果 (C4 AB AA 47): it finds the
        // entry that holds it, and no apple.
        {"a Chinese character typed", {"click-id 6", "type 囿", "key Return"}, "囿", {"garden"}},
        // Simplified Chinese from a host input method or another program's clipboard arrives
        // Traditional, and finds the entries.
        {"Simplified Chinese typed", {"click-id 6", "type 苹果", "key Return"}, "蘋果",
         {"apple", "apple pie"}},
        {"Simplified Chinese pasted", {"clipboard 苹果派", "click-text from clipboard"}, "蘋果派",
         {"apple pie"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string name = "way" + std::to_string(++run);
        std::vector<std::string> script = c.steps;
        script.push_back("dump " + name + ".json");
        script.push_back("close");
        Exit exit = program.run(script, name);
        ASSERT_TRUE(exit.exited);
        EXPECT_EQ(exit.code, 0);
        tvjson::Value d = program.dump(name + ".json");
        const tvjson::Value* table = topLevel(d, "TARVOLEX");
        const tvjson::Value* panel = topLevel(d, "tvDict");
        ASSERT_TRUE(table && panel);
        EXPECT_EQ(textOf(*panel, 6), c.field);
        expectRows(*table, c.rows);
    }
}

TEST_F(Search, UncheckingASubjectLeavesItOutOfTheNextSearch) {
    Exit exit = program.run({"click 200 20",   // the table's caption: its menu takes the keys
                             "key alt+s", "key Down", "key Return", "dump menu.json",
                             "click-id 6", "type apple", "key Return", "dump search.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value before = program.dump("menu.json");
    const tvjson::Value* table = topLevel(before, "TARVOLEX");
    ASSERT_TRUE(table);
    const tvjson::Value* food = menuItem((*table)["menu"], 3001);
    const tvjson::Value* general = menuItem((*table)["menu"], 3000);
    ASSERT_TRUE(food && general);
    EXPECT_EQ((*food)["text"].text, "食物");
    EXPECT_FALSE((*food)["checked"].boolean);
    EXPECT_TRUE((*general)["checked"].boolean);
    // Nothing on the screen changed: no row is marked yet.
    EXPECT_FALSE(rowOf(*table, 0).checked);

    tvjson::Value after = program.dump("search.json");
    table = topLevel(after, "TARVOLEX");
    ASSERT_TRUE(table);
    expectRows(*table, {"apple", "apple pie"});
}

// An index line naming a file outside the program's folder: the subject is listed, and nothing
// of that file reaches the table.
TEST(SubjectIndex, AFileOutsideTheProgramsFolderIsNotRead) {
    Program program({{"general", {"apple#蘋果"}},
                     {"food", {"bread#麵包"}},
                     {"secret", {"password#密碼"}},
                     {"index", {"..\\..\\WINDOWS\\secret#秘密", "food#食物", "C:\\WINDOWS\\secret#又一"}}});
    fs::rename(program.folder + "/secret.tvl", w16test::driveC() + "/WINDOWS/secret.tvl");
    Exit exit = program.run({"click-id 6", "key Return", "dump all.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    EXPECT_TRUE(program.boxes().empty());
    tvjson::Value d = program.dump("all.json");
    const tvjson::Value* table = topLevel(d, "TARVOLEX");
    ASSERT_TRUE(table);
    for (int id : {3001, 3002, 3003}) {
        const tvjson::Value* item = menuItem((*table)["menu"], id);
        ASSERT_TRUE(item) << id;
        EXPECT_TRUE((*item)["checked"].boolean) << id;
    }
    EXPECT_EQ((*menuItem((*table)["menu"], 3001))["text"].text, "秘密");
    // The empty phrase finds every entry of the shown subjects: the two of the folder's files.
    EXPECT_EQ(rowOf(*table, 0).english, "apple");
    EXPECT_EQ(rowOf(*table, 1).english, "bread");
    EXPECT_EQ(rowOf(*table, 1).subject, "食物");
    EXPECT_TRUE(rowOf(*table, 1).checked);
    EXPECT_EQ(rowOf(*table, 2).english, "");
}

}  // namespace
