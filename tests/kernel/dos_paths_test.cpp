// DOS paths over host folders: case-insensitive names, drive letters, current folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "dosrt.h"
#include "kernel/kernel.h"
#include "testroot.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

std::string hostOf(const char* dos) {
    std::string host;
    if (!w16::dosToHost(dos, host)) return "<unmapped>";
    return host;
}

}  // namespace

TEST(KernelDosPaths, NamesMatchWithoutCaseAndSlashesAreTolerated) {
    w16test::freshRoot();
    std::string file = w16test::driveC() + "/Data/Sub Dir/File.TXT";
    w16test::writeFile(file, "x");
    const char* spellings[] = {
        "C:\\Data\\Sub Dir\\File.TXT", "c:\\DATA\\SUB DIR\\FILE.TXT", "C:/data/sub dir/file.txt",
        "C:\\DATA\\.\\SUB DIR\\..\\Sub Dir\\\\file.txt", "C:\\..\\DATA\\SUB DIR\\FILE.TXT",
    };
    for (const char* dos : spellings) EXPECT_EQ(hostOf(dos), file) << dos;
}

TEST(KernelDosPaths, MissingNamesKeepTheCaseGiven) {
    w16test::freshRoot();
    fs::create_directories(w16test::driveC() + "/Data");
    HFILE h = _lcreat("C:\\DATA\\NewFile.Txt", 0);
    ASSERT_NE(h, HFILE_ERROR);
    _lclose(h);
    EXPECT_TRUE(fs::is_regular_file(w16test::driveC() + "/Data/NewFile.Txt"));
    EXPECT_EQ(dos_mkdir("c:\\data\\MixedCase"), 0);
    EXPECT_TRUE(fs::is_directory(w16test::driveC() + "/Data/MixedCase"));
    EXPECT_EQ(dos_mkdir("C:\\DATA\\MIXEDCASE"), -1) << "exists already, in another case";
    EXPECT_EQ(dos_mkdir("C:\\NOPE\\DEEPER"), -1) << "parent missing";
}

TEST(KernelDosPaths, Big5NameWithBackslashTrailByteStaysOneName) {
    w16test::freshRoot();
    const char* folder = "C:\\\xb3\x5c\xa5\x69" /* 許可 */;
    ASSERT_EQ(dos_mkdir(folder), 0);
    EXPECT_TRUE(fs::is_directory(w16test::driveC() + "/\xb3\x5c\xa5\x69"));
    HFILE h = _lcreat("C:\\\xb3\x5c\xa5\x69\\A.TXT", 0);
    ASSERT_NE(h, HFILE_ERROR);
    _lclose(h);
    EXPECT_TRUE(fs::is_regular_file(w16test::driveC() + "/\xb3\x5c\xa5\x69/A.TXT"));
}

TEST(KernelDosPaths, CurrentFolderPerDriveAndCurrentDrive) {
    w16test::freshRoot();
    std::string c = w16test::driveC();
    fs::create_directories(c + "/Work/Inner");
    std::string e = w16test::freshRoot() + "/edrive";
    fs::create_directories(e + "/Stuff");
    ASSERT_TRUE(w16::mapDrive('E', e));

    ASSERT_EQ(dos_setdrive(3), 0);
    EXPECT_EQ(dos_getdrive(), 3);
    ASSERT_EQ(dos_chdir("c:\\work"), 0);
    char cwd[_MAX_PATH];
    EXPECT_STREQ(dos_getcwd(cwd, sizeof cwd), "C:\\Work");
    EXPECT_EQ(hostOf("INNER"), c + "/Work/Inner");
    EXPECT_EQ(hostOf("..\\x.txt"), c + "/x.txt");
    EXPECT_EQ(hostOf("\\x.txt"), c + "/x.txt");

    // A folder changed on another drive is that drive's, the current drive stays.
    ASSERT_EQ(dos_chdir("E:\\STUFF"), 0);
    EXPECT_EQ(dos_getdrive(), 3);
    EXPECT_EQ(hostOf("E:f.txt"), e + "/Stuff/f.txt");
    EXPECT_EQ(hostOf("f.txt"), c + "/Work/f.txt");
    ASSERT_EQ(dos_setdrive(5), 0);
    EXPECT_STREQ(dos_getcwd(cwd, sizeof cwd), "E:\\Stuff");
    EXPECT_EQ(hostOf("f.txt"), e + "/Stuff/f.txt");

    EXPECT_EQ(dos_chdir("C:\\NOWHERE"), -1);
    EXPECT_EQ(dos_setdrive(17), -1) << "Q: is not mapped";
    EXPECT_EQ(dos_getdrive(), 5);
    EXPECT_EQ(dos_getcwd(cwd, 5), nullptr) << "buffer too small";
}

TEST(KernelDosPaths, DriveMapIsKeptAndReadAgainWhenItChanges) {
    std::string root = w16test::freshRoot();
    std::string f = root + "/ffolder";
    fs::create_directories(f);
    EXPECT_EQ(hostOf("F:\\X"), "<unmapped>");
    EXPECT_FALSE(w16::mapDrive('F', root + "/no-such-folder"));
    EXPECT_FALSE(w16::mapDrive('1', f));
    ASSERT_TRUE(w16::mapDrive('f', f));
    EXPECT_EQ(hostOf("f:\\X"), f + "/X");
    EXPECT_NE(w16test::readFile(root + "/drives.ini").find("F=" + f), std::string::npos);

    // Another program adds a drive with a path relative to the root.
    fs::create_directories(root + "/gg");
    std::string map = w16test::readFile(root + "/drives.ini");
    map.insert(map.find("[drives]") + 10, "G=gg\r\n");
    w16test::writeFile(root + "/drives.ini.new", map);
    fs::rename(root + "/drives.ini.new", root + "/drives.ini");
    EXPECT_EQ(hostOf("G:\\Y"), root + "/gg/Y");
    EXPECT_EQ(hostOf("F:\\X"), f + "/X");
}

TEST(KernelDosPaths, HostPathsBackToDos) {
    std::string root = w16test::freshRoot();
    fs::create_directories(w16test::driveC() + "/Some/Where");
    EXPECT_EQ(w16::hostToDos(w16test::driveC() + "/Some/Where"), "C:\\Some\\Where");
    EXPECT_EQ(w16::hostToDos(w16test::driveC()), "C:\\");
    EXPECT_EQ(w16::hostToDos("/definitely/not/mapped"), "");
    // The deepest drive wins where drives nest.
    ASSERT_TRUE(w16::mapDrive('H', w16test::driveC() + "/Some"));
    EXPECT_EQ(w16::hostToDos(w16test::driveC() + "/Some/Where"), "H:\\Where");
}

TEST(KernelDosPaths, RemoveRenameAccess) {
    w16test::freshRoot();
    std::string c = w16test::driveC();
    w16test::writeFile(c + "/D/a.txt", "a");
    w16test::writeFile(c + "/D/ro.txt", "r");
    chmod((c + "/D/ro.txt").c_str(), 0444);
    EXPECT_EQ(dos_access("C:\\D\\A.TXT", 0), 0);
    EXPECT_EQ(dos_access("C:\\D\\A.TXT", 2), 0);
    EXPECT_EQ(dos_access("C:\\D\\RO.TXT", 0), 0);
    EXPECT_EQ(dos_access("C:\\D\\RO.TXT", 2), -1);
    EXPECT_EQ(dos_access("C:\\D\\NONE.TXT", 0), -1);
    EXPECT_EQ(dos_rename("C:\\D\\A.TXT", "C:\\D\\RO.TXT"), -1) << "target exists";
    EXPECT_EQ(dos_rename("C:\\D\\A.TXT", "C:\\D\\B.TXT"), 0);
    EXPECT_TRUE(fs::exists(c + "/D/B.TXT"));
    EXPECT_EQ(dos_remove("C:\\D\\b.txt"), 0);
    EXPECT_EQ(dos_remove("C:\\D\\b.txt"), -1);
    EXPECT_EQ(dos_remove("C:\\D"), -1) << "a folder is not a file";
    ASSERT_EQ(dos_chdir("C:\\D"), 0);
    EXPECT_EQ(dos_rmdir("C:\\D"), -1) << "the current folder of C:";
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    EXPECT_EQ(dos_rmdir("C:\\D"), -1) << "not empty";
    EXPECT_EQ(dos_remove("C:\\D\\RO.TXT"), 0);
    EXPECT_EQ(dos_rmdir("C:\\D"), 0);
}
