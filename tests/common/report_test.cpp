/*
 * Exercises askContinue, errorIf and askYesNo by what they leave behind: the formatted text in
 * messageBuffer, the boxes that a BoxRecorder collects, and a WM_QUIT in the message queue. Each
 * test starts from a fresh root and then creates its recorder, whose answer field decides what the
 * box under test returns. pendingQuitCode drains the queue afterwards, which shows whether an
 * answer asked the program to end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "box_recorder.h"
#include "report.h"
#include "testroot.h"

namespace {

// The quit request that a report left in the queue: its exit code, or -1 when there is none.
// Other messages (the first paints) are dispatched as a message loop would.
int pendingQuitCode() {
    MSG msg;
    // PM_REMOVE takes the quit request out of the queue, so a later round of a test's loop does
    // not see it again. The count of 100 ends the loop even if a window keeps asking to be
    // painted.
    for (int i = 0; i < 100 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); i++) {
        if (msg.message == WM_QUIT) return msg.wParam;
        DispatchMessage(&msg);
    }
    return -1;
}

TEST(AskContinue, PutsTheMessageRightBehindThePrefixInAStopBoxWithoutCaption) {
    w16test::freshRoot();
    BoxRecorder rec;
    askContinue("can't open file %s", "C:\\TEMP\\A.TXT");
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "[continue?]can't open file C:\\TEMP\\A.TXT");
    EXPECT_STREQ(messageBuffer, "[continue?]can't open file C:\\TEMP\\A.TXT");
    EXPECT_EQ(rec.boxes[0].caption, "Error");
    EXPECT_EQ(rec.boxes[0].style, 0x0014);
    EXPECT_EQ(rec.boxes[0].owner, 0);
}

TEST(AskContinue, OnlyNoAsksTheProgramToQuitWithCode123) {
    w16test::freshRoot();
    BoxRecorder rec;
    struct Case { int answer; int quitCode; };
    // 0: no box could be shown, which counts as Yes.
    for (Case c : {Case{IDYES, -1}, Case{0, -1}, Case{IDNO, 123}}) {
        rec.answer = c.answer;
        // 70000 does not fit in 16 bits, so the expected text shows that %ld reads a full 32-bit
        // argument after the %d.
        askContinue("lost %d of %ld", 3, (LONG)70000);
        EXPECT_STREQ(messageBuffer, "[continue?]lost 3 of 70000");
        EXPECT_EQ(pendingQuitCode(), c.quitCode) << "answer " << c.answer;
    }
}

TEST(AskContinue, QuitRequestEndsAGetMessageLoop) {
    w16test::freshRoot();
    BoxRecorder rec;
    rec.answer = IDNO;
    askContinue("x");
    MSG msg;
    // GetMessage returns FALSE for WM_QUIT, which is what ends the usual loop around it.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 123);
}

TEST(ErrorIf, ShowsAnOkBoxOnlyForANonZeroConditionAndReturnsIt) {
    w16test::freshRoot();
    BoxRecorder rec;
    // Known text goes in first, so that any formatting done for a zero condition would show.
    strcpy(messageBuffer, "earlier");
    EXPECT_EQ(errorIf(0, "never %s", "shown"), 0);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_STREQ(messageBuffer, "earlier");   // nothing formatted

    // The condition comes back as it was, not reduced to 1: 5 stays 5 and -1 stays -1.
    for (int condition : {5, -1, 1}) {
        rec.boxes.clear();
        EXPECT_EQ(errorIf(condition, "can't add %s", "C:\\WINDOWS\\SYSTEM\\HANSH.FOT"), condition);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, "can't add C:\\WINDOWS\\SYSTEM\\HANSH.FOT");
        EXPECT_EQ(rec.boxes[0].caption, "Error");
        EXPECT_EQ(rec.boxes[0].style, 0x0010);
    }
    EXPECT_EQ(pendingQuitCode(), -1);
}

TEST(AskYesNo, IsAQuestionWithNoAsDefaultAndGivesOneOnlyForYes) {
    w16test::freshRoot();
    BoxRecorder rec;
    struct Case { int answer; int result; };
    // An answer of 0 counts as No here, whereas askContinue takes the same 0 as Yes.
    for (Case c : {Case{IDYES, 1}, Case{IDNO, 0}, Case{0, 0}}) {
        rec.boxes.clear();
        rec.answer = c.answer;
        EXPECT_EQ(askYesNo("delete existing %s", "hansh"), c.result);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, "delete existing hansh");
        EXPECT_EQ(rec.boxes[0].caption, "Question");
        EXPECT_EQ(rec.boxes[0].style, 0x2124);
    }
    EXPECT_EQ(pendingQuitCode(), -1);
}

TEST(MessageBuffer, LongTextsAreCutInsideTheBuffer) {
    w16test::freshRoot();
    BoxRecorder rec;
    std::string longText(700, 'x');
    errorIf(1, "%s", longText.c_str());
    // 299 characters and the terminating NUL fill 300 bytes.
    EXPECT_EQ(strlen(messageBuffer), 299u);
    EXPECT_EQ(rec.boxes.back().text, std::string(299, 'x'));

    askContinue("%s", longText.c_str());
    // The prefix counts towards the limit: its 11 characters leave 299 - 11 = 288 for the message.
    EXPECT_EQ(rec.boxes.back().text, "[continue?]" + std::string(288, 'x'));

    // A cut never splits a Big5 character: 149 of them fill 298 bytes, the 150th does not fit.
    std::string chinese;
    for (int i = 0; i < 200; i++) chinese += "\xa4\xa4" /* 中 */;
    askYesNo("x%s", chinese.c_str());
    EXPECT_EQ(rec.boxes.back().text, "x" + chinese.substr(0, 298));
}

}  // namespace
