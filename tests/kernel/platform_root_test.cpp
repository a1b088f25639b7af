// The platform root: laid out on first use, with a private runtime folder of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "kernel/kernel.h"
#include "testroot.h"
#include "w16hooks.h"

namespace fs = std::filesystem;

// Checks that the platform lays out its drive tree under the root W16_ROOT names, or under
// XDG_DATA_HOME when that is unset, and keeps files already there. Each test starts from
// freshRoot; those that switch roots change the environment first and then call initPlatform
// again, before reading platformRoot and runtimeDir back.
TEST(KernelPlatformRoot, LaidOutOnFirstUse) {
    std::string root = w16test::freshRoot();
    EXPECT_EQ(w16::platformRoot(), root);
    EXPECT_TRUE(fs::is_directory(root + "/c/WINDOWS/SYSTEM"));
    EXPECT_TRUE(fs::is_regular_file(root + "/c/WINDOWS/WIN.INI"));
    EXPECT_NE(w16test::readFile(root + "/drives.ini").find("[drives]\r\nC=c\r\n"),
              std::string::npos);
}

TEST(KernelPlatformRoot, RuntimeFolderIsPrivateShortAndPerRoot) {
    std::string root = w16test::freshRoot();
    std::string run = w16::runtimeDir();
    struct stat st;
    ASSERT_EQ(stat(run.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
    // A Linux socket address holds 108 bytes of path. A folder of at most 67 bytes plus 40 for the
    // slash and name makes 107, which leaves one for the NUL.
    EXPECT_LT(run.size() + 40, 108u) << "room for a socket name";

    // Another root, with a folder of its own; a root that already exists keeps its files.
    std::string other = root + "/other-root";
    // Lower case on purpose: the layout has to find this folder without regard to case.
    fs::create_directories(other + "/c/windows");
    w16test::writeFile(other + "/c/windows/win.ini", "[mine]\r\nk=v\r\n");
    setenv("W16_ROOT", other.c_str(), 1);
    w16::initPlatform("/proc/self/exe");
    EXPECT_EQ(w16::platformRoot(), other);
    EXPECT_NE(w16::runtimeDir(), run);
    EXPECT_EQ(w16test::readFile(other + "/c/windows/win.ini"), "[mine]\r\nk=v\r\n");
    EXPECT_FALSE(fs::exists(other + "/c/WINDOWS")) << "no second Windows folder in another case";
    char buf[8];
    GetProfileString("mine", "k", "", buf, sizeof buf);
    EXPECT_STREQ(buf, "v");
}

TEST(KernelPlatformRoot, DefaultRootFollowsXdgDataHome) {
    std::string root = w16test::freshRoot();
    unsetenv("W16_ROOT");
    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
    w16::initPlatform("/proc/self/exe");
    EXPECT_EQ(w16::platformRoot(), root + "/xdg/w16");
    EXPECT_TRUE(fs::is_regular_file(root + "/xdg/w16/c/WINDOWS/WIN.INI"));
}
