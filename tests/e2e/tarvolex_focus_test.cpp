// tarvolex as a person goes back and forth between its windows: a search, then a click in the
// table window (a cell, the scroll bar, the caption, a Subject menu item), then a click back in
// the panel's phrase field, a new phrase and Enter. The field takes the keys again, its entries
// are gathered, and the caption of the window clicked last is the one drawn active; the same
// after the panel was moved and resized by dragging.
#include <gtest/gtest.h>

#include <set>

#include "tarvolex_support.h"
#include "windows.h"

using namespace tve2e;

namespace {

const DataFiles kData = {
    {"general", {"apple#蘋果", "tea#茶", "apple pie#蘋果派", "hello#你好", "green tea#綠茶"}},
    {"food", {"pineapple#鳳梨", "iced tea#冰茶"}},
    {"index", {"food#食物"}},
};

struct Journey {
    const char* name;
    std::vector<std::string> inTheTable;   // what the person does in the table window
    std::vector<std::string> found;        // what "tea" then gathers at the top, in any order
};

// The table window lies at (10, 10)-(630, 460): its caption, its menu bar, its scroll bar.
const Journey kJourneys[] = {
    {"Cell", {"click-id 104"}, {"tea", "green tea", "iced tea"}},
    // The English cell of row 5, an entry that "apple" left unmarked, so greyed.
    {"GreyedCell", {"click 250 196"}, {"tea", "green tea", "iced tea"}},
    {"ScrollBar", {"click 617 200"}, {"tea", "green tea", "iced tea"}},
    {"Caption", {"click 100 22"}, {"tea", "green tea", "iced tea"}},
    // Subject, then its second item: food is left out of the next search.
    {"SubjectMenu", {"click 200 42", "click 190 78"}, {"tea", "green tea"}},
};

struct Case {
    Journey journey;
    bool panelDragged;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.journey.name << (c.panelDragged ? " after dragging the panel" : "");
}

uint32_t rgbOf(COLORREF c) {
    return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}

// The colour of a window's caption band, left of its title.
uint32_t captionOf(const Picture& pic, const tvjson::Value& window) {
    std::vector<int> r = rectOf(window);
    return pic.at(r[0] + 40,
                  r[1] + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2);
}

struct BackAndForth : ::testing::TestWithParam<Case> {
    Program program{kData};
    void SetUp() override {
        // The panel in the bottom right corner, clear of the rows.
        placePanel(330, 360, 300, 110);
    }
};

TEST_P(BackAndForth, ThePhraseFieldTakesTheNextPhraseAndTheLastClickedCaptionIsActive) {
    const Case& c = GetParam();
    std::vector<std::string> script;
    if (c.panelDragged)   // by its caption up and left, then by its bottom right corner
        script = {"drag 480 372 380 300", "drag 529 397 559 427", "dump dragged.json"};
    for (const char* step : {"click-id 6", "type apple", "key Return"}) script.push_back(step);
    for (const std::string& step : c.journey.inTheTable) script.push_back(step);
    for (const char* step :
         {"dump between.json", "snapshot between.png", "click-id 6", "key End shift+Home",
          "type tea", "key Return", "dump after.json", "snapshot after.png", "close"})
        script.push_back(step);
    Exit exit = program.run(script);
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    uint32_t active = rgbOf(GetSysColor(COLOR_ACTIVECAPTION));
    uint32_t inactive = rgbOf(GetSysColor(COLOR_INACTIVECAPTION));

    if (c.panelDragged) {
        tvjson::Value d = program.dump("dragged.json");
        EXPECT_EQ(rectOf(*topLevel(d, "tvDict")), (std::vector<int>{230, 288, 560, 428}));
    }

    // Working in the table window: it is the active one, and its caption says so.
    tvjson::Value between = program.dump("between.json");
    const tvjson::Value* table = topLevel(between, "TARVOLEX");
    const tvjson::Value* panel = topLevel(between, "tvDict");
    ASSERT_TRUE(table && panel);
    EXPECT_TRUE((*table)["active"].boolean);
    EXPECT_FALSE((*panel)["active"].boolean);
    EXPECT_FALSE((*child(*panel, 6))["focus"].boolean);
    Picture pic = readPicture(program.path("between.png"));
    ASSERT_EQ(pic.width, 640);
    EXPECT_EQ(captionOf(pic, *table), active);
    EXPECT_EQ(captionOf(pic, *panel), inactive) << "the top-most panel is not the active one";

    // Back in the panel: the field took the new phrase, and its entries came to the top.
    tvjson::Value after = program.dump("after.json");
    table = topLevel(after, "TARVOLEX");
    panel = topLevel(after, "tvDict");
    ASSERT_TRUE(table && panel);
    EXPECT_EQ(textOf(*panel, 6), "tea");
    EXPECT_TRUE((*child(*panel, 6))["focus"].boolean);
    EXPECT_TRUE((*panel)["active"].boolean);
    std::set<std::string> gathered;
    for (size_t i = 0; i < c.journey.found.size(); i++) {
        gathered.insert(rowOf(*table, (int)i).english);
        EXPECT_TRUE(rowOf(*table, (int)i).checked) << "row " << i;
    }
    EXPECT_EQ(gathered, std::set<std::string>(c.journey.found.begin(), c.journey.found.end()));
    EXPECT_FALSE(rowOf(*table, (int)c.journey.found.size()).checked);
    pic = readPicture(program.path("after.png"));
    ASSERT_EQ(pic.width, 640);
    EXPECT_EQ(captionOf(pic, *panel), active);
    EXPECT_EQ(captionOf(pic, *table), inactive);
    EXPECT_TRUE(program.boxes().empty());
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (bool dragged : {false, true})
        for (const Journey& j : kJourneys) out.push_back({j, dragged});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Tarvolex, BackAndForth, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.journey.name) +
                                    (info.param.panelDragged ? "AfterDraggingThePanel" : "");
                         });

}   // namespace
