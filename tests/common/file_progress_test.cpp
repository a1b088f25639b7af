// The file wrappers hand their observer the count asked for, whatever the transfer achieved.
#include <gtest/gtest.h>

#include <vector>

#include "fileio.h"
#include "testroot.h"
#include "w16hooks.h"

namespace {

// Runs the wrappers against a fresh drive C and watches two side effects: the bytes reported to a
// transfer observer, and the message boxes raised when a transfer falls short or fails. The
// fixture hooks both before each test. The observer is a free function that can't reach the
// fixture, so its running total sits at namespace scope.
DWORD observed;
void observe(DWORD bytes) { observed += bytes; }

class InstallerFileWrappers : public ::testing::Test {
protected:
    void SetUp() override {
        w16test::freshRoot();
        w16::setMessageBoxAnswerer([this](const w16::MessageBoxCall& call) {
            boxes.push_back(call.text);
            return IDYES;
        });
        // Written in lower case but opened as HUNDRED.BIN, so the open also depends on case being
        // ignored.
        w16test::writeFile(w16test::driveC() + "/hundred.bin", std::string(100, 'h'));
        observed = 0;
        setTransferObserver(observe);
    }
    void TearDown() override { setTransferObserver(nullptr); }
    std::vector<std::string> boxes;
};

TEST_F(InstallerFileWrappers, ShortReadAdvancesByTheCountAskedFor) {
    HFILE file = fileOpen("C:\\HUNDRED.BIN", FILE_READ);
    ASSERT_NE(file, HFILE_ERROR);
    static char buffer[16384];
    EXPECT_EQ(fileRead(file, buffer, 16384), 100u);
    EXPECT_EQ(observed, 16384u);
    // A read at the end counts as short too: it raises the second box and adds another 16384.
    EXPECT_EQ(fileRead(file, buffer, 16384), 0u);   // at the end
    EXPECT_EQ(observed, 2u * 16384);
    fileClose(file);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "[continue?]read 100 byte (required 16384) for file with handle " +
                            std::to_string(file));
}

TEST_F(InstallerFileWrappers, FailedTransfersStillAdvance) {
    static char buffer[512];
    // No test opens handle 77, so both calls fail, yet 512 + 300 = 812 is observed.
    EXPECT_EQ(fileRead(77, buffer, 512), (UINT)HFILE_ERROR);
    EXPECT_EQ(fileWrite(77, buffer, 300), (UINT)HFILE_ERROR);
    EXPECT_EQ(observed, 812u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "[continue?]read -1 byte (required 512) for file with handle 77");
    EXPECT_EQ(boxes[1], "[continue?]write -1 byte (required 300) for file with handle 77");
}

TEST_F(InstallerFileWrappers, FullTransfersAdvanceByTheirCount) {
    HFILE file = fileOpen("C:\\OUT.BIN", FILE_CREATE);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[1000] = {};
    EXPECT_EQ(fileWrite(file, buffer, 1000), 1000u);
    // Without the rewind the read would start at the end and come back short.
    fileSeek(file, 0, 0);
    EXPECT_EQ(fileRead(file, buffer, 1000), 1000u);
    fileClose(file);
    EXPECT_EQ(observed, 2000u);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
