// The end of an installation: the font step for a destination whose Big5 name has a trail byte
// 0x5C, a second installation told to keep the font resource it finds, and the items' icons in
// Program Manager.
#include "brindle_support.h"
#include "icon_places.h"

using namespace bre2e;

// 許功蓋: each character's trail byte is 0x5C, a backslash to a byte-wise reader.
TEST(BrindleFinish, ADestinationWhoseBig5TrailBytesAreBackslashesGetsItsFont) {
    Session s;
    Running progman = s.startProgman();
    std::vector<std::string> script = installInto("C:\\許功蓋\\");
    script.insert(script.end(), {"dump " + s.path("after.json"), "exit 0"});
    ASSERT_TRUE(s.runInstaller(script).exited);

    EXPECT_TRUE(s.boxes().empty()) << w16test::readFile(s.path("boxes.log"));
    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("after.json")), 203), "Install completed!");
    EXPECT_EQ(profileFont(), "C:\\WINDOWS\\SYSTEM\\hansh.FOT");
    std::string fot = w16test::readFile(s.driveC() + "/WINDOWS/SYSTEM/hansh.FOT");
    AnsiUpper(&fot[0]);
    EXPECT_NE(fot.find("TTF=C:\\\xb3\x5c\xa5\x5c\xbb\x5c\\HANSH.TTF\r\n"), std::string::npos) << fot;
    EXPECT_TRUE(fs::exists(s.driveC() + "/許功蓋/hansh.ttf")) << "the host folder named in UTF-8";
}

// Answering No to "delete existing hansh" keeps the old resource: making the new one fails,
// and the installer says so.
TEST(BrindleFinish, KeepingTheOldResourceLeavesItAndSaysTheNewOneCantBeMade) {
    Session s;
    Running progman = s.startProgman();
    std::vector<std::string> script = installInto("C:\\FIRST\\");
    std::vector<std::string> second = installInto("C:\\SECOND\\");
    script.insert(script.end(), second.begin(), second.end());
    script.insert(script.end(), {"dump " + s.path("after.json"), "exit 0"});
    ASSERT_TRUE(s.runInstaller(script, "brindle", "no,auto").exited);

    std::vector<tvjson::Value> boxes = s.boxes();
    ASSERT_GE(boxes.size(), 2u) << w16test::readFile(s.path("boxes.log"));
    EXPECT_EQ(boxes[0]["text"].text, "delete existing hansh");
    EXPECT_NE(boxes[1]["text"].text.find("can't make font res."), std::string::npos)
        << boxes[1]["text"].text;
    std::string fot = w16test::readFile(s.driveC() + "/WINDOWS/SYSTEM/hansh.FOT");
    AnsiUpper(&fot[0]);
    EXPECT_NE(fot.find("TTF=C:\\FIRST\\HANSH.TTF"), std::string::npos) << "the old one stays: " << fot;
}


// After an installation Program Manager shows the six items with the icons of the programs as
// installed: Tarvolex's book, the shell's seal, Write's page for the three notes, Help's book.
TEST(BrindleFinish, ProgramManagerShowsTheInstalledProgramsIcons) {
    Session s;
    std::string ready = s.path("progman.ready"), installed = s.path("installed");
    Running progman = s.start(binFolder() + "/progman",
                              {"touch " + ready, "wait-file " + installed, "sleep 300",
                               "snapshot " + s.path("progman.png")},
                              "progman");
    ASSERT_TRUE(e2e::Workspace::waitForFile(ready));
    std::vector<std::string> script = installInto("C:\\HANSHELL\\");
    script.insert(script.end(), {"touch " + installed, "exit 0"});
    ASSERT_TRUE(s.runInstaller(script).exited);
    ASSERT_TRUE(e2e::Workspace::waitForFile(s.path("progman.png")));
    e2e::Picture pic = e2e::readPicture(s.path("progman.png"));
    ASSERT_GT(pic.width, 0);
    struct Case {
        const char* icon;
        HICON picture;
        int items;
    } cases[] = {
        {"tarvolex's", iconOfPicture("dictionary/app/pictures/tvicon.bmp"), 1},
        {"hanshell's", iconOfPicture("platform/programs/hanshell/pictures/hanshell.bmp"), 1},
        {"Write's", iconOfPicture("platform/shell/pictures/write.bmp"), 3},
        {"Help's", iconOfPicture("platform/shell/pictures/winhelp.bmp"), 1},
        {"the generic", LoadIcon(0, IDI_APPLICATION), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(placesOf(pic, onWhite(c.picture)), c.items) << c.icon;
}
