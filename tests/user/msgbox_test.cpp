// MessageBox: the real modal box answered with keys, its look and place, the answerer hook of
// tests and the environment's answers and log for driven programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "dialog_testkit.h"

namespace {

struct BoxSeen {
    std::string caption, text;
    RECT rect{};
    RECT client{};
    bool mainEnabled = true;
    int buttons = 0;
    HWND focus = 0;
    int focusId = 0;
} g_box;
HWND g_main = 0;

// Looks at the box from a timer the box's own loop dispatches, then lets the keys come.
std::function<void()> g_keys;
void lookAtBox(HWND hwnd, UINT, UINT id, DWORD) {
    KillTimer(hwnd, id);
    HWND box = GetActiveWindow();
    char buf[512];
    GetWindowText(box, buf, sizeof buf);
    g_box.caption = buf;
    GetDlgItemText(box, 0xFFFF, buf, sizeof buf);
    g_box.text = buf;
    GetWindowRect(box, &g_box.rect);
    GetClientRect(box, &g_box.client);
    g_box.mainEnabled = IsWindowEnabled(g_main);
    g_box.buttons = 0;
    for (int id = IDOK; id <= IDNO; ++id) g_box.buttons += GetDlgItem(box, id) != 0;
    g_box.focus = GetFocus();
    g_box.focusId = GetDlgCtrlID(GetFocus());
    if (g_keys) g_keys();
}

struct Boxes : ::testing::Test {
    void SetUp() override {
        w16test::freshRoot();
        unsetenv("W16_MSGBOX_ANSWERS");
        unsetenv("W16_MSGBOX_LOG");
        g_main = kit::spyWindow();
        kit::pump();
        g_box = {};
        g_keys = nullptr;
    }
    // Shows a real box; keys are pushed once the box is up.
    int show(LPCSTR text, LPCSTR caption, UINT style, std::function<void()> keys,
             HWND owner = 0) {
        g_keys = std::move(keys);
        SetTimer(g_main, 9, 10, lookAtBox);
        return MessageBox(owner, text, caption, style);
    }
};

TEST_F(Boxes, KeysAnswerTheRealBox) {
    using kit::press;
    struct Case {
        const char* name;
        UINT style;
        std::function<void()> keys;
        int answer;
    } cases[] = {
        {"Enter on OK", MB_OK, [] { press(VK_RETURN); }, IDOK},
        {"Enter on Yes/No", MB_YESNO, [] { press(VK_RETURN); }, IDYES},
        {"Enter with No as default", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TASKMODAL, [] { press(VK_RETURN); }, IDNO},
        {"Escape is No without Cancel", MB_YESNO | MB_ICONHAND, [] { press(VK_ESCAPE); }, IDNO},
        {"Escape is Cancel", MB_YESNOCANCEL, [] { press(VK_ESCAPE); }, IDCANCEL},
        {"Escape closes OK", MB_OK, [] { press(VK_ESCAPE); }, IDOK},
        {"Tab to Cancel, Enter", MB_OKCANCEL, [] { press(VK_TAB); press(VK_RETURN); }, IDCANCEL},
        {"the third default", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, [] { press(VK_RETURN); }, IDIGNORE},
        {"mnemonic N", MB_YESNO, [] { kit::type('n'); }, IDNO},
        {"Alt+R", MB_RETRYCANCEL, [] { kit::altChord('r'); }, IDRETRY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show("Go on?", "Question", c.style, c.keys), c.answer) << c.name;
        EXPECT_EQ(GetActiveWindow(), g_main) << c.name;
    }
}

TEST_F(Boxes, TheDefaultButtonHasTheFocusAndTheBoxItsButtons) {
    show("Save?", "Question", MB_YESNOCANCEL | MB_DEFBUTTON2, [] { kit::press(VK_RETURN); });
    EXPECT_EQ(g_box.focusId, IDNO);
    EXPECT_EQ(g_box.buttons, 3);
    EXPECT_EQ(g_box.caption, "Question");
    EXPECT_EQ(g_box.text, "Save?");
}

TEST_F(Boxes, ANullCaptionShowsErrorAndTheBoxIsCentred) {
    show("[continue?]can't open file C:\\TEMP\\A.TXT", nullptr, MB_YESNO | MB_ICONHAND,
         [] { kit::press(VK_RETURN); });
    EXPECT_EQ(g_box.caption, "Error");
    int w = g_box.rect.right - g_box.rect.left, h = g_box.rect.bottom - g_box.rect.top;
    EXPECT_EQ(g_box.rect.left, (GetSystemMetrics(SM_CXSCREEN) - w) / 2);
    EXPECT_EQ(g_box.rect.top, (GetSystemMetrics(SM_CYSCREEN) - h) / 2);
    EXPECT_GT(w, 41 * 8) << "the text's 41 characters fit on one line";
}

TEST_F(Boxes, LongTextWrapsAndTheBoxGrows) {
    show("short", "T", MB_OK, [] { kit::press(VK_RETURN); });
    RECT one = g_box.client;
    std::string words;
    for (int i = 0; i < 40; ++i) words += "wrapping ";
    show(words.c_str(), "T", MB_OK, [] { kit::press(VK_RETURN); });
    RECT many = g_box.client;
    EXPECT_LE(many.right, GetSystemMetrics(SM_CXSCREEN)) << "wraps rather than widens";
    EXPECT_GE(many.bottom - one.bottom, 4 * 16) << "several more lines of 16 pixels";
    // Big5 text wraps between its characters.
    std::string chinese;
    for (int i = 0; i < 60; ++i) chinese += "\xa4\x40\xaf\xeb";   // 一般
    show(chinese.c_str(), "T", MB_OK, [] { kit::press(VK_RETURN); });
    EXPECT_GE(g_box.client.bottom - one.bottom, 2 * 16);
    EXPECT_EQ(g_box.text, chinese);
}

TEST_F(Boxes, TaskModalDisablesTheProgramsWindowsAndAnOwnerIsDisabled) {
    show("x", "T", MB_OK | MB_TASKMODAL, [] { kit::press(VK_RETURN); });
    EXPECT_FALSE(g_box.mainEnabled);
    EXPECT_TRUE(IsWindowEnabled(g_main));
    show("x", "T", MB_OK, [] { kit::press(VK_RETURN); });
    EXPECT_TRUE(g_box.mainEnabled) << "no owner, not task-modal";
    show("x", "T", MB_OK, [] { kit::press(VK_RETURN); }, g_main);
    EXPECT_FALSE(g_box.mainEnabled);
    EXPECT_TRUE(IsWindowEnabled(g_main));
    EXPECT_EQ(GetActiveWindow(), g_main);
}

TEST_F(Boxes, AQuitEndsTheBoxAndStaysForTheProgram) {
    show("x", "T", MB_YESNO, [] { PostQuitMessage(123); });
    int quit = -1;
    kit::pump(0, &quit);
    EXPECT_EQ(quit, 123);
}

TEST_F(Boxes, TheAnswererIsAskedInsteadOfShowingABox) {
    std::vector<w16::MessageBoxCall> calls;
    w16::setMessageBoxAnswerer([&](const w16::MessageBoxCall& c) {
        calls.push_back(c);
        EXPECT_EQ(GetActiveWindow(), g_main) << "no box was made";
        return IDNO;
    });
    EXPECT_EQ(MessageBox(g_main, "text", nullptr, 0x2124), IDNO);
    EXPECT_EQ(MessageBox(0, "two", "Question", MB_OK), IDNO);
    w16::setMessageBoxAnswerer(nullptr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].owner, g_main);
    EXPECT_EQ(calls[0].text, "text");
    EXPECT_EQ(calls[0].caption, "Error");
    EXPECT_EQ(calls[0].style, 0x2124);
    EXPECT_EQ(calls[1].caption, "Question");
}

TEST_F(Boxes, TheEnvironmentAnswersInOrderAndLogsEachBox) {
    std::string log = w16test::freshRoot() + "/boxes.log";
    setenv("W16_MSGBOX_LOG", log.c_str(), 1);
    setenv("W16_MSGBOX_ANSWERS", "yes, NO,2,auto", 1);
    EXPECT_EQ(MessageBox(0, "\xb5\x4c\xaa\x6b" /* 無法 */, nullptr, MB_YESNO), IDYES);
    EXPECT_EQ(MessageBox(0, "b", "Question", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(0, "c", "Q", MB_OKCANCEL), IDCANCEL);
    // The last "auto" answers every further box with its default button.
    EXPECT_EQ(MessageBox(0, "d", "Q", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox(0, "e", "Q", MB_OKCANCEL), IDOK);
    std::string lines = w16test::readFile(log);
    EXPECT_EQ(lines.substr(0, lines.find('\n') + 1),
              "{\"caption\":\"Error\",\"text\":\"\xe7\x84\xa1\xe6\xb3\x95\",\"style\":4}\n");
    EXPECT_NE(lines.find("{\"caption\":\"Question\",\"text\":\"b\",\"style\":4}\n"),
              std::string::npos);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 5);

    // Once the answers are used up boxes wait for the user again.
    setenv("W16_MSGBOX_ANSWERS", "ok", 1);
    EXPECT_EQ(MessageBox(0, "f", "Q", MB_OKCANCEL), IDOK);
    EXPECT_EQ(show("g", "Q", MB_OKCANCEL, [] { kit::press(VK_ESCAPE); }), IDCANCEL);
}

// The box's client area read back from the screen while it is up.
struct BoxPixels {
    POINT origin{};   // the client area's top left
    uint32_t at(int x, int y) const { return w16test::pixel(origin.x + x, origin.y + y); }
};

BoxPixels paintedBox() {
    HWND box = GetActiveWindow();
    UpdateWindow(box);
    BoxPixels p;
    ClientToScreen(box, &p.origin);
    return p;
}

// Windows 3.1's hand is a red octagon with a white band and a black edge, STOP across it in
// white: not a red disc with a white cross.
TEST_F(Boxes, TheHandIsTheRedStopSign) {
    BoxPixels px;
    show("Stop here", "T", MB_OK | MB_ICONHAND, [&] {
        px = paintedBox();
        kit::press(VK_RETURN);
    });
    constexpr int kIcon = 16;   // the icon's place in the client area
    auto icon = [&](int x, int y) { return px.at(kIcon + x, kIcon + y); };
    EXPECT_EQ(icon(16, 16), 0xFF0000u) << "red between T and O, where a cross would be white";
    EXPECT_EQ(icon(10, 10), 0xFF0000u) << "red where a cross's arm would be";
    EXPECT_EQ(icon(16, 1), 0xFFFFFFu) << "the white band inside the black edge";
    EXPECT_EQ(icon(16, 0), 0x000000u);
    uint32_t face = px.at(2, 2);
    EXPECT_EQ(icon(30, 21), 0x000000u) << "the edge of a flat side, outside a disc of the same size";
    EXPECT_EQ(icon(1, 1), face) << "the cut corner";
    int letters = 0;
    for (int y = 13; y < 20; ++y)
        for (int x = 5; x < 28; ++x) letters += icon(x, y) == 0xFFFFFFu;
    EXPECT_GE(letters, 50) << "STOP in white";
    for (int y = 2; y < 30; ++y) {   // the letters' band aside, the middle is red
        if (y < 13 || y >= 20) {
            EXPECT_NE(icon(16, y), 0x000000u) << y;
        }
    }
}

// Texts too wide for one line of the screen wrap, and the box always fits the screen with a
// margin: at spaces, between Big5 characters, and inside a long path that has no space.
TEST_F(Boxes, ATextWiderThanTheScreenWrapsAndTheBoxFitsTheScreen) {
    std::string path = "C:\\";
    for (int i = 0; i < 12; ++i) path += "VERYLONGFOLDERNAME\\";
    std::string big5Path = "c:\\";
    for (int i = 0; i < 40; ++i) big5Path += "\xb3\x5c\xa5\x5c\xbb\x5c";   // 許功蓋
    std::string caption(120, 'C');
    struct Case {
        const char* what;
        std::string text, caption;
        int minLines;
    } cases[] = {
        {"a path without spaces", "can't copy " + path + "TARVOLEX.EXE", "T", 3},
        {"a Big5 path", big5Path + "\\hansh.FOT", "T", 3},
        {"a caption wider than the screen", "short", caption, 1},
    };
    int screenW = GetSystemMetrics(SM_CXSCREEN);
    for (const Case& c : cases) {
        BoxPixels px;
        RECT text{};
        show(c.text.c_str(), c.caption.c_str(), MB_OK | MB_ICONHAND, [&] {
            px = paintedBox();
            GetWindowRect(GetDlgItem(GetActiveWindow(), 0xFFFF), &text);
            kit::press(VK_RETURN);
        });
        EXPECT_GE(g_box.rect.left, 8) << c.what;
        EXPECT_LE(g_box.rect.right, screenW - 8) << c.what;
        EXPECT_EQ(g_box.text, c.text) << c.what << ": the text itself is not changed";
        // Ink on as many lines as it needs, none of it beyond the text's own place.
        OffsetRect(&text, -px.origin.x, -px.origin.y);
        int lines = 0;
        for (int line = text.top; line + 16 <= text.bottom; line += 16) {
            bool ink = false;
            for (int y = line; y < line + 16; ++y)
                for (int x = text.left; x < text.right; ++x) ink |= px.at(x, y) == 0x000000u;
            lines += ink;
        }
        EXPECT_GE(lines, c.minLines) << c.what;
    }
}

}  // namespace
