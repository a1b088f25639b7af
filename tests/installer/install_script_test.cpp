// The install script: its line kinds, the two kinds of entries, the system marker, and the names
// and paths it refuses.
#include <filesystem>

#include "globals.h"
#include "install_script.h"
#include "installer_test.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

class InstallScript : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        c = w16test::driveC();
        fs::create_directories(c + "/dst/system");
        fs::create_directories(c + "/src");
    }
    void script(const std::string& text) { w16test::writeFile(c + "/src/setup.ini", text); }
    void source(const std::string& name, const std::string& bytes) {
        w16test::writeFile(c + "/src/" + name, bytes);
    }
    void compressed(const std::string& name, const std::string& bytes) {
        source(name, compressWithTool(bytes));
    }
    bool installed(const std::string& relative) { return fs::exists(c + "/dst/" + relative); }
    std::string read(const std::string& relative) { return w16test::readFile(c + "/dst/" + relative); }
    int run() { return runInstallScript("C:\\DST\\", "C:\\SRC\\"); }
    std::string c;
};

TEST_F(InstallScript, ScriptOfNothingInstallsNothing) {
    for (std::string text : {"", "; comments only\n\n   \n\t\n;readme.wri\n", "\r\n\r\n"}) {
        script(text);
        EXPECT_EQ(run(), 0);
    }
    EXPECT_TRUE(fs::is_empty(c + "/dst/system"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(InstallScript, EachKindOfLine) {
    source("readme.wri", std::string("plain bytes\r\n\x1a\x00 and more", 24));
    compressed("tarvolex.ex_", sampleBinary(40000, 1));
    source("hanshell.exe", "shell");
    compressed("same.dat", "expanded although both names are one");
    source("solo.txt", "solo");
    compressed("words.lz", "the rest of the line is ignored");
    source("sys.drv", "driver");
    source("ime.wri", "input method");
    script("; the disk's files\n"
           "readme.wri\n"
           "tarvolex.exe tarvolex.ex_\n"
           "!hanshell.exe\n"
           "same.dat same.dat\n"
           "solo.txt   \n"
           "words.txt\twords.lz and more words\r\n"
           " \\\n"
           "sys.drv\n"
           "\n"
           "ime.wri\n");
    EXPECT_EQ(run(), 8);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(read("readme.wri"), std::string("plain bytes\r\n\x1a\x00 and more", 24));
    EXPECT_TRUE(read("tarvolex.exe") == sampleBinary(40000, 1));
    EXPECT_FALSE(installed("tarvolex.ex_"));
    EXPECT_EQ(read("hanshell.exe"), "shell");
    EXPECT_FALSE(installed("!hanshell.exe"));
    EXPECT_EQ(read("same.dat"), "expanded although both names are one");
    EXPECT_EQ(read("solo.txt"), "solo");
    EXPECT_EQ(read("words.txt"), "the rest of the line is ignored");
    // after the marker, and still after a blank line
    EXPECT_EQ(read("system/sys.drv"), "driver");
    EXPECT_EQ(read("system/ime.wri"), "input method");
    EXPECT_FALSE(installed("sys.drv"));
    EXPECT_FALSE(installed("ime.wri"));
}

TEST_F(InstallScript, LongLineIsReadAsPiecesOf79) {
    source("tail.txt", "from the second piece");
    source("b.txt", "b");
    // a comment of 79 characters, then the rest of the same line, which names a file
    std::string comment = ";" + std::string(78, '-');
    // a first name of 79 characters: its own piece, then "b.txt" as a line of its own
    std::string longName(79, 'n');
    script(comment + "tail.txt\n" + longName + "b.txt\n");
    EXPECT_EQ(run(), 3);
    EXPECT_EQ(read("tail.txt"), "from the second piece");
    EXPECT_EQ(read("b.txt"), "b");
    // the long name can't be found in the source folder: its path is refused as too long
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("too long"), std::string::npos) << boxes[0].text;
}

TEST_F(InstallScript, MissingScriptIsReported) {
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "can't open C:\\SRC\\setup.ini");
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONHAND);
}

TEST_F(InstallScript, MissingSourceIsReportedAndSkipped) {
    source("after.txt", "after");
    script("gone.txt\nafter.txt\n");
    EXPECT_EQ(run(), 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[continue?]can't open file C:\\SRC\\gone.txt");
    EXPECT_FALSE(installed("gone.txt"));
    EXPECT_EQ(read("after.txt"), "after");
}

// A name that would reach out of its folder is refused with a box naming it, and the script
// goes on with the next line.
TEST_F(InstallScript, NamesLeavingTheFolderAreRefused) {
    source("ok.txt", "ok");
    fs::create_directories(c + "/dst/sub");
    source("sub/inner.txt", "inner");
    w16test::writeFile(c + "/secret.txt", "outside");
    struct Case {
        const char* line;
        const char* named;
    } cases[] = {
        {"..\\secret.txt", "..\\secret.txt"},
        {"sub\\..\\..\\secret.txt", "sub\\..\\..\\secret.txt"},
        {"C:\\secret.txt", "C:\\secret.txt"},
        {"c:secret.txt", "c:secret.txt"},
        {"\\secret.txt", "\\secret.txt"},
        {"../secret.txt", "../secret.txt"},
        {"...\\secret.txt", "...\\secret.txt"},
        {"copy.txt ..\\secret.txt", "..\\secret.txt"},
        {"..\\out.txt ok.txt", "..\\out.txt"},
    };
    std::string text;
    for (const Case& k : cases) text += std::string(k.line) + "\n";
    script(text + "ok.txt\nsub\\inner.txt\n");
    EXPECT_EQ(run(), 2);
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(boxes[i].style, MB_OK | MB_ICONHAND);
        EXPECT_NE(boxes[i].text.find(std::string("\"") + cases[i].named + "\""), std::string::npos)
            << boxes[i].text;
    }
    EXPECT_EQ(read("ok.txt"), "ok");
    EXPECT_EQ(read("sub/inner.txt"), "inner");
    EXPECT_FALSE(installed("copy.txt"));
    EXPECT_FALSE(fs::exists(c + "/out.txt"));
    EXPECT_EQ(w16test::readFile(c + "/secret.txt"), "outside");
}

// Paths are 80-byte texts: one that would need more than 79 characters is refused, not cut.
TEST_F(InstallScript, PathsOver79CharactersAreRefused) {
    std::string folder = std::string(60, 'd');   // C:\ddd...\ is 64 characters
    fs::create_directories(c + "/" + folder);
    std::string dest = "C:\\" + folder + "\\";
    source("fifteen_chr.txt", "15");   // 64 + 15 = 79: fits
    source("sixteen_char.txt", "16");  // 80: too long
    script("fifteen_chr.txt\nsixteen_char.txt\n");
    EXPECT_EQ(runInstallScript(dest.c_str(), "C:\\SRC\\"), 2);
    EXPECT_EQ(w16test::readFile(c + "/" + folder + "/fifteen_chr.txt"), "15");
    EXPECT_FALSE(fs::exists(c + "/" + folder + "/sixteen_char.txt"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "path too long (79 characters at most): " + dest + "sixteen_char.txt");
}

TEST_F(InstallScript, SystemFolderIsNotCreated) {
    fs::remove(c + "/dst/system");
    source("sys.drv", "driver");
    script(" \\\nsys.drv\n");
    EXPECT_EQ(run(), 1);
    EXPECT_FALSE(fs::exists(c + "/dst/system"));
    // the destination's open is the one report: nothing is written to a handle that isn't there
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[continue?]can't open file C:\\DST\\system\\sys.drv");
}

}  // namespace
