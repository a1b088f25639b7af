// _splitpath and _makepath as the DOS C run-time has them, Big5 names included.
#include <gtest/gtest.h>

#include "dosrt.h"
#include "testroot.h"

TEST(KernelSplitPath, SplitsIntoDriveFolderNameAndExtension) {
    w16test::freshRoot();
    struct Case {
        const char* path;
        const char *drive, *dir, *fname, *ext;
    } cases[] = {
        {"C:\\HANSHELL\\TARVOLEX.EXE", "C:", "\\HANSHELL\\", "TARVOLEX", ".EXE"},
        {"TARVOLEX.EXE", "", "", "TARVOLEX", ".EXE"},
        {"c:foo", "c:", "", "foo", ""},
        {"\\a.b\\c", "", "\\a.b\\", "c", ""},
        {"a/b/c.d.e", "", "a/b/", "c.d", ".e"},
        {"C:\\DIR\\", "C:", "\\DIR\\", "", ""},
        {"", "", "", "", ""},
        {"C:\\\xb3\x5c\\x.txt" /* 許 */, "C:", "\\\xb3\x5c\\", "x", ".txt"},
        {"C:\\\xb3\x5c" "a.b", "C:", "\\", "\xb3\x5c" "a", ".b"},
    };
    for (const Case& k : cases) {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(k.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, k.drive) << k.path;
        EXPECT_STREQ(dir, k.dir) << k.path;
        EXPECT_STREQ(fname, k.fname) << k.path;
        EXPECT_STREQ(ext, k.ext) << k.path;
    }
    char fname[_MAX_FNAME];
    _splitpath("C:\\X\\NAME.EXT", nullptr, nullptr, fname, nullptr);
    EXPECT_STREQ(fname, "NAME") << "parts not wanted may be null";
}

TEST(KernelSplitPath, MakepathJoinsWithTheSeparatorsItNeeds) {
    w16test::freshRoot();
    struct Case {
        const char *drive, *dir, *fname, *ext, *expected;
    } cases[] = {
        {"C", "\\DIR", "NAME", "EXT", "C:\\DIR\\NAME.EXT"},
        {"C:", "\\DIR\\", "NAME", ".EXT", "C:\\DIR\\NAME.EXT"},
        {nullptr, nullptr, "a", nullptr, "a"},
        {"", "x/", "n", "", "x/n"},
        {"C", "\\\xb3\x5c", "n", "t", "C:\\\xb3\x5c\\n.t"},   // 許 ends in 0x5C, not a separator
    };
    for (const Case& k : cases) {
        char path[_MAX_PATH];
        _makepath(path, k.drive, k.dir, k.fname, k.ext);
        EXPECT_STREQ(path, k.expected);
    }
}
