// tarvolex end to end: the panel as a person finds it when WIN.INI was written on another screen,
// typed by hand or saved while the panel was an icon. It opens on the screen, its controls
// shown, and takes a phrase and searches; closed while minimized, it comes back at its size.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tarvolex_support.h"
#include "windows.h"

using namespace tve2e;

namespace {

const DataFiles kData = {{"general", {"apple#蘋果", "tea#茶", "apple pie#蘋果派"}}};

std::string winIni() { return w16test::driveC() + "/WINDOWS/WIN.INI"; }

// A WIN.INI as a person's machine has it, with the panel's section.
void writeWinIni(const std::string& tvx, const std::string& tvy, const std::string& tvxl,
                 const std::string& tvyl) {
    w16test::writeFile(winIni(), "[windows]\r\nload=\r\nrun=\r\n\r\n[tvlook]\r\nenable=1\r\nontop=1\r\n"
                                 "corner=0\r\ncnumber=0\r\ntvx=" + tvx + "\r\ntvy=" + tvy +
                                 "\r\ntvxl=" + tvxl + "\r\ntvyl=" + tvyl + "\r\n");
}

std::vector<int> savedRect() {
    int x = (int)(short)GetProfileInt("tvlook", "tvx", -1), y = (int)(short)GetProfileInt("tvlook", "tvy", -1);
    return {x, y, x + (int)(short)GetProfileInt("tvlook", "tvxl", -1),
            y + (int)(short)GetProfileInt("tvlook", "tvyl", -1)};
}

bool inside(const std::vector<int>& inner, const std::vector<int>& outer) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

struct BadSettings {
    const char* name;
    const char *tvx, *tvy, *tvxl, *tvyl;
    bool kept;   // its caption within reach: it opens as it was left
};

void PrintTo(const BadSettings& s, std::ostream* out) { *out << s.name; }

const BadSettings kBadSettings[] = {
    {"SavedOnA1024By768Screen", "700", "560", "300", "150"},
    {"FarLeft", "-5000", "10", "300", "120"},
    {"FarRight", "30000", "10", "300", "120"},
    {"NoSize", "10", "10", "0", "0"},
    {"NegativeSize", "100", "100", "-280", "-100"},
    {"PastTheSixteenBits", "40000", "10", "70000", "65535"},
    {"TheIconsRectangle", "4", "422", "72", "54", true},
    {"Words", "left", "top", "wide", "high"},
};

class PanelFromBadSettings : public ::testing::TestWithParam<BadSettings> {};

TEST_P(PanelFromBadSettings, OpensOnTheScreenTakesAPhraseAndKeepsWhereItOpened) {
    Program program(kData);
    const BadSettings& s = GetParam();
    writeWinIni(s.tvx, s.tvy, s.tvxl, s.tvyl);
    Exit exit = program.run({"dump opened.json", "click-id 6", "type apple", "key Return",
                             "dump search.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    EXPECT_TRUE(program.boxes().empty());

    tvjson::Value opened = program.dump("opened.json");
    const tvjson::Value* panel = topLevel(opened, "tvDict");
    ASSERT_TRUE(panel);
    const std::vector<int> screen = {0, 0, 640, 480}, rect = rectOf(*panel);
    EXPECT_TRUE(inside(rect, screen)) << rect[0] << "," << rect[1] << "," << rect[2] << "," << rect[3];
    if (s.kept) {
        EXPECT_EQ(rect, (std::vector<int>{atoi(s.tvx), atoi(s.tvy), atoi(s.tvx) + atoi(s.tvxl),
                                          atoi(s.tvy) + atoi(s.tvyl)}));
    } else {
        // Its four controls are shown whole in its client area, above the progress strip.
        std::vector<int> client;
        for (const tvjson::Value& v : (*panel)["client"].items) client.push_back(v.integer());
        client[3] -= 8;
        for (int id : {1, 18, 6, 9}) {
            ASSERT_TRUE(child(*panel, id)) << id;
            EXPECT_TRUE(inside(rectOf(*child(*panel, id)), client)) << "control " << id;
        }
    }

    tvjson::Value found = program.dump("search.json");
    panel = topLevel(found, "tvDict");
    const tvjson::Value* table = topLevel(found, "TARVOLEX");
    ASSERT_TRUE(panel && table);
    EXPECT_EQ(textOf(*panel, 6), "apple");
    EXPECT_EQ(rowOf(*table, 0).english, "apple");
    EXPECT_TRUE(rowOf(*table, 1).checked);
    EXPECT_EQ(rowOf(*table, 1).english, "apple pie");
    EXPECT_FALSE(rowOf(*table, 2).checked);

    // The rectangle kept is the one it opened at, on the screen.
    EXPECT_EQ(savedRect(), rect);
}

INSTANTIATE_TEST_SUITE_P(Panel, PanelFromBadSettings, ::testing::ValuesIn(kBadSettings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Panel, ClosedWhileMinimizedItComesBackAtItsSize) {
    Program program(kData);
    writeWinIni("330", "300", "300", "130");
    // The panel is the active window at the start: its system menu's Minimize.
    Exit exit = program.run({"key alt+space", "key n", "dump minimized.json", "close"}, "first");
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value minimized = program.dump("minimized.json");
    const tvjson::Value* panel = topLevel(minimized, "tvDict");
    ASSERT_TRUE(panel);
    EXPECT_TRUE((unsigned)(*panel)["style"].number & WS_MINIMIZE);
    EXPECT_EQ(savedRect(), (std::vector<int>{330, 300, 630, 430}));

    exit = program.run({"dump again.json", "click-id 6", "type tea", "key Return",
                        "dump found.json", "close"}, "second");
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    tvjson::Value again = program.dump("again.json");
    panel = topLevel(again, "tvDict");
    ASSERT_TRUE(panel);
    EXPECT_EQ(rectOf(*panel), (std::vector<int>{330, 300, 630, 430}));
    EXPECT_FALSE((unsigned)(*panel)["style"].number & WS_MINIMIZE);
    tvjson::Value found = program.dump("found.json");
    const tvjson::Value* table = topLevel(found, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_EQ(rowOf(*table, 0).english, "tea");
    EXPECT_TRUE(rowOf(*table, 0).checked);
    EXPECT_FALSE(rowOf(*table, 1).checked);
}

}  // namespace
