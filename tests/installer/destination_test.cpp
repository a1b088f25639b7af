// The destination checks: trailing backslashes, making every missing level, the free space.
#include <cstring>
#include <filesystem>

#include "destination.h"
#include "installer_test.h"
#include "kernel/kernel.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

// Runs the installer's path and disk helpers on DOS paths and looks at the result in the host
// folder that stands for drive C. SetUp runs the base class's first, then takes that folder. Tests
// also check boxes, the message boxes shown, which stays empty when all went well. The results
// differ in sense: 1 from createDirectoryPath is success, 1 from checkFreeSpace is a refusal.
class Destination : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        c = w16test::driveC();
    }
    // Host path of drive C's root, without a slash at its end.
    std::string c;
};

// Stripping takes off one backslash at most, so two become one, and the root "c:\" becomes "c:".
TEST_F(Destination, TrailingBackslash) {
    struct Case {
        const char* path;
        const char* appended;
        const char* stripped;
    } cases[] = {
        {"c:\\hanshell", "c:\\hanshell\\", "c:\\hanshell"},
        {"c:\\hanshell\\", "c:\\hanshell\\", "c:\\hanshell"},
        {"", "\\", ""},
        {"c:\\", "c:\\", "c:"},
        {"a\\\\", "a\\\\", "a\\"},
        // 許 is B3 5C: its trail byte is no backslash
        {"c:\\\xb3\x5c", "c:\\\xb3\x5c\\", "c:\\\xb3\x5c"},
        {"c:\\\xb3\x5c\\", "c:\\\xb3\x5c\\", "c:\\\xb3\x5c"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        char path[80];
        strcpy(path, k.path);
        EXPECT_TRUE(appendBackslash(path));
        EXPECT_STREQ(path, k.appended);
        // Copied afresh, since appendBackslash changed the text in place.
        strcpy(path, k.path);
        stripBackslash(path);
        EXPECT_STREQ(path, k.stripped);
    }
}

TEST_F(Destination, AppendLeavesAFullTextAlone) {
    char path[80];
    std::string full = "c:\\" + std::string(76, 'x');   // 79 characters
    strcpy(path, full.c_str());
    EXPECT_FALSE(appendBackslash(path));
    EXPECT_EQ(std::string(path), full);
    // The last of the 79 characters is now a backslash: nothing has to be added, so a full buffer
    // is no failure.
    path[78] = '\\';
    EXPECT_TRUE(appendBackslash(path));
    EXPECT_EQ(strlen(path), 79u);
}

TEST_F(Destination, MakesEveryMissingLevel) {
    fs::create_directories(c + "/a");
    w16test::writeFile(c + "/a/keep.txt", "kept");
    // The order matters: the third path finds c:\a\b\c made by the first and adds only d.
    for (const char* path : {"c:\\a\\b\\c\\", "c:\\hanshell", "c:\\a\\b\\c\\d"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(createDirectoryPath(path), 1);
    }
    EXPECT_TRUE(fs::is_directory(c + "/a/b/c/d"));
    EXPECT_TRUE(fs::is_directory(c + "/hanshell"));
    EXPECT_EQ(w16test::readFile(c + "/a/keep.txt"), "kept");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Destination, ADoubleByteNameEndingInBackslashByteIsOneLevel) {
    EXPECT_EQ(createDirectoryPath("c:\\\xb3\x5c\\sub\\"), 1);   // the folder sub in c:\許
    EXPECT_TRUE(boxes.empty());
    std::string folder;
    ASSERT_TRUE(w16::dosToHost("c:\\\xb3\x5c\\sub", folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::path(folder).parent_path().filename().string(), "許");
    EXPECT_FALSE(fs::exists(c + "/\xb3")) << "no level was cut inside the character";
}

TEST_F(Destination, AcceptsAnExistingFolder) {
    fs::create_directories(c + "/there");
    // A folder's time changes when an entry is added or removed, so an equal time shows that
    // "there" was not made again.
    auto before = fs::last_write_time(c);
    EXPECT_EQ(createDirectoryPath("c:\\there\\"), 1);
    EXPECT_EQ(fs::last_write_time(c), before);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Destination, LevelThatCantBeMadeIsReported) {
    w16test::writeFile(c + "/file", "a file in the way");
    EXPECT_EQ(createDirectoryPath("c:\\file\\sub\\"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    // The box names the level that failed, not the whole path asked for.
    EXPECT_EQ(boxes[0].text, "\xa4\xa3\xaf\xe0\xab\xd8\xa5\xdf\xa5\xd8\xbf\xfd" /* 不能建立目錄 */
                             "c:\\file");
    EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONHAND);
    EXPECT_FALSE(fs::exists(c + "/file/sub"));
}

// Exactly 2000 KiB is enough. The last case, 2^33 KiB, would wrap to 0 even in a 32-bit count of
// KiB.
TEST_F(Destination, NeedsTwoThousandKilobytesFree) {
    struct Case {
        long long freeKiB;
        int result;
    } cases[] = {
        {1999, 1},
        {2000, 0},
        {0, 1},
        // more than 4 GB: a 32-bit byte count would wrap to 1000 KiB
        {4LL * 1024 * 1024 + 1000, 0},
        {8LL << 30, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.freeKiB);
        ASSERT_TRUE(w16::setDriveFreeKiB('C', k.freeKiB));
        EXPECT_EQ(checkFreeSpace("c:\\hanshell\\"), k.result);
        EXPECT_EQ(checkFreeSpace("C:\\"), k.result);
    }
}

// Space that can't be read counts as too little.
TEST_F(Destination, DriveWhoseSpaceCantBeReadIsRefused) {
    EXPECT_EQ(checkFreeSpace("q:\\hanshell\\"), 1);
}

}  // namespace
