// Classes, creation and destruction of windows, and what a program asks about a window.
#include <gtest/gtest.h>

#include "core_spy.h"
#include "w16res.h"

namespace {

// Registers classes, creates and destroys windows, and compares the results of the calls with the
// messages the spy procedure logged. Each test begins with spy::start(), so handles, stacking
// order and log start from a known state; a test that needs a later stretch of messages clears the
// log first. This list is the filter for creation and destruction, which keeps painting and
// activation messages out of the exact comparisons. Handlers live in a static map, so a test that
// sets one clears it before it returns.
const std::vector<UINT> kLife = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
                                 WM_SIZE,          WM_MOVE,     WM_SHOWWINDOW, WM_DESTROY,
                                 WM_NCDESTROY,     WM_PARENTNOTIFY};

TEST(CoreClasses, NamesIgnoreCaseAndSystemClassesSuperclass) {
    spy::start();
    WNDCLASS wc{};
    ASSERT_TRUE(GetClassInfo(0, "EDIT", &wc)) << "the system edit class is there from the start";
    WNDPROC editProc = wc.lpfnWndProc;
    ASSERT_NE(editProc, nullptr);
    EXPECT_EQ(wc.hInstance, 0);

    // A superclass: the system class's description with a new name and instance.
    wc.lpszClassName = "TabEdit";
    wc.hInstance = 0x100;
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0) << "a second registration of the same name fails";
    WNDCLASS got{};
    ASSERT_TRUE(GetClassInfo(0x100, "tabedit", &got));
    EXPECT_EQ(got.lpfnWndProc, editProc);

    HWND cell = CreateWindow("TABEDIT", "x", WS_POPUP, 0, 0, 50, 20, 0, 0, 0x100, nullptr);
    ASSERT_TRUE(cell);
    char name[32];
    GetClassName(cell, name, sizeof name);
    // The name comes back as it was registered, not in the capitals used to create the window.
    EXPECT_STREQ(name, "TabEdit");
    EXPECT_EQ(GetWindowProc(cell), editProc);
    EXPECT_FALSE(UnregisterClass("TabEdit", 0x100)) << "its window still exists";
    DestroyWindow(cell);
    EXPECT_TRUE(UnregisterClass("TabEdit", 0x100));
    EXPECT_FALSE(GetClassInfo(0x100, "TabEdit", &got));
    EXPECT_EQ(CreateWindow("nosuchclass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0x100, nullptr), 0);
}

TEST(CoreClasses, ClassWordsAndSystemColourBackground) {
    // A class background may be a system colour index plus one instead of a brush handle; the
    // class word must give back that same number.
    spy::start((HBRUSH)(COLOR_BTNFACE + 1));
    HWND w = spy::top("t", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(GetClassWord(w, GCW_HBRBACKGROUND), COLOR_BTNFACE + 1);
    HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
    // Returns the previous value. The word belongs to the class, so it would change for other
    // windows of "spy" too.
    EXPECT_EQ(SetClassWord(w, GCW_HBRBACKGROUND, white), COLOR_BTNFACE + 1);
    EXPECT_EQ(GetClassWord(w, GCW_HBRBACKGROUND), white);
    EXPECT_EQ(GetClassWord(w, GCW_HCURSOR), LoadCursor(0, IDC_ARROW));
}

TEST(CoreCreate, MessagesInWindowsOrder) {
    spy::start();
    HWND w = spy::top("main", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200);
    ASSERT_TRUE(w);
    // WM_SHOWWINDOW is missing because the style has no WS_VISIBLE.
    std::vector<UINT> expect = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
    EXPECT_EQ(spy::messages(kLife, w), expect);

    // The sizes in WM_SIZE and WM_MOVE are those of the client area.
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    EXPECT_EQ(wr.left, 10);
    EXPECT_EQ(wr.top, 20);
    EXPECT_EQ(wr.right - wr.left, 300);
    auto sizes = spy::of(WM_SIZE, w);
    ASSERT_EQ(sizes.size(), 1u);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height that
    // WM_SIZE carries.
    EXPECT_EQ(LOWORD(sizes[0].lParam), cr.right);
    EXPECT_EQ(HIWORD(sizes[0].lParam), cr.bottom);
    // A thick frame of 4 and a caption of 20 on each window of this kind.
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x, 10 + 4);
    // With the caption metric of 20 this gives 20 + 4 + 20 - 1 = 43.
    EXPECT_EQ(origin.y, 20 + 4 + GetSystemMetrics(SM_CYCAPTION) - 1);
    auto moves = spy::of(WM_MOVE, w);
    // The cast restores the sign, since LOWORD is unsigned and screen coordinates can be negative.
    EXPECT_EQ((short)LOWORD(moves[0].lParam), origin.x);
    EXPECT_FALSE(IsWindowVisible(w));

    // A child: no WM_GETMINMAXINFO, and the parent hears of it.
    spy::log().clear();
    HWND c = spy::child(w, 7, WS_VISIBLE, 5, 6, 40, 30);
    std::vector<UINT> childExpect = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                     WM_PARENTNOTIFY, WM_SHOWWINDOW};
    // No window is named here, so the parent's WM_PARENTNOTIFY appears at its place among the
    // child's own messages.
    EXPECT_EQ(spy::messages(kLife), childExpect);
    EXPECT_EQ(spy::of(WM_PARENTNOTIFY)[0].hwnd, w);
    EXPECT_EQ(GetDlgItem(w, 7), c);
    EXPECT_EQ(GetDlgCtrlID(c), 7);
    EXPECT_EQ(GetParent(c), w);
    EXPECT_TRUE(IsChild(w, c));
    EXPECT_FALSE(IsWindowVisible(c)) << "visible only when the parent is too";
    ShowWindow(w, SW_SHOWNORMAL);
    EXPECT_TRUE(IsWindowVisible(c));
    RECT r;
    GetWindowRect(c, &r);
    // The child's position counts from the parent's client origin: 14 + 5 = 19 across and 43 + 6 =
    // 49 down. The origin was measured before ShowWindow, so this also checks that showing did not
    // move the parent.
    EXPECT_EQ(r.left, origin.x + 5);
    EXPECT_EQ(r.top, origin.y + 6);
}

TEST(CoreCreate, RefusedCreationLeavesNoWindow) {
    spy::start();
    // Returning -1 from WM_CREATE refuses the window. By then it has a handle, so it has to be
    // torn down again and receives WM_NCDESTROY.
    spy::handlers()[WM_CREATE] = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return -1; };
    HWND w = spy::top("no", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(w, 0);
    auto destroyed = spy::of(WM_NCDESTROY);
    ASSERT_EQ(destroyed.size(), 1u);
    // CreateWindowEx returned 0, so the log is where the handle of the refused window can still be
    // found.
    EXPECT_FALSE(IsWindow(destroyed[0].hwnd));
    // If this handler stayed, later tests could not create any spy window.
    spy::handlers().clear();
}

TEST(CoreCreate, TextAndDefaultPlacement) {
    spy::start();
    // Two double-byte characters, so the lengths below count 4 bytes, not 2 characters. With
    // CW_USEDEFAULT for x and width, the zeros for y and height are not taken as real values.
    HWND w = spy::top("\xa4\x40\xaf\xeb" /* 一般 */, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0);
    char buf[16];
    EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "\xa4\x40\xaf\xeb");
    EXPECT_EQ(GetWindowTextLength(w), 4);
    // A buffer of 3 holds 2 bytes and the terminator, which here is exactly the first character.
    EXPECT_EQ(GetWindowText(w, buf, 3), 2) << "cut to the buffer";
    SetWindowText(w, "panel");
    GetWindowText(w, buf, sizeof buf);
    EXPECT_STREQ(buf, "panel");
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_GT(r.right - r.left, 100);
    EXPECT_GT(r.bottom - r.top, 100);
}

TEST(CoreCreate, ClassMenuIsLoadedForTopLevelWindows) {
    spy::start();
    // Static because registerResources is given its address, which must stay valid after the test
    // returns.
    static w16res::Resources res;
    res.menus = {{"SPYMENU", {{"&File", 0, 0, {{"E&xit", 109}}}}}};
    w16res::registerResources(&res);
    WNDCLASS wc{};
    wc.lpfnWndProc = spy::proc;
    wc.hInstance = 0x100;
    wc.lpszMenuName = "SPYMENU";
    wc.lpszClassName = "withmenu";
    ASSERT_TRUE(RegisterClass(&wc));
    // The menu argument is 0, which is what lets the menu named by the class be used.
    HWND w = CreateWindow("withmenu", "m", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 0x100, nullptr);
    HMENU m = GetMenu(w);
    ASSERT_TRUE(m);
    // Counts the items of the bar itself; "E&xit" lies inside the File popup.
    EXPECT_EQ(GetMenuItemCount(m), 1);
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    // The bar sits between the caption and the client area.
    POINT o{0, 0};
    ClientToScreen(w, &o);
    // Without a menu the client area would start 4 + 20 - 1 = 23 below the top of the window.
    EXPECT_GT(o.y - wr.top, 4 + GetSystemMetrics(SM_CYCAPTION) - 1);
}

TEST(CoreDestroy, OwnedPopupsAndChildrenFirstParentsBeforeChildren) {
    spy::start();
    HWND main = spy::top("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HWND kid = spy::child(main, 1, WS_VISIBLE, 0, 0, 50, 50);
    HWND grandkid = spy::child(kid, 2, WS_VISIBLE, 0, 0, 10, 10);
    // With WS_POPUP the last argument makes main the owner, not the parent, so popup remains a
    // top-level window.
    HWND popup = spy::top("popup", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, main);
    EXPECT_EQ(GetParent(popup), main) << "the owner of a popup";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), main);
    spy::pump();
    spy::log().clear();
    ASSERT_TRUE(DestroyWindow(main));
    // The owned popup is finished completely before main hears anything. Then WM_DESTROY goes down
    // the tree and WM_NCDESTROY comes back up, so a parent outlives its children.
    std::vector<std::pair<HWND, UINT>> expect = {
        {popup, WM_DESTROY}, {popup, WM_NCDESTROY},  {main, WM_DESTROY},     {kid, WM_DESTROY},
        {grandkid, WM_DESTROY}, {grandkid, WM_NCDESTROY}, {kid, WM_NCDESTROY}, {main, WM_NCDESTROY}};
    EXPECT_EQ(spy::pairs({WM_DESTROY, WM_NCDESTROY}), expect);
    for (HWND h : {main, kid, grandkid, popup}) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetFocus(), 0);
}

TEST(CoreDestroy, WindowStillAnswersDuringItsDestroy) {
    spy::start();
    HWND main = spy::top("main", WS_POPUP, 0, 0, 300, 200);
    HWND kid = spy::child(main, 1, 0, 0, 0, 50, 50);
    bool sawKid = false;
    spy::handlers()[WM_DESTROY] = [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        // The kid receives WM_DESTROY as well; the test for main keeps that second call from
        // overwriting the answer.
        if (h == main) sawKid = IsWindow(kid) && GetParent(kid) == main;
        return 0;
    };
    DestroyWindow(main);
    spy::handlers().clear();
    EXPECT_TRUE(sawKid);
}

TEST(CoreWindows, LongsWordsAndExtraBytes) {
    spy::start();
    WNDCLASS wc{};
    wc.lpfnWndProc = spy::proc;
    wc.cbWndExtra = 30;
    wc.hInstance = 0x100;
    wc.lpszClassName = "extra";
    RegisterClass(&wc);
    HWND w = CreateWindowEx(WS_EX_TOPMOST, "extra", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0x100, nullptr);
    // For a child window the menu argument carries the control id, read back below as GWW_ID.
    HWND c = CreateWindow("extra", "", WS_CHILD, 0, 0, 5, 5, w, (HMENU)42, 0x100, nullptr);
    EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & WS_POPUP, WS_POPUP);
    EXPECT_TRUE(GetWindowLong(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetWindowWord(c, GWW_ID), 42);
    EXPECT_EQ(GetWindowWord(c, GWW_HWNDPARENT), w);
    EXPECT_EQ(GetWindowWord(c, GWW_HINSTANCE), 0x100);
    // A long at 26 fills bytes 26 to 29, the last place that fits in 30. At 27 it would need byte
    // 30, so that read gives 0. The 0 returned here is the old value, as extra bytes start out
    // cleared.
    EXPECT_EQ(SetWindowLong(w, 26, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(w, 26), 0x12345678);
    // The low word is stored first, so the word at 26 is 0x5678 and 0x1234 lies at 28.
    EXPECT_EQ(GetWindowWord(w, 26), 0x5678);
    EXPECT_EQ(GetWindowLong(w, 27), 0) << "past the extra bytes";
    EXPECT_EQ(SetWindowWord(w, 0, 7), 0);
    EXPECT_EQ(GetWindowWord(w, 0), 7);
    // Replaces the procedure of this one window and returns the former one, which a subclass needs
    // to pass messages on.
    WNDPROC old = SetWindowProc(c, DefWindowProc);
    EXPECT_EQ(old, spy::proc);
    EXPECT_EQ(GetWindowProc(c), DefWindowProc);
}

TEST(CoreWindows, TreeWalksAndPoints) {
    spy::start();
    HWND a = spy::top("a", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND b = spy::top("b", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    HWND c1 = spy::child(a, 1, WS_VISIBLE, 0, 0, 50, 50);
    HWND c2 = spy::child(a, 2, WS_VISIBLE, 10, 10, 50, 50);
    EXPECT_EQ(GetTopWindow(0), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    // New children go to the bottom: the first created is the first child.
    EXPECT_EQ(GetWindow(a, GW_CHILD), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
    EXPECT_EQ(GetWindow(c2, GW_HWNDPREV), c1);
    // Both children cover 20,20; c1 wins because it is higher in the order. At 55,55 c1 has ended
    // at 50, so c2 is hit.
    EXPECT_EQ(WindowFromPoint({20, 20}), c1);
    EXPECT_EQ(WindowFromPoint({150, 150}), b);
    EXPECT_EQ(WindowFromPoint({55, 55}), c2);
    EXPECT_EQ(ChildWindowFromPoint(a, {55, 55}), c2);
    // A point inside the parent but on no child gives the parent itself; one outside the parent
    // gives 0.
    EXPECT_EQ(ChildWindowFromPoint(a, {150, 5}), a);
    EXPECT_EQ(ChildWindowFromPoint(a, {500, 5}), 0);
    EXPECT_EQ(WindowFromPoint({600, 400}), GetDesktopWindow());
    RECT d;
    GetClientRect(GetDesktopWindow(), &d);
    EXPECT_EQ(d.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(d.bottom, GetSystemMetrics(SM_CYSCREEN));

    std::vector<HWND> seen;
    // The callback is a plain function pointer, so the lambda captures nothing and the vector
    // travels through the LPARAM.
    EnumWindows([](HWND h, LPARAM l) -> BOOL {
        ((std::vector<HWND>*)l)->push_back(h);
        return TRUE;
    }, (LPARAM)&seen);
    EXPECT_EQ(seen, (std::vector<HWND>{b, a}));
    seen.clear();
    EnumChildWindows(a, [](HWND h, LPARAM l) -> BOOL {
        ((std::vector<HWND>*)l)->push_back(h);
        return TRUE;
    }, (LPARAM)&seen);
    EXPECT_EQ(seen, (std::vector<HWND>{c1, c2}));
    EXPECT_EQ(FindWindow("SPY", "a"), a);
    EXPECT_EQ(FindWindow(nullptr, "b"), b);
    EXPECT_EQ(FindWindow("spy", nullptr), b) << "the top one first";
    EXPECT_EQ(FindWindow("spy", "none"), 0);

    // SetParent keeps the position within the client area.
    EXPECT_EQ(SetParent(c2, b), a);
    RECT r;
    GetWindowRect(c2, &r);
    EXPECT_EQ(r.left, 110);
    EXPECT_EQ(r.top, 110);
    EXPECT_EQ(GetParent(c2), b);
}

TEST(CoreWindows, EnableWindowTakesFocusAway) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND c = spy::child(w, 1, WS_VISIBLE, 0, 0, 50, 50);
    SetFocus(c);
    ASSERT_EQ(GetFocus(), c);
    spy::log().clear();
    // The result is the earlier disabled state, not success: FALSE here means the window was
    // enabled before.
    EXPECT_FALSE(EnableWindow(c, FALSE)) << "it was enabled";
    EXPECT_FALSE(IsWindowEnabled(c));
    EXPECT_EQ(GetFocus(), 0);
    // The focus is lost before WM_ENABLE arrives.
    EXPECT_EQ(spy::messages({WM_KILLFOCUS, WM_ENABLE}, c), (std::vector<UINT>{WM_KILLFOCUS, WM_ENABLE}));
    EXPECT_TRUE(EnableWindow(c, FALSE)) << "already disabled";
    // A disabled window may still be given the focus by the program.
    SetFocus(c);
    EXPECT_EQ(GetFocus(), c);
    EXPECT_TRUE(EnableWindow(c, TRUE));
    EXPECT_EQ(spy::of(WM_ENABLE, c).back().wParam, TRUE);
}

TEST(CoreWindows, SystemMetricsOfTheLook) {
    spy::start();
    struct {
        // The full-screen height is the screen less one caption, 480 - 20 = 460, while the width
        // stays 640.
        int index, value;
    } table[] = {{SM_CYCAPTION, 20}, {SM_CXBORDER, 1}, {SM_CXDLGFRAME, 4}, {SM_CXFRAME, 4},
                 {SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17}, {SM_CXICON, 32}, {SM_CXSCREEN, 640},
                 {SM_CYSCREEN, 480}, {SM_CYFULLSCREEN, 460}, {SM_CXFULLSCREEN, 640}};
    for (auto& t : table) EXPECT_EQ(GetSystemMetrics(t.index), t.value) << t.index;
}

}  // namespace
