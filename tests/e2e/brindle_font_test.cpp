// The font step of an installation: a destination whose Big5 name has a trail byte 0x5C, and a
// second installation told to keep the font resource it finds.
#include "brindle_support.h"

using namespace bre2e;

// 許功蓋: each character's trail byte is 0x5C, a backslash to a byte-wise reader.
TEST(BrindleFont, ADestinationWhoseBig5TrailBytesAreBackslashesGetsItsFont) {
    Session s;
    Running progman = s.startProgman();
    std::vector<std::string> script = installInto("C:\\許功蓋\\");
    script.insert(script.end(), {"dump " + s.path("after.json"), "exit 0"});
    ASSERT_TRUE(s.runInstaller(script).exited);

    EXPECT_TRUE(s.boxes().empty()) << w16test::readFile(s.path("boxes.log"));
    EXPECT_EQ(tve2e::textOf(*setupWindowOf(s.dump("after.json")), 203), "Install completed!");
    EXPECT_EQ(profileFont(), "C:\\WINDOWS\\SYSTEM\\hansh.FOT");
    std::string fot = w16test::readFile(s.driveC() + "/WINDOWS/SYSTEM/hansh.FOT");
    AnsiUpper(&fot[0]);
    EXPECT_NE(fot.find("TTF=C:\\\xb3\x5c\xa5\x5c\xbb\x5c\\HANSH.TTF\r\n"), std::string::npos) << fot;
    EXPECT_TRUE(fs::exists(s.driveC() + "/\xb3\x5c\xa5\x5c\xbb\x5c/hansh.ttf"));
}

// Answering No to "delete existing hansh" keeps the old resource: making the new one fails,
// and the installer says so.
TEST(BrindleFont, KeepingTheOldResourceLeavesItAndSaysTheNewOneCantBeMade) {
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
