// expandFile on real files of the platform's drive C: what it leaves alone, appending, progress.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "installer_test.h"
#include "progress.h"
#include "windows.h"

using namespace insttest;

namespace {

class ExpandFile : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        c = w16test::driveC();
        w16test::writeFile(c + "/src/readme.lz", compressWithTool("new text\r\n"));
        w16test::writeFile(c + "/dst/readme.wri", "installed before");
    }
    std::string c;
};

TEST_F(ExpandFile, ReplacesAnExistingFile) {
    EXPECT_EQ(expandFile("C:\\DST\\README.WRI", "C:\\SRC\\README.LZ"), 10u);
    EXPECT_EQ(w16test::readFile(c + "/dst/readme.wri"), "new text\r\n");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ExpandFile, PlusInFrontAppends) {
    EXPECT_EQ(expandFile("+C:\\DST\\README.WRI", "C:\\SRC\\README.LZ"), 10u);
    EXPECT_EQ(w16test::readFile(c + "/dst/readme.wri"), "installed beforenew text\r\n");
    EXPECT_EQ(expandFile("+C:\\DST\\new.wri", "C:\\SRC\\README.LZ"), 10u);
    EXPECT_EQ(w16test::readFile(c + "/dst/new.wri"), "new text\r\n");
}

// An installed file is never emptied by a compressed file that is missing or too short to hold
// its length.
TEST_F(ExpandFile, InputThatCantBeReadLeavesTheDestinationAlone) {
    EXPECT_EQ(expandFile("C:\\DST\\README.WRI", "C:\\SRC\\MISSING.LZ"), 0u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[continue?]can't open file C:\\SRC\\MISSING.LZ");
    EXPECT_EQ(w16test::readFile(c + "/dst/readme.wri"), "installed before");

    w16test::writeFile(c + "/src/short.lz", "\x05\x00");
    EXPECT_EQ(expandFile("C:\\DST\\README.WRI", "C:\\SRC\\SHORT.LZ"), 0u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "[continue?]Unable to read");
    EXPECT_EQ(w16test::readFile(c + "/dst/readme.wri"), "installed before");
}

TEST_F(ExpandFile, LengthZeroEmptiesTheDestination) {
    w16test::writeFile(c + "/src/empty.lz", std::string(4, '\0'));
    EXPECT_EQ(expandFile("C:\\DST\\README.WRI", "C:\\SRC\\EMPTY.LZ"), 0u);
    EXPECT_EQ(w16test::readFile(c + "/dst/readme.wri"), "");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ExpandFile, DestinationThatCantBeWrittenGivesZeroAndSaysSo) {
    // read-only
    chmod((c + "/dst/readme.wri").c_str(), 0444);
    EXPECT_EQ(expandFile("C:\\DST\\README.WRI", "C:\\SRC\\README.LZ"), 0u);
    EXPECT_EQ(w16test::readFile(c + "/dst/readme.wri"), "installed before");
    chmod((c + "/dst/readme.wri").c_str(), 0644);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[continue?]can't open file C:\\DST\\README.WRI");

    // in use by someone who denies writing
    HFILE held = _lopen("C:\\DST\\README.WRI", OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(held, HFILE_ERROR);
    EXPECT_EQ(expandFile("C:\\DST\\README.WRI", "C:\\SRC\\README.LZ"), 0u);
    _lclose(held);
    EXPECT_EQ(w16test::readFile(c + "/dst/readme.wri"), "installed before");

    // in a folder that does not exist
    EXPECT_EQ(expandFile("C:\\NOWHERE\\README.WRI", "C:\\SRC\\README.LZ"), 0u);
    ASSERT_EQ(boxes.size(), 3u) << "each of the three is reported once";
    EXPECT_EQ(boxes[2].text, "[continue?]can't open file C:\\NOWHERE\\README.WRI");
}

// A full disk (here a file-size limit, as a disk that fills up at 20,000 bytes): the expansion
// says it could not write the file instead of giving its length as if all went well.
TEST_F(ExpandFile, AFullDiskIsReported) {
    w16test::writeFile(c + "/src/big.lz", compressWithTool(sampleBinary(100000, 5)));
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = {20000, old.rlim_max};
    sighandler_t oldSignal = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    DWORD got = expandFile("C:\\DST\\BIG.BIN", "C:\\SRC\\BIG.LZ");
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "[continue?]can't write file C:\\DST\\BIG.BIN");
}

TEST_F(ExpandFile, AddsProgressOfWholeBlocksOf16384) {
    struct Case {
        size_t length;
        DWORD progress;
    } cases[] = {{0, 0}, {10, 16384}, {16384, 16384}, {16385, 32768}, {49152, 49152}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.length);
        w16test::writeFile(c + "/src/block.lz", compressWithTool(sampleBinary(k.length, 3)));
        setProgressDone(0);
        EXPECT_EQ(expandFile("C:\\DST\\BLOCK.BIN", "C:\\SRC\\BLOCK.LZ"), k.length);
        EXPECT_EQ(getProgressDone(), k.progress);
    }
}

}  // namespace
