// Maximizing and restoring against what Windows 3.1 sends: WM_GETMINMAXINFO is asked before a
// window is maximized or restored and all four of its points are honoured; an icon is asked
// WM_QUERYOPEN before it opens, whichever way that is asked for, and stays an icon when it
// answers FALSE; and every way of opening the active icon gives the window the focus.
#include <gtest/gtest.h>

#include <functional>

#include "core_spy.h"
#include "sequence.h"

namespace {

using namespace w16test;

const std::vector<UINT> kPlacing = {WM_QUERYOPEN, WM_GETMINMAXINFO, WM_SHOWWINDOW,
                                    WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE,
                                    WM_ACTIVATE, WM_SETFOCUS};

// What the window answers to WM_GETMINMAXINFO: each point set, or left as Windows gives it.
struct MinMax {
    POINT maxSize{-1, -1}, maxPosition{-1, -1}, minTrack{-1, -1}, maxTrack{-1, -1};
};
MinMax g_answer;

void answerMinMax() {
    spy::handlers()[WM_GETMINMAXINFO] = [](HWND, UINT, WPARAM, LPARAM lParam) -> LRESULT {
        auto* mmi = (MINMAXINFO*)lParam;
        auto set = [](POINT& to, POINT v) {
            if (v.x >= 0) to = v;
        };
        set(mmi->ptMaxSize, g_answer.maxSize);
        set(mmi->ptMaxPosition, g_answer.maxPosition);
        set(mmi->ptMinTrackSize, g_answer.minTrack);
        set(mmi->ptMaxTrackSize, g_answer.maxTrack);
        return 0;
    };
}

RECT rectOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

struct Restoring : ::testing::Test {
    HWND w = 0;
    Watch watch;
    void SetUp() override {
        spy::start();
        g_answer = {};
        answerMinMax();
        w = spy::top("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 200, 150);
        spy::pump();
        watch = {kPlacing, {{w, "W"}}};
        spy::log().clear();
    }
    void TearDown() override { spy::handlers().clear(); }
    // A double click on the icon, as a person opens it.
    void doubleClickIcon() {
        RECT r = rectOf(w);
        int x = (r.left + r.right) / 2, y = r.top + 8;
        spy::click(x, y);
        spy::click(x, y);
        spy::pump();
    }
};

TEST_F(Restoring, MaximizingAsksFirstAndTakesAllFourPoints) {
    struct Case {
        const char* what;
        MinMax answer;
        RECT expected;
    } cases[] = {
        {"the size and place it asks", {{300, 200}, {20, 10}, {-1, -1}, {-1, -1}}, {20, 10, 320, 210}},
        {"no larger than the largest tracking size",
         {{500, 400}, {0, 0}, {-1, -1}, {400, 300}}, {0, 0, 400, 300}},
        {"no smaller than the smallest tracking size",
         {{50, 40}, {5, 5}, {120, 90}, {-1, -1}}, {5, 5, 125, 95}},
    };
    for (const Case& c : cases) {
        g_answer = c.answer;
        ShowWindow(w, SW_SHOWNORMAL);
        spy::pump();
        spy::log().clear();
        ShowWindow(w, SW_SHOWMAXIMIZED);
        spy::pump();
        EXPECT_EQ(rectOf(w), c.expected) << c.what;
        EXPECT_TRUE(IsZoomed(w)) << c.what;
        EXPECT_TRUE(followed({{w, WM_GETMINMAXINFO},
                              {w, WM_WINDOWPOSCHANGING},
                              {w, WM_WINDOWPOSCHANGED},
                              {w, WM_SIZE, sent | wparam, SIZE_MAXIMIZED},
                              {w, WM_WINDOWPOSCHANGING, sent | optional},
                              {w, WM_WINDOWPOSCHANGED, sent | optional}},
                             watch))
            << c.what;
    }
}

TEST_F(Restoring, RestoringAsksFirstAndKeepsTheNormalSizeWithinTheTrackingSizes) {
    struct Case {
        const char* what;
        int from;   // SW_SHOWMAXIMIZED or SW_SHOWMINIMIZED
        MinMax answer;
        RECT expected;
    } cases[] = {
        {"from maximized, as it was", SW_SHOWMAXIMIZED, {}, {100, 80, 300, 230}},
        {"from maximized, smaller now", SW_SHOWMAXIMIZED, {{-1, -1}, {-1, -1}, {-1, -1}, {150, 100}},
         {100, 80, 250, 180}},
        {"from an icon, larger now", SW_SHOWMINIMIZED, {{-1, -1}, {-1, -1}, {260, 170}, {-1, -1}},
         {100, 80, 360, 250}},
    };
    for (const Case& c : cases) {
        g_answer = {};
        ShowWindow(w, c.from);
        spy::pump();
        spy::log().clear();
        g_answer = c.answer;
        ShowWindow(w, SW_RESTORE);
        spy::pump();
        EXPECT_EQ(rectOf(w), c.expected) << c.what;
        std::vector<Expected> table = {{w, WM_QUERYOPEN},
                                       {w, WM_GETMINMAXINFO},
                                       {w, WM_WINDOWPOSCHANGING},
                                       {w, WM_WINDOWPOSCHANGED},
                                       {w, WM_SIZE, sent | wparam, SIZE_RESTORED},
                                       {w, WM_WINDOWPOSCHANGING, sent | optional},
                                       {w, WM_WINDOWPOSCHANGED, sent | optional},
                                       {w, WM_SETFOCUS, sent | optional}};
        if (c.from != SW_SHOWMINIMIZED) table.erase(table.begin());   // only an icon is asked
        EXPECT_TRUE(followed(table, watch)) << c.what;
        ShowWindow(w, SW_SHOWNORMAL);
        MoveWindow(w, 100, 80, 200, 150, TRUE);
        spy::pump();
    }
}

// The ways a person or a program opens an icon.
struct Way {
    const char* what;
    std::function<void(Restoring&)> open;
    bool maximizes = false;
    bool pressed = false;   // the button's press starts the icon's move, which places it again
};
const std::vector<Way>& ways() {
    static const std::vector<Way> all = {
        {"ShowWindow(SW_RESTORE)", [](Restoring& t) { ShowWindow(t.w, SW_RESTORE); }},
        {"ShowWindow(SW_SHOWNORMAL)", [](Restoring& t) { ShowWindow(t.w, SW_SHOWNORMAL); }},
        {"SC_RESTORE", [](Restoring& t) { SendMessage(t.w, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"a double click on the icon", [](Restoring& t) { t.doubleClickIcon(); }, false, true},
        {"SC_MAXIMIZE", [](Restoring& t) { SendMessage(t.w, WM_SYSCOMMAND, SC_MAXIMIZE, 0); },
         true},
    };
    return all;
}

std::vector<Expected> pressedFirst(const Way& way, std::vector<Expected> table) {
    if (way.pressed) {
        HWND w = table.front().hwnd;
        table.insert(table.begin(), {{w, WM_WINDOWPOSCHANGING, sent | optional},
                                     {w, WM_WINDOWPOSCHANGED, sent | optional}});
    }
    return table;
}

// An icon opened: asked first, then placed (raised too, where the way raises it), then the
// focus as given.
std::vector<Expected> opened(const Way& way, HWND w, Expected focus) {
    return pressedFirst(way, {{w, WM_QUERYOPEN},
                              {w, WM_GETMINMAXINFO},
                              {w, WM_WINDOWPOSCHANGING},
                              {w, WM_WINDOWPOSCHANGED},
                              {w, WM_SIZE},
                              {w, WM_WINDOWPOSCHANGING, sent | optional},
                              {w, WM_WINDOWPOSCHANGED, sent | optional},
                              focus});
}

TEST_F(Restoring, AnIconIsAskedWmQueryOpenFirstAndFalseKeepsItAnIcon) {
    for (const Way& way : ways()) {
        for (BOOL answer : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(way.what) + (answer ? ", TRUE" : ", FALSE"));
            ShowWindow(w, SW_SHOWMINIMIZED);
            spy::pump();
            RECT icon = rectOf(w);
            spy::handlers()[WM_QUERYOPEN] = [=](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
                return answer;
            };
            spy::log().clear();
            way.open(*this);
            spy::pump();
            spy::handlers().erase(WM_QUERYOPEN);
            if (!answer) {
                EXPECT_TRUE(IsIconic(w));
                EXPECT_EQ(rectOf(w), icon);
                EXPECT_TRUE(followed(pressedFirst(way, {{w, WM_QUERYOPEN}}), watch))
                    << "asked, and nothing else";
                continue;
            }
            EXPECT_FALSE(IsIconic(w));
            EXPECT_EQ(IsZoomed(w), way.maximizes);
            EXPECT_TRUE(followed(opened(way, w, {w, WM_SETFOCUS, sent | optional}), watch));
            ShowWindow(w, SW_SHOWNORMAL);
            spy::pump();
        }
    }
}

// Windows 3.1: SW_SHOWMINIMIZED activates the window (the Win32 recordings show it handing
// activation on); 3.1 holds. The active icon has no focus, and opening it in any way gives the
// window the focus, after it has its place.
TEST_F(Restoring, EveryWayOfOpeningTheActiveIconGivesTheFocus) {
    for (const Way& way : ways()) {
        SCOPED_TRACE(way.what);
        ShowWindow(w, SW_SHOWMINIMIZED);
        spy::pump();
        ASSERT_EQ(GetActiveWindow(), w) << "SW_SHOWMINIMIZED activates (Windows 3.1)";
        ASSERT_EQ(GetFocus(), 0) << "an active icon holds no focus";
        spy::log().clear();
        way.open(*this);
        spy::pump();
        EXPECT_EQ(GetActiveWindow(), w);
        EXPECT_EQ(GetFocus(), w);
        EXPECT_TRUE(followed(opened(way, w, {w, WM_SETFOCUS, sent | wparam, 0}), watch));
        ShowWindow(w, SW_SHOWNORMAL);
        spy::pump();
    }
}

// A window that hands the focus to a child in WM_SETFOCUS, as a program does, has it there.
TEST_F(Restoring, TheFocusGoesWhereTheWindowHandsIt) {
    HWND field = spy::child(w, 1, WS_VISIBLE, 10, 10, 80, 20);
    spy::handlers()[WM_SETFOCUS] = [this, field](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        if (h == w) SetFocus(field);
        return 0;
    };
    ShowWindow(w, SW_SHOWMINIMIZED);
    spy::pump();
    ShowWindow(w, SW_RESTORE);
    spy::pump();
    EXPECT_EQ(GetFocus(), field);
}

}  // namespace
