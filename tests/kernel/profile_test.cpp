// Profiles: WIN.INI and private profiles read and written as the real platform does, leaving
// everything else in the file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "testroot.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

// Drives the profile calls against a real WIN.INI or private file on the host and checks both what
// the calls return and the bytes left on disk. The fixture gives each test a fresh root and the
// host path of its WIN.INI; tests then put a known text there, read or write through the API, and
// compare. Two tests look at how a write reaches the disk: one holds the old file open across it,
// the other has two processes write at once.
class KernelProfile : public ::testing::Test {
protected:
    void SetUp() override {
        w16test::freshRoot();
        // Set after freshRoot, so that the path lies in this test's own root.
        winIni = w16test::driveC() + "/WINDOWS/WIN.INI";
    }
    void useWinIni(const std::string& text) { w16test::writeFile(winIni, text); }
    // The default differs from an empty string, so a missing key can be told from a key with no
    // value. Values over 255 characters would come back cut.
    std::string get(const char* section, const char* key, const char* def = "<none>") {
        char buf[256];
        GetProfileString(section, key, def, buf, sizeof buf);
        return buf;
    }
    std::string winIni;
};

// Bare LF endings, mixed case, a line without an equals sign and blanks around a key are all
// deliberate: the tests below read past them or check what a write does to them.
const char kSample[] =
    "; the user's own notes\n"
    "[windows]\n"
    "load=clock.exe\n"
    "Beep=yes\n"
    "\n"
    "[TvLook]\n"
    "x=10\n"
    "this line is garbage\n"
    "  Width = 500  \n"
    "\n"
    "[fonts]\n"
    "Arial (TrueType)=ARIAL.FOT\n";

}  // namespace

TEST_F(KernelProfile, DefaultWinIniHasWindowsAndFonts) {
    std::string text = w16test::readFile(winIni);
    EXPECT_NE(text.find("[windows]"), std::string::npos);
    EXPECT_NE(text.find("[fonts]"), std::string::npos);
    char buf[512];
    // A null key asks for the names of the section's keys instead of a value.
    int n = GetProfileString("fonts", nullptr, "", buf, sizeof buf);
    EXPECT_GT(n, 0);
}

TEST_F(KernelProfile, ReadingStringsAndNumbers) {
    useWinIni(kSample);
    EXPECT_EQ(get("windows", "load"), "clock.exe");
    EXPECT_EQ(get("WINDOWS", "BEEP"), "yes");
    EXPECT_EQ(get("tvlook", "width"), "500") << "blanks around key and value go";
    EXPECT_EQ(get("tvlook", "missing"), "<none>");
    EXPECT_EQ(get("nosection", "x"), "<none>");
    EXPECT_EQ(get("tvlook", "this line is garbage"), "<none>") << "a corrupt line is no key";
    char buf[8];
    // The size counts the closing NUL, so 5 leaves room for four characters of clock.exe.
    EXPECT_EQ(GetProfileString("windows", "load", "", buf, 5), 4) << "cut to the buffer";
    EXPECT_STREQ(buf, "cloc");
    EXPECT_EQ(GetProfileString("windows", "none", nullptr, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");

    struct IntCase {
        const char* value;
        UINT expected;
    } ints[] = {{"12", 12}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-5", (UINT)-5}, {" 7 ", 7},
                {"65535", 65535}};
    // No case expects the default of 99, so a 0 for "abc" or for an empty value shows that a key
    // which is present never falls back to it.
    for (const IntCase& k : ints) {
        ASSERT_TRUE(WriteProfileString("numbers", "n", k.value));
        EXPECT_EQ(GetProfileInt("numbers", "n", 99), k.expected) << "'" << k.value << "'";
    }
    EXPECT_EQ(GetProfileInt("numbers", "none", 42), 42u);
    EXPECT_EQ(GetProfileInt("nosection", "n", -1), (UINT)-1);
}

TEST_F(KernelProfile, KeyListIsNulSeparatedWithDoubleNulAtTheEnd) {
    useWinIni(kSample);
    char buf[64];
    // Filled with x so that any NUL found later was written by the call.
    memset(buf, 'x', sizeof buf);
    // The count takes in the NUL after each name but not the last one: 2 for x and 6 for Width
    // give 8, so buf[7] and buf[8] are both NUL.
    int n = GetProfileString("TVLOOK", nullptr, "", buf, sizeof buf);
    EXPECT_EQ(std::string(buf, (size_t)n + 1), std::string("x\0Width\0", 9));
    EXPECT_EQ(buf[n], 0);
    EXPECT_EQ(buf[n - 1], 0);
    // Cut short, the list still ends in two NULs.
    memset(buf, 'x', sizeof buf);
    // Six bytes hold load and the two NULs. The count is then 4, the size less two, without the
    // NUL after the name.
    n = GetProfileString("windows", nullptr, "", buf, 6);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::string(buf, 6), std::string("load\0\0", 6));
    EXPECT_EQ(GetProfileString("nosection", nullptr, "", buf, sizeof buf), 0);
    EXPECT_EQ(buf[0], 0);
}

TEST_F(KernelProfile, WritingKeepsEverythingElseAsItWas) {
    useWinIni(kSample);
    // The line is replaced where it stands and takes the caller's spelling of the key, while the
    // section header keeps its own.
    ASSERT_TRUE(WriteProfileString("tvlook", "X", "20"));
    // A new key goes after the section's last line that isn't blank, so the empty line before
    // [fonts] stays a divider.
    ASSERT_TRUE(WriteProfileString("TvLook", "height", "400"));
    ASSERT_TRUE(WriteProfileString("windows", "Beep", nullptr));
    ASSERT_TRUE(WriteProfileString("Desktop", "Wallpaper", "(None)"));
    ASSERT_TRUE(WriteProfileString("windows", "nokey", nullptr)) << "deleting nothing is fine";
    EXPECT_EQ(w16test::readFile(winIni),
              "; the user's own notes\r\n"
              "[windows]\r\n"
              "load=clock.exe\r\n"
              "\r\n"
              "[TvLook]\r\n"
              "X=20\r\n"
              "this line is garbage\r\n"
              "  Width = 500  \r\n"
              "height=400\r\n"
              "\r\n"
              "[fonts]\r\n"
              "Arial (TrueType)=ARIAL.FOT\r\n"
              "\r\n"
              "[Desktop]\r\n"
              "Wallpaper=(None)\r\n");
    EXPECT_EQ(get("tvlook", "x"), "20");

    // A null key removes the section with its header, including lines that are not keys.
    ASSERT_TRUE(WriteProfileString("TVLOOK", nullptr, nullptr));
    EXPECT_EQ(get("tvlook", "width"), "<none>");
    std::string text = w16test::readFile(winIni);
    EXPECT_EQ(text.find("TvLook"), std::string::npos);
    EXPECT_EQ(text.find("garbage"), std::string::npos) << "the whole section goes";
    EXPECT_NE(text.find("[fonts]\r\nArial (TrueType)=ARIAL.FOT\r\n"), std::string::npos);
}

TEST_F(KernelProfile, FileIsReplacedAtomically) {
    useWinIni(kSample);
    struct stat before, after;
    ASSERT_EQ(stat(winIni.c_str(), &before), 0);
    // A reader that has the old file open keeps reading it whole.
    FILE* reader = fopen(winIni.c_str(), "rb");
    // The open handle also keeps the old inode in use, so its number can't be given to the new
    // file and the comparison below is sound.
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(WriteProfileString("windows", "load", "other.exe"));
    ASSERT_EQ(stat(winIni.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file took the old one's name";
    char old[512] = {};
    fread(old, 1, sizeof old - 1, reader);
    fclose(reader);
    EXPECT_STREQ(old, kSample);
    // A temporary file left beside WIN.INI would show up here; folders such as SYSTEM are
    // expected.
    for (const auto& e : fs::directory_iterator(fs::path(winIni).parent_path()))
        EXPECT_TRUE(e.path().filename() == "WIN.INI" || e.is_directory()) << e.path();
}

TEST_F(KernelProfile, TwoProcessesWritingAtOnceLoseNothing) {
    useWinIni(kSample);
    const int kKeys = 60;
    // Both processes add 60 keys to one section of one file. Reading, changing and replacing it
    // must be a single step between them, or one would put back a text without the other's latest
    // key.
    pid_t pid = fork();
    if (pid == 0) {
        for (int i = 0; i < kKeys; ++i) {
            std::string key = "child" + std::to_string(i);
            if (!WriteProfileString("race", key.c_str(), "c")) _exit(1);
        }
        // Leaves without running the exit handlers or flushing the stream buffers copied from the
        // parent.
        _exit(0);
    }
    for (int i = 0; i < kKeys; ++i) {
        std::string key = "parent" + std::to_string(i);
        ASSERT_TRUE(WriteProfileString("race", key.c_str(), "p"));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(get("race", ("child" + std::to_string(i)).c_str()), "c") << i;
        EXPECT_EQ(get("race", ("parent" + std::to_string(i)).c_str()), "p") << i;
    }
    EXPECT_EQ(get("fonts", "Arial (TrueType)"), "ARIAL.FOT");
}

TEST_F(KernelProfile, PrivateProfilesOnDosPaths) {
    // The folder is App on the host but is named app, APP and App below, and each spelling must
    // reach the same file.
    fs::create_directories(w16test::driveC() + "/App");
    ASSERT_TRUE(WritePrivateProfileString("main", "size", "12", "c:\\app\\app.ini"));
    EXPECT_EQ(w16test::readFile(w16test::driveC() + "/App/app.ini"), "[main]\r\nsize=12\r\n");
    EXPECT_EQ(GetPrivateProfileInt("MAIN", "SIZE", 0, "C:\\APP\\APP.INI"), 12u);
    char buf[32];
    GetPrivateProfileString("main", "size", "", buf, sizeof buf, "C:/App/App.ini");
    EXPECT_STREQ(buf, "12");

    ASSERT_TRUE(WritePrivateProfileString("s", "k", "v", "BARE.INI")) << "the Windows folder";
    EXPECT_TRUE(fs::exists(w16test::driveC() + "/WINDOWS/BARE.INI"));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "C:\\NOFOLDER\\X.INI"));
    // Reading from a folder that doesn't exist gives the default, where writing there fails.
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 5, "C:\\NOFOLDER\\X.INI"), 5u);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "Q:\\X.INI")) << "unmapped drive";
}
