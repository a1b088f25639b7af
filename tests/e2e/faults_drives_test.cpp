// Drive letters for the folders programs start from, when the letters run out: the installer
// copied into folder after folder, each copy started as a real process. A letter whose folder is
// gone is given again, then the one used least recently; with none to give, the program says so
// and ends instead of reading another folder's files.
#include <map>

#include "brindle_support.h"

using namespace bre2e;

namespace {

// A copy of the installer alone in a folder of the root.
std::string installerIn(const Session& s, const std::string& name) {
    std::string folder = s.root + "/" + name;
    fs::create_directories(folder);
    fs::copy_file(diskFolder() + "/brindle", folder + "/brindle", fs::copy_options::overwrite_existing);
    return folder;
}

// The From: field of the copy in that folder, as it starts: the DOS folder it runs from.
std::string startFolder(const Session& s, const std::string& folder, Exit* exit = nullptr) {
    fs::remove(s.path("start.json"));
    Exit e = s.runInstaller({"dump " + s.path("start.json"), "exit 0"}, "start", "", folder);
    if (exit) *exit = e;
    if (!fs::exists(s.path("start.json"))) return "";
    return e2e::textOf(*setupWindowOf(s.dump("start.json")), 204);
}

}  // namespace

TEST(Faults, DriveLettersAreGivenBackWhenTheyRunOut) {
    Session s;
    // D: chosen for this test's own folder (a letter chosen is never given back), then E: to Z:,
    // each given to a program folder in turn
    ASSERT_TRUE(w16::mapDrive('D', binFolder()));
    std::map<char, std::string> folders;
    for (char c = 'E'; c <= 'Z'; ++c) {
        folders[c] = installerIn(s, std::string("prog-") + c);
        ASSERT_EQ(startFolder(s, folders[c]), std::string(1, c) + ":\\") << "the first free letter";
    }

    // A folder that is gone gives its letter to the next newcomer.
    fs::remove_all(folders['K']);
    EXPECT_EQ(startFolder(s, installerIn(s, "new-1")), "K:\\");

    // Every folder there: the letter used least recently is given, and the others keep theirs.
    for (char c : {'E', 'F', 'G'}) EXPECT_EQ(startFolder(s, folders[c]), std::string(1, c) + ":\\");
    EXPECT_EQ(startFolder(s, installerIn(s, "new-2")), "H:\\") << "H: was started from longest ago";
    EXPECT_EQ(startFolder(s, folders['E']), "E:\\");
    EXPECT_EQ(startFolder(s, installerIn(s, "new-3")), "I:\\");
    EXPECT_EQ(startFolder(s, folders['F']), "F:\\") << "kept its letter";
}

TEST(Faults, WithNoLetterToGiveTheProgramSaysSoAndEnds) {
    Session s;
    // every letter stands for a folder that exists, none given to a program folder
    for (char c = 'D'; c <= 'Z'; ++c) {
        std::string folder = s.root + "/mapped-" + c;
        fs::create_directories(folder);
        ASSERT_TRUE(w16::mapDrive(c, folder));
    }
    Exit e;
    EXPECT_EQ(startFolder(s, installerIn(s, "homeless"), &e), "");
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 1);
    std::string said = w16test::readFile(s.path("start.stderr"));
    EXPECT_NE(said.find("no drive letter is left for its folder " + s.root + "/homeless"),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(s.path("boxes.log"))) << "it read no other folder's setup.ini";
}
