// Looking words up as a person does, in real CC-CEDICT entries imported with rime-essay's counts
// (tests/data/cedict/relevance.u8 and essay.txt): the phrase in the panel's field and Enter,
// then what the table shows from row 1, what the caption says and where the keys go.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "app_support.h"
#include "cedict_support.h"
#include "data/ordering.h"
#include "data/relevance.h"

using namespace apptest;

namespace {

using Found = std::vector<std::pair<std::string, std::string>>;   // English, Chinese

const std::string kWater = "\xa4\xf4" /* 水 */, kComputer = "\xb9\x71\xb8\xa3" /* 電腦 */,
                  kApple = "\xc4\xab\xaa\x47" /* 蘋果 */, kTea = "\xaf\xf9" /* 茶 */,
                  kDog = "\xaa\xaf" /* 狗 */, kFire = "\xa4\xf5" /* 火 */,
                  kGood = "\xa6\x6e" /* 好 */, kLove = "\xb7\x52" /* 愛 */,
                  kChina = "\xa4\xa4\xb0\xea" /* 中國 */;

struct Relevance : ::testing::Test {
    HWND phrase = 0;
    void SetUp() override {
        startProgram();
        const std::string data = std::string(W16_TESTDATA_DIR) + "/cedict/";
        cedicttest::ToolRun run =
            cedicttest::importCedict(data + "relevance.u8", w16test::driveC() + "/REL",
                                     "--frequencies " + data + "essay.txt");
        ASSERT_EQ(run.status, 0) << run.errors;
        WriteProfileString("tvlook", nullptr, nullptr);
        // As start-up reads the dictionary: the general file, then the subjects of the index.
        strcpy(programFolder, "C:\\REL\\");
        currentSubject = 0;
        entryTable = loadEntryFile(nullptr, "C:\\REL\\TARVOLEX.TVL");
        ASSERT_TRUE(entryTable);
        openTable();
        loadSubjectIndex(mainWindow);
        toolPanel = createToolPanel(appInstance, 40, 120, 280, 100);
        ASSERT_NE(toolPanel, 0);
        phrase = GetDlgItem(toolPanel, PANEL_PHRASE_ID);
        pump();
    }
    void TearDown() override {
        DestroyWindow(toolPanel);
        DestroyWindow(mainWindow);
        pump();
        freeEntryTable(entryTable);
        entryTable = nullptr;
    }
    // The phrase typed over what the field holds, then Enter; the rows found, as the table has
    // them from its top.
    Found lookUp(const std::string& text) {
        SetFocus(phrase);
        SendMessage(phrase, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
        SendMessage(phrase, EM_REPLACESEL, 0, (LPARAM)text.c_str());
        press(VK_RETURN);
        pump();
        Found found;
        for (uint32_t i = 0; i < entryTable->count && entryMarked(entryTable, i); i++)
            found.emplace_back(entryText(entryTable, i, 1), entryText(entryTable, i, 2));
        return found;
    }
};

// The answer a person looks for comes first: the sense that is the phrase, the more common word
// before the rarer one; not a word that only holds the phrase (unsteady for tea).
TEST_F(Relevance, TheBestTranslationIsTheFirstRow) {
    struct Case {
        const char* phrase;
        std::string first;
        size_t within;   // the first row, or among the first rows
    } cases[] = {
        {"water", kWater, 1}, {"computer", kComputer, 1}, {"apple", kApple, 1},
        {"tea", kTea, 1},     {"dog", kDog, 1},           {"fire", kFire, 1},
        {"good", kGood, 1},   {"love", kLove, 3},         {"Water", kWater, 1},
        {kApple.c_str(), kApple, 1}, {kChina.c_str(), kChina, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        Found found = lookUp(c.phrase);
        ASSERT_GE(found.size(), c.within);
        bool seen = false;
        for (size_t i = 0; i < c.within; i++) seen = seen || found[i].second == c.first;
        EXPECT_TRUE(seen) << "first: " << found[0].first;
        // The table shows it from row 1, its cells enabled.
        EXPECT_EQ(tableView.topRow, 0);
        EXPECT_EQ(text(cell(0, 1)), found[0].first);
        EXPECT_TRUE(IsWindowEnabled(cell(0, 1)));
    }
    // tea as a word: "unsteady" holds it, but after every entry that has it whole.
    Found tea = lookUp("tea");
    size_t unsteady = tea.size(), lastWhole = 0;
    for (size_t i = 0; i < tea.size(); i++) {
        if (tea[i].first.find("unsteady") != std::string::npos) unsteady = std::min(unsteady, i);
        if (englishRelevance(tea[i].first.c_str(), "tea") != RELEVANCE_OTHER) lastWhole = i;
    }
    ASSERT_LT(unsteady, tea.size());
    EXPECT_GT(unsteady, lastWhole);
}

// The same phrase gives the same rows in the same order whatever was looked up or ordered before.
TEST_F(Relevance, TheSamePhraseGivesTheSameRowsWhateverCameBefore) {
    const char* phrases[] = {"water", "apple", "tea", "e", ""};
    std::vector<Found> first;
    for (const char* p : phrases) first.push_back(lookUp(p));
    SendMessage(mainWindow, WM_COMMAND, CMD_ORDER_CHINESE, 0);
    for (int round = 0; round < 2; round++)
        for (int k = (int)std::size(phrases) - 1; k >= 0; k--) {
            SCOPED_TRACE(phrases[k]);
            EXPECT_EQ(lookUp(phrases[k]), first[k]);
        }
}

// The caption says how many were found, or that nothing was (with a beep), and returns to the
// program's name once the table shows something else; the view goes to row 1.
TEST_F(Relevance, TheCaptionCountsAndTheViewGoesToTheFirstRow) {
    lookUp("");   // every entry, so that there is room to scroll
    SendMessage(mainWindow, WM_VSCROLL, SB_PAGEDOWN, 0);
    ASSERT_GT(tableView.topRow, 0);
    Found water = lookUp("water");
    EXPECT_EQ(tableView.topRow, 0);
    EXPECT_EQ(text(rowButton(0)), "1");
    EXPECT_EQ(text(mainWindow),
              "Tarvolex (velmora.com.tw) - " + std::to_string(water.size()) + " found: water");
    EXPECT_TRUE(lookUp("nothingmatchesthis").empty());
    EXPECT_EQ(text(mainWindow), "Tarvolex (velmora.com.tw) - \"nothingmatchesthis\" not found");
    EXPECT_FALSE(IsWindowEnabled(cell(0, 1)));
    SendMessage(mainWindow, WM_COMMAND, CMD_MARK_ALL, 0);
    EXPECT_EQ(text(mainWindow), "Tarvolex (velmora.com.tw)");
}

// After every look-up the keys go to the phrase field, the phrase selected: the next word typed
// replaces it, also after a look-up from a cell.
TEST_F(Relevance, AfterALookUpTheNextWordGoesIntoThePhraseField) {
    lookUp("apple");
    EXPECT_EQ(GetFocus(), phrase);
    EXPECT_EQ(SendMessage(phrase, EM_GETSEL, 0, 0), MAKELONG(0, 5));
    // A cell's text looked up with Enter, then a word typed and Enter.
    SetFocus(cell(1, 2));
    SendMessage(cell(1, 2), EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    const std::string chinese = text(cell(1, 2));
    press(VK_RETURN);
    pump();
    EXPECT_EQ(text(phrase), chinese);
    EXPECT_EQ(GetFocus(), phrase);
    EXPECT_EQ(GetActiveWindow(), toolPanel);
    type("love");
    press(VK_RETURN);
    pump();
    EXPECT_EQ(text(phrase), "love");
    uint32_t marked = 0;
    for (uint32_t i = 0; i < entryTable->count; i++) marked += entryMarked(entryTable, i);
    EXPECT_GT(marked, 0u);
    EXPECT_LT(marked, entryTable->count);
    EXPECT_NE(text(mainWindow).find(" found: love"), std::string::npos) << text(mainWindow);
}

}  // namespace
