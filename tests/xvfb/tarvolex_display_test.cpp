// tarvolex on a real X display, driven by real X input: a phrase typed into the panel, and a
// phrase copied to the X clipboard by another program and taken with "from clipboard". What
// the display shows is read at known pixels and held against what the program says it shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "journeys.h"
#include "programs.h"
#include "windows.h"

using namespace xvfbtest;
namespace fs = std::filesystem;

namespace {

// Every fully visible row of the table, as the display shows it, against the dump: the cross
// in the row button where the entry is marked, black text in enabled cells, grey in the others.
// The number of rows compared.
int expectRowsShownAsTheyAre(const xvfb::Picture& shot, const xvfb::App& app,
                             const tvjson::Value& dump) {
    const tvjson::Value* table = tve2e::topLevel(dump, "TARVOLEX");
    const tvjson::Value* panel = tve2e::topLevel(dump, "tvDict");
    if (!table || !panel) {
        ADD_FAILURE() << "no table or no panel in the dump";
        return 0;
    }
    Box client = boxOf(*table, "client"), over = boxOf(*panel);
    int compared = 0;
    for (int row = 0; tve2e::child(*table, 1000 + row); row++) {
        Box button = boxOf(*tve2e::child(*table, 1000 + row));
        if (!button.inside(client)) continue;
        tve2e::Row r = tve2e::rowOf(*table, row);
        SCOPED_TRACE("row " + std::to_string(row) + " \"" + r.english + "\"");
        if (!button.overlaps(over)) {
            std::optional<bool> cross = crossed(shot, app, button);
            EXPECT_TRUE(cross.has_value()) << "no check box seen";
            EXPECT_EQ(cross.value_or(!r.checked), r.checked);
        }
        for (int column = 0; column < 3; column++) {
            Box cell = inset(boxOf(*tve2e::child(*table, 100 + 3 * row + column)), 1);
            if (cell.overlaps(over)) continue;
            int black = count(shot, app, cell, kBlack), grey = count(shot, app, cell, kGrayText);
            EXPECT_EQ(black > 0, r.enabled) << "column " << column << ": " << black << " black";
            EXPECT_EQ(grey > 0, !r.enabled) << "column " << column << ": " << grey << " grey";
        }
        compared++;
    }
    return compared;
}

// Screenshots until the first row's English cell shows black text (at most 10 s).
xvfb::Picture waitForFirstRowEnabled(const xvfb::Server& server, const xvfb::App& app,
                                     const tvjson::Value& dump) {
    const tvjson::Value* table = tve2e::topLevel(dump, "TARVOLEX");
    Box cell = inset(boxOf(*tve2e::child(*table, 101)), 1);
    xvfb::Picture shot;
    for (int i = 0; i < 100; i++) {
        shot = server.screenshot();
        if (shot.width && count(shot, app, cell, kBlack) > 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return shot;
}

class TarvolexOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
        app = std::make_unique<xvfb::App>(
            server, dict.folder + "/tarvolex", dict.folder, dict.root,
            std::vector<std::string>{"W16_SCRIPT=" + views.script(),
                                     "W16_MSGBOX_LOG=" + dict.work + "/boxes.log"});
        ASSERT_TRUE(app->findWindow("TARVOLEX")) << "no window of tarvolex on " << server.display();
        std::string json = views.take();
        ASSERT_FALSE(json.empty()) << "tarvolex gave no dump";
        start = tvjson::parse(json);
        shot = server.screenshot();
        ASSERT_GT(shot.width, 0);
        // Nothing is marked yet: the display shows every row disabled and without its cross.
        ASSERT_GT(expectRowsShownAsTheyAre(shot, *app, start), 5);
        ASSERT_FALSE(tve2e::rowOf(*tve2e::topLevel(start, "TARVOLEX"), 0).enabled);
    }

    // Alt+F4 on the active panel closes it and ends the program, which keeps the panel's place.
    void closeByKeyboard() {
        app->key("alt+F4");
        EXPECT_EQ(app->wait(10000), 0) << app->errors();
        EXPECT_EQ(GetProfileInt("tvlook", "tvx", -1), 330);
        EXPECT_EQ(GetProfileInt("tvlook", "tvyl", -1), 110);
        EXPECT_EQ(w16test::readFile(dict.work + "/boxes.log"), "");
    }

    const tvjson::Value& panel() { return *tve2e::topLevel(start, "tvDict"); }

    // Text copied by another program onto the X clipboard, taken with "from clipboard": the
    // program's view once the table shows the first row marked (the display then in shot).
    tvjson::Value fromClipboard(const std::string& utf8) {
        EXPECT_TRUE(server.setClipboard(utf8)) << "xclip could not own the clipboard";
        Box button = boxOf(*tve2e::child(panel(), 18));
        app->click(button.midX(), button.midY());
        shot = waitForFirstRowEnabled(server, *app, start);
        return tvjson::parse(views.take());
    }

    Dictionary dict;
    xvfb::Server server;
    xvfb::Views views{dict.work, 300};
    std::unique_ptr<xvfb::App> app;
    tvjson::Value start;
    xvfb::Picture shot;
};

TEST_F(TarvolexOnDisplay, APhraseTypedIntoThePanelMarksAndShowsItsEntries) {
    Box field = boxOf(*tve2e::child(panel(), 6));
    app->click(field.midX(), field.midY());
    app->type("apple");
    app->key("Return");
    shot = waitForFirstRowEnabled(server, *app, start);
    std::string snapshot;
    tvjson::Value after = tvjson::parse(views.take(&snapshot));

    const tvjson::Value* table = tve2e::topLevel(after, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_EQ(tve2e::textOf(*tve2e::topLevel(after, "tvDict"), 6), "apple");
    int marked = 0;
    while (tve2e::child(*table, 1000 + marked) && tve2e::rowOf(*table, marked).checked) {
        EXPECT_NE(tve2e::rowOf(*table, marked).english.find("apple"), std::string::npos);
        marked++;
    }
    EXPECT_GE(marked, 3) << "the sample data has entries with apple";
    EXPECT_GT(expectRowsShownAsTheyAre(shot, *app, after), 5);

    // The display shows the program's own picture pixel for pixel, where nothing blinks.
    tve2e::Picture own = tve2e::readPicture(snapshot);
    ASSERT_EQ(own.width, 640);
    Box client = boxOf(*table, "client");
    Box rows = {client.left, client.top, client.right, boxOf(*tve2e::topLevel(after, "tvDict")).top};
    EXPECT_EQ(differences(shot, *app, own, rows), 0);
    closeByKeyboard();
}

// Keys typed on the X display go to the phrase field from the start and after each look-up (the
// phrase selected, so the next word replaces it); the caption counts what was found, or says
// that nothing was.
TEST_F(TarvolexOnDisplay, TypedWordsGoToThePhraseFieldAndTheCaptionCountsTheirEntries) {
    app->type("apple");
    app->key("Return");
    shot = waitForFirstRowEnabled(server, *app, start);
    tvjson::Value apple = tvjson::parse(views.take());
    const tvjson::Value* table = tve2e::topLevel(apple, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_EQ(tve2e::rowOf(*table, 0).english, "apple");
    EXPECT_EQ(tve2e::rowOf(*table, 0).number, "1");
    // Every sample entry whose English holds apple, more than the rows shown.
    int inSample = 0;
    for (const auto& file : std::filesystem::directory_iterator(std::string(W16_SOURCE_DIR) +
                                                                "/dictionary/sample")) {
        std::istringstream lines(w16test::readFile(file.path().string()));
        for (std::string line; std::getline(lines, line);) {
            std::string english = line.substr(0, line.find('#'));
            for (char& c : english) c = (char)tolower((unsigned char)c);
            if (line.find('#') != std::string::npos && english.find("apple") != std::string::npos)
                inSample++;
        }
    }
    EXPECT_EQ((*table)["text"].text,
              "Tarvolex (velmora.com.tw) - " + std::to_string(inSample) + " found: apple");

    app->type("nothingmatchesthis");
    app->key("Return");
    tvjson::Value none;
    for (int tries = 0; tries < 100; tries++) {
        none = tvjson::parse(views.take());
        table = tve2e::topLevel(none, "TARVOLEX");
        if (table && !tve2e::rowOf(*table, 0).checked) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(table);
    EXPECT_EQ(tve2e::textOf(*tve2e::topLevel(none, "tvDict"), 6), "nothingmatchesthis");
    EXPECT_EQ((*table)["text"].text, "Tarvolex (velmora.com.tw) - \"nothingmatchesthis\" not found");
    closeByKeyboard();
}

TEST_F(TarvolexOnDisplay, APhraseOnTheXClipboardIsTakenWithFromClipboard) {
    const std::string phrase = "鳳梨";   // the X clipboard's text is UTF-8
    tvjson::Value after = fromClipboard(phrase);

    const tvjson::Value* table = tve2e::topLevel(after, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_EQ(tve2e::textOf(*tve2e::topLevel(after, "tvDict"), 6), phrase);
    int marked = 0;
    while (tve2e::child(*table, 1000 + marked) && tve2e::rowOf(*table, marked).checked) {
        EXPECT_NE(tve2e::rowOf(*table, marked).chinese.find(phrase), std::string::npos);
        marked++;
    }
    EXPECT_GE(marked, 1) << "the sample data has an entry with " << phrase;
    EXPECT_FALSE(tve2e::rowOf(*table, marked).checked);
    EXPECT_GT(expectRowsShownAsTheyAre(shot, *app, after), 5);
    closeByKeyboard();
}

// A line copied in a terminal (echo apple pie | xclip) ends in its line end: the field takes
// the phrase without it, and the search finds the entry.
TEST_F(TarvolexOnDisplay, ALineCopiedWithItsLineEndIsFoundWithFromClipboard) {
    tvjson::Value after = fromClipboard("apple pie\n");

    const tvjson::Value* table = tve2e::topLevel(after, "TARVOLEX");
    ASSERT_TRUE(table);
    EXPECT_EQ(tve2e::textOf(*tve2e::topLevel(after, "tvDict"), 6), "apple pie");
    ASSERT_TRUE(tve2e::rowOf(*table, 0).checked);
    EXPECT_EQ(tve2e::rowOf(*table, 0).english, "apple pie");
    EXPECT_GT(expectRowsShownAsTheyAre(shot, *app, after), 5);
    closeByKeyboard();
}

// Where a window's caption band shows its colour, left of the title.
struct CaptionPoint {
    int x, y;
};
CaptionPoint captionPoint(const tvjson::Value& window) {
    Box b = boxOf(window);
    return {b.left + 40, b.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
}

// Screenshots until the display shows the first caption active and the second inactive (at most
// 10 s); the last screenshot.
xvfb::Picture waitForActiveCaption(const xvfb::Server& server, const xvfb::App& app,
                                   CaptionPoint active, CaptionPoint inactive) {
    uint32_t on = rgbOf(GetSysColor(COLOR_ACTIVECAPTION)),
             off = rgbOf(GetSysColor(COLOR_INACTIVECAPTION));
    xvfb::Picture shot;
    for (int i = 0; i < 100; i++) {
        shot = server.screenshot();
        if (shot.width && app.pixel(shot, active.x, active.y) == on &&
            app.pixel(shot, inactive.x, inactive.y) == off)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return shot;
}

// A person going back and forth: something done in the table window, then a click in the
// panel's phrase field, a new phrase and Enter, four times over. Each time the window clicked
// last shows the active caption, and the field takes the phrase.
TEST_F(TarvolexOnDisplay, ThePhraseFieldTakesKeysAgainAfterEachVisitToTheTableWindow) {
    const tvjson::Value* table = tve2e::topLevel(start, "TARVOLEX");
    ASSERT_TRUE(table);
    // The scroll bar: a page down below the thumb, then a page back up just under its arrow.
    Box client = boxOf(*table, "client");
    int barX = client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
    int underArrow = client.top + GetSystemMetrics(SM_CYVSCROLL) + 2;
    struct Visit {
        const char* what;
        std::vector<std::pair<int, int>> clicks;   // screen points in the table window
        const char* phrase;
    };
    const Visit visits[] = {
        {"a cell", {{220, 91}}, "hello"},
        {"the scroll bar", {{barX, 200}, {barX, underArrow}}, "thank"},
        {"the caption", {{100, 22}}, "good"},
        {"a Subject menu item", {{200, 42}, {190, 78}}, "sorry"},
    };
    CaptionPoint tableCaption = captionPoint(*table), panelCaption = captionPoint(panel());
    uint32_t on = rgbOf(GetSysColor(COLOR_ACTIVECAPTION)),
             off = rgbOf(GetSysColor(COLOR_INACTIVECAPTION));
    Box field = boxOf(*tve2e::child(panel(), 6));
    app->click(field.midX(), field.midY());
    app->type("apple");
    app->key("Return");
    shot = waitForFirstRowEnabled(server, *app, start);

    for (const Visit& v : visits) {
        SCOPED_TRACE(v.what);
        for (auto [x, y] : v.clicks) app->click(x, y);
        shot = waitForActiveCaption(server, *app, tableCaption, panelCaption);
        EXPECT_EQ(app->pixel(shot, tableCaption.x, tableCaption.y), on);
        EXPECT_EQ(app->pixel(shot, panelCaption.x, panelCaption.y), off);
        tvjson::Value there = tvjson::parse(views.take());
        EXPECT_TRUE((*tve2e::topLevel(there, "TARVOLEX"))["active"].boolean);

        app->click(field.midX(), field.midY());
        app->key("End shift+Home");
        app->type(v.phrase);
        app->key("Return");
        shot = waitForActiveCaption(server, *app, panelCaption, tableCaption);
        EXPECT_EQ(app->pixel(shot, panelCaption.x, panelCaption.y), on);
        EXPECT_EQ(app->pixel(shot, tableCaption.x, tableCaption.y), off);
        // The keys come through X one by one: the program's view until the field holds them
        // all and the first row is marked (at most 10 s).
        tvjson::Value back;
        const tvjson::Value *p = nullptr, *t = nullptr;
        for (int tries = 0; tries < 50; tries++) {
            back = tvjson::parse(views.take());
            p = tve2e::topLevel(back, "tvDict");
            t = tve2e::topLevel(back, "TARVOLEX");
            if (!p || !t) break;
            if (tve2e::textOf(*p, 6) == v.phrase && tve2e::rowOf(*t, 0).checked) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ASSERT_TRUE(p && t);
        EXPECT_EQ(tve2e::textOf(*p, 6), v.phrase);
        EXPECT_TRUE((*tve2e::child(*p, 6))["focus"].boolean);
        EXPECT_TRUE((*p)["active"].boolean);
        // The phrase's entries are the marked ones at the top.
        EXPECT_TRUE(tve2e::rowOf(*t, 0).checked);
        for (int row = 0; tve2e::child(*t, 1000 + row) && tve2e::rowOf(*t, row).checked; row++)
            EXPECT_NE(tve2e::rowOf(*t, row).english.find(v.phrase), std::string::npos) << row;
    }
    closeByKeyboard();
}

}  // namespace
