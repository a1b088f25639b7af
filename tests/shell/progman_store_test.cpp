// Program Manager's group files and PROGMAN.INI on a real drive C.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands.h"
#include "store.h"
#include "testroot.h"
#include "windows.h"

using namespace progman;
namespace fs = std::filesystem;

namespace {

// Runs command strings on groups in memory, saves them to a drive C under a fresh root, and checks
// the group files, the PROGMAN.INI entries and what loadGroups reads back. Most tests go through
// runAndSave, which copies the groups first, because saveChanges compares the old state with the
// new to decide which files to write or remove. A string that fails to parse or run is not saved.
// The file format test works on strings alone and needs no root.
bool runAndSave(Groups& g, const std::string& text) {
    std::vector<Command> commands;
    Groups before = g;
    return parseCommands(text, commands) && runCommands(g, commands) && saveChanges(before, g);
}

// The folder is found in upper or lower case, but the file name must match exactly. An absent file
// gives a text instead of a failure, so a deletion can be checked by comparison.
std::string windowsFile(const std::string& name) {
    for (auto& e : fs::directory_iterator(w16test::driveC()))
        if (e.path().filename() == "WINDOWS" || e.path().filename() == "windows")
            for (auto& f : fs::directory_iterator(e.path()))
                if (f.path().filename().string() == name) return w16test::readFile(f.path().string());
    return "(missing)";
}

// The default tells a missing entry from an empty one.
std::string profile(const char* section, const char* key) {
    char buf[256];
    GetPrivateProfileString(section, key, "(none)", buf, sizeof buf, "C:\\WINDOWS\\PROGMAN.INI");
    return buf;
}

}  // namespace

TEST(ProgmanStore, AGroupFileKeepsEveryValueByteForByte) {
    Group g;
    // The trail bytes 5D and 5B are ] and [ in ASCII, the signs that enclose a section header, and
    // must not be taken for them.
    g.name = "\xa4\x5d\xa4\x5b" /* 也久 */ " 100%";
    Item odd;
    // %41 must come back as these three characters; if the writer left the percent sign unescaped,
    // a reader that undoes escapes would make it A.
    odd.name = "line\r\nbreak=%41";
    odd.commandLine = "write.exe c:\\x y\\readme.wri";
    odd.iconPath = "c:\\icons\\a.ico";
    odd.iconIndex = 3;
    odd.hasPosition = true;
    odd.x = -4;
    odd.y = 96;
    odd.directory = "c:\\work";
    odd.hotKey = 833;
    odd.minimize = true;
    // The fields not set here keep their defaults, so the round trip covers them too.
    Item plain;
    plain.name = "Plain";
    plain.commandLine = "notepad.exe";
    g.items = {odd, plain};

    std::string text = formatGroupFile(g);
    EXPECT_EQ(text.find("line\r\n"), std::string::npos);   // line ends in values are escaped
    Group back;
    ASSERT_TRUE(parseGroupFile(text, back));
    EXPECT_EQ(back, g);

    Group none;
    EXPECT_FALSE(parseGroupFile("Name=x\r\n", none));                          // no header
    EXPECT_FALSE(parseGroupFile("[Program Manager Group]\r\nItem=x\r\n", none));   // no name
}

TEST(ProgmanStore, GroupsAreSavedAsWindowsKeepsThemAndReadBackAtStart) {
    w16test::freshRoot();
    Groups g;
    ASSERT_TRUE(runAndSave(g, "[CreateGroup(velmora)][AddItem(c:\\hanshell\\tarvolex.exe,Tarvolex)]"
                              "[AddItem(notepad.exe,Notes,,3)]"));
    ASSERT_TRUE(runAndSave(g, "[CreateGroup(Velmora Two)][CreateGroup(\"Velmora!\")]"));
    // File names from the group names, made different where they would be the same.
    EXPECT_EQ(profile("Groups", "Group1"), "C:\\WINDOWS\\VELMORA.GRP");
    // Velmora Two in capitals, without its space and cut to eight letters, is VELMORAT.
    EXPECT_EQ(profile("Groups", "Group2"), "C:\\WINDOWS\\VELMORAT.GRP");
    // Without its exclamation mark this name is VELMORA, which the first group already has, so a
    // digit is added.
    EXPECT_EQ(profile("Groups", "Group3"), "C:\\WINDOWS\\VELMORA1.GRP");
    std::string file = windowsFile("VELMORA.GRP");
    EXPECT_NE(file.find("Item=Tarvolex\r\nCommandLine=c:\\hanshell\\tarvolex.exe\r\n"), std::string::npos);
    EXPECT_NE(file.find("Item=Notes\r\nCommandLine=notepad.exe\r\nIconPath=\r\nIconIndex=3\r\n"),
              std::string::npos);

    Groups loaded = loadGroups();
    ASSERT_EQ(loaded.list.size(), 3u);
    EXPECT_EQ(loaded.list[0], g.list[0]);
    EXPECT_EQ(loaded.list[2].name, "Velmora!");

    // A group deleted: its file and its entry go, the others' stay in order.
    ASSERT_TRUE(runAndSave(loaded, "[DeleteGroup(velmora two)]"));
    EXPECT_EQ(windowsFile("VELMORAT.GRP"), "(missing)");
    // Entries are numbered without gaps, so the third group moves down to Group2 while its file
    // keeps its name.
    EXPECT_EQ(profile("Groups", "Group2"), "C:\\WINDOWS\\VELMORA1.GRP");
    EXPECT_EQ(profile("Groups", "Group3"), "(none)");
    Groups again = loadGroups();
    ASSERT_EQ(again.list.size(), 2u);
    EXPECT_EQ(again.list[1].name, "Velmora!");
}

TEST(ProgmanStore, TheOrderLineDecidesTheOrderAndBrokenEntriesAreSkipped) {
    w16test::freshRoot();
    Groups g;
    ASSERT_TRUE(runAndSave(g, "[CreateGroup(A)][CreateGroup(B)][CreateGroup(C)]"));
    // The numbers are those of the Group entries: 3 and 1 put C before A, and B, which is not
    // listed, follows them.
    WritePrivateProfileString("Settings", "Order", " 3 1", "C:\\WINDOWS\\PROGMAN.INI");
    // This entry points to no file, so loading still gives three groups.
    WritePrivateProfileString("Groups", "Group7", "C:\\WINDOWS\\NOFILE.GRP", "C:\\WINDOWS\\PROGMAN.INI");
    Groups loaded = loadGroups();
    ASSERT_EQ(loaded.list.size(), 3u);
    EXPECT_EQ(loaded.list[0].name, "C");
    EXPECT_EQ(loaded.list[1].name, "A");
    EXPECT_EQ(loaded.list[2].name, "B");
}

TEST(ProgmanStore, OnlyChangedGroupsAreWritten) {
    w16test::freshRoot();
    Groups g;
    ASSERT_TRUE(runAndSave(g, "[CreateGroup(A)][AddItem(a.exe,A)][CreateGroup(B)][AddItem(b.exe,B)]"));
    std::string hostA = w16test::driveC() + "/WINDOWS/A.GRP";
    ASSERT_TRUE(fs::exists(hostA));
    auto stamp = fs::last_write_time(hostA);
    // The stamp is set back an hour so that a rewrite of A would show even if the saves fall
    // within one tick of the file clock.
    fs::last_write_time(hostA, stamp - std::chrono::hours(1));
    ASSERT_TRUE(runAndSave(g, "[ShowGroup(B,1)][AddItem(b2.exe,B2)]"));
    EXPECT_EQ(fs::last_write_time(hostA), stamp - std::chrono::hours(1));
    EXPECT_NE(windowsFile("B.GRP").find("Item=B2"), std::string::npos);
}
