// What the installer refuses and how it stops, from a copy of the build's disk as a person
// meets it: the disk's own folder typed as the destination, a destination too long for the
// disk's files, a No in a "[continue?]" box, damaged compressed files, and a folder whose name
// holds a space.
#include <set>

#include "brindle_support.h"

using namespace bre2e;

// The disk mapped as D: and again as E:, its parent folder as F:. Every spelling of the disk's
// folder is refused with one box, and so is a relative folder (which would land inside the
// disk); no file of the disk is touched.
TEST(BrindleRefusals, TheDisksOwnFolderAndARelativeFolderAreRefusedAndTheDiskStaysWhole) {
    Session s;
    std::string disk = copyOfDisk(s);
    ASSERT_TRUE(w16::mapDrive('D', disk));
    ASSERT_TRUE(w16::mapDrive('E', disk));
    ASSERT_TRUE(w16::mapDrive('F', s.root));
    struct Case {
        const char* to;
        const char* says;
    } cases[] = {
        {"D:\\", "is the folder the files are installed from"},
        {"d:", "is the folder the files are installed from"},
        {"D:\\.\\", "is the folder the files are installed from"},
        {"e:\\", "is the folder the files are installed from"},
        {"F:\\DISKCOPY", "is the folder the files are installed from"},
        {"f:\\diskcopy\\..\\DISKCOPY\\.", "is the folder the files are installed from"},
        {"9INST", "does not begin at a drive's root"},
        {"hanshell\\", "does not begin at a drive's root"},
    };
    std::vector<std::string> script;
    for (const Case& c : cases) {
        std::vector<std::string> typed = typeInto(205, c.to);
        script.insert(script.end(), typed.begin(), typed.end());
        script.push_back("click-id 1");
    }
    script.insert(script.end(), {"dump " + s.path("end.json"), "close"});
    Exit e = s.runInstaller(script, "brindle", "auto", disk);
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);

    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_EQ(boxes.size(), std::size(cases)) << w16test::readFile(s.path("boxes.log"));
    for (size_t i = 0; i < boxes.size(); i++) {
        SCOPED_TRACE(cases[i].to);
        EXPECT_NE(boxes[i]["text"].text.find(cases[i].says), std::string::npos) << boxes[i]["text"].text;
        EXPECT_EQ(boxes[i]["style"].integer(), MB_OK | MB_ICONHAND);
    }
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("end.json")), 203), "Please select directory");
    for (const auto& entry : fs::directory_iterator(diskFolder())) {
        std::string name = entry.path().filename().string();
        EXPECT_TRUE(w16test::readFile(disk + "/" + name) == w16test::readFile(entry.path().string()))
            << name << " was changed";
    }
    EXPECT_EQ((size_t)std::distance(fs::directory_iterator(disk), fs::directory_iterator()),
              (size_t)std::distance(fs::directory_iterator(diskFolder()), fs::directory_iterator()))
        << "something was made in the disk's folder";
    EXPECT_FALSE(fs::exists(s.driveC() + "/WINDOWS/VELMORA.GRP"));
}

// A destination holding a character that DOS names never hold is refused with one box before
// anything is made, with Program Manager running: no folder, no item whose command line runs
// another program. A Big5 name whose trail byte is a | (功 A5 7C) is a name like any other.
TEST(BrindleRefusals, ADestinationWithACharacterNoDosNameHoldsIsRefusedBeforeAnythingIsMade) {
    Session s;
    Running progman = s.startProgman();
    const char* refused[] = {"c:\\my \"dict\"\\", "c:\\a<b\\", "c:\\a>b\\", "c:\\a|b\\"};
    std::vector<std::string> script;
    for (const char* to : refused) {
        std::vector<std::string> typed = installInto(to);
        script.insert(script.end(), typed.begin(), typed.end());
    }
    script.push_back("dump " + s.path("refused.json"));
    std::vector<std::string> big5 = installInto("c:\\功\\");
    script.insert(script.end(), big5.begin(), big5.end());
    script.insert(script.end(), {"dump " + s.path("installed.json"), "close"});
    std::set<std::string> before;
    for (const auto& entry : fs::directory_iterator(s.driveC())) before.insert(entry.path().filename());

    Exit e = s.runInstaller(script, "brindle", "auto");
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_EQ(boxes.size(), std::size(refused)) << w16test::readFile(s.path("boxes.log"));
    for (size_t i = 0; i < boxes.size(); i++) {
        SCOPED_TRACE(refused[i]);
        EXPECT_EQ(boxes[i]["text"].text, std::string("The folder ") + refused[i] +
                                             " holds a character that no DOS name holds (\" < > | "
                                             "or a control character): choose another folder.");
    }
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("refused.json")), 203), "Please select directory");
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("installed.json")), 203), "Install completed!");
    std::set<std::string> after;
    for (const auto& entry : fs::directory_iterator(s.driveC())) after.insert(entry.path().filename());
    before.insert("功");
    EXPECT_EQ(after, before) << "only the Big5 folder was made";
    EXPECT_TRUE(fs::exists(s.driveC() + "/功/tarvolex.exe"));
    std::string group = groupFile(s);
    EXPECT_EQ(group.find("\"c:\\my"), std::string::npos) << group;
}

// One box before any folder is made when the destination and the longest name of setup.ini
// need more than 79 characters; one character less installs.
TEST(BrindleRefusals, ADestinationTooLongForTheLongestNameIsRefusedBeforeAnyFolderIsMade) {
    Session s;
    size_t longest = 0;
    for (const DiskEntry& e : diskEntries()) longest = std::max(longest, e.installed.size());
    // C:\AAA...\ : 3 + n + 1 characters, then the name
    std::string tooLong = "C:\\" + std::string(80 - longest - 4, 'A');
    std::string fits = "C:\\" + std::string(79 - longest - 4, 'B');
    Exit e = s.runInstaller({"click-id 205", "key End shift+Home", "type " + tooLong, "click-id 1",
                             "dump " + s.path("refused.json"), "key End shift+Home", "type " + fits,
                             "click-id 1", "dump " + s.path("installed.json"), "close"},
                            "brindle", "auto");
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_EQ(boxes.size(), 1u) << w16test::readFile(s.path("boxes.log"));
    EXPECT_NE(boxes[0]["text"].text.find(tooLong + "\\ is too long for the files to install"),
              std::string::npos)
        << boxes[0]["text"].text;
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("refused.json")), 203), "Please select directory");
    EXPECT_FALSE(fs::exists(s.driveC() + "/" + tooLong.substr(3))) << "the folder was made";
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("installed.json")), 203), "Install completed!");
    for (const DiskEntry& entry : diskEntries())
        EXPECT_TRUE(w16test::readFile(s.driveC() + "/" + fits.substr(3) + "/" + entry.installed) ==
                    installedBytes(entry))
            << entry.installed;
}

// After a No nothing more happens: no later file, no Program Manager item, no font. The stop
// is shown where the person sees it, the status line under a box that names what was installed,
// and once that box is read the installer ends with 123.
TEST(BrindleRefusals, NoInAContinueBoxStopsTheInstallationAtOnce) {
    Session s;
    std::string disk = copyOfDisk(s);
    const std::string missing = "readme.wri";
    ASSERT_TRUE(fs::remove(disk + "/" + missing));
    Running progman = s.startProgman();
    // the first box is answered No; the script's next steps run while the stop's box waits
    Exit e = s.runInstaller({"click-id 1", "dump " + s.path("stop.json"), "key Return"}, "brindle",
                            "no", disk);
    ASSERT_TRUE(e.exited) << "the installer did not end";
    EXPECT_EQ(e.code, 123);

    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_EQ(boxes.size(), 2u) << w16test::readFile(s.path("boxes.log"));
    EXPECT_EQ(boxes[0]["text"].text, "[continue?]can't open file " + dosFolderOf(disk) + missing);
    std::string installed;
    for (const DiskEntry& entry : diskEntries()) {
        if (entry.installed == missing) break;
        installed += (installed.empty() ? "" : ", ") + entry.installed;
    }
    EXPECT_EQ(boxes[1]["text"].text,
              "The installation was stopped. Installed in c:\\hanshell\\: " + installed + ".");
    tvjson::Value stop = s.dump("stop.json");
    const tvjson::Value* setup = setupWindowOf(stop);
    ASSERT_TRUE(setup);
    EXPECT_EQ(e2e::textOf(*setup, 203), "Installation stopped.");
    EXPECT_TRUE(e2e::topLevel(stop, "#32770")) << "the box is on the screen";

    bool before = true;
    for (const DiskEntry& entry : diskEntries()) {
        SCOPED_TRACE(entry.installed);
        if (entry.installed == missing) {
            before = false;
            continue;
        }
        std::string installed = s.driveC() + "/hanshell/" + entry.installed;
        if (before) EXPECT_TRUE(w16test::readFile(installed) == installedBytes(entry));
        else EXPECT_FALSE(fs::exists(installed)) << "installed after the No";
    }
    ASSERT_FALSE(before) << "the disk has no " << missing;
    EXPECT_FALSE(fs::exists(s.driveC() + "/WINDOWS/VELMORA.GRP")) << "items added after the No";
    EXPECT_EQ(profileFont(), "");
    EXPECT_FALSE(fs::exists(s.driveC() + "/WINDOWS/SYSTEM/hansh.FOT"));
}

// A compressed file cut short, and one whose header claims a mebibyte over a few hundred bytes:
// each is reported in one box and counted; the person goes on, and the rest of the sequence runs.
TEST(BrindleRefusals, DamagedCompressedFilesAreReportedAndCountedAndTheRestRuns) {
    Session s;
    std::string disk = copyOfDisk(s);
    fs::resize_file(disk + "/tarvolex.ex_", 400);
    std::string cut = w16test::readFile(disk + "/computer.tv_").substr(0, 400);
    cut.replace(0, 4, std::string("\x00\x00\x10\x00", 4));   // 1 MiB
    w16test::writeFile(disk + "/computer.tv_", cut);
    Running progman = s.startProgman();
    Exit e = s.runInstaller({"click-id 1", "dump " + s.path("end.json"), "close"}, "brindle", "auto", disk);
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);

    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_EQ(boxes.size(), 2u) << w16test::readFile(s.path("boxes.log"));
    std::string tarvolexLength = std::to_string(fs::file_size(originalOf("tarvolex.exe")));
    EXPECT_EQ(boxes[0]["text"].text, "[continue?]Unable to read " + dosFolderOf(disk) +
                                         "tarvolex.ex_: it ends before its " + tarvolexLength + " bytes");
    EXPECT_EQ(boxes[1]["text"].text,
              "[continue?]Unable to read " + dosFolderOf(disk) + "computer.tv_: it ends before its 1048576 bytes");
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("end.json")), 203), "2 file(s) not installed.");
    for (const DiskEntry& entry : diskEntries()) {
        if (entry.onDisk == "tarvolex.ex_" || entry.onDisk == "computer.tv_") continue;
        EXPECT_TRUE(w16test::readFile(s.driveC() + "/hanshell/" + entry.installed) == installedBytes(entry))
            << entry.installed;
    }
    EXPECT_EQ(count(groupFile(s), "Item="), 6);
    EXPECT_EQ(profileFont(), "C:\\WINDOWS\\SYSTEM\\hansh.FOT");
}

// Installed into a folder whose name holds a space, the items that name a program or a help
// file keep it in quotes, so that Program Manager starts what they name.
TEST(BrindleRefusals, AFolderWithASpaceGivesItemsThatStartWhatTheyName) {
    Session s;
    Running progman = s.startProgman();
    std::vector<std::string> script = typeInto(205, "C:\\MY DICT");
    script.insert(script.end(), {"click-id 1", "dump " + s.path("end.json"), "close"});
    ASSERT_TRUE(s.runInstaller(script).exited);
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("end.json")), 203), "Install completed!");
    std::string group = groupFile(s);
    for (const char* line : {"CommandLine=\"C:\\MY DICT\\tarvolex.exe\"\r\n",
                             "CommandLine=\"C:\\MY DICT\\hanshell.exe\"\r\n",
                             "CommandLine=\"C:\\MY DICT\\korimo4.hlp\"\r\n",
                             "CommandLine=write.exe C:\\MY DICT\\readme.wri\r\n"})
        EXPECT_EQ(count(group, line), 1) << line << group;
}

// Files the 32-bit file calls can't handle whole, on the disk as sparse files: each refused in
// one box and counted, none installed cut or skipped in silence.
TEST(BrindleRefusals, FilesOfTwoGigabytesOrMoreAreRefusedAndCounted) {
    Session s;
    std::string disk = copyOfDisk(s);
    for (auto [name, size] : {std::pair<const char*, uintmax_t>{"huge.dat", 2500000000ull},
                              {"wraps.dat", (4ull << 30) + 5000}}) {
        w16test::writeFile(disk + "/" + name, "");
        fs::resize_file(disk + "/" + name, size);
    }
    w16test::writeFile(disk + "/setup.ini",
                       w16test::readFile(disk + "/setup.ini") + "huge.dat\r\nwraps.dat\r\n");
    Exit e = s.runInstaller({"click-id 1", "dump " + s.path("end.json"), "close"}, "brindle", "auto", disk);
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_EQ(boxes.size(), 2u) << w16test::readFile(s.path("boxes.log"));
    EXPECT_EQ(boxes[0]["text"].text, "[continue?]can't copy file " + dosFolderOf(disk) + "huge.dat: it is 2 GB or larger");
    EXPECT_EQ(boxes[1]["text"].text, "[continue?]can't copy file " + dosFolderOf(disk) + "wraps.dat: it is 2 GB or larger");
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("end.json")), 203), "2 file(s) not installed.");
    EXPECT_FALSE(fs::exists(s.driveC() + "/hanshell/huge.dat"));
    EXPECT_FALSE(fs::exists(s.driveC() + "/hanshell/wraps.dat"));
}
