// addProgramItem against Program Manager as a real process on the test's root, over the real DDE
// socket: what it puts into the group file, and what it says when Program Manager refuses.
#include <filesystem>

#include "../ddeml/dde_peer.h"
#include "../shell/shell_support.h"
#include "installer_test.h"
#include "program_items.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

class ProgramItems : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        progman = std::make_unique<shelltest::Process>(shelltest::progmanPath());
        ddetest::Client ready("PROGMAN", 10000, "PROGMAN");   // serving once it answers
        ASSERT_NE(ready.conv, 0u) << "progman did not start";
    }
    void TearDown() override { progman.reset(); }
    std::string groupFile() { return w16test::readFile(w16test::driveC() + "/WINDOWS/VELMORA.GRP"); }
    std::unique_ptr<shelltest::Process> progman;
};

// Each name and command line arrives exactly as given, whatever Program Manager's commands are
// made of: commas, brackets, parentheses, quotes, Big5.
TEST_F(ProgramItems, EveryTextArrivesExactly) {
    struct Case {
        const char* item;
        const char* commandLine;
    } cases[] = {
        {"Tarvolex", "c:\\hanshell\\tarvolex.exe"},
        {"Read, me (1)", "write.exe c:\\K,(1)[Q]\\readme.wri"},
        {"Say \"hi\"", "write.exe \"c:\\my dict\\readme.wri\""},
        {"\xa4\xa4\xa4\xe5", "c:\\\xa4\xa4\xa4\xe5,2\\hanshell.exe"},   // 中文
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        bool unanswered = true;
        EXPECT_EQ(addProgramItem(0, "velmora", k.item, k.commandLine, &unanswered), 1);
        EXPECT_FALSE(unanswered);
        std::string expected = std::string("Item=") + k.item + "\r\nCommandLine=" + k.commandLine + "\r\n";
        EXPECT_NE(groupFile().find(expected), std::string::npos) << groupFile();
    }
}

// A group Program Manager can't list (its PROGMAN.INI a folder) is refused: 0, and
// not for want of a Program Manager.
TEST_F(ProgramItems, ARefusedCommandGivesZeroAndSaysProgramManagerAnswered) {
    fs::create_directories(w16test::driveC() + "/WINDOWS/PROGMAN.INI");
    bool unanswered = true;
    EXPECT_EQ(addProgramItem(0, "velmora", "Tarvolex", "c:\\hanshell\\tarvolex.exe", &unanswered), 0);
    EXPECT_FALSE(unanswered);
}

}  // namespace

// Without Program Manager there is nobody to refuse.
TEST(ProgramItemsAlone, WithoutProgramManagerItIsUnanswered) {
    w16test::freshRoot();
    bool unanswered = false;
    EXPECT_EQ(addProgramItem(0, "velmora", "Tarvolex", "c:\\hanshell\\tarvolex.exe", &unanswered), 0);
    EXPECT_TRUE(unanswered);
}
