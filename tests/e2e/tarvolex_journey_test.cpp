// tarvolex end to end as a new user meets it: the first start on a fresh root (no [tvlook]), the
// keys in the phrase field, Tab between the panel's controls, a search while scrolled down, the
// count in the caption, a phrase found nowhere, and the next word after a look-up from a cell.
#include <gtest/gtest.h>

#include <string>

#include "tarvolex_support.h"
#include "windows.h"

using namespace tve2e;

namespace {

const DataFiles kData = {
    {"general", {"say hello world#說哈囉", "hello#你好", "apple#蘋果", "tea#茶", "unsteady#不穩",
                 "apple pie#蘋果派", "love#愛", "to love; to be fond of#喜愛"}},
};

// Sixty rows after the words, so that the table can be scrolled away from them.
DataFiles withRowsToScroll() {
    DataFiles data = kData;
    for (int i = 0; i < 60; i++) data["general"].push_back("w" + std::to_string(i) + "#字");
    return data;
}

const std::string kCaption = "Tarvolex (velmora.com.tw)";

TEST(Journey, TheFirstStartTakesAWordAtOnceAndTabWalksThePanel) {
    Program program(kData);   // a fresh root: WIN.INI has no [tvlook]
    Exit exit = program.run({"dump start.json", "type tea", "key Return", "dump tea.json",
                             "key Tab", "dump tab1.json", "key Tab", "dump tab2.json",
                             "key shift+Tab", "key shift+Tab", "dump back.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value start = program.dump("start.json");
    const tvjson::Value* panel = topLevel(start, "tvDict");
    const tvjson::Value* table = topLevel(start, "TARVOLEX");
    ASSERT_TRUE(panel && table);
    // Just large enough for its controls, in the table's lower right corner, on the screen.
    const std::vector<int> p = rectOf(*panel), t = rectOf(*table);
    EXPECT_EQ(p[2], t[2] - 24);
    EXPECT_EQ(p[3], t[3] - 24);
    EXPECT_LT(p[2] - p[0], 300);
    EXPECT_LT(p[3] - p[1], 120);
    EXPECT_TRUE((*child(*panel, 6))["focus"].boolean) << "the caret is in the phrase field";

    tvjson::Value tea = program.dump("tea.json");
    table = topLevel(tea, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_EQ(rowOf(*table, 0).english, "tea");
    EXPECT_EQ(rowOf(*table, 1).english, "unsteady");
    EXPECT_EQ((*table)["text"].text, kCaption + " - 2 found: tea");

    auto focusId = [&](const char* name) {
        tvjson::Value d = program.dump(name);
        const tvjson::Value* panel = topLevel(d, "tvDict");
        for (int id : {6, 9, 18})
            if (panel && child(*panel, id) && (*child(*panel, id))["focus"].boolean) return id;
        return -1;
    };
    EXPECT_EQ(focusId("tab1.json"), 9);    // find
    EXPECT_EQ(focusId("tab2.json"), 18);   // from clipboard, past the label
    EXPECT_EQ(focusId("back.json"), 6);    // back past find to the field
}

TEST(Journey, ASearchWhileScrolledDownShowsItsRowsFromTheFirstAndSaysHowManyOrNone) {
    Program program(withRowsToScroll());
    placePanel(330, 360, 300, 110);
    Exit exit = program.run({"click 200 20", "key PageDown", "key PageDown", "dump down.json",
                             "click-id 6", "type apple", "key Return", "dump apple.json",
                             "type nothingmatchesthis", "key Return", "dump none.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value down = program.dump("down.json");
    ASSERT_TRUE(topLevel(down, "TARVOLEX"));
    ASSERT_NE(rowOf(*topLevel(down, "TARVOLEX"), 0).number, "1");

    tvjson::Value apple = program.dump("apple.json");
    const tvjson::Value* table = topLevel(apple, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_EQ(rowOf(*table, 0).number, "1");
    EXPECT_EQ(rowOf(*table, 0).english, "apple");
    EXPECT_EQ(rowOf(*table, 1).english, "apple pie");
    EXPECT_EQ((*table)["vscroll"][2].integer(), 0);
    EXPECT_EQ((*table)["text"].text, kCaption + " - 2 found: apple");

    tvjson::Value none = program.dump("none.json");
    table = topLevel(none, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)["text"].text, kCaption + " - \"nothingmatchesthis\" not found");
    EXPECT_FALSE(rowOf(*table, 0).checked);
    EXPECT_EQ(rowOf(*table, 0).number, "1");
}

// Look up "love", then a cell's text with Enter, then type the next word: it goes into the
// phrase field, replacing the phrase, and finds its own rows.
TEST(Journey, AfterALookUpFromACellTheNextWordGoesIntoThePhraseField) {
    Program program(kData);
    placePanel(330, 360, 300, 110);
    Exit exit = program.run({"click-id 6", "type love", "key Return", "dump love.json",
                             "click-id 102", "key End", "key shift+Home", "key Return",
                             "dump cell.json", "type apple", "key Return", "dump apple.json",
                             "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value love = program.dump("love.json");
    const tvjson::Value* table = topLevel(love, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_EQ(rowOf(*table, 0).chinese, "愛");   // the sense that is the word, before the longer one
    EXPECT_EQ(rowOf(*table, 1).chinese, "喜愛");

    tvjson::Value cell = program.dump("cell.json");
    const tvjson::Value* panel = topLevel(cell, "tvDict");
    ASSERT_TRUE(panel);
    EXPECT_EQ(textOf(*panel, 6), "愛");
    EXPECT_TRUE((*child(*panel, 6))["focus"].boolean);

    tvjson::Value apple = program.dump("apple.json");
    panel = topLevel(apple, "tvDict");
    table = topLevel(apple, "TARVOLEX");
    ASSERT_TRUE(panel && table);
    EXPECT_EQ(textOf(*panel, 6), "apple");
    EXPECT_EQ(rowOf(*table, 0).english, "apple");
    EXPECT_EQ(rowOf(*table, 1).english, "apple pie");
    EXPECT_FALSE(rowOf(*table, 2).checked) << "not every row";
}

}  // namespace
