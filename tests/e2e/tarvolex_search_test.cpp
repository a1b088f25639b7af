// tarvolex end to end: a search typed into the panel, Enter in a table cell, a search from the
// clipboard, and the Subject menu leaving a subject out of the next search.
#include <gtest/gtest.h>

#include "tarvolex_support.h"
#include "windows.h"

using namespace tve2e;

namespace {

const DataFiles kData = {
    {"general", {"apple#蘋果", "tea#茶", "apple pie#蘋果派", "hello#你好", "say hello world#說哈囉"}},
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

TEST_F(Search, EnterInACellLooksUpItsSelectedText) {
    Exit exit = program.run({"click-id 6", "type apple", "key Return",
                             "click-id 104",   // the English cell of row 1: "apple pie"
                             "key End", "key shift+Left shift+Left shift+Left", "key Return",
                             "dump cell.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value d = program.dump("cell.json");
    const tvjson::Value* table = topLevel(d, "TARVOLEX");
    const tvjson::Value* panel = topLevel(d, "tvDict");
    ASSERT_TRUE(table && panel);
    EXPECT_EQ(textOf(*panel, 6), "pie");
    expectRows(*table, {"apple pie"});
}

TEST_F(Search, FromClipboardSearchesForTheClipboardsText) {
    Exit exit = program.run({"clipboard tea", "click-text from clipboard", "dump clip.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value d = program.dump("clip.json");
    const tvjson::Value* table = topLevel(d, "TARVOLEX");
    const tvjson::Value* panel = topLevel(d, "tvDict");
    ASSERT_TRUE(table && panel);
    EXPECT_EQ(textOf(*panel, 6), "tea");
    expectRows(*table, {"tea"});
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

}  // namespace
