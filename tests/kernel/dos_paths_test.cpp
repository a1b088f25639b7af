// DOS paths over host folders: case-insensitive names, drive letters, current folders.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dosrt.h"
#include "kernel/kernel.h"
#include "testroot.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

// Folds the success flag and the out-parameter into one string, so that a single comparison checks
// both. The marker has no leading slash and so can't equal an absolute host path. A name without a
// drive or a leading backslash depends on the current drive and folder that earlier calls in the
// test have set.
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
    // The fourth spelling drops ".", lets ".." cancel SUB DIR and takes the doubled backslash as
    // one. In the fifth, ".." at the root of the drive stays at the root.
    const char* spellings[] = {
        "C:\\Data\\Sub Dir\\File.TXT", "c:\\DATA\\SUB DIR\\FILE.TXT", "C:/data/sub dir/file.txt",
        "C:\\DATA\\.\\SUB DIR\\..\\Sub Dir\\\\file.txt", "C:\\..\\DATA\\SUB DIR\\FILE.TXT",
    };
    for (const char* dos : spellings) EXPECT_EQ(hostOf(dos), file) << dos;
}

TEST(KernelDosPaths, MissingNamesKeepTheCaseGiven) {
    w16test::freshRoot();
    fs::create_directories(w16test::driveC() + "/Data");
    // DATA has to find the existing Data; only the last name is new, and it alone takes the
    // caller's case.
    HFILE h = _lcreat("C:\\DATA\\NewFile.Txt", 0);
    ASSERT_NE(h, HFILE_ERROR);
    _lclose(h);
    EXPECT_TRUE(fs::is_regular_file(w16test::driveC() + "/Data/NewFile.Txt"));
    EXPECT_EQ(dos_mkdir("c:\\data\\MixedCase"), 0);
    EXPECT_TRUE(fs::is_directory(w16test::driveC() + "/Data/MixedCase"));
    // A host that tells case apart would accept this as a second folder beside MixedCase, so the
    // refusal has to come from a search without case.
    EXPECT_EQ(dos_mkdir("C:\\DATA\\MIXEDCASE"), -1) << "exists already, in another case";
    EXPECT_EQ(dos_mkdir("C:\\NOPE\\DEEPER"), -1) << "parent missing";
}

TEST(KernelDosPaths, Big5NameWithBackslashTrailByteStaysOneName) {
    w16test::freshRoot();
    // The first character is the bytes B3 5C, and 5C is also the backslash. Splitting byte by byte
    // would cut the name in two after B3.
    const char* folder = "C:\\\xb3\x5c\xa5\x69" /* 許可 */;
    ASSERT_EQ(dos_mkdir(folder), 0);
    EXPECT_TRUE(fs::is_directory(w16test::driveC() + "/許可"));
    // Here one path holds both kinds of 5C: the trail byte inside the folder's name and the real
    // separator before A.TXT.
    HFILE h = _lcreat("C:\\\xb3\x5c\xa5\x69\\A.TXT", 0);
    ASSERT_NE(h, HFILE_ERROR);
    _lclose(h);
    EXPECT_TRUE(fs::is_regular_file(w16test::driveC() + "/許可/A.TXT"));
}

// What a person sees in a file manager: the names the programs make, in UTF-8.
TEST(KernelDosPaths, HostNamesAreUtf8AndBig5NamesOfEarlierVersionsStillOpen) {
    w16test::freshRoot();
    std::string c = w16test::driveC();
    ASSERT_EQ(dos_mkdir("C:\\\xa6\x72\xa8\xe5" /* 字典 */), 0);
    EXPECT_TRUE(fs::is_directory(c + "/字典"));
    // Trail bytes can be ASCII letters: 72 is "r" and 47 is "G". Folding case byte by byte would
    // turn them into other characters.
    HFILE h = _lcreat("C:\\\xa6\x72\xa8\xe5\\\xc4\xab\xaa\x47.txt" /* 蘋果.txt */, 0);
    ASSERT_NE(h, HFILE_ERROR);
    _lclose(h);
    EXPECT_TRUE(fs::is_regular_file(c + "/字典/蘋果.txt"));

    // Files an earlier version made with Big5 bytes on the host, and one a person made.
    w16test::writeFile(c + "/\xa6\xd1" /* 老 */ + "/Old.TXT", "old");
    w16test::writeFile(c + "/字典/Readme.TXT", "new");
    struct Case {
        const char* dos;
        std::string host;   // "" for none
    } cases[] = {
        {"c:\\\xa6\x72\xa8\xe5\\\xc4\xab\xaa\x47.TXT", c + "/字典/蘋果.txt"},
        {"C:\\\xa6\xd1\\old.txt", c + "/\xa6\xd1/Old.TXT"},
        {"C:\\\xa6\x72\xa8\xe5\\README.txt", c + "/字典/Readme.TXT"},
    };
    for (const Case& k : cases) {
        OFSTRUCT of;
        // OF_EXIST opens the file and closes it again, so the loop has no handle to close.
        EXPECT_NE(OpenFile(k.dos, &of, OF_EXIST), HFILE_ERROR) << k.dos;
        EXPECT_EQ(hostOf(k.dos), k.host) << k.dos;
    }
    // The programs see Big5 names, whichever form the host keeps.
    EXPECT_EQ(w16::hostToDos(c + "/字典/蘋果.txt"), "C:\\\xa6\x72\xa8\xe5\\\xc4\xab\xaa\x47.txt");
    // The name comes back in the host's case, Old.TXT, not in that of the spelling it was opened
    // by.
    EXPECT_EQ(w16::hostToDos(c + "/\xa6\xd1/Old.TXT"), "C:\\\xa6\xd1\\Old.TXT");
    ASSERT_EQ(dos_setdrive(3), 0);
    ASSERT_EQ(dos_chdir("C:\\\xa6\x72\xa8\xe5"), 0);
    char cwd[_MAX_PATH];
    EXPECT_STREQ(dos_getcwd(cwd, sizeof cwd), "C:\\\xa6\x72\xa8\xe5");

    // A character of the user-defined area has no Unicode form: the name keeps its bytes.
    ASSERT_EQ(dos_mkdir("C:\\A\xfa\x40"), 0);
    EXPECT_TRUE(fs::is_directory(c + "/A\xfa\x40"));
    EXPECT_EQ(w16::hostToDos(c + "/A\xfa\x40"), "C:\\A\xfa\x40");
}

TEST(KernelDosPaths, CurrentFolderPerDriveAndCurrentDrive) {
    w16test::freshRoot();
    std::string c = w16test::driveC();
    fs::create_directories(c + "/Work/Inner");
    std::string e = w16test::freshRoot() + "/edrive";
    fs::create_directories(e + "/Stuff");
    ASSERT_TRUE(w16::mapDrive('E', e));

    // Drives count from 1 for A:, so 3 is C:, 5 is E: and 17 is Q:.
    ASSERT_EQ(dos_setdrive(3), 0);
    EXPECT_EQ(dos_getdrive(), 3);
    ASSERT_EQ(dos_chdir("c:\\work"), 0);
    char cwd[_MAX_PATH];
    // The folder was entered as c:\work, but it's reported with the host's capitals.
    EXPECT_STREQ(dos_getcwd(cwd, sizeof cwd), "C:\\Work");
    EXPECT_EQ(hostOf("INNER"), c + "/Work/Inner");
    // No x.txt exists: mapping a path doesn't need the file to be there.
    EXPECT_EQ(hostOf("..\\x.txt"), c + "/x.txt");
    EXPECT_EQ(hostOf("\\x.txt"), c + "/x.txt");

    // A folder changed on another drive is that drive's, the current drive stays.
    ASSERT_EQ(dos_chdir("E:\\STUFF"), 0);
    EXPECT_EQ(dos_getdrive(), 3);
    // With no backslash after the colon, the name starts from E:'s own current folder, even while
    // C: is the current drive.
    EXPECT_EQ(hostOf("E:f.txt"), e + "/Stuff/f.txt");
    EXPECT_EQ(hostOf("f.txt"), c + "/Work/f.txt");
    ASSERT_EQ(dos_setdrive(5), 0);
    EXPECT_STREQ(dos_getcwd(cwd, sizeof cwd), "E:\\Stuff");
    EXPECT_EQ(hostOf("f.txt"), e + "/Stuff/f.txt");

    EXPECT_EQ(dos_chdir("C:\\NOWHERE"), -1);
    EXPECT_EQ(dos_setdrive(17), -1) << "Q: is not mapped";
    // Neither failed call has moved the current drive from E:.
    EXPECT_EQ(dos_getdrive(), 5);
    // E:\Stuff needs nine bytes with its terminator.
    EXPECT_EQ(dos_getcwd(cwd, 5), nullptr) << "buffer too small";
}

TEST(KernelDosPaths, DriveMapIsKeptAndReadAgainWhenItChanges) {
    std::string root = w16test::freshRoot();
    std::string f = root + "/ffolder";
    fs::create_directories(f);
    EXPECT_EQ(hostOf("F:\\X"), "<unmapped>");
    // A mapping needs an existing folder and a letter for the drive; a lower-case letter is
    // accepted and stored as a capital.
    EXPECT_FALSE(w16::mapDrive('F', root + "/no-such-folder"));
    EXPECT_FALSE(w16::mapDrive('1', f));
    ASSERT_TRUE(w16::mapDrive('f', f));
    EXPECT_EQ(hostOf("f:\\X"), f + "/X");
    EXPECT_NE(w16test::readFile(root + "/drives.ini").find("F=" + f), std::string::npos);

    // Another program adds a drive with a path relative to the root.
    fs::create_directories(root + "/gg");
    std::string map = w16test::readFile(root + "/drives.ini");
    // The offset of 10 steps over the eight characters of [drives] and a two-byte line end, so the
    // entry becomes the section's first line.
    map.insert(map.find("[drives]") + 10, "G=gg\r\n");
    w16test::writeFile(root + "/drives.ini.new", map);
    // The rename swaps the whole map in at once, so a reader never meets a half-written one.
    fs::rename(root + "/drives.ini.new", root + "/drives.ini");
    // Nothing in this process called mapDrive for G:, so the answer can only come from reading the
    // changed file again.
    EXPECT_EQ(hostOf("G:\\Y"), root + "/gg/Y");
    EXPECT_EQ(hostOf("F:\\X"), f + "/X");
}

TEST(KernelDosPaths, HostPathsBackToDos) {
    std::string root = w16test::freshRoot();
    fs::create_directories(w16test::driveC() + "/Some/Where");
    EXPECT_EQ(w16::hostToDos(w16test::driveC() + "/Some/Where"), "C:\\Some\\Where");
    // Only the root of a drive ends in a backslash.
    EXPECT_EQ(w16::hostToDos(w16test::driveC()), "C:\\");
    EXPECT_EQ(w16::hostToDos("/definitely/not/mapped"), "");
    // The deepest drive wins where drives nest.
    ASSERT_TRUE(w16::mapDrive('H', w16test::driveC() + "/Some"));
    // The folder is now both C:\Some\Where and H:\Where.
    EXPECT_EQ(w16::hostToDos(w16test::driveC() + "/Some/Where"), "H:\\Where");
}

// The new bytes under the name the file had, and nothing beside it; a failure leaves no trace.
TEST(KernelDosPaths, ReplaceWritesTheWholeFileUnderItsOwnName) {
    w16test::freshRoot();
    std::string c = w16test::driveC();
    w16test::writeFile(c + "/D/Old.txt", "the old contents, longer than the new");
    // The old contents are longer, so writing over them without cutting the file would leave a
    // tail.
    ASSERT_EQ(dos_replace("C:\\D\\OLD.TXT", "new", 3), 0);
    EXPECT_EQ(w16test::readFile(c + "/D/Old.txt"), "new");
    ASSERT_EQ(dos_replace("C:\\D\\NEW.TXT", "", 0), 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(c + "/D")) names.push_back(e.path().filename());
    // A directory iterator promises no order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"NEW.TXT", "Old.txt"}));
    EXPECT_EQ(dos_replace("C:\\NONE\\X.TXT", "x", 1), -1) << "no such folder";
    EXPECT_FALSE(fs::exists(c + "/NONE"));
    EXPECT_EQ(dos_replace("Q:\\X.TXT", "x", 1), -1) << "no such drive";
}

// What the replaced file was to its owner stays: a link to a file kept elsewhere stays a link
// (its target gets the bytes), the owner's permissions stay, and a link planted where the
// temporary file goes sends the bytes nowhere else.
TEST(KernelDosPaths, ReplaceKeepsLinksAndPermissions) {
    std::string root = w16test::freshRoot();
    std::string c = w16test::driveC();
    std::string kept = root + "/elsewhere/GROUP.GRP";
    w16test::writeFile(kept, "old group");
    // An owner-only mode differs from what new files usually get, so a replacement that lost the
    // permissions would show.
    chmod(kept.c_str(), 0600);
    fs::create_directories(c + "/D");
    fs::create_symlink(kept, c + "/D/GROUP.GRP");
    std::string bait = root + "/bait.txt";
    w16test::writeFile(bait, "untouched");
    // This repeats the temporary name dos_replace uses: beside the link's target, with this
    // process's id. If that naming changes, change it here too, or the planted link is no longer
    // in the way.
    fs::create_symlink(bait, root + "/elsewhere/.GROUP.GRP." + std::to_string(getpid()) + ".tmp");

    ASSERT_EQ(dos_replace("C:\\D\\GROUP.GRP", "new group", 9), 0);
    EXPECT_TRUE(fs::is_symlink(c + "/D/GROUP.GRP"));
    EXPECT_EQ(w16test::readFile(kept), "new group");
    struct stat st {};
    ASSERT_EQ(stat(kept.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(w16test::readFile(bait), "untouched");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(root + "/elsewhere")) left.push_back(e.path().filename());
    // The planted link itself must be gone as well, not just any temporary file.
    EXPECT_EQ(left, std::vector<std::string>{"GROUP.GRP"});
}

TEST(KernelDosPaths, RemoveRenameAccess) {
    w16test::freshRoot();
    std::string c = w16test::driveC();
    w16test::writeFile(c + "/D/a.txt", "a");
    w16test::writeFile(c + "/D/ro.txt", "r");
    chmod((c + "/D/ro.txt").c_str(), 0444);
    EXPECT_EQ(dos_access("C:\\D\\A.TXT", 0), 0);
    // Mode 0 asks whether the file exists, mode 2 whether it can be written.
    EXPECT_EQ(dos_access("C:\\D\\A.TXT", 2), 0);
    EXPECT_EQ(dos_access("C:\\D\\RO.TXT", 0), 0);
    EXPECT_EQ(dos_access("C:\\D\\RO.TXT", 2), -1);
    EXPECT_EQ(dos_access("C:\\D\\NONE.TXT", 0), -1);
    // The host's own rename would silently replace an existing target, so dos_rename has to refuse
    // it itself.
    EXPECT_EQ(dos_rename("C:\\D\\A.TXT", "C:\\D\\RO.TXT"), -1) << "target exists";
    EXPECT_EQ(dos_rename("C:\\D\\A.TXT", "C:\\D\\B.TXT"), 0);
    EXPECT_TRUE(fs::exists(c + "/D/B.TXT"));
    EXPECT_EQ(dos_remove("C:\\D\\b.txt"), 0);
    EXPECT_EQ(dos_remove("C:\\D\\b.txt"), -1);
    EXPECT_EQ(dos_remove("C:\\D"), -1) << "a folder is not a file";
    ASSERT_EQ(dos_chdir("C:\\D"), 0);
    EXPECT_EQ(dos_rmdir("C:\\D"), -1) << "the current folder of C:";
    // Leaving the folder removes the first reason for refusal, so the next one is due to RO.TXT
    // alone.
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    EXPECT_EQ(dos_rmdir("C:\\D"), -1) << "not empty";
    // Being read-only doesn't protect the file from removal, and it must go before the folder can.
    EXPECT_EQ(dos_remove("C:\\D\\RO.TXT"), 0);
    EXPECT_EQ(dos_rmdir("C:\\D"), 0);
}
