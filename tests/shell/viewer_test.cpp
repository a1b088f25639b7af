// The viewer that stands in for Windows Help, Write and Notepad: what it shows of a file, and
// WinHelp and WinExec opening it.
#include <gtest/gtest.h>

#include "shell/shell_internal.h"
#include "shell_support.h"
#include "input.h"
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

// The disk's notes are wrapped by their writer at 66 columns. As Write shows a text file, each
// of their lines is a paragraph: the viewer opens wide enough that every line is drawn on one
// row, whole, where the file has it; a line wider than the screen still flows on.
TEST(WinExec, WriteShowsEachLineOfTheDisksNotesOnARowOfItsOwn) {
    w16test::freshRoot();
    std::string notes = w16test::readFile(std::string(W16_SOURCE_DIR) + "/installer/disk/readme.wri");
    ASSERT_FALSE(notes.empty());
    w16test::writeFile(w16test::driveC() + "/HANSHELL/README.WRI", notes);
    ASSERT_GT(WinExec("write.exe c:\\hanshell\\readme.wri", SW_SHOWNORMAL), 32u);
    HWND write = FindWindow("W16Viewer", "Write - README.WRI");
    ASSERT_NE(write, 0);
    HWND edit = GetDlgItem(write, 1);
    UpdateWindow(write);
    w16test::pump();

    std::vector<std::string> lines;
    for (size_t at = 0; at < notes.size();) {
        size_t end = notes.find('\n', at);
        if (end == std::string::npos) end = notes.size();
        lines.push_back(notes.substr(at, end - at));
        at = end + 1;
    }
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), (LRESULT)lines.size() + 1)
        << "one row a line, and the empty one after the last line end";
    RECT format{};
    SendMessage(edit, EM_GETRECT, 0, (LPARAM)&format);
    POINT o{format.left, format.top};
    ClientToScreen(edit, &o);
    RECT wr;
    GetWindowRect(write, &wr);
    EXPECT_LE(wr.right, GetSystemMetrics(SM_CXSCREEN));
    // Each row's ink ends where its line's last character does: 8 pixels a character.
    int rows = std::min((int)lines.size(), (int)(format.bottom - format.top) / 16);
    for (int k = 0; k < rows; ++k) {
        int right = -1;
        for (int y = o.y + k * 16; y < o.y + (k + 1) * 16; ++y)
            for (int x = o.x; x < o.x + (format.right - format.left); ++x)
                if (w16test::pixel(x, y) == 0x000000u) right = std::max(right, x - o.x + 1);
        int expected = (int)lines[k].size() * 8;
        if (expected == 0) EXPECT_EQ(right, -1) << "row " << k << " is empty";
        else EXPECT_NEAR(right, expected, 8) << "row " << k << ": " << lines[k];
    }

    // A paragraph on one line, wider than the screen, flows on at the window's edge.
    std::string words;
    for (int i = 0; i < 30; ++i) words += "paragraph ";
    w16test::writeFile(w16test::driveC() + "/LONG.TXT", words + "\r\n");
    ASSERT_GT(WinExec("notepad.exe c:\\long.txt", SW_SHOWNORMAL), 32u);
    HWND notepad = FindWindow("W16Viewer", "Notepad - LONG.TXT");
    ASSERT_NE(notepad, 0);
    GetWindowRect(notepad, &wr);
    EXPECT_LE(wr.right - wr.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(SendMessage(GetDlgItem(notepad, 1), EM_GETLINECOUNT, 0, 0), 4);
}
