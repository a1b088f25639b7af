// tarvolex end to end: scrolling the table by keys and by its scroll bars, and the row buttons.
#include <gtest/gtest.h>

#include <cstdio>

#include "tarvolex_support.h"
#include "windows.h"

using namespace tve2e;

namespace {

DataFiles sixtyWords() {
    std::vector<std::string> lines;
    for (int i = 0; i < 60; i++) {
        char line[32];
        snprintf(line, sizeof line, "w%02d#c%02d", i, i);
        lines.push_back(line);
    }
    return {{"general", lines}};
}

struct Scroll : ::testing::Test {
    Program program{sixtyWords()};
    void SetUp() override {
        // The panel low on the left, clear of the scroll bars and the caption.
        placePanel(20, 300, 300, 110);
    }
    // The number in row 0 and the vertical scroll position, as a dump shows them.
    std::pair<std::string, int> top(const std::string& dumpName) {
        tvjson::Value d = program.dump(dumpName);
        const tvjson::Value* table = topLevel(d, "TARVOLEX");
        if (!table) return {"<no table>", -1};
        return {rowOf(*table, 0).number, (*table)["vscroll"][2].integer()};
    }
};

TEST_F(Scroll, TheKeysPageAndStepThroughTheTable) {
    Exit exit = program.run({"click 200 20",   // the table's caption: the table takes the keys
                             "key PageDown", "dump 1.json", "key Down", "dump 2.json", "key End",
                             "dump 3.json", "key Home", "key Up", "dump 4.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    EXPECT_EQ(top("1.json"), std::make_pair(std::string("15"), 14));
    EXPECT_EQ(top("2.json"), std::make_pair(std::string("16"), 15));
    EXPECT_EQ(top("3.json"), std::make_pair(std::string("46"), 45));   // 60 - 1 - 14
    EXPECT_EQ(top("4.json"), std::make_pair(std::string("1"), 0));
    tvjson::Value d = program.dump("3.json");
    const tvjson::Value* table = topLevel(d, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_EQ(rowOf(*table, 14).english, "w59");
    EXPECT_EQ(rowOf(*table, 14).number, "60");
    EXPECT_EQ((*table)["vscroll"][1].integer(), 45);
}

TEST_F(Scroll, TheScrollBarsArrowsAndTrackMoveTheRows) {
    // The table window at (10, 10) 620 x 450: its vertical bar right of the client area, the
    // horizontal one below it.
    Exit exit = program.run({"dump 0.json", "click 617 430", "dump 1.json", "click 617 300",
                             "dump 2.json", "click 600 447", "dump 3.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value start = program.dump("0.json");
    const tvjson::Value* table = topLevel(start, "TARVOLEX");
    ASSERT_TRUE(table);
    std::vector<int> client;
    for (const tvjson::Value& v : (*table)["client"].items) client.push_back(v.integer());
    ASSERT_EQ(client, (std::vector<int>{14, 52, 609, 439}));
    int buttonLeft = rectOf(*child(*table, 1000))[0];

    EXPECT_EQ(top("1.json"), std::make_pair(std::string("2"), 1));     // the down arrow
    EXPECT_EQ(top("2.json"), std::make_pair(std::string("16"), 15));   // the track below the thumb
    tvjson::Value right = program.dump("3.json");
    table = topLevel(right, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)["hscroll"][2].integer(), 1);
    EXPECT_EQ(rectOf(*child(*table, 1000))[0], buttonLeft - 20);
    EXPECT_EQ(rectOf(*child(*table, 101))[0], rectOf(*child(*table, 1000))[0] + 145);
}

TEST_F(Scroll, ARowButtonFlipsItsCheckAndLeavesTheCellsUntilTheRowsAreSetAgain) {
    Exit exit = program.run({"click-id 1002", "dump 1.json", "click-id 1002", "dump 2.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value once = program.dump("1.json");
    const tvjson::Value* table = topLevel(once, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_TRUE(rowOf(*table, 2).checked);
    EXPECT_FALSE(rowOf(*table, 2).enabled);
    EXPECT_FALSE(rowOf(*table, 1).checked);
    tvjson::Value twice = program.dump("2.json");
    table = topLevel(twice, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_FALSE(rowOf(*table, 2).checked);
}

}  // namespace
