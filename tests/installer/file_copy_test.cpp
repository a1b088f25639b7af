// Plain copies: exact bytes, progress counted twice per byte, and the copy's failures.
#include <filesystem>

#include "fileio.h"
#include "kernel/kernel.h"
#include "file_copy.h"
#include "installer_test.h"
#include "progress.h"
#include "small_disk.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

class FileCopy : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        c = w16test::driveC();
        fs::create_directories(c + "/dst");
    }
    std::string c;
};

TEST_F(FileCopy, CopiesEveryByteAndCountsEachTwice) {
    for (size_t length : {0, 1, 16383, 16384, 16385, 50000}) {
        SCOPED_TRACE(length);
        std::string bytes = sampleBinary(length, (unsigned)length);
        w16test::writeFile(c + "/src/file.bin", bytes);
        setProgressDone(0);
        EXPECT_EQ(copyFile("C:\\DST\\file.bin", "C:\\SRC\\FILE.BIN"), length);
        EXPECT_TRUE(w16test::readFile(c + "/dst/file.bin") == bytes);
        EXPECT_EQ(getProgressDone(), 2 * length);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FileCopy, TruncatesALongerDestination) {
    w16test::writeFile(c + "/src/a.txt", "short");
    w16test::writeFile(c + "/dst/a.txt", "a much longer file that was there before");
    EXPECT_EQ(copyFile("C:\\DST\\A.TXT", "C:\\SRC\\A.TXT"), 5u);
    EXPECT_EQ(w16test::readFile(c + "/dst/a.txt"), "short");
}

TEST_F(FileCopy, MissingSourceMakesNoDestination) {
    setProgressDone(0);
    EXPECT_EQ(copyFile("C:\\DST\\gone.txt", "C:\\SRC\\GONE.TXT"), 0u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[continue?]can't open file C:\\SRC\\GONE.TXT");
    EXPECT_FALSE(fs::exists(c + "/dst/gone.txt"));
    EXPECT_EQ(getProgressDone(), 0u);
}

// The destination's failed open is the one report: no write to a handle that isn't there, chunk
// after chunk.
TEST_F(FileCopy, DestinationThatCantBeCreatedStopsAtOneReport) {
    w16test::writeFile(c + "/src/big.bin", sampleBinary(100000, 4));
    setProgressDone(0);
    EXPECT_EQ(copyFile("C:\\NOWHERE\\BIG.BIN", "C:\\SRC\\BIG.BIN"), 0u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[continue?]can't open file C:\\NOWHERE\\BIG.BIN");
    EXPECT_EQ(getProgressDone(), 0u);
}

// A read that comes up short (the source is shorter than asked for) writes what it read and not
// the rest of the buffer, then gives up; the bar still moves by the whole planned 2 x length.
TEST_F(FileCopy, ShortReadWritesOnlyWhatWasRead) {
    std::string bytes = sampleBinary(20000, 8);
    w16test::writeFile(c + "/src/short.bin", bytes);
    HFILE source = fileOpen("C:\\SRC\\SHORT.BIN", FILE_READ);
    HFILE destination = fileOpen("C:\\DST\\short.bin", FILE_CREATE);
    ASSERT_NE(source, HFILE_ERROR);
    ASSERT_NE(destination, HFILE_ERROR);
    setProgressDone(0);
    EXPECT_EQ(copyBytes(destination, source, 0, 60000), 16384u);
    fileClose(destination);
    fileClose(source);
    EXPECT_TRUE(w16test::readFile(c + "/dst/short.bin") == bytes);
    EXPECT_EQ(getProgressDone(), 2u * 60000);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[continue?]read 3616 byte (required 16384) for file with handle " +
                                 std::to_string(source));
}

TEST_F(FileCopy, CopiesFromAStartOffset) {
    std::string bytes = sampleBinary(40000, 9);
    w16test::writeFile(c + "/src/part.bin", bytes);
    HFILE source = fileOpen("C:\\SRC\\PART.BIN", FILE_READ);
    HFILE destination = fileOpen("C:\\DST\\part.bin", FILE_CREATE);
    EXPECT_EQ(copyBytes(destination, source, 30000, 10000), 16384u);
    fileClose(destination);
    fileClose(source);
    EXPECT_TRUE(w16test::readFile(c + "/dst/part.bin") == bytes.substr(30000));
    EXPECT_TRUE(boxes.empty());
}

}  // namespace

// A source the 32-bit file calls can't give a length for (2 GiB or more; sparse files here) is
// refused in one box, and no destination is made: never a cut or empty copy in silence.
TEST_F(FileCopy, ASourceOfTwoGigabytesOrMoreIsRefusedInOneBox) {
    for (uintmax_t size : {1ull << 31, 2500000000ull, (4ull << 30) + 5000}) {
        SCOPED_TRACE(size);
        boxes.clear();
        w16test::writeFile(c + "/big.bin", "");
        fs::resize_file(c + "/big.bin", size);
        fs::remove(c + "/dst/big.bin");
        EXPECT_EQ(copyFile("C:\\DST\\BIG.BIN", "C:\\BIG.BIN"), 0u);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "[continue?]can't copy file C:\\BIG.BIN: it is 2 GB or larger");
        EXPECT_FALSE(fs::exists(c + "/dst/big.bin"));
    }
}

// A write that fails ends the file's copy after its one box, whatever is left of it.
TEST_F(FileCopy, AFailedWriteEndsTheCopyAfterOneBox) {
    w16test::writeFile(c + "/src.bin", sampleBinary(200000, 3));
    HFILE source = _lopen("C:\\SRC.BIN", OF_READ);
    HFILE readOnly = _lopen("C:\\SRC.BIN", OF_READ);   // a handle that takes no writes
    ASSERT_NE(source, HFILE_ERROR);
    setProgressDone(0);
    EXPECT_EQ(copyBytes(readOnly, source, 0, 200000), 16384u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("[continue?]write -1 byte (required 16384)", 0), 0u) << boxes[0].text;
    EXPECT_EQ(getProgressDone(), 400000u) << "the bar moves on by the whole copy";
    _lclose(source);
    _lclose(readOnly);
}

// Copies onto a real file system that fills up (a tmpfs of 1 MiB): each file that does not fit
// ends its copy with one box before the next file starts, holds the first bytes of its source,
// and the bar moves on by the whole copy; a file that fits after all arrives whole.
TEST_F(FileCopy, OntoAFullDiskEachFileThatDoesNotFitEndsWithOneBox) {
    w16test::SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    struct Case {
        const char* name;
        size_t length;
        bool fits;
    } cases[] = {{"big.bin", 700000, true}, {"bigger.bin", 700000, false}, {"last.bin", 600000, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string bytes = sampleBinary(k.length, (unsigned)k.length);
        w16test::writeFile(c + "/src/" + k.name, bytes);
        boxes.clear();
        setProgressDone(0);
        std::string dos = std::string("C:\\SMALL\\") + k.name;
        EXPECT_EQ(copyFile(dos.c_str(), (std::string("C:\\SRC\\") + k.name).c_str()), k.length);
        EXPECT_EQ(getProgressDone(), 2 * k.length);
        std::string kept = w16test::readFile(disk.folder() + "/" + k.name);
        if (k.fits) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(kept == bytes);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << "one box for the file";
        EXPECT_EQ(boxes[0].text.rfind("[continue?]write -1 byte (required 16384) for file with handle ", 0), 0u)
            << boxes[0].text;
        EXPECT_LT(kept.size(), k.length);
        EXPECT_TRUE(bytes.compare(0, kept.size(), kept) == 0) << "its first bytes differ";
    }
}

// A destination that is the source under another name is never emptied.
TEST_F(FileCopy, ASourceIsNeverCopiedOntoItself) {
    w16test::writeFile(c + "/src/readme.wri", "the disk's only copy");
    fs::create_symlink(c + "/src/readme.wri", c + "/dst/readme.wri");
    ASSERT_TRUE(w16::mapDrive('D', c + "/src"));
    for (const char* destination : {"C:\\SRC\\README.WRI", "c:\\src\\.\\readme.wri", "D:\\README.WRI",
                                    "C:\\DST\\README.WRI"}) {
        SCOPED_TRACE(destination);
        boxes.clear();
        EXPECT_EQ(copyFile(destination, "C:\\SRC\\README.WRI"), 0u);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "[continue?]can't copy file C:\\SRC\\README.WRI onto itself");
        EXPECT_EQ(w16test::readFile(c + "/src/readme.wri"), "the disk's only copy");
    }
}
