// The automation script as a program meets it, run by the window system's own loop: typing,
// clicks at a point and on a control named by class and id, wait, snap and the tree dump, read
// back as JSON.
#include <gtest/gtest.h>

#include <vector>

#include "host/host.h"
#include "json_value.h"
#include "kernel/kernel.h"
#include "testroot.h"
#include "windows.h"

namespace {

// Drives a main window with a nested panel, and a top-most tool window beside it, from a script
// file that W16_SCRIPT names. The script must be written and the variable set before the message
// loop starts; the loop then runs until the script's close destroys the main window. Meanwhile
// namesProc adds clicked buttons to a shared list, and the script writes a tree dump and a screen
// picture. The checks come last and use the list, the captured stderr and those two files.
HWND g_main = 0;
std::vector<HWND> g_clicked;   // the buttons that said BN_CLICKED, in order

// Serves both window classes, so clicks in the main window, the panel and the tool all reach one
// list. A control's WM_COMMAND packs two values in lParam: the notification code in the high word,
// the control's handle in the low word.
LRESULT CALLBACK namesProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && HIWORD(lParam) == BN_CLICKED) g_clicked.push_back((HWND)LOWORD(lParam));
    // The tool and the panel share this procedure, so the handle is compared: destroying either
    // must not end the loop.
    if (msg == WM_DESTROY && hwnd == g_main) PostQuitMessage(0);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// For a child window the menu argument carries the control's id. WS_VISIBLE is always added, so a
// hidden control needs CreateWindow itself.
HWND control(const char* cls, const char* text, DWORD style, int id, int x, int y, HWND parent) {
    return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, 90, 24, parent, (HMENU)id,
                        w16::programInstance(), nullptr);
}

// Searches depth first: a child's own text is compared before its descendants, and w itself is not
// compared. The result points into the tree passed in and is valid only as long as that tree.
const tvjson::Value* childWithText(const tvjson::Value& w, const std::string& text) {
    for (const tvjson::Value& c : w["children"].items) {
        if (c["text"].text == text) return &c;
        if (const tvjson::Value* deeper = childWithText(c, text)) return deeper;
    }
    return nullptr;
}

std::vector<int> rectOf(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return {r.left, r.top, r.right, r.bottom};
}

std::vector<int> numbers(const tvjson::Value& array) {
    std::vector<int> out;
    for (const tvjson::Value& v : array.items) out.push_back(v.integer());
    return out;
}

TEST(AutomationNames, AScriptTypesClicksByPointAndByClassAndDumpsTheTree) {
    const std::string root = w16test::freshRoot();
    WNDCLASS wc{};
    wc.lpfnWndProc = namesProc;
    wc.hInstance = w16::programInstance();
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "NamesMain";
    ASSERT_NE(RegisterClass(&wc), 0);
    // wc keeps its procedure, so the panel records its own buttons: a button notifies its direct
    // parent, not the main window.
    wc.lpszClassName = "NamesPanel";
    ASSERT_NE(RegisterClass(&wc), 0);

    HMENU bar = CreateMenu(), file = CreatePopupMenu(), help = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "&Open");
    AppendMenu(file, MF_STRING | MF_CHECKED, 102, "&Checked");
    AppendMenu(help, MF_STRING, 201, "&About");
    AppendMenu(bar, MF_POPUP, (UINT)file, "&File");
    AppendMenu(bar, MF_POPUP, (UINT)help, "&Help");
    g_main = CreateWindow("NamesMain", "Names \xa6\x57\xa6\x72" /* 名字 */,
                          WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300, 0, bar,
                          w16::programInstance(), nullptr);
    ASSERT_NE(g_main, 0);
    control("edit", "", WS_BORDER, 10, 10, 10, g_main);
    HWND mark = control("button", "&Mark", BS_AUTOCHECKBOX, 11, 10, 40, g_main);
    control("static", "Seven", 0, 7, 10, 70, g_main);   // the id of the button below, not its class
    HWND panel = CreateWindow("NamesPanel", "", WS_CHILD | WS_VISIBLE, 150, 10, 200, 120, g_main,
                              (HMENU)20, w16::programInstance(), nullptr);
    HWND deep = control("button", "Deep", BS_PUSHBUTTON, 7, 10, 10, panel);
    HWND shown = control("button", "Shown", BS_PUSHBUTTON, 8, 10, 200, g_main);
    // A top-most tool window to the right: above the main window in the order of the search.
    HWND tool = CreateWindowEx(WS_EX_TOPMOST, "NamesMain", "Tool", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                               440, 20, 150, 120, 0, 0, w16::programInstance(), nullptr);
    HWND toolFive = control("button", "Tool five", BS_PUSHBUTTON, 5, 10, 10, tool);
    // Shares id 8 with Shown but lacks WS_VISIBLE; a search that ignored visibility would find it
    // first, in the higher window.
    CreateWindow("button", "Hidden", WS_CHILD | BS_PUSHBUTTON, 10, 40, 90, 24, tool,
                               (HMENU)8, w16::programInstance(), nullptr);
    control("button", "Main five", BS_PUSHBUTTON, 5, 10, 230, g_main);
    // Raises the main window above all but top-most ones, so the tool stays first because of its
    // style and not because it was created later.
    SetWindowPos(g_main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    RECT m;
    GetWindowRect(mark, &m);
    // Read now, because the script's close destroys the button before the dump is checked.
    const std::vector<int> deepRect = rectOf(deep);
    const std::string dump = root + "/tree.json", snap = root + "/screen.png";
    w16test::writeFile(root + "/steps.txt",
                       "click edit 10\n"
                       "type hi \xe4\xbd\xa0\xe5\xa5\xbd\n"   // 你好
                       "click " + std::to_string((m.left + m.right) / 2) + " " +
                           std::to_string((m.top + m.bottom) / 2) + "\n"
                       "click BUTTON 5\n"     // the top-most window's, though the main one has one too
                       "click button 7\n"     // inside the panel; the static with id 7 is no button
                       "click Button 8\n"     // the main window's: the tool's one is hidden
                       "click button 9\n"     // none: reported, and the script goes on
                       "wait\n"
                       "dump " + dump + "\n"
                       "snap " + snap + "\n"
                       "close\n");
    setenv("W16_SCRIPT", (root + "/steps.txt").c_str(), 1);

    ::testing::internal::CaptureStderr();
    MSG msg;
    for (int guard = 0; guard < 100000 && GetMessage(&msg, 0, 0, 0); ++guard) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("line 7:"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("line 4:"), std::string::npos) << errors;
    EXPECT_EQ(g_clicked, (std::vector<HWND>{mark, toolFive, deep, shown}));
    EXPECT_FALSE(IsWindow(g_main)) << "close ended the program";

    EXPECT_EQ(w16test::readFile(snap).substr(0, 4), "\x89PNG");
    tvjson::Value tree = tvjson::parse(w16test::readFile(dump));
    const tvjson::Value& windows = tree["windows"];
    ASSERT_GE(windows.items.size(), 2u);
    // Top to bottom: the top-most tool first.
    const tvjson::Value& top = windows[0];
    const tvjson::Value& main = windows[1];
    EXPECT_EQ(top["text"].text, "Tool");
    EXPECT_TRUE(top["topmost"].boolean);
    // The hidden button is counted, so the dump lists invisible windows too.
    EXPECT_EQ(top["children"].items.size(), 2u);

    EXPECT_EQ(main["hwnd"].integer(), (int)g_main);
    EXPECT_EQ(main["class"].text, "NamesMain");
    EXPECT_EQ(main["id"].integer(), 0);
    EXPECT_EQ(main["text"].text, "Names \xe5\x90\x8d\xe5\xad\x97") << "the caption in UTF-8";
    EXPECT_EQ(numbers(main["rect"]), (std::vector<int>{20, 20, 420, 320}));
    EXPECT_TRUE(main["visible"].boolean);
    EXPECT_TRUE(main["enabled"].boolean);
    EXPECT_FALSE(main["topmost"].boolean);
    EXPECT_FALSE(main["focus"].boolean);

    const tvjson::Value* typed = childWithText(main, "hi \xe4\xbd\xa0\xe5\xa5\xbd");
    ASSERT_NE(typed, nullptr) << "the edit shows what was typed";
    EXPECT_EQ((*typed)["class"].text, "edit");
    EXPECT_EQ((*typed)["id"].integer(), 10);
    const tvjson::Value* box = childWithText(main, "&Mark");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((*box)["checked"].integer(), 1) << "the click at its centre checked it";
    const tvjson::Value* deepJson = childWithText(main, "Deep");
    ASSERT_NE(deepJson, nullptr);
    EXPECT_EQ((*deepJson)["checked"].integer(), 0) << "a push button reports itself unchecked";
    EXPECT_EQ(numbers((*deepJson)["rect"]), deepRect) << "screen coordinates, nested";
    const tvjson::Value* shownJson = childWithText(main, "Shown");
    ASSERT_NE(shownJson, nullptr);
    EXPECT_TRUE((*shownJson)["focus"].boolean) << "the last button clicked";
    // find returns null for an absent member, where indexing would throw.
    EXPECT_EQ(childWithText(main, "Seven")->find("checked"), nullptr) << "a static is no button";

    // The menu bar: its popups in order, each with its items.
    const tvjson::Value& menu = main["menu"];
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu[0]["text"].text, "&File");
    EXPECT_EQ(menu[1]["text"].text, "&Help");
    const tvjson::Value& items = menu[0]["items"];
    ASSERT_EQ(items.items.size(), 2u);
    EXPECT_EQ(items[0]["text"].text, "&Open");
    EXPECT_EQ(items[0]["id"].integer(), 101);
    // A menu item's checked is a JSON boolean while a button's is a number; each fills its own
    // field of Value and leaves the other at its default.
    EXPECT_FALSE(items[0]["checked"].boolean);
    EXPECT_EQ(items[1]["id"].integer(), 102);
    EXPECT_TRUE(items[1]["checked"].boolean);
    EXPECT_EQ(menu[1]["items"][0]["text"].text, "&About");
}

}  // namespace
