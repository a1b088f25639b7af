// Program Manager's window in this process: an item started by a double click or by Enter,
// the arrow keys moving the selection, and the groups shown as they change.
#include <gtest/gtest.h>

#include "app.h"
#include "ddeml.h"
#include "gdi/gdi_internal.h"
#include "input.h"
#include "kernel/kernel.h"
#include "shell_support.h"
#include "view.h"
#include "w16hooks.h"

using namespace progman;
using namespace shelltest;

namespace {

// Drives Program Manager's main window inside the test process. The tests fill the groups with
// command text through executeString, send mouse and key messages straight to the window, and then
// look for the effect in files written by the started programs, message boxes, viewer windows or
// screen pixels. Fixture sets up the root, a shell on drive C and the window, in that order. It
// finds an item by running layOut again over app().groups, the state that the commands and the
// window share. The layout and ExtractIcon tests need no window.
struct Fixture {
    HWND hwnd = 0;
    // Host path of the shell copy that the items name as C:\BIN\SH.EXE.
    std::string sh;
    Fixture() {
        w16test::freshRoot();
        sh = w16test::driveC() + "/BIN/SH.EXE";
        copyWithoutExecBit("/bin/sh", sh);
        // The class has to be registered before a window of it can be created.
        registerMainClass(w16::programInstance());
        hwnd = createMainWindow(w16::programInstance());
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
    }
    // An item whose program writes a file named after it when it runs.
    std::string addRecordingItem(const std::string& name) {
        std::string marker = w16test::freshRoot() + "/" + name + ".ran";
        std::string script = w16test::freshRoot() + "/" + name + ".sh";
        w16test::writeFile(script, "echo ran > " + marker + "\n");
        // Both paths are host paths: the shell gets the script as its argument, and the script
        // writes the marker. A second call repeats CreateGroup(G), and the tests then expect the
        // new item at index 1 of group 0, so the repeat must not add another group.
        std::string text = "[CreateGroup(G)][AddItem(C:\\BIN\\SH.EXE " + script + "," + name + ")]";
        // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function
        // that returns a value.
        EXPECT_EQ(executeString(text), (unsigned)DDE_FACK);
        return marker;
    }
    // Handles what is queued and returns as soon as the queue is empty, so it never blocks waiting
    // for a message.
    void pump() {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    POINT centreOf(int group, int item) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // The width must be the window's own client width, since the number of columns depends on
        // it. The rectangles are used as client coordinates with no scroll offset added.
        for (const Cell& c : layOut(app().groups, rc.right).cells)
            if (c.group == group && c.item == item)
                return POINT{(c.rect.left + c.rect.right) / 2, (c.rect.top + c.rect.bottom) / 2};
        // No such cell: the point lies outside the client area, so a click there lands on no item.
        return POINT{-1, -1};
    }
};

// Packs a client point as mouse messages carry it, x in the low word and y in the high word.
LPARAM at(POINT p) { return MAKELONG(p.x, p.y); }

}  // namespace

TEST(ProgmanView, ADoubleClickOnAnItemStartsIt) {
    Fixture f;
    std::string first = f.addRecordingItem("First");
    std::string second = f.addRecordingItem("Second");
    // The window's procedure has run by the time SendMessage returns, but the program is a
    // separate process, so its marker has to be waited for.
    SendMessage(f.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at(f.centreOf(0, 1)));
    EXPECT_EQ(waitForFile(second), "ran\n");
    // Checked after the second marker has appeared, so a short wait is enough: 200 ms gives 11
    // looks, 20 ms apart, before the empty answer.
    EXPECT_EQ(waitForFile(first, 200), "");   // only the one clicked
}

TEST(ProgmanView, EnterStartsTheItemTheArrowKeysSelected) {
    Fixture f;
    std::string first = f.addRecordingItem("First");
    std::string second = f.addRecordingItem("Second");
    SendMessage(f.hwnd, WM_KEYDOWN, VK_RIGHT, 0);   // nothing selected: the first item
    SendMessage(f.hwnd, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(f.hwnd, WM_KEYDOWN, VK_RIGHT, 0);   // stays on the last
    SendMessage(f.hwnd, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(waitForFile(second), "ran\n");
    // Moves the selection from index 1 back to index 0, so the next Enter starts the other item.
    SendMessage(f.hwnd, WM_KEYDOWN, VK_HOME, 0);
    SendMessage(f.hwnd, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(waitForFile(first), "ran\n");
}

TEST(ProgmanView, AnItemThatCannotStartIsReported) {
    Fixture f;
    std::vector<std::string> boxes;
    // Answers the box with OK in place of a user and keeps its text. It must be set before the
    // double click that brings the box up.
    w16::setMessageBoxAnswerer([&](const w16::MessageBoxCall& c) {
        boxes.push_back(c.text);
        return IDOK;
    });
    // Adding an item whose program does not exist still succeeds; the failure shows only when the
    // item is started.
    ASSERT_EQ(executeString("[CreateGroup(G)][AddItem(c:\\gone\\app.exe,Gone)]"), (unsigned)DDE_FACK);
    f.pump();
    SendMessage(f.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at(f.centreOf(0, 0)));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Cannot find the file c:\\gone\\app.exe.");
}

TEST(ProgmanView, AHelpItemOpensInHelpAndAWriteItemInTheViewer) {
    Fixture f;
    w16test::writeFile(w16test::driveC() + "/HANSHELL/KORIMO4.HLP", "Korimo help\r\n");
    w16test::writeFile(w16test::driveC() + "/HANSHELL/NOTES.TXT", "Notes\r\n");
    ASSERT_EQ(executeString("[CreateGroup(G)][AddItem(c:\\hanshell\\korimo4.hlp,Korimo)]"
                            "[AddItem(c:\\hanshell\\notes.txt,Notes)]"),
              (unsigned)DDE_FACK);
    f.pump();
    SendMessage(f.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at(f.centreOf(0, 0)));
    // The viewer is a window of this process, opened during the double click, so it is looked up
    // without waiting. Its title has the file name in capitals although the item gave it in lower
    // case.
    EXPECT_NE(FindWindow("W16Viewer", "Windows Help - KORIMO4.HLP"), 0);
    SendMessage(f.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at(f.centreOf(0, 1)));
    EXPECT_NE(FindWindow("W16Viewer", "Notepad - NOTES.TXT"), 0);
}

TEST(ProgmanView, TheLayoutGivesEveryGroupATitleAndItsItemsAGrid) {
    Groups g;
    std::vector<Command> commands;
    ASSERT_TRUE(parseCommands("[CreateGroup(A)][AddItem(1.exe)][AddItem(2.exe)][AddItem(3.exe)]"
                              "[CreateGroup(B)][CreateGroup(C)][AddItem(4.exe)]",
                              commands));
    ASSERT_TRUE(runCommands(g, commands));
    Layout l = layOut(g, 2 * 80 + 2 * 8 + 2 * GetSystemMetrics(SM_CXFRAME));   // two columns in a frame
    EXPECT_EQ(l.columns, 2);
    ASSERT_EQ(l.groupFrames.size(), 3u);
    auto cell = [&](int group, int item) {
        for (const Cell& c : l.cells)
            if (c.group == group && c.item == item) return c.rect;
        return RECT{};
    };
    // A's third item starts a second row; the boxes follow one another without overlapping.
    EXPECT_EQ(cell(0, 2).left, cell(0, 0).left);
    EXPECT_EQ(cell(0, 2).top, cell(0, 0).bottom);
    EXPECT_GE(cell(0, 1).left, cell(0, 0).right);
    EXPECT_LE(l.groupFrames[0].bottom, cell(1, -1).top);
    EXPECT_LT(l.groupFrames[1].top, l.groupFrames[1].bottom);   // an empty group still shows
    EXPECT_LE(l.groupFrames[1].bottom, cell(2, -1).top);
    EXPECT_EQ(l.height, l.groupFrames[2].bottom + 8);
}

namespace {

// The 32x32 pixels at an item's icon, from the screen.
std::vector<uint32_t> iconPixels(HWND hwnd, const Cell& c) {
    // The icon is centred across the cell and starts 4 pixels below its top: in a cell 80 wide it
    // begins (80 - 32) / 2 = 24 pixels from the left. The point is converted because pixels are
    // read in screen coordinates.
    POINT o{c.rect.left + (c.rect.right - c.rect.left - 32) / 2, c.rect.top + 4};
    ClientToScreen(hwnd, &o);
    std::vector<uint32_t> px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) px.push_back(w16test::pixel(o.x + x, o.y + y));
    return px;
}

}  // namespace

// Each item shows its program's own icon, read from the program's file as ExtractIcon reads it;
// a document shows the icon of the program that opens it, and an item whose program carries
// none, or is not there, the generic one.
TEST(ProgmanView, EachItemShowsTheIconItsProgramCarries) {
    Fixture f;
    std::string dest = w16test::driveC() + "/HANSHELL/";
    copyWithoutExecBit(std::string(W16_BIN_DIR) + "/tarvolex", dest + "tarvolex.exe");
    copyWithoutExecBit(std::string(W16_BIN_DIR) + "/hanshell", dest + "hanshell.exe");
    w16test::writeFile(dest + "readme.wri", "Read me\r\n");
    w16test::writeFile(dest + "korimo4.hlp", "Help\r\n");
    ASSERT_EQ(executeString("[CreateGroup(velmora)]"
                            "[AddItem(c:\\hanshell\\tarvolex.exe,Tarvolex)]"
                            "[AddItem(c:\\hanshell\\hanshell.exe,Chinese Shell)]"
                            "[AddItem(write.exe c:\\hanshell\\readme.wri,Read Me)]"
                            "[AddItem(c:\\hanshell\\readme.wri,Document)]"
                            "[AddItem(c:\\hanshell\\korimo4.hlp,Korimo)]"
                            "[AddItem(C:\\BIN\\SH.EXE,No icon)]"
                            "[AddItem(c:\\hanshell\\gone.exe,Not there)]"
                            "[AddItem(c:\\hanshell\\gone.exe,Its icon elsewhere,c:\\hanshell\\tarvolex.exe)]"),
              (unsigned)DDE_FACK);
    f.pump();
    UpdateWindow(f.hwnd);
    RECT rc;
    GetClientRect(f.hwnd, &rc);
    std::vector<Cell> items;
    for (const Cell& c : layOut(app().groups, rc.right).cells)
        if (c.item >= 0) items.push_back(c);
    ASSERT_EQ(items.size(), 8u);
    std::vector<std::vector<uint32_t>> shown;
    for (const Cell& c : items) shown.push_back(iconPixels(f.hwnd, c));

    // What each icon looks like drawn in the same place on the same white (on the screen: the
    // main window's own DC leaves its group windows alone).
    auto drawn = [&](const Cell& c, HICON icon) {
        HDC dc = GetDC(0);
        POINT o{c.rect.left + (c.rect.right - c.rect.left - 32) / 2, c.rect.top + 4};
        ClientToScreen(f.hwnd, &o);
        RECT box{o.x, o.y, o.x + 32, o.y + 32};
        FillRect(dc, &box, (HBRUSH)GetStockObject(WHITE_BRUSH));
        DrawIcon(dc, box.left, box.top, icon);
        ReleaseDC(0, dc);
        return iconPixels(f.hwnd, c);
    };
    auto bmpIcon = [](const std::string& file) {
        std::string bytes = w16test::readFile(std::string(W16_SOURCE_DIR) + "/" + file);
        if (bytes.empty()) throw std::runtime_error("missing picture " + file);
        return w16gdi::iconFromBmp((const unsigned char*)bytes.data(), bytes.size());
    };
    HICON generic = LoadIcon(0, IDI_APPLICATION), tvicon = bmpIcon("dictionary/app/pictures/tvicon.bmp"),
          shell = bmpIcon("platform/programs/hanshell/pictures/hanshell.bmp"), write = bmpIcon("platform/shell/pictures/write.bmp"),
          help = bmpIcon("platform/shell/pictures/winhelp.bmp");
    struct Case {
        const char* item;
        HICON expected;
    } cases[] = {
        {"Tarvolex", tvicon},         {"Chinese Shell", shell}, {"Read Me", write},
        {"Document", write},          {"Korimo", help},         {"No icon", generic},
        {"Not there", generic},       {"Its icon elsewhere", tvicon},
    };
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_TRUE(shown[i] == drawn(items[i], cases[i].expected)) << cases[i].item;
        if (cases[i].expected != generic) {
            EXPECT_FALSE(shown[i] == drawn(items[i], generic)) << cases[i].item << ": not the generic icon";
        }
    }
}

// ExtractIcon's answers: the icon at an index, how many there are, none, not a program.
TEST(ExtractIcon, CountsAndFindsTheIconsOfAProgramsFile) {
    w16test::freshRoot();
    copyWithoutExecBit(std::string(W16_BIN_DIR) + "/tarvolex", w16test::driveC() + "/TARVOLEX.EXE");
    copyWithoutExecBit(std::string(W16_BIN_DIR) + "/progman", w16test::driveC() + "/PROGMAN.EXE");
    copyWithoutExecBit("/bin/sh", w16test::driveC() + "/SH.EXE");
    w16test::writeFile(w16test::driveC() + "/README.WRI", "Read me\r\n");
    // As an index, this asks ExtractIcon for the number of icons instead of an icon.
    const UINT kCount = (UINT)-1;
    // An answer of 1 is either a count or, for README.WRI, the mark of a file that is not a
    // program. Index 1 of TARVOLEX.EXE gives 0 because its one icon is at index 0. The test itself
    // writes neither write.exe nor WINHELP.EXE, yet expects an icon from both.
    struct Case {
        const char* file;
        UINT index;
        int expected;   // -1: an icon
    } cases[] = {
        {"C:\\TARVOLEX.EXE", kCount, 1}, {"C:\\TARVOLEX.EXE", 0, -1}, {"C:\\TARVOLEX.EXE", 1, 0},
        {"C:\\SH.EXE", kCount, 0},       {"C:\\SH.EXE", 0, 0},        {"C:\\README.WRI", 0, 1},
        {"C:\\GONE.EXE", 0, 0},          {"write.exe", 0, -1},        {"WINHELP.EXE", kCount, 1},
        {"C:\\PROGMAN.EXE", kCount, 1}, {"C:\\PROGMAN.EXE", 0, -1}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        HICON got = ExtractIcon(0, c.file, c.index);
        if (c.expected < 0) {
            // Zeros to begin with, so a size that is never filled in fails the checks.
            int w = 0, h = 0;
            w16gdi::iconSize(got, &w, &h);
            EXPECT_EQ(w, 32) << c.file << " " << c.index;
            EXPECT_EQ(h, 32) << c.file << " " << c.index;
        } else {
            EXPECT_EQ(got, (HICON)c.expected) << c.file << " " << c.index;
        }
    }
}

// A program in a folder whose name holds a space is kept in quotes, so that the item starts it
// and not the program the path's first word names (C:\MY.EXE, with the rest as its argument).
TEST(ProgmanView, AnItemWhoseProgramPathHoldsASpaceStartsThatProgram) {
    Fixture f;
    copyWithoutExecBit("/bin/sh", w16test::driveC() + "/MY DICT/SH.EXE");
    // A real program at the path's first word: cutting the line at the space would start this one,
    // and the marker would not be written.
    copyWithoutExecBit("/bin/sh", w16test::driveC() + "/MY.EXE");
    w16test::writeFile(w16test::driveC() + "/MY DICT/README.WRI", "notes\r\n");
    std::string marker = w16test::freshRoot() + "/spaced.ran";
    std::string script = w16test::freshRoot() + "/spaced.sh";
    w16test::writeFile(script, "echo ran > " + marker + "\n");
    // Quotes are added only where an unquoted program path with a space names an existing file. A
    // path already quoted, a space in the argument alone, and a path to nothing are kept as given.
    struct Case {
        std::string given, kept;
    } cases[] = {
        {"C:\\MY DICT\\SH.EXE " + script, "\"C:\\MY DICT\\SH.EXE\" " + script},
        {"C:\\MY DICT\\SH.EXE", "\"C:\\MY DICT\\SH.EXE\""},
        {"\"C:\\MY DICT\\SH.EXE\" x y", "\"C:\\MY DICT\\SH.EXE\" x y"},
        {"write.exe C:\\MY DICT\\README.WRI", "write.exe C:\\MY DICT\\README.WRI"},
        {"C:\\MY.EXE", "C:\\MY.EXE"},
        {"C:\\GONE DIR\\APP.EXE", "C:\\GONE DIR\\APP.EXE"},
    };
    std::string commands = "[CreateGroup(G)]";
    for (const Case& c : cases) {
        std::string quoted;
        // Inside a quoted argument a quote is written twice, so "C:\MY DICT\SH.EXE" x y is sent as
        // ""C:\MY DICT\SH.EXE"" x y between the outer quotes.
        for (char ch : c.given) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        commands += "[AddItem(\"" + quoted + "\")]";
    }
    ASSERT_EQ(executeString(commands), (unsigned)DDE_FACK);
    f.pump();
    const std::vector<Item>& items = app().groups.list.at(0).items;
    ASSERT_EQ(items.size(), std::size(cases));
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].commandLine, cases[i].kept);
    EXPECT_EQ(items[1].name, "SH") << "named after its program";

    // Item 0 is the one that carries the script, so only the shell in MY DICT, given that
    // argument, writes the marker.
    SendMessage(f.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at(f.centreOf(0, 0)));
    EXPECT_EQ(waitForFile(marker), "ran\n");
}

namespace {

uint32_t rgbOf(COLORREF c) {
    return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}

// A point of a group window's caption band, right of its system-menu box.
POINT captionPoint(HWND group) {
    RECT r;
    GetWindowRect(group, &r);
    return {r.left + 40, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
}

uint32_t captionColour(HWND group) {
    POINT p = captionPoint(group);
    return w16test::pixel(p.x, p.y);
}

}  // namespace

// Windows 3.1's Program Manager: each group is an MDI-like child window with a system-menu box,
// minimize and maximize boxes and a sizing frame; the current group's caption is active while
// Program Manager is, and every group's is inactive while it is not.
TEST(ProgmanView, EachGroupIsAWindowOfItsOwnWithCaptionBoxesAndFrame) {
    Fixture f;
    ASSERT_EQ(executeString("[CreateGroup(Alpha)][AddItem(c:\\a.exe,One)]"
                            "[CreateGroup(Beta)][AddItem(c:\\b.exe,Two)]"),
              (unsigned)DDE_FACK);
    SetActiveWindow(f.hwnd);
    f.pump();
    HWND alpha = GetDlgItem(f.hwnd, kFirstGroupId), beta = GetDlgItem(f.hwnd, kFirstGroupId + 1);
    ASSERT_NE(alpha, 0);
    ASSERT_NE(beta, 0);
    char text[32];
    GetWindowText(beta, text, sizeof text);
    EXPECT_STREQ(text, "Beta");
    DWORD style = (DWORD)GetWindowLong(alpha, GWL_STYLE);
    for (DWORD s : {(DWORD)WS_CHILD, (DWORD)WS_SYSMENU, (DWORD)WS_MINIMIZEBOX,
                    (DWORD)WS_MAXIMIZEBOX, (DWORD)WS_THICKFRAME})
        EXPECT_TRUE(style & s) << std::hex << s;
    RECT r;
    GetWindowRect(alpha, &r);
    int fy = GetSystemMetrics(SM_CYFRAME), mid = r.top + fy + GetSystemMetrics(SM_CYCAPTION) / 2;
    struct Hit {
        POINT at;
        LRESULT code;
    } hits[] = {{{r.left + 10, mid}, HTSYSMENU},
                {{r.right - 10, mid}, HTMAXBUTTON},
                {{r.right - 10 - GetSystemMetrics(SM_CXSIZE), mid}, HTMINBUTTON},
                {{r.left + 1, (r.top + r.bottom) / 2}, HTLEFT}};
    for (const Hit& h : hits)
        EXPECT_EQ(SendMessage(alpha, WM_NCHITTEST, 0, MAKELPARAM(h.at.x, h.at.y)), h.code);

    const uint32_t active = rgbOf(GetSysColor(COLOR_ACTIVECAPTION)),
                   inactive = rgbOf(GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(captionColour(beta), active) << "the current group, the last one made";
    EXPECT_EQ(captionColour(alpha), inactive);
    // A click on Alpha's caption makes it the current group.
    POINT p = captionPoint(alpha);
    w16test::queueClick(p.x, p.y);
    f.pump();
    EXPECT_EQ(app().groups.current, 0);
    EXPECT_EQ(captionColour(alpha), active);
    EXPECT_EQ(captionColour(beta), inactive);
    // Another program's window in front: Program Manager's frame is inactive, and so are its
    // groups' captions.
    HWND other = CreateWindow(kMainClass, "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300,
                              200, 150, 0, 0, w16::programInstance(), nullptr);
    f.pump();
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(captionColour(alpha), inactive);
    DestroyWindow(other);
    SetActiveWindow(f.hwnd);
    f.pump();
    EXPECT_EQ(captionColour(alpha), active);
    // Its system-menu box opens the group's own menu: Mi&nimize makes it an icon.
    w16test::queueClick(r.left + 10, mid);
    w16test::typeKey('n');
    f.pump();
    EXPECT_TRUE(IsIconic(alpha));
    EXPECT_FALSE(IsIconic(f.hwnd));
}

TEST(ProgmanView, AGroupMinimizesToAnIconAndMaximizesWithinProgramManager) {
    Fixture f;
    ASSERT_EQ(executeString("[CreateGroup(Alpha)][AddItem(c:\\a.exe,One)][CreateGroup(Beta)]"),
              (unsigned)DDE_FACK);
    SetActiveWindow(f.hwnd);
    f.pump();
    HWND alpha = GetDlgItem(f.hwnd, kFirstGroupId), beta = GetDlgItem(f.hwnd, kFirstGroupId + 1);
    RECT r, client;
    GetWindowRect(alpha, &r);
    int mid = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    // Its minimize box, clicked: an icon at the bottom of Program Manager's client area.
    w16test::queueClick(r.right - 10 - GetSystemMetrics(SM_CXSIZE), mid);
    f.pump();
    ASSERT_TRUE(IsIconic(alpha));
    GetWindowRect(alpha, &r);
    GetClientRect(f.hwnd, &client);
    POINT bottom{0, client.bottom};
    ClientToScreen(f.hwnd, &bottom);
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_GT(r.bottom, bottom.y - 72);
    EXPECT_LE(r.bottom, bottom.y);
    // A double click on the icon opens it again where it was.
    w16test::queueClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    w16test::queueClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    f.pump();
    EXPECT_FALSE(IsIconic(alpha));
    // Beta's maximize box: it fills the client area, its frame outside it.
    GetWindowRect(beta, &r);
    mid = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    w16test::queueClick(r.right - 10, mid);
    f.pump();
    ASSERT_TRUE(IsZoomed(beta));
    RECT inner;
    GetClientRect(beta, &inner);
    EXPECT_EQ(inner.right, client.right);
}
