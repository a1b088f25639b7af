// Installing from the build's installation disk, as a person does: the destination typed into
// the Setup window, Install pressed, Program Manager running beside the installer (or not).
#include "brindle_support.h"

using namespace bre2e;

namespace {

const char kCompleted[] = "Install completed!";
const char kDiskFull[] = "磁碟空間不足夠(需2M以上)。";   // string 96, as the dump shows it (UTF-8)
constexpr uint32_t kLightGrey = 0xC0C0C0;

// The six items and their command lines for a destination folder (ending in a backslash).
std::vector<std::pair<std::string, std::string>> itemsFor(const std::string& dest) {
    return {
        {"Tarvolex", dest + "tarvolex.exe"},
        {"Chinese Shell", dest + "hanshell.exe"},
        {"Read Me", "write.exe " + dest + "readme.wri"},
        {"Velmora", "write.exe " + dest + "velmora.wri"},
        {"Input method", "write.exe " + dest + "ime.wri"},
        {"Korimo", dest + "korimo4.hlp"},
    };
}


// Each file of the disk is in the host folder: expanded ones as the build made them, plain
// ones as the disk holds them.
void expectEveryFileInstalled(const std::string& hostFolder) {
    std::vector<DiskEntry> entries = diskEntries();
    ASSERT_GE(entries.size(), 10u) << "the disk's setup.ini";
    for (const DiskEntry& e : entries) {
        std::string installed = hostFolder + "/" + e.installed;
        ASSERT_TRUE(fs::exists(installed)) << e.installed;
        std::string expected = w16test::readFile(e.compressed ? originalOf(e.installed)
                                                              : diskFolder() + "/" + e.onDisk);
        ASSERT_FALSE(expected.empty()) << e.installed;
        EXPECT_TRUE(w16test::readFile(installed) == expected) << e.installed << " differs";
    }
}

}  // namespace

TEST(BrindleInstall, EveryFileOfTheDiskArrivesByteForByteAndTheBarEndsFull) {
    Session s;
    Running progman = s.startProgman();
    // typed without its closing backslash: it gets one, the field keeps what was typed
    std::vector<std::string> script = installInto("C:\\INST");
    script.insert(script.end(), {"dump " + s.path("after.json"), "snapshot " + s.path("after.png"),
                                 "key Escape"});
    Exit e = s.runInstaller(script);
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0) << "Esc presses Exit";

    expectEveryFileInstalled(s.driveC() + "/INST");
    EXPECT_TRUE(s.boxes().empty()) << w16test::readFile(s.path("boxes.log"));

    tvjson::Value dump = s.dump("after.json");
    const tvjson::Value* setup = setupWindowOf(dump);
    ASSERT_TRUE(setup);
    EXPECT_EQ(e2e::textOf(*setup, 203), kCompleted);
    EXPECT_EQ(e2e::textOf(*setup, 205), "C:\\INST");
    EXPECT_EQ(e2e::textOf(*setup, 204), dosFolderOf(diskFolder()))
        << "the installer's own folder";
    const tvjson::Value* exitButton = e2e::child(*setup, 2);
    ASSERT_TRUE(exitButton);
    EXPECT_TRUE((*exitButton)["focus"].boolean) << "the focus ends on Exit";

    // The bar is grey from one pixel in, as wide as the control: to one pixel past its right end.
    const tvjson::Value* bar = e2e::child(*setup, 206);
    ASSERT_TRUE(bar);
    std::vector<int> r = e2e::rectOf(*bar);
    e2e::Picture pic = e2e::readPicture(s.path("after.png"));
    ASSERT_GT(pic.width, 0);
    int y = (r[1] + r[3]) / 2;
    EXPECT_EQ(pic.at(r[0] + 1, y), kLightGrey);
    EXPECT_EQ(pic.at(r[2], y), kLightGrey) << "the right end of the bar";
    EXPECT_NE(pic.at(r[2] + 1, y), kLightGrey) << "past the bar";

    // The font: its resource in the system folder, named in [fonts].
    EXPECT_EQ(profileFont(), "C:\\WINDOWS\\SYSTEM\\hansh.FOT");
    EXPECT_TRUE(fs::exists(s.driveC() + "/WINDOWS/SYSTEM/hansh.FOT"));
}

TEST(BrindleInstall, TwoRunsLeaveEachOfTheSixItemsOnceInTheGroup) {
    Session s;
    Running progman = s.startProgman();
    // The second run finds the font resource of the first and asks before replacing it.
    std::vector<std::string> script = installInto("C:\\TWICE\\");
    script.insert(script.end(), {"click-id 1", "dump " + s.path("after.json"), "exit 0"});
    ASSERT_TRUE(s.runInstaller(script, "brindle", "yes").exited);

    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_EQ(boxes.size(), 1u) << w16test::readFile(s.path("boxes.log"));
    EXPECT_EQ(boxes[0]["text"].text, "delete existing hansh");
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("after.json")), 203), kCompleted);

    std::string group = groupFile(s);
    EXPECT_EQ(count(group, "Name=velmora\r\n"), 1) << group;
    size_t previous = 0;
    for (const auto& [name, commandLine] : itemsFor("C:\\TWICE\\")) {
        EXPECT_EQ(count(group, "Item=" + name + "\r\n"), 1) << name;
        size_t at = group.find("Item=" + name + "\r\nCommandLine=" + commandLine + "\r\n");
        EXPECT_NE(at, std::string::npos) << commandLine;
        EXPECT_GT(at, previous) << name << " in its place";
        previous = at;
    }
    EXPECT_EQ(count(group, "Item="), 6);
    EXPECT_EQ(profileFont(), "C:\\WINDOWS\\SYSTEM\\hansh.FOT");
}

// A folder with the characters Program Manager's commands are made of still gives every item
// its exact command line (the arguments go quoted); Big5 passes through whole, and the host
// folder gets the name in UTF-8. (A quote, which no DOS name holds, is refused before.)
TEST(BrindleInstall, AFolderWithCommasAndBracketsGivesTheItemsItsExactName) {
    Session s;
    Running progman = s.startProgman();
    const std::string dest = "C:\\K,(1)[Q]\\";
    const std::string chinese = "C:\\\xa4\xa4\xa4\xe5,2\\";   // C:\中文,2\ in Big5
    // Two runs, the group looked at after each: the second's items replace the first's.
    struct Run {
        std::string typed, folder;
    } runs[] = {{dest, dest}, {"C:\\中文,2\\", chinese}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.typed);
        std::vector<std::string> script = installInto(run.typed);
        script.insert(script.end(), {"dump " + s.path("after.json"), "exit 0"});
        ASSERT_TRUE(s.runInstaller(script, "brindle", "yes").exited);
        EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("after.json")), 203), kCompleted);
        std::string group = groupFile(s);
        for (const auto& [name, commandLine] : itemsFor(run.folder)) {
            EXPECT_EQ(count(group, "Item=" + name + "\r\nCommandLine=" + commandLine + "\r\n"), 1)
                << name << "\n" << group;
        }
        EXPECT_EQ(count(group, "Item="), 6);
    }
    std::string host;
    ASSERT_TRUE(w16::dosToHost((dest + "tarvolex.exe").c_str(), host));
    EXPECT_TRUE(w16test::readFile(host) == w16test::readFile(originalOf("tarvolex.exe")));
    // A person's file manager shows the Chinese folder by its name, in UTF-8.
    expectEveryFileInstalled(s.driveC() + "/中文,2");
}

TEST(BrindleInstall, WithoutProgramManagerItCompletesWithoutAMessage) {
    Session s;
    std::vector<std::string> script = installInto("C:\\ALONE\\");
    script.insert(script.end(), {"dump " + s.path("after.json"), "exit 0"});
    ASSERT_TRUE(s.runInstaller(script).exited);

    EXPECT_FALSE(fs::exists(s.path("boxes.log"))) << w16test::readFile(s.path("boxes.log"));
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("after.json")), 203), kCompleted);
    expectEveryFileInstalled(s.driveC() + "/ALONE");
    EXPECT_FALSE(fs::exists(s.driveC() + "/WINDOWS/VELMORA.GRP"));
    EXPECT_EQ(profileFont(), "C:\\WINDOWS\\SYSTEM\\hansh.FOT");
}

// A Program Manager that refuses the items (it can't list the group: its PROGMAN.INI is a
// folder) leaves them out, and the status line counts each as not installed.
TEST(BrindleInstall, ItemsProgramManagerRefusesAreCountedAsNotInstalled) {
    Session s;
    fs::create_directories(s.driveC() + "/WINDOWS/PROGMAN.INI");
    Running progman = s.startProgman();
    std::vector<std::string> script = installInto("C:\\REFUSED\\");
    script.insert(script.end(), {"dump " + s.path("after.json"), "exit 0"});
    ASSERT_TRUE(s.runInstaller(script).exited);

    EXPECT_FALSE(fs::exists(s.path("boxes.log"))) << w16test::readFile(s.path("boxes.log"));
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("after.json")), 203), "6 file(s) not installed.");
    expectEveryFileInstalled(s.driveC() + "/REFUSED");
    EXPECT_EQ(count(groupFile(s), "Item="), 0);
}

namespace {

// The destination drive E: reports the given free space from the drive map.
void installOnADriveWithFreeKiB(long long freeKiB, bool installs) {
    Session s;
    std::string drive = s.root + "/drive-e";
    fs::create_directories(drive);
    ASSERT_TRUE(w16::mapDrive('E', drive));
    ASSERT_TRUE(w16::setDriveFreeKiB('E', freeKiB));
    Running progman = s.startProgman();
    std::vector<std::string> script = installInto("E:\\SMALL\\");
    script.insert(script.end(), {"dump " + s.path("after.json"), "exit 0"});
    ASSERT_TRUE(s.runInstaller(script).exited);

    EXPECT_FALSE(fs::exists(s.path("boxes.log"))) << w16test::readFile(s.path("boxes.log"));
    std::string status = e2e::textOf(*setupWindowOf(s.dump("after.json")), 203);
    if (installs) {
        EXPECT_EQ(status, kCompleted);
        expectEveryFileInstalled(drive + "/SMALL");
        EXPECT_NE(groupFile(s), "");
    } else {
        EXPECT_EQ(status, kDiskFull);
        // the folder has been made, and nothing put into it
        EXPECT_TRUE(fs::is_directory(drive + "/SMALL"));
        EXPECT_TRUE(fs::is_empty(drive + "/SMALL"));
        EXPECT_FALSE(fs::exists(s.driveC() + "/WINDOWS/VELMORA.GRP")) << "no item is added";
        EXPECT_EQ(profileFont(), "");
    }
}

}  // namespace

TEST(BrindleInstall, UnderTwoThousandKiBFreeStopsWithString96AndCopiesNothing) {
    installOnADriveWithFreeKiB(1999, false);
}

TEST(BrindleInstall, TwoThousandKiBFreeIsEnough) { installOnADriveWithFreeKiB(2000, true); }

TEST(BrindleInstall, WithoutSetupIniItSaysSoAndStillMakesTheItemsAndTheFont) {
    Session s;
    // a disk that holds the installer alone; the font lies in the destination already
    std::string disk = s.root + "/emptydisk";
    fs::create_directories(disk);
    fs::copy_file(diskFolder() + "/brindle", disk + "/brindle");
    fs::create_directories(s.driveC() + "/KEPT");
    fs::copy_file(diskFolder() + "/hansh.ttf", s.driveC() + "/KEPT/hansh.ttf");
    Running progman = s.startProgman();
    std::vector<std::string> script = installInto("C:\\KEPT\\");
    script.insert(script.end(), {"dump " + s.path("after.json"), "exit 0"});
    ASSERT_TRUE(s.runInstaller(script, "brindle", "ok", disk).exited);

    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_EQ(boxes.size(), 1u) << w16test::readFile(s.path("boxes.log"));
    std::string sourceDir = dosFolderOf(disk);
    EXPECT_EQ(boxes[0]["text"].text, "can't open " + sourceDir + "setup.ini");

    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("after.json")), 203), kCompleted);
    EXPECT_EQ(count(groupFile(s), "Item="), 6);
    EXPECT_EQ(profileFont(), "C:\\WINDOWS\\SYSTEM\\hansh.FOT");
    EXPECT_FALSE(fs::exists(s.driveC() + "/KEPT/tarvolex.exe"));
}

// A field of 79 characters has no room for the closing backslash: the installation is refused
// with a box and nothing is made.
TEST(BrindleInstall, AFolderOfSeventyNineCharactersIsRefusedWithAMessage) {
    Session s;
    std::string dest = "C:\\" + std::string(76, 'A');
    ASSERT_EQ(dest.size(), 79u);
    std::vector<std::string> script = installInto(dest);
    script.insert(script.end(), {"dump " + s.path("after.json"), "exit 0"});
    ASSERT_TRUE(s.runInstaller(script, "brindle", "ok").exited);

    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_EQ(boxes.size(), 1u) << w16test::readFile(s.path("boxes.log"));
    EXPECT_NE(boxes[0]["text"].text.find(dest + " is too long"), std::string::npos)
        << boxes[0]["text"].text;
    tvjson::Value dump = s.dump("after.json");
    const tvjson::Value* setup = setupWindowOf(dump);
    ASSERT_TRUE(setup);
    EXPECT_EQ(e2e::textOf(*setup, 203), "Please select directory");
    EXPECT_EQ(e2e::textOf(*setup, 205), dest);
    EXPECT_TRUE((*e2e::child(*setup, 205))["focus"].boolean) << "back to the field";
    EXPECT_FALSE(fs::exists(s.driveC() + "/" + std::string(76, 'A')));
    EXPECT_EQ(profileFont(), "");
}

// While an installation waits in one of its boxes the setup window can still be used; Install
// pressed there again is ignored, so no second run starts inside the first.
TEST(BrindleInstall, InstallPressedAgainWhileItsBoxIsOpenIsIgnored) {
    Session s;
    std::string disk = s.root + "/emptydisk";
    fs::create_directories(disk);
    fs::copy_file(diskFolder() + "/brindle", disk + "/brindle");
    // The "can't open" box waits for its OK; the part of Install that it leaves uncovered is
    // clicked.
    std::vector<std::string> script = {"click-id 1", "dump " + s.path("box.json"), "exit 0"};
    ASSERT_TRUE(s.runInstaller(script, "peek", "", disk).exited);   // where the box lies
    tvjson::Value peek = s.dump("box.json");
    const tvjson::Value* box = e2e::topLevel(peek, "#32770");
    ASSERT_TRUE(box);
    std::vector<int> boxRect = e2e::rectOf(*box);
    std::vector<int> install = e2e::rectOf(*e2e::child(*setupWindowOf(peek), 1));
    ASSERT_GT(install[2], boxRect[2] + 4) << "some of Install shows beside the box";
    int x = (boxRect[2] + install[2]) / 2, y = (install[1] + install[3]) / 2;

    fs::remove(s.path("boxes.log"));
    script = {"click-id 1", "click " + std::to_string(x) + " " + std::to_string(y),
              "dump " + s.path("again.json"), "exit 0"};
    ASSERT_TRUE(s.runInstaller(script, "again", "", disk).exited);
    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_EQ(boxes.size(), 1u) << w16test::readFile(s.path("boxes.log"));
    EXPECT_EQ(boxes[0]["text"].text, "can't open " + dosFolderOf(disk) + "setup.ini");
    tvjson::Value again = s.dump("again.json");
    EXPECT_TRUE((*setupWindowOf(again))["active"].boolean) << "the click reached the setup window";
}

// The second run's font question in a real box, answered with the keys: the box going away
// repaints only what it covered, so the bar (drawn outside WM_PAINT) stays as it was.
TEST(BrindleInstall, TheFontQuestionAnsweredInItsBoxLeavesTheBarDrawn) {
    Session s;
    ASSERT_TRUE(s.runInstaller({"click-id 1", "snapshot " + s.path("first.png"),
                                "dump " + s.path("first.json"), "click-id 1", "key Left",
                                "key Return",
                                "snapshot " + s.path("second.png"), "exit 0"})
                    .exited);
    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_EQ(boxes.size(), 1u) << w16test::readFile(s.path("boxes.log"));
    EXPECT_EQ(boxes[0]["text"].text, "delete existing hansh");
    tvjson::Value first = s.dump("first.json");
    const tvjson::Value* setup = setupWindowOf(first);
    ASSERT_TRUE(setup);
    std::vector<int> bar = e2e::rectOf(*e2e::child(*setup, 206));
    std::vector<int> frame = e2e::rectOf(*setup);

    e2e::Picture before = e2e::readPicture(s.path("first.png"));
    e2e::Picture after = e2e::readPicture(s.path("second.png"));
    ASSERT_EQ(before.width, 640);
    ASSERT_EQ(after.width, 640);
    int changed = 0;
    for (int y = bar[1]; y < bar[3]; y++)
        for (int x = bar[0]; x < bar[2]; x++) changed += before.at(x, y) != after.at(x, y);
    EXPECT_EQ(changed, 0) << "pixels of the bar lost";
    // Nothing of the window outside the bar changed either: the same status, the same fields.
    int elsewhere = 0;
    for (int y = frame[1]; y < frame[3]; y++)
        for (int x = frame[0]; x < frame[2]; x++) elsewhere += before.at(x, y) != after.at(x, y);
    EXPECT_EQ(elsewhere, 0);
}
