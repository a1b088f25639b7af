/*
 * Runs the file wrappers on an emulated drive C: files are opened by DOS path, and their content
 * is checked through the host path behind it. Most failures show up twice, as a return value and
 * as a box text, and the tests compare both. A BoxRecorder must exist before the first call that
 * can fail, because it installs the answerer; without one MessageBox just returns 0 and nothing is
 * kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "fileio.h"
#include "testroot.h"

namespace {

// The handle number is only known once the file is open, so the expected box texts are built from
// it at run time.
std::string handleText(HFILE file) { return std::to_string(file); }

TEST(FileOpen, MissingFileIsReportedByName) {
    w16test::freshRoot();
    BoxRecorder rec;
    EXPECT_EQ(fileOpen("C:\\TEMP\\MISSING.TXT", FILE_READ), HFILE_ERROR);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "[continue?]can't open file C:\\TEMP\\MISSING.TXT");
    EXPECT_EQ(rec.boxes[0].style, MB_YESNO | MB_ICONHAND);
}

// Answering No doesn't end the program inside fileOpen: the call still returns HFILE_ERROR, and
// the quit waits in the message queue.
TEST(FileOpen, NoAnswerStillReturnsTheFailureAndLeavesAQuitRequest) {
    w16test::freshRoot();
    BoxRecorder rec;
    rec.answer = IDNO;
    EXPECT_EQ(fileOpen("C:\\NONE.DAT", FILE_READWRITE), HFILE_ERROR);
    MSG msg;
    // GetMessage gives FALSE only for WM_QUIT, whose wParam carries the exit code, here 123.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 123);
}

TEST(FileOpen, ModesReadWriteAndCreate) {
    std::string c = w16test::driveC();
    BoxRecorder rec;
    w16test::writeFile(c + "/DATA/OLD.BIN", "0123456789");

    HFILE file = fileOpen("C:\\DATA\\OLD.BIN", FILE_READ);
    ASSERT_NE(file, HFILE_ERROR);
    // Zero filled, so the four bytes read below are followed by a terminator and compare as a
    // string.
    char buffer[16] = {};
    EXPECT_EQ(fileRead(file, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer), "0123");
    fileClose(file);

    file = fileOpen("C:\\DATA\\OLD.BIN", FILE_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    // Origin 0 counts from the start, so the write replaces bytes 2 and 3: 0123456789 becomes
    // 01ab456789.
    EXPECT_EQ(fileSeek(file, 2, 0), 2);
    EXPECT_EQ(fileWrite(file, "ab", 2), 2);
    fileClose(file);
    EXPECT_EQ(w16test::readFile(c + "/DATA/OLD.BIN"), "01ab456789");

    // Create empties an existing file and makes a new one.
    for (const char* name : {"C:\\DATA\\OLD.BIN", "C:\\DATA\\NEW.BIN"}) {
        file = fileOpen(name, FILE_CREATE);
        ASSERT_NE(file, HFILE_ERROR) << name;
        // OLD.BIN held ten bytes before this open, so a size of 0 proves that it was emptied.
        EXPECT_EQ(fileSize(file), 0);
        EXPECT_EQ(fileWrite(file, "xyz", 3), 3);
        // The write left the pointer at 3; without going back the read would find nothing. The
        // read also shows that a created file is open for both directions.
        EXPECT_EQ(fileSeek(file, 0, 0), 0);
        EXPECT_EQ(fileRead(file, buffer, 3), 3);
        fileClose(file);
    }
    EXPECT_EQ(w16test::readFile(c + "/DATA/OLD.BIN"), "xyz");
    EXPECT_EQ(w16test::readFile(c + "/DATA/NEW.BIN"), "xyz");
    EXPECT_TRUE(rec.boxes.empty());
}

// A short read returns the count it got, not an error, but still raises a box.
TEST(FileRead, AShortReadIsReportedWithBothCountsAndTheHandle) {
    std::string c = w16test::driveC();
    BoxRecorder rec;
    w16test::writeFile(c + "/SHORT.BIN", std::string(100, 'q'));
    HFILE file = fileOpen("C:\\SHORT.BIN", FILE_READ);
    std::vector<char> buffer(16384);
    EXPECT_EQ(fileRead(file, buffer.data(), 16384), 100);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "[continue?]read 100 byte (required 16384) for file with handle " +
                                     handleText(file));
    // At the end: nothing more, and reported again.
    EXPECT_EQ(fileRead(file, buffer.data(), 10), 0);
    EXPECT_EQ(rec.boxes.back().text,
              "[continue?]read 0 byte (required 10) for file with handle " + handleText(file));
    fileClose(file);
}

TEST(FileTransfers, FailuresShowMinusOne) {
    std::string c = w16test::driveC();
    BoxRecorder rec;
    char buffer[8] = {};
    // The count is returned unsigned, so failure is compared as (UINT)-1, while the box prints it
    // as -1.
    EXPECT_EQ(fileRead(77, buffer, 8), (UINT)-1);
    EXPECT_EQ(rec.boxes.back().text, "[continue?]read -1 byte (required 8) for file with handle 77");

    w16test::writeFile(c + "/RO.BIN", "abc");
    HFILE file = fileOpen("C:\\RO.BIN", FILE_READ);
    // The handle was opened with FILE_READ, so the write is refused and the content stays abc.
    EXPECT_EQ(fileWrite(file, "zz", 2), (UINT)-1);
    EXPECT_EQ(rec.boxes.back().text,
              "[continue?]write -1 byte (required 2) for file with handle " + handleText(file));
    fileClose(file);
    EXPECT_EQ(w16test::readFile(c + "/RO.BIN"), "abc");
}

// 70000 doesn't fit in 16 bits, where it would come out as 4464, so the second case also guards
// the width of the result.
TEST(FileSize, LeavesThePointerAtTheEnd) {
    std::string c = w16test::driveC();
    BoxRecorder rec;
    struct Case { const char* dos; const char* host; size_t length; };
    for (Case k : {Case{"C:\\EMPTY.BIN", "/EMPTY.BIN", 0}, Case{"C:\\BIG.BIN", "/BIG.BIN", 70000}}) {
        w16test::writeFile(c + k.host, std::string(k.length, 'b'));
        HFILE file = fileOpen(k.dos, FILE_READ);
        EXPECT_EQ(fileSize(file), (LONG)k.length);
        // A move of 0 from origin 1, the current position, changes nothing and returns where the
        // pointer stands.
        EXPECT_EQ(fileSeek(file, 0, 1), (LONG)k.length);   // where fileSize left it
        fileClose(file);
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST(FileSeek, InvalidHandleIsReported) {
    w16test::freshRoot();
    BoxRecorder rec;
    EXPECT_EQ(fileSeek(55, 0, 0), -1);
    // A failing fileSize gives the same text as a failing fileSeek, so the box alone doesn't tell
    // which was called.
    EXPECT_EQ(fileSize(56), -1);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].text, "[continue?]can't seek for file with handle 55");
    EXPECT_EQ(rec.boxes[1].text, "[continue?]can't seek for file with handle 56");
}

// The result is 0 even for a bad handle, so callers learn of the failure only through the box.
TEST(FileClose, InvalidHandleIsReportedAndStillGivesZero) {
    w16test::freshRoot();
    BoxRecorder rec;
    EXPECT_EQ(fileClose(99), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "[continue?]can't close file with handle 99");
}

TEST(FileDelete, RemovesTheFileOrReportsIt) {
    std::string c = w16test::driveC();
    BoxRecorder rec;
    w16test::writeFile(c + "/GONE.FOT", "x");
    EXPECT_NE(fileDelete("C:\\GONE.FOT"), HFILE_ERROR);
    EXPECT_FALSE(std::filesystem::exists(c + "/GONE.FOT"));
    EXPECT_TRUE(rec.boxes.empty());

    // The same path again: the file is gone now, so the delete fails and is reported.
    EXPECT_EQ(fileDelete("C:\\GONE.FOT"), HFILE_ERROR);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "[continue?]can't del. file C:\\GONE.FOT");
}

}  // namespace
