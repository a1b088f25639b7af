// Start-up's own rules: the program folder cut from the module path, the subject index, and
// the report of a missing file.
#include <gtest/gtest.h>

#include <cstring>

#include "../common/box_recorder.h"
#include "app_support.h"

using namespace apptest;

namespace {

// Checks how start-up finds the program's folder and turns INDEX.TXT into subjects, menu items and
// table entries. The index tests share a fixture that loads the general file first and builds a
// menu of one item; a test then writes the index and its subject files and calls loadSubjectIndex,
// which adds to both. Results are read back from globals such as subjects, entryTable and
// currentSubject, so these have to be put back before a second load. The other tests cover path
// building, the report box and the subject slots.
TEST(ProgramFolder, IsThePathUpToTheBackslashBeforeTheProgramsName) {
    struct Case {
        const char* module;
        const char* folder;
    } cases[] = {
        {"C:\\DICT\\TARVOLEX.EXE", "C:\\DICT\\"},
        {"C:\\TARVOLEX.EXE", "C:\\"},
        {"D:\\A\\B\\tarvolex.exe", "D:\\A\\B\\"},
        {"C:\\TARVOLEX.EX", "C:\\"},                       // ten characters are compared
        {"C:\\TARVOLEX.", "C:\\TARVOLEX."},                // nine are not enough
        {"C:\\TARVOLEX\\TARVOLEX.EXE", "C:\\TARVOLEX\\"},
        {"C:\\DICT\\OTHER.EXE", "C:\\DICT\\OTHER.EXE"},    // another name: the whole path
        {"C:\\TARVOLEX.EXE\\TARVOLEX.EXE", "C:\\"},        // the first agreeing backslash
    };
    for (const Case& c : cases) {
        char path[PROGRAM_FOLDER_SIZE];
        strcpy(path, c.module);
        // The cut is made in place. Ten characters after a backslash must agree, in either letter
        // case, and they are TARVOLEX.E: "C:\TARVOLEX.EX" becomes "C:\", while "C:\TARVOLEX."
        // offers nine and stays whole.
        cutProgramFolder(path);
        EXPECT_STREQ(path, c.folder) << c.module;
    }
}

// Loading an index appends to what is already there, so the fixture first puts the general subject
// in place as slot 0, menu item 0 and the first entry.
struct Index : ::testing::Test {
    void SetUp() override {
        startProgram();
        strcpy(programFolder, "C:\\DICT\\");
        datatest::writeDataFile("/DICT/TARVOLEX.TVL", {"apple#x"});
        // An entry's subject code is the current subject's number plus one, so this must be 0
        // during the load for the general entries to carry code 1.
        currentSubject = 0;
        entryTable = loadEntryFile(nullptr, "C:\\DICT\\TARVOLEX.TVL");
        ASSERT_NE(entryTable, nullptr);
        subjectMenu = CreatePopupMenu();
        AppendMenu(subjectMenu, MF_STRING, 3000, "\xa4\x40\xaf\xeb");
        CheckMenuItem(subjectMenu, 0, MF_BYPOSITION | MF_CHECKED);
    }
    void writeIndex(const std::string& bytes) { w16test::writeFile(w16test::driveC() + "/DICT/INDEX.TXT", bytes); }
    // Besides returning the titles, this expects id 3000 + i and a check mark at position i, so
    // comparing titles covers ids and checks as well.
    std::vector<std::string> menuItems() {
        std::vector<std::string> items;
        for (int i = 0; i < GetMenuItemCount(subjectMenu); i++) {
            char t[256];
            GetMenuString(subjectMenu, i, t, sizeof t, MF_BYPOSITION);
            items.push_back(t);
            EXPECT_EQ(GetMenuItemID(subjectMenu, i), (UINT)(3000 + i));
            EXPECT_TRUE(GetMenuState(subjectMenu, i, MF_BYPOSITION) & MF_CHECKED) << t;
        }
        return items;
    }
    std::vector<int> subjectCodes() {
        std::vector<int> codes;
        for (uint32_t i = 0; i < entryTable->count; i++) codes.push_back((unsigned char)entryTable->entries[i].texts[0][0]);
        return codes;
    }
};

TEST_F(Index, LinesWithoutANumberSignTakeNoNumberAndTitlesKeepTheirSigns) {
    // The empty line takes no number. "# " has an empty name and the title " ", so it becomes
    // subject 1 with the file ".TVL"; the third line is split at its first sign and becomes
    // subject 2.
    writeIndex("\n# \ngeo#Geography#2\n");
    datatest::writeDataFile("/DICT/.TVL", {"blank#y"});
    datatest::writeDataFile("/DICT/GEO.TVL", {"hill#z", "river#w"});
    EXPECT_EQ(loadSubjectIndex(0), 2);
    EXPECT_STREQ(subjects.names[1], " ");
    EXPECT_STREQ(subjects.names[2], "Geography#2");
    EXPECT_EQ(subjects.names[3], nullptr);
    EXPECT_EQ(menuItems(), (std::vector<std::string>{"\xa4\x40\xaf\xeb", " ", "Geography#2"}));
    EXPECT_EQ(subjectCodes(), (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(currentSubject, 2);
}

TEST_F(Index, CarriageReturnsDoNotReachTheTitles) {
    writeIndex("food#Food\r\ntravel#Travel\r\n");
    EXPECT_EQ(loadSubjectIndex(0), 2);
    EXPECT_STREQ(subjects.names[1], "Food");
    EXPECT_STREQ(subjects.names[2], "Travel");
}

TEST_F(Index, AMissingSubjectFileKeepsItsItemAndTheEntriesReadBefore) {
    // No file is written for "none". It still uses up number 2, which is why tea gets code 4 and
    // no entry has code 3.
    writeIndex("food#Food\nnone#Missing\ntea#Tea\n");
    datatest::writeDataFile("/DICT/FOOD.TVL", {"pie#p"});
    datatest::writeDataFile("/DICT/TEA.TVL", {"green tea#g"});
    EXPECT_EQ(loadSubjectIndex(0), 3);
    EXPECT_EQ(menuItems(), (std::vector<std::string>{"\xa4\x40\xaf\xeb", "Food", "Missing", "Tea"}));
    EXPECT_EQ(datatest::column(entryTable, 1), (std::vector<std::string>{"apple", "pie", "green tea"}));
    EXPECT_EQ(subjectCodes(), (std::vector<int>{1, 2, 4}));
}

TEST_F(Index, WithoutAnIndexTheGeneralSubjectStandsAlone) {
    // A missing index gives -1, and the menu and table stay as the fixture left them.
    EXPECT_EQ(loadSubjectIndex(0), -1);
    EXPECT_EQ(menuItems(), (std::vector<std::string>{"\xa4\x40\xaf\xeb"}));
    EXPECT_EQ(entryTable->count, 1u);
}

TEST_F(Index, AnOverlongLineIsReadInPiecesOf199) {
    std::string name(150, 'n');
    // The first piece of 199 holds the 150 of the name, the sign and 48 of the title. The other 52
    // t's come as a piece of their own and take no number, so "b" is subject 2.
    std::string line = name + "#" + std::string(100, 't');   // 251 characters
    writeIndex(line + "\nb#" + std::string(60, 'c') + "#tail\n");
    EXPECT_EQ(loadSubjectIndex(0), 2);
    EXPECT_EQ(std::string(subjects.names[1]), std::string(48, 't'));   // the rest is a piece without '#'
    EXPECT_EQ(std::string(subjects.names[2]), std::string(60, 'c') + "#tail");
}

TEST_F(Index, SubjectsPastTheFiftySlotsAreLeftOut) {
    std::string index;
    // Slot 0 belongs to the general subject, which leaves 49 of the 50 for the index: s49 is
    // loaded, while s50 gets no entries although its file exists.
    for (int k = 1; k <= 60; k++) index += "s" + std::to_string(k) + "#S" + std::to_string(k) + "\n";
    writeIndex(index);
    datatest::writeDataFile("/DICT/S49.TVL", {"last#l"});
    datatest::writeDataFile("/DICT/S50.TVL", {"over#o"});
    EXPECT_EQ(loadSubjectIndex(0), 49);
    EXPECT_STREQ(subjects.names[49], "S49");
    EXPECT_EQ(GetMenuItemCount(subjectMenu), 50);
    EXPECT_EQ(datatest::column(entryTable, 1), (std::vector<std::string>{"apple", "last"}));
}

TEST_F(Index, ANameTooLongForThePathKeepsItsItemAndLoadsNothing) {
    strcpy(programFolder, ("C:\\" + std::string(150, 'D') + "\\").c_str());
    std::string folder = w16test::driveC() + "/" + std::string(150, 'D');
    // The folder is 154 characters long, so this name with its extension makes a path of 278, too
    // long to build; "ok" needs 160 and loads. The line itself is short enough to be read in one
    // piece.
    std::string name(120, 'x');
    w16test::writeFile(folder + "/INDEX.TXT", name + "#Long\nok#Fine\n");
    w16test::writeFile(folder + "/OK.TVL", datatest::scrambled("fine#f") + "\n");
    EXPECT_EQ(loadSubjectIndex(0), 2);
    EXPECT_STREQ(subjects.names[1], "Long");
    EXPECT_STREQ(subjects.names[2], "Fine");
    EXPECT_EQ(datatest::column(entryTable, 1), (std::vector<std::string>{"apple", "fine"}));
    EXPECT_EQ(subjectCodes(), (std::vector<int>{1, 3}));
}

// A subject's file is read from the program's folder and the folders below it. A name that leads
// out of them (a drive, a leading backslash, a ".." step) is a missing file: its subject is
// listed, with no entries.
TEST_F(Index, ANameThatLeavesTheProgramsFolderIsAMissingFile) {
    // The files that the leaving names lead to do exist, so following such a name would bring
    // "secret" into the table and fail the comparison.
    const std::string secret = "secret#" + std::string("\xaf\x75\xb1\x4b") /* 秘密 */;
    datatest::writeDataFile("/WINDOWS/SECRET.TVL", {secret});
    datatest::writeDataFile("/SECRET.TVL", {secret});
    datatest::writeDataFile("/DICT/SUB/SECRET.TVL", {"below#b"});
    // 許 is B3 5C: its trail byte is a backslash that separates nothing.
    w16test::writeFile(w16test::driveC() + "/DICT/\xb3\x5c.TVL" /* 許 */,
                       datatest::scrambled("permit#p") + "\n");
    struct Case { const char* name; const char* loads; };
    const Case cases[] = {
        {"..\\..\\..\\WINDOWS\\secret", nullptr},
        {"..\\WINDOWS\\secret", nullptr},
        {"../secret", nullptr},
        {"\\secret", nullptr},
        {"/secret", nullptr},
        {"C:\\secret", nullptr},
        {"C:secret", nullptr},
        {"C:\\DICT\\..\\secret", nullptr},
        {"sub\\..\\..\\secret", nullptr},
        {"sub\\..", nullptr},
        {"sub\\secret", "below"},
        {"sub/secret", "below"},
        {"\xb3\x5c", "permit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // loadSubjectIndex adds to the table, the menu and the slots, so all three go back to the
        // general subject before the next name is tried.
        freeEntryTable(entryTable);
        entryTable = loadEntryFile(nullptr, "C:\\DICT\\TARVOLEX.TVL");
        while (GetMenuItemCount(subjectMenu) > 1) DeleteMenu(subjectMenu, 1, MF_BYPOSITION);
        freeSubjects();
        resetSubjects();
        writeIndex(std::string(c.name) + "#Title\n");
        EXPECT_EQ(loadSubjectIndex(0), 1);
        EXPECT_EQ(menuItems(), (std::vector<std::string>{"\xa4\x40\xaf\xeb", "Title"}));
        std::vector<std::string> english = {"apple"};
        if (c.loads) english.push_back(c.loads);
        EXPECT_EQ(datatest::column(entryTable, 1), english);
    }
}

TEST(DataPath, IsTheFolderAndTheNameAndRefusesWhatDoesNotFit) {
    strcpy(programFolder, "C:\\DICT\\");
    EXPECT_TRUE(buildDataPath("tarvolex", ".tvl"));
    EXPECT_STREQ(dataPath, "C:\\DICT\\tarvolex.tvl");
    // Folder, name and the four characters of the extension add up to exactly DATA_PATH_SIZE,
    // which leaves no room for the closing zero. One character less gives the longest path that
    // fits.
    std::string longName(DATA_PATH_SIZE - strlen(programFolder) - 4, 'x');
    EXPECT_FALSE(buildDataPath(longName.c_str(), ".tvl"));
    EXPECT_STREQ(dataPath, "");
    longName.pop_back();
    EXPECT_TRUE(buildDataPath(longName.c_str(), ".tvl"));
    EXPECT_EQ(strlen(dataPath), (size_t)DATA_PATH_SIZE - 1);
}

TEST(ResourceReport, ShowsString208WithThePathInAStopBox) {
    // The text of string 208 comes from the registered resources, so they must be in place before
    // the report is made.
    startProgram();
    BoxRecorder boxes;
    boxes.answer = IDOK;
    EXPECT_EQ(reportResourceError(208, "C:\\DICT\\tarvolex.tvl"), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "\xb5\x4c\xaa\x6b\xb6\x7d\xb1\xd2\xc0\xc9\xae\xd7 C:\\DICT\\tarvolex.tvl !"
              /* 無法開啟檔案 C:\DICT\tarvolex.tvl ! */);
    EXPECT_EQ(boxes.boxes[0].style, (UINT)(MB_OK | MB_ICONHAND));
    EXPECT_EQ(boxes.boxes[0].owner, 0);
}

TEST(Subjects, StartWithTheGeneralOneAloneAndAllShown) {
    w16test::freshRoot();
    // One flag is cleared beforehand so that the reset has something to restore; the loop over
    // shown could otherwise pass on values left from before.
    subjects.shown[3] = 0;
    resetSubjects();
    EXPECT_STREQ(subjects.names[0], "\xa4\x40\xaf\xeb");
    for (int k = 1; k < SUBJECT_SLOTS; k++) EXPECT_EQ(subjects.names[k], nullptr);
    for (int k = 0; k < SUBJECT_SLOTS; k++) EXPECT_EQ(subjects.shown[k], 1);
    freeSubjects();
    EXPECT_EQ(subjects.names[0], nullptr);
}

}  // namespace
