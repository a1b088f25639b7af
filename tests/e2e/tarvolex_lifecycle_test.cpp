// tarvolex end to end: a second start, the panel's place kept in WIN.INI, and the ways the
// program ends: a missing general file, and a shortage report answered No.
#include <gtest/gtest.h>

#include "tarvolex_support.h"
#include "windows.h"

using namespace tve2e;

namespace {

// Drives the real program through its starts and endings and judges it from outside, by exit code,
// window dumps, message-box log and profile. Each test prepares the data files, and any profile
// keys or box answers, before starting the program, because these must be in place when it comes
// up. The script then acts, and results are read once the process has ended. Tests about missing
// or oversized data bring their own files instead of this set.
const DataFiles kData = {
    {"general", {"apple#蘋果", "tea#茶"}},
    {"food", {"pineapple#鳳梨"}},
    {"index", {"food#食物"}},
};

TEST(Lifecycle, ASecondStartBringsTheFirstForwardAndEnds) {
    Program program(kData);
    WriteProfileString("tvlook", "ontop", "0");   // the panel then opens above the table
    // The first instance stops at wait-file until the test creates go, so its dump is taken after
    // the second start has come and gone.
    pid_t first = program.start({"touch ready", "wait-file go", "dump forward.json", "close"}, "first");
    ASSERT_TRUE(Program::waitForFile(program.path("ready")));
    Exit second = Program::wait(program.start({}, "second"), 15000);
    ASSERT_TRUE(second.exited);
    EXPECT_EQ(second.code, 0);
    w16test::writeFile(program.path("go"), "");
    Exit exit = Program::wait(first);
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value d = program.dump("forward.json");
    const tvjson::Value* table = topLevel(d, "TARVOLEX");
    const tvjson::Value* panel = topLevel(d, "tvDict");
    ASSERT_TRUE(table && panel);
    // The smaller z is the window nearer the front: the table now lies above the panel.
    EXPECT_LT((*table)["z"].integer(), (*panel)["z"].integer());
    int tables = 0;
    // Each comparison adds 0 or 1, which counts the table windows.
    for (const tvjson::Value& w : d["windows"].items) tables += w["class"].text == "TARVOLEX";
    EXPECT_EQ(tables, 1);
}

TEST(Lifecycle, ClosingThePanelKeepsItsRectangleForTheNextStart) {
    Program program(kData);
    placePanel(330, 360, 300, 110);
    // Drag the panel by its caption 100 left and 120 up, then close it.
    Exit exit = program.run({"drag 450 370 350 250", "dump moved.json", "click-id 9", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value moved = program.dump("moved.json");
    ASSERT_TRUE(topLevel(moved, "tvDict"));
    // 330 - 100 = 230 and 360 - 120 = 240; the size stays 300 by 110, so the right and bottom
    // edges are 530 and 350.
    EXPECT_EQ(rectOf(*topLevel(moved, "tvDict")), (std::vector<int>{230, 240, 530, 350}));
    EXPECT_EQ(GetProfileInt("tvlook", "tvx", -1), 230);
    EXPECT_EQ(GetProfileInt("tvlook", "tvy", -1), 240);
    // The profile holds width and height, not the right and bottom edges that the dump shows.
    EXPECT_EQ(GetProfileInt("tvlook", "tvxl", -1), 300);
    EXPECT_EQ(GetProfileInt("tvlook", "tvyl", -1), 110);

    // No placePanel here: the rectangle can come only from what the first run saved.
    exit = program.run({"dump again.json", "close"}, "again");
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value again = program.dump("again.json");
    ASSERT_TRUE(topLevel(again, "tvDict"));
    EXPECT_EQ(rectOf(*topLevel(again, "tvDict")), (std::vector<int>{230, 240, 530, 350}));
}

TEST(Lifecycle, ClosingTheTableEndsTheProgramWithoutSavingThePanel) {
    Program program(kData);
    WriteProfileString("tvlook", "tvy", "300");   // the panel clear of the table's caption
    // The click makes the table the active window, so that alt+F4 goes to it and not to the panel.
    Exit exit = program.run({"click 200 20", "key alt+F4"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    char tvx[16];
    GetProfileString("tvlook", "tvx", "none", tvx, sizeof tvx);
    // Only tvy was set beforehand, so the fallback text proves that no tvx was written on the way
    // out.
    EXPECT_STREQ(tvx, "none");
    EXPECT_EQ(GetProfileInt("tvlook", "tvy", 0), 300);
}

TEST(Lifecycle, WithoutTheGeneralFileItSays208AndEnds) {
    Program program(DataFiles{{"index", {"food#食物"}}, {"food", {"pineapple#鳳梨"}}});
    // The answer is given in advance, as nobody is there to press the button.
    program.extraEnv.push_back("W16_MSGBOX_ANSWERS=ok");
    // The script has no close step; the program has to end by itself after the box.
    Exit exit = program.run({"dump none.json"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    std::vector<tvjson::Value> boxes = program.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["text"].text, "無法開啟檔案 C:\\DICT\\tarvolex.tvl !");
    EXPECT_EQ(boxes[0]["style"].integer(), MB_OK | MB_ICONHAND);
}

TEST(Lifecycle, UnderAnotherFileNameTheFolderIsNotFoundAndItSays208) {
    Program program(kData, "dict");
    program.extraEnv.push_back("W16_MSGBOX_ANSWERS=ok");
    Exit exit = program.run({});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    std::vector<tvjson::Value> boxes = program.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The data is all there, but the program's own file name stays in the path in front of
    // tarvolex.tvl, so the lookup misses it.
    EXPECT_EQ(boxes[0]["text"].text, "無法開啟檔案 C:\\DICT\\dict.EXEtarvolex.tvl !");
}

TEST(Lifecycle, AShortageReportAnsweredNoEndsWithCode123) {
    // A subject file too big for the entry block: past 16 MB of records the block cannot grow.
    std::vector<std::string> lines(525000, "a#b");
    Program program(DataFiles{{"general", {"apple#蘋果"}}, {"index", {"big#Big"}}, {"big", lines}});
    program.extraEnv.push_back("W16_MSGBOX_ANSWERS=no");
    // Loading this many lines gets two minutes instead of the default 30 seconds, after which wait
    // would kill the process and report it as not exited.
    Exit exit = Program::wait(program.start({"dump shown.json"}), 120000);
    ASSERT_TRUE(exit.exited);
    // A death by signal would show as 128 or more, so 123 is the program's own exit code.
    EXPECT_EQ(exit.code, 123);
    std::vector<tvjson::Value> boxes = program.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["text"].text, "[continue?]can't alloc. mem.");
    EXPECT_EQ(boxes[0]["style"].integer(), MB_YESNO | MB_ICONHAND);
}

}  // namespace
