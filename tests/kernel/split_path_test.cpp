// _splitpath and _makepath as the DOS C run-time has them, Big5 names included.
#include <gtest/gtest.h>

#include <string>

#include "dosrt.h"
#include "kernel/kernel.h"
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

// A trail byte 0x5C (許 B3 5C, 功 A5 5C) is part of its character wherever the platform takes a
// path apart or puts one together.
TEST(KernelSplitPath, ATrailByteBackslashNeverSeparates) {
    w16test::freshRoot();
    const std::string xu = "\xb3\x5c", gong = "\xa5\x5c";
    struct Case {
        std::string path, folder, file;
        bool hasFolder, endsInSeparator;
    } cases[] = {
        {"C:\\" + xu + "\\A.TXT", "C:\\" + xu, "A.TXT", true, false},
        {"C:\\" + xu, "C:", xu, true, false},
        {"C:\\" + xu + "\\", "C:\\" + xu, "", true, true},
        {xu + gong + ".INI", "", xu + gong + ".INI", false, false},
        {"D:" + xu, "", xu, true, false},
        {"a/b", "a", "b", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w16::dosFolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(w16::dosFileOf(c.path), c.file) << c.path;
        EXPECT_EQ(w16::hasDosFolder(c.path), c.hasFolder) << c.path;
        EXPECT_EQ(w16::endsWithDosSeparator(c.path), c.endsInSeparator) << c.path;
    }
    EXPECT_EQ(w16::dosJoin("C:\\" + xu, "A"), "C:\\" + xu + "\\A");
    EXPECT_EQ(w16::dosJoin("C:\\" + xu + "\\", "A"), "C:\\" + xu + "\\A");
    EXPECT_EQ(w16::dosJoin("", "A"), "A");

    // The calls that take such names: a private profile named without a folder lies in the
    // Windows folder; a bare name opened is looked for there too.
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "v", (xu + ".INI").c_str()));
    // (the host keeps the names in UTF-8: 許 and 功)
    EXPECT_FALSE(w16test::readFile(w16test::driveC() + "/WINDOWS/許.INI").empty());
    w16test::writeFile(w16test::driveC() + "/WINDOWS/功.TXT", "found");
    OFSTRUCT of;
    HFILE f = OpenFile((gong + ".TXT").c_str(), &of, OF_READ);
    EXPECT_NE(f, HFILE_ERROR) << "a bare name is looked for in the Windows folder";
    if (f != HFILE_ERROR) _lclose(f);
    EXPECT_EQ(std::string(of.szPathName), "C:\\WINDOWS\\" + gong + ".TXT");
}
