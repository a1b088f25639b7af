// OpenFile and the _l calls on real files: modes, errors, positions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "testroot.h"
#include "dosrt.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

// Opens, creates, deletes, seeks and transfers through the DOS file calls, then checks the outcome
// from both sides: the returned handle and OFSTRUCT, and the bytes on the host's disk. The fixture
// gives each test a fresh root holding one writable and one read-only file in a folder with the
// mixed-case name Dir, so path lookups must ignore case yet report the host's spelling. Within a
// test the steps build on each other: the file pointer, the current folder and the OFSTRUCT carry
// over from one call to the next.
class KernelOpenFile : public ::testing::Test {
protected:
    void SetUp() override {
        w16test::freshRoot();
        c = w16test::driveC();
        w16test::writeFile(c + "/Dir/A.txt", "hello world");
        w16test::writeFile(c + "/Dir/RO.TXT", "read only");
        chmod((c + "/Dir/RO.TXT").c_str(), 0444);
    }
    std::string c;
};

// One row of the table below. The path is expected on failure too, and err is 0 when the open
// succeeds.
struct OpenCase {
    const char* name;
    UINT style;
    bool ok;
    UINT err;
    const char* fullPath;
};

}  // namespace

TEST_F(KernelOpenFile, ModesAndErrors) {
    // Error 2 means the folder exists but the file does not; error 3 means the way there already
    // fails. Parts found on disk take the host's case and the rest stays as given:
    // C:\DIR\MISSING.TXT becomes C:\Dir\MISSING.TXT.
    const OpenCase cases[] = {
        {"C:\\DIR\\A.TXT", OF_READ, true, 0, "C:\\Dir\\A.txt"},
        {"c:/dir/a.txt", OF_READWRITE | OF_SHARE_DENY_NONE, true, 0, "C:\\Dir\\A.txt"},
        {"C:\\DIR\\RO.TXT", OF_READ, true, 0, "C:\\Dir\\RO.TXT"},
        {"C:\\DIR\\MISSING.TXT", OF_READ, false, 2, "C:\\Dir\\MISSING.TXT"},
        {"C:\\NODIR\\A.TXT", OF_READ, false, 3, "C:\\NODIR\\A.TXT"},
        {"C:\\NODIR\\A.TXT", OF_CREATE | OF_READWRITE, false, 3, "C:\\NODIR\\A.TXT"},
        {"C:\\DIR\\A.TXT\\X", OF_READ, false, 3, "C:\\Dir\\A.txt\\X"},
        {"C:\\DIR\\RO.TXT", OF_WRITE, false, 5, "C:\\Dir\\RO.TXT"},
        {"C:\\DIR\\RO.TXT", OF_READWRITE, false, 5, "C:\\Dir\\RO.TXT"},
        {"C:\\DIR\\RO.TXT", OF_CREATE, false, 5, "C:\\Dir\\RO.TXT"},
        {"C:\\DIR", OF_READ, false, 5, "C:\\Dir"},
        {"Q:\\A.TXT", OF_READ, false, 3, "Q:\\A.TXT"},
    };
    for (const OpenCase& k : cases) {
        OFSTRUCT of;
        // Junk in every byte shows up a field that OpenFile leaves unset, such as an error code
        // that should be 0.
        memset(&of, 0x55, sizeof of);
        HFILE h = OpenFile(k.name, &of, k.style);
        EXPECT_EQ(h != HFILE_ERROR, k.ok) << k.name << " " << k.style;
        EXPECT_EQ(of.nErrCode, k.err) << k.name << " " << k.style;
        EXPECT_STREQ(of.szPathName, k.fullPath) << k.name;
        EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
        if (h != HFILE_ERROR) {
            EXPECT_GE(h, 5) << "DOS hands out small numbers after its own five";
            EXPECT_LT(h, 256);
            EXPECT_EQ(_lclose(h), 0);
        }
    }
    // The refused OF_CREATE must not have emptied the file.
    EXPECT_EQ(w16test::readFile(c + "/Dir/RO.TXT"), "read only");
}

TEST_F(KernelOpenFile, CreateExistDeleteParse) {
    OFSTRUCT of;
    HFILE h = OpenFile("C:\\DIR\\A.TXT", &of, OF_CREATE | OF_READWRITE);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(fs::file_size(c + "/Dir/A.txt"), 0u) << "create empties an existing file";
    _lclose(h);

    h = OpenFile("C:\\DIR\\A.TXT", &of, OF_EXIST);
    EXPECT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lclose(h), HFILE_ERROR) << "OF_EXIST closes what it opened";
    EXPECT_EQ(OpenFile("C:\\DIR\\NONE.TXT", &of, OF_EXIST | OF_SHARE_DENY_NONE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 2u);

    EXPECT_NE(OpenFile("C:\\DIR\\a.txt", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(fs::exists(c + "/Dir/A.txt"));
    EXPECT_EQ(OpenFile("C:\\DIR\\a.txt", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, 2u);

    // Drive 3 is C. The bare names below are resolved against this current folder first.
    ASSERT_EQ(dos_setdrive(3), 0);
    ASSERT_EQ(dos_chdir("C:\\DIR"), 0);
    // A bare name is looked for in the Windows folders as well.
    w16test::writeFile(c + "/WINDOWS/SYSTEM/FOUND.DRV", "drv");
    h = OpenFile("found.drv", &of, OF_READ);
    EXPECT_NE(h, HFILE_ERROR);
    EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\SYSTEM\\FOUND.DRV");
    _lclose(h);
    EXPECT_EQ(OpenFile("nowhere.drv", &of, OF_EXIST), HFILE_ERROR);
    // When the search finds nothing, the path reported is the one in the current folder.
    EXPECT_STREQ(of.szPathName, "C:\\Dir\\nowhere.drv");

    // There is no folder sub: the pair sub\.. drops out of the path without having to exist.
    EXPECT_EQ(OpenFile("sub\\..\\new.txt", &of, OF_PARSE), 0);
    EXPECT_STREQ(of.szPathName, "C:\\Dir\\new.txt");
    EXPECT_FALSE(fs::exists(c + "/Dir/new.txt")) << "parsing opens nothing";

    // OF_REOPEN takes the name kept in the structure.
    h = OpenFile(nullptr, &of, OF_REOPEN | OF_CREATE);
    // The name still in the structure is new.txt from the parse above, so no other OpenFile call
    // may come between.
    ASSERT_NE(h, HFILE_ERROR);
    _lclose(h);
    EXPECT_TRUE(fs::exists(c + "/Dir/new.txt"));
}

TEST_F(KernelOpenFile, ReadWriteSeekAndTruncate) {
    HFILE h = _lcreat("C:\\DIR\\DATA.BIN", 0);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lwrite(h, "0123456789", 10), 10u);
    EXPECT_EQ(_llseek(h, 0, 1), 10);
    EXPECT_EQ(_llseek(h, 0, 2), 10);
    // Origin 2 counts from the end, 10 - 3 = 7; origin 1 from the pointer, 2 + 2 = 4.
    EXPECT_EQ(_llseek(h, -3, 2), 7);
    EXPECT_EQ(_llseek(h, 2, 0), 2);
    EXPECT_EQ(_llseek(h, 2, 1), 4);
    EXPECT_EQ(_llseek(h, -5, 0), HFILE_ERROR);
    EXPECT_EQ(_llseek(h, 0, 3), HFILE_ERROR);
    // Zeroed so that the six bytes read below end as a string.
    char buf[16] = {};
    EXPECT_EQ(_llseek(h, 4, 0), 4);
    EXPECT_EQ(_lread(h, buf, 16), 6u) << "short read at the end";
    EXPECT_STREQ(buf, "456789");
    EXPECT_EQ(_lread(h, buf, 16), 0u);

    // A write of zero bytes ends the file at the pointer.
    EXPECT_EQ(_llseek(h, 6, 0), 6);
    EXPECT_EQ(_lwrite(h, "", 0), 0u);
    EXPECT_EQ(_llseek(h, 0, 2), 6);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(w16test::readFile(c + "/Dir/DATA.BIN"), "012345");

    // A 70,000-byte file in 16-bit chunks.
    h = _lopen("C:\\DIR\\DATA.BIN", WRITE);
    std::string chunk(35000, 'z');
    EXPECT_EQ(_llseek(h, 0, 0), 0);
    EXPECT_EQ(_lwrite(h, chunk.data(), 35000), 35000u);
    EXPECT_EQ(_lwrite(h, chunk.data(), 35000), 35000u);
    // 70000 does not fit in 16 bits, so the position must be kept wider than a chunk's count.
    EXPECT_EQ(_llseek(h, 0, 2), 70000);
    EXPECT_EQ(_lread(h, buf, 4), (UINT)HFILE_ERROR) << "opened for writing only";
    _lclose(h);

    EXPECT_EQ(_lopen("C:\\DIR\\NONE.BIN", READ), HFILE_ERROR);
    EXPECT_EQ(_lread(200, buf, 1), (UINT)HFILE_ERROR);
    // Handles given out start at 5, so 3 is none of them.
    EXPECT_EQ(_lwrite(3, "x", 1), (UINT)HFILE_ERROR);
    EXPECT_EQ(_lclose(h), HFILE_ERROR) << "closed already";
    EXPECT_EQ(_lclose(-1), HFILE_ERROR);
}

TEST_F(KernelOpenFile, ReadOnlyAttributeOfLcreat) {
    // Attribute 1 marks the file read-only, which binds later opens but not this handle.
    HFILE h = _lcreat("C:\\DIR\\LOCKED.TXT", 1);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lwrite(h, "abc", 3), 3u) << "the creating handle may still write";
    _lclose(h);
    EXPECT_EQ(_lopen("C:\\DIR\\LOCKED.TXT", READ_WRITE), HFILE_ERROR);
    h = _lopen("C:\\DIR\\LOCKED.TXT", READ);
    EXPECT_NE(h, HFILE_ERROR);
    _lclose(h);
}
