// Z-order: top-most windows above the others, HWND_BOTTOM ending top-most, insertion after a
// given window, owned windows above their owners, and SetWindowPos's messages and flags.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core_spy.h"

namespace {

// Windows are stacked, moved, shown and sized, and the result is read back through the window
// calls themselves. This walk from the front window to the last gives the exact list the top-level
// tests compare, so one extra top-level window would fail them. The restacking test runs a table
// whose rows build on each other; the later tests check owners, siblings, the messages a change
// sends, the icon and maximized states, and frame sizes. Where messages are compared, the spy's
// log is cleared first so that those from creation do not count.
std::vector<HWND> order() {
    std::vector<HWND> out;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

// Reads the style bit, not the place in the order: a window can lead the list without being
// top-most.
bool topmost(HWND h) { return (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// One SetWindowPos a row, in turn, each on the order the rows before it left.
struct Restack {
    const char* window;
    // Looked up among the test's windows first, then among the constants.
    const char* after;   // a window, or one of the HWND_ constants
    // Used by the one row whose flags lack SWP_NOMOVE; the others pass 0.
    int x, y;
    UINT flags;
    const char* order;   // afterwards, top first
    int topmost;         // the window's WS_EX_TOPMOST afterwards; -1: not asked
    const char* why;
};

// Restacks and nothing more. Activation also raises a window, so without SWP_NOACTIVATE a row
// could not tell which of the two moved it.
constexpr UINT kStay = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

// The rows start from "panel c b a". The first puts a at HWND_TOP, which is still below the
// top-most panel: "panel a c b". The second lifts b over panel: "b panel a c". A row added,
// removed or moved changes what the rows after it must expect.
const Restack kRestacks[] = {
    {"a", "HWND_TOP", 0, 0, kStay, "panel a c b", -1, "HWND_TOP is the top of the normal band"},
    {"b", "HWND_TOPMOST", 0, 0, kStay, "b panel a c", 1, "HWND_TOPMOST joins the top band"},
    {"panel", "HWND_BOTTOM", 0, 0, kStay, "b a c panel", 0, "HWND_BOTTOM ends the top-most state"},
    {"panel", "HWND_TOP", 0, 0, kStay, "b panel a c", -1, "then HWND_TOP raises within the normal band"},
    {"c", "panel", 0, 0, kStay, "b panel c a", -1, "directly behind a given window"},
    {"a", "b", 0, 0, kStay, "b a panel c", 1, "behind a top-most window: it joins that band"},
    {"a", "HWND_NOTOPMOST", 0, 0, kStay, "b a panel c", 0, "HWND_NOTOPMOST leaves the order"},
    {"c", "HWND_TOPMOST", 5, 5, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, "b a panel c", -1,
     "SWP_NOZORDER leaves the order"},
    {"c", "HWND_TOP", 0, 0, SWP_NOMOVE | SWP_NOSIZE, "b c a panel", -1,
     "without SWP_NOACTIVATE the window is activated, which brings it up within its band"},
};

TEST(CoreZOrder, TopMostBandBottomAndInsertAfter) {
    spy::start();
    const std::map<std::string, HWND> constants = {{"HWND_TOP", HWND_TOP},
                                                   {"HWND_TOPMOST", HWND_TOPMOST},
                                                   {"HWND_BOTTOM", HWND_BOTTOM},
                                                   {"HWND_NOTOPMOST", HWND_NOTOPMOST}};
    std::map<std::string, HWND> named;
    named["a"] = spy::top("a", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    named["b"] = spy::top("b", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    named["panel"] = spy::top("panel", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, WS_EX_TOPMOST);
    named["c"] = spy::top("c", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    // Turns handles back into names, so a failure prints a readable order. A window missing from
    // the map adds nothing to the string.
    auto orderNamed = [&] {
        std::string out;
        for (HWND h : order())
            for (const auto& [name, window] : named)
                if (window == h) out += (out.empty() ? "" : " ") + name;
        return out;
    };
    // Creation order is a, b, panel, c. Each goes on top of the ones before, except c, which stops
    // beneath the top-most panel.
    EXPECT_EQ(orderNamed(), "panel c b a") << "a new window stays under the top-most one";
    for (const Restack& r : kRestacks) {
        SCOPED_TRACE(std::string(r.window) + " after " + r.after + ": " + r.why);
        HWND window = named.at(r.window);
        // A name found in neither map makes at() throw, so a misspelt row fails instead of
        // stacking somewhere unintended.
        HWND after = named.count(r.after) ? named.at(r.after) : constants.at(r.after);
        // The zero width and height are ignored, since every row carries SWP_NOSIZE.
        SetWindowPos(window, after, r.x, r.y, 0, 0, r.flags);
        EXPECT_EQ(orderNamed(), r.order);
        if (r.topmost >= 0) {
            EXPECT_EQ(topmost(window), r.topmost == 1);
        }
    }
    // The last row is the one without SWP_NOACTIVATE.
    EXPECT_EQ(GetActiveWindow(), named.at("c")) << "the last row activated c";
}

TEST(CoreZOrder, OwnedWindowsStayAboveTheirOwners) {
    spy::start();
    HWND owner = spy::top("owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND owned = spy::top("owned", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, owner);
    HWND other = spy::top("other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    // other was made last and is in front; owned stands directly before its owner.
    EXPECT_EQ(order(), (std::vector<HWND>{other, owned, owner}));
    BringWindowToTop(owner);
    EXPECT_EQ(order(), (std::vector<HWND>{owned, owner, other})) << "the owned popup comes along";
    // Taken literally, HWND_BOTTOM would give owner, other, owned. The popup stops just above its
    // owner instead, so the order stays as it was.
    SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{owned, owner, other})) << "never below its owner";
    // Activating the popup brings its owner up with it.
    BringWindowToTop(other);
    EXPECT_EQ(order(), (std::vector<HWND>{other, owned, owner}));
    SetActiveWindow(owned);
    EXPECT_EQ(order(), (std::vector<HWND>{owned, owner, other}));
    // The call names the owner, yet the style is checked on the popup: the change has to spread to
    // owned windows.
    SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_TRUE(topmost(owned)) << "a top-most owner makes its popups top-most";
}

TEST(CoreZOrder, ChildrenRestackAmongSiblings) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND c1 = spy::child(w, 1, WS_VISIBLE, 0, 0, 10, 10);
    HWND c2 = spy::child(w, 2, WS_VISIBLE, 0, 0, 10, 10);
    HWND c3 = spy::child(w, 3, WS_VISIBLE, 0, 0, 10, 10);
    auto kids = [&] {
        std::vector<HWND> out;
        for (HWND h = GetWindow(w, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
        return out;
    };
    // Children list in creation order, first made on top, the reverse of what new top-level
    // windows do.
    EXPECT_EQ(kids(), (std::vector<HWND>{c1, c2, c3}));
    BringWindowToTop(c3);
    EXPECT_EQ(kids(), (std::vector<HWND>{c3, c1, c2}));
    // SWP_NOACTIVATE is left out here and in the next call, so the final check can show that
    // restacking a child leaves w active.
    SetWindowPos(c3, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(kids(), (std::vector<HWND>{c1, c2, c3}));
    // Inserting after c2 moves c1 back one place, from the front to second.
    SetWindowPos(c1, c2, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(kids(), (std::vector<HWND>{c2, c1, c3}));
    EXPECT_EQ(GetActiveWindow(), w) << "children are never activated";
}

TEST(CoreZOrder, SetWindowPosMessagesAndMoves) {
    spy::start();
    HWND w = spy::top("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    spy::pump();
    spy::log().clear();
    // SWP_NOZORDER makes the 0 given as the insert-after window irrelevant, and SWP_NOSIZE does
    // the same for the zero size.
    SetWindowPos(w, 0, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(spy::messages({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}))
        << "only moved: no WM_SIZE";
    spy::log().clear();
    // The position is already 30, 40 and just the size changes, so this is the mirror case:
    // WM_SIZE without WM_MOVE.
    MoveWindow(w, 30, 40, 250, 160, TRUE);
    EXPECT_EQ(spy::messages({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right - r.left, 250);

    // WM_WINDOWPOSCHANGING may change what happens.
    spy::handlers()[WM_WINDOWPOSCHANGING] = [](HWND, UINT, WPARAM, LPARAM l) -> LRESULT {
        // lParam points to the WINDOWPOS the call is about to apply, so a write here changes the
        // move itself.
        auto* wp = (WINDOWPOS*)l;
        wp->x = 77;
        return 0;
    };
    // Asks for 5, 5. The handler replaces x with 77 and leaves y alone, so the window lands at 77,
    // 5.
    SetWindowPos(w, 0, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Removed before the hide and show below, which would otherwise run it too.
    spy::handlers().clear();
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 77);
    EXPECT_EQ(r.top, 5);

    // Show and hide through SetWindowPos.
    SetWindowPos(w, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_FALSE(IsWindowVisible(w));
    // Without SWP_NOACTIVATE, showing the window also activates it, as the last check expects.
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(GetActiveWindow(), w);
}

TEST(CoreZOrder, MinimizeMaximizeRestore) {
    spy::start();
    HWND w = spy::top("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    // Drops the messages of creation, so a WM_SIZE found below comes from minimizing.
    spy::log().clear();
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_TRUE(IsWindowVisible(w)) << "an icon at the bottom of the screen";
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON)) << "the icon alone";
    EXPECT_GT(r.bottom, GetSystemMetrics(SM_CYSCREEN) - 72) << "at the bottom, its title below";
    auto sizes = spy::of(WM_SIZE, w);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_MINIMIZED);
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right - r.left, 200);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(w));
    RECT c;
    GetClientRect(w, &c);
    EXPECT_EQ(c.right, GetSystemMetrics(SM_CXSCREEN)) << "the frame lies off the screen";
    ShowWindow(w, SW_RESTORE);
    // The first restore checked left and width; this one checks top and height.
    GetWindowRect(w, &r);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.bottom - r.top, 150);
}

// The restored rectangle stays known while a window is an icon or fills the screen: a program
// that keeps its window's place on closing keeps that one.
TEST(CoreZOrder, PlacementGivesTheRestoredRectangleInEveryState) {
    spy::start();
    HWND w = spy::top("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    // Moves away from the creation rectangle, so a placement that remembered the original one
    // would fail. The normal rectangle becomes 30, 40 to 250, 210, as 30 + 220 = 250 and 40 + 170
    // = 210.
    MoveWindow(w, 30, 40, 220, 170, TRUE);
    // A show of -1 skips ShowWindow and checks the window as it stands; atIcon selects which
    // minimized position is expected.
    struct Step { const char* does; int show; UINT showCmd; bool atIcon; };
    // The steps run on one window, so their order counts: the fifth minimizes from the maximized
    // state the fourth left.
    const Step steps[] = {
        {"normal", -1, SW_SHOWNORMAL, false},
        {"minimized", SW_MINIMIZE, SW_SHOWMINIMIZED, true},
        {"restored", SW_RESTORE, SW_SHOWNORMAL, false},
        {"maximized", SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED, false},
        {"minimized from maximized", SW_MINIMIZE, SW_SHOWMINIMIZED, true},
        {"restored again", SW_RESTORE, SW_SHOWNORMAL, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.does);
        if (s.show >= 0) ShowWindow(w, s.show);
        WINDOWPLACEMENT p{};
        // GetWindowPlacement expects the structure's size to be filled in before the call.
        p.length = sizeof p;
        ASSERT_TRUE(GetWindowPlacement(w, &p));
        EXPECT_EQ(p.showCmd, s.showCmd);
        RECT normal = p.rcNormalPosition;
        EXPECT_EQ(normal.left, 30);
        EXPECT_EQ(normal.top, 40);
        EXPECT_EQ(normal.right, 250);
        EXPECT_EQ(normal.bottom, 210);
        RECT now;
        GetWindowRect(w, &now);
        if (s.atIcon) {
            EXPECT_EQ(p.ptMinPosition.x, now.left);
            EXPECT_EQ(p.ptMinPosition.y, now.top);
        } else {
            // An opened icon leaves no position behind: after each restore the value is -1 again.
            EXPECT_EQ(p.ptMinPosition.x, -1);
        }
    }
    WINDOWPLACEMENT none{};
    EXPECT_FALSE(GetWindowPlacement(0, &none));
}

// AdjustWindowRect gives the window rectangle around a client rectangle: a window made that
// size has exactly that client area.
TEST(CoreZOrder, AdjustWindowRectFitsTheClientArea) {
    spy::start();
    struct Case { const char* name; DWORD style; DWORD exStyle; bool menu; };
    const Case cases[] = {
        {"overlapped window", WS_OVERLAPPEDWINDOW, 0, false},
        {"overlapped window with a menu", WS_OVERLAPPEDWINDOW, 0, true},
        {"caption and border", WS_CAPTION | WS_SYSMENU, 0, false},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, false},
        {"modal frame", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, false},
        {"border", WS_POPUP | WS_BORDER, 0, false},
        {"none", WS_POPUP, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r = {0, 0, 260, 70};
        // r grows outward from the client area, so its left and top become zero or negative while
        // right and bottom grow.
        AdjustWindowRectEx(&r, c.style, c.menu, c.exStyle);
        HMENU menu = 0;
        if (c.menu) {
            // One short item keeps the bar to a single row, the height AdjustWindowRectEx allows
            // for; a wrapped bar would take more from the client area.
            menu = CreateMenu();
            AppendMenu(menu, MF_STRING, 1, "&File");
        }
        HWND w = CreateWindowEx(c.exStyle, "spy", "w", c.style | WS_VISIBLE, 100, 100,
                                r.right - r.left, r.bottom - r.top, 0, menu, 0x100, nullptr);
        ASSERT_NE(w, 0);
        RECT client;
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, 260);
        EXPECT_EQ(client.bottom, 70);
        POINT origin = {0, 0};
        ClientToScreen(w, &origin);
        // The frame's thickness is -r.left. If left were -4, the client area of a window at 100
        // would start at 104.
        EXPECT_EQ(origin.x, 100 - r.left);
        EXPECT_EQ(origin.y, 100 - r.top);
        // AdjustWindowRect takes no extended style and is given FALSE for the menu, so the two
        // results are comparable just for rows with neither.
        if (!c.exStyle && !c.menu) {
            RECT same = {0, 0, 260, 70};
            AdjustWindowRect(&same, c.style, FALSE);
            EXPECT_TRUE(EqualRect(&same, &r));
        }
        DestroyWindow(w);
    }
}

}  // namespace
