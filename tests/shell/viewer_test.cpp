// The viewer that stands in for Windows Help, Write and Notepad: what it shows of a file, and
// WinHelp and WinExec opening it.
#include <gtest/gtest.h>

#include "shell/shell_internal.h"
#include "shell_support.h"
#include "w16hooks.h"

namespace {

// A Write document: the 128-byte header with the end of its text at offset 14, then the text,
// then formatting bytes that are not text.
std::string writeDocument(const std::string& text) {
    std::string doc(128, '\0');
    doc[0] = '\x31';
    doc[1] = '\xbe';
    doc[4] = '\x00';
    doc[5] = '\xab';
    uint32_t end = 128 + (uint32_t)text.size();
    for (int i = 0; i < 4; ++i) doc[14 + i] = (char)((end >> (8 * i)) & 0xFF);
    return doc + text + std::string("\x80\x00\x01\x02\xff\x00", 6);
}

std::string textOfViewer(HWND viewer) {
    char buf[4096] = "";
    GetWindowText(GetDlgItem(viewer, 1), buf, sizeof buf);
    return buf;
}

int viewers() {
    int n = 0;
    EnumWindows(
        [](HWND hwnd, LPARAM count) {
            char cls[32];
            GetClassName(hwnd, cls, sizeof cls);
            if (std::string(cls) == "W16Viewer") ++*(int*)count;
            return TRUE;
        },
        (LPARAM)&n);
    return n;
}

}  // namespace

TEST(Viewer, ShowsTextAsItIsAWriteDocumentsTextAndOfOtherFilesTheirReadableRuns) {
    struct Case {
        std::string bytes, shown;
    } cases[] = {
        {"one\ntwo\r\nthree\rfour", "one\r\ntwo\r\nthree\r\nfour"},
        {"tab\there\x1a\x1a", "tab\there"},   // the DOS end-of-file marks go
        {"\xa4\x5d\xa4\x40" /* 也一 */ "\n", "\xa4\x5d\xa4\x40\r\n"},
        {writeDocument("Read me first.\r\nThen install.\x0c"), "Read me first.\r\nThen install."},
        {std::string("\x3f\x5f\x03\x00", 4) + "help" + std::string(2, '\0') + "Contents of the file" +
             "\x01\x02" "ab" + std::string(1, '\0') + "\xa4\x40\xa4\x41\xa4\x42\xa4\x43" /* 一乙丁七 */,
         "help\r\nContents of the file\r\n\xa4\x40\xa4\x41\xa4\x42\xa4\x43\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(w16shell::viewerText(c.bytes), c.shown);
    }
    // Never more than an edit control holds, and never half a character.
    std::string big(70001, 'x');
    big[59999] = '\xa4';
    big[60000] = '\x40';
    std::string shown = w16shell::viewerText(big);
    EXPECT_EQ(shown.size(), 59999u);
}

TEST(WinHelp, AMissingHelpFileIsReportedAndNothingOpens) {
    w16test::freshRoot();
    std::vector<w16::MessageBoxCall> boxes;
    w16::setMessageBoxAnswerer([&](const w16::MessageBoxCall& c) {
        boxes.push_back(c);
        return IDOK;
    });
    EXPECT_FALSE(WinHelp(0, "temp.hlp", HELP_INDEX, 0));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot find the help file temp.hlp.");
    EXPECT_EQ(boxes[0].style, (UINT)(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(FindWindow("W16Viewer", nullptr), 0);
}

TEST(WinHelp, OpensTheHelpFileOnceAndQuitClosesIt) {
    w16test::freshRoot();
    w16test::writeFile(w16test::driveC() + "/WINDOWS/TEMP.HLP", "Index\r\nHow to search\r\n");
    int boxes = 0;
    w16::setMessageBoxAnswerer([&](const w16::MessageBoxCall&) { return ++boxes, IDOK; });
    EXPECT_TRUE(WinHelp(0, "temp.hlp", HELP_INDEX, 0));
    HWND help = FindWindow("W16Viewer", "Windows Help - TEMP.HLP");
    ASSERT_NE(help, 0);
    EXPECT_TRUE(IsWindowVisible(help));
    EXPECT_EQ(textOfViewer(help), "Index\r\nHow to search\r\n");
    // Asked again, the same window comes forward.
    EXPECT_TRUE(WinHelp(0, "TEMP.HLP", HELP_CONTENTS, 0));
    EXPECT_EQ(viewers(), 1);
    EXPECT_TRUE(WinHelp(0, nullptr, HELP_QUIT, 0));
    EXPECT_FALSE(IsWindow(help));
    EXPECT_EQ(boxes, 0);
}

TEST(WinExec, WriteAndNotepadOpenTheirDocumentsInTheViewer) {
    w16test::freshRoot();
    w16test::writeFile(w16test::driveC() + "/HANSHELL/README.WRI", writeDocument("Welcome.\r\n"));
    EXPECT_GT(WinExec("write.exe c:\\hanshell\\readme.wri", SW_SHOWNORMAL), 32u);
    HWND write = FindWindow("W16Viewer", "Write - README.WRI");
    ASSERT_NE(write, 0);
    EXPECT_EQ(textOfViewer(write), "Welcome.\r\n");

    // A document that is not there: the stand-in still starts and says so.
    EXPECT_GT(WinExec("notepad.exe c:\\nothere.txt", SW_SHOWNORMAL), 32u);
    HWND notepad = FindWindow("W16Viewer", "Notepad - NOTHERE.TXT");
    ASSERT_NE(notepad, 0);
    EXPECT_EQ(textOfViewer(notepad), "Cannot find the file c:\\nothere.txt.");

    EXPECT_GT(WinExec("notepad", SW_SHOWNORMAL), 32u);
    EXPECT_NE(FindWindow("W16Viewer", "Notepad - (Untitled)"), 0);
}
