// A window procedure may destroy its own window while it answers any message the system sends
// it. Whatever the system was doing with that window then stops short: the window hears nothing
// after its WM_NCDESTROY, the call returns what it returns for a window that went away, and the
// next window opened works as usual.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "core_spy.h"

namespace {

constexpr long kAny = -12345;   // the call's result is not the point of the case

struct Case {
    const char* what;
    UINT dieOn;                      // the message whose answer destroys the window
    std::function<HWND()> make;      // the window, made before dieOn is armed (none: act makes it)
    std::function<long(HWND)> act;   // what the program or the user does
    long result = kAny;
};
// Printed as its words: a test's full name must not hold addresses, which change each build.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

HWND shown() { return spy::top("victim", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150); }

HWND withScrollBar() {
    return spy::top("victim", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 20, 20, 200, 150);
}

// A second window, active, so that the victim is not.
HWND behindAnother() {
    HWND victim = shown();
    HWND other = spy::top("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 20, 200, 150);
    SetActiveWindow(other);
    return victim;
}

HWND childOfShown() { return spy::child(shown(), 1, WS_VISIBLE, 10, 10, 50, 30); }

HWND none() { return 0; }

long create(HWND) { return spy::top("victim", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150); }

long clickIn(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    spy::click(r.left + 60, r.top + 60);
    spy::pump();
    return kAny;
}

// The down arrow of the vertical scroll bar: pressed, it scrolls until let go.
long clickScrollArrow(HWND h) {
    RECT c;
    GetClientRect(h, &c);
    POINT p{c.right + GetSystemMetrics(SM_CXVSCROLL) / 2, c.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2};
    ClientToScreen(h, &p);
    spy::click(p.x, p.y);
    spy::pump();
    return kAny;
}

// Each case starts with no windows left by the one before.
void closeAll() {
    std::vector<HWND> all;
    EnumWindows([](HWND h, LPARAM list) { return ((std::vector<HWND>*)list)->push_back(h), TRUE; },
                (LPARAM)&all);
    for (HWND h : all) DestroyWindow(h);
}

std::vector<Case> cases() {
    return {
        {"creating: asked its size limits", WM_GETMINMAXINFO, none, create, 0},
        {"creating: WM_NCCREATE", WM_NCCREATE, none, create, 0},
        {"creating: its client area measured", WM_NCCALCSIZE, none, create, 0},
        {"creating: WM_CREATE", WM_CREATE, none, create, 0},
        {"creating: told its size", WM_SIZE, none, create, 0},
        {"creating: told its place", WM_MOVE, none, create, 0},
        {"creating: shown", WM_SHOWWINDOW, none, create, 0},
        {"creating: activated", WM_ACTIVATE, none, create, 0},
        {"creating: given the focus", WM_SETFOCUS, none, create, 0},
        {"moved: asked first", WM_WINDOWPOSCHANGING, shown,
         [](HWND h) { return (long)SetWindowPos(h, 0, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         FALSE},
        {"sized: its client area measured", WM_NCCALCSIZE, shown,
         [](HWND h) { return (long)SetWindowPos(h, 0, 0, 0, 250, 180, SWP_NOMOVE | SWP_NOZORDER); },
         FALSE},
        {"moved: told its new place", WM_MOVE, shown,
         [](HWND h) { return (long)SetWindowPos(h, 0, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         TRUE},
        {"hidden", WM_SHOWWINDOW, shown, [](HWND h) { return (long)ShowWindow(h, SW_HIDE); }, TRUE},
        {"minimized", WM_WINDOWPOSCHANGING, shown,
         [](HWND h) { return (long)ShowWindow(h, SW_MINIMIZE); }, TRUE},
        {"maximized", WM_WINDOWPOSCHANGING, shown,
         [](HWND h) { return (long)ShowWindow(h, SW_SHOWMAXIMIZED); }, TRUE},
        {"disabled", WM_CANCELMODE, shown, [](HWND h) { return (long)EnableWindow(h, FALSE); }, FALSE},
        {"activated: its caption", WM_NCACTIVATE, behindAnother,
         [](HWND h) { return (long)SetActiveWindow(h); }, kAny},
        {"activated", WM_ACTIVATE, behindAnother, [](HWND h) { return (long)SetActiveWindow(h); }, kAny},
        {"a child given the focus", WM_SETFOCUS, childOfShown,
         [](HWND h) { return (long)SetFocus(h); }, kAny},
        {"painted at once", WM_PAINT, shown,
         [](HWND h) {
             InvalidateRect(h, nullptr, TRUE);
             UpdateWindow(h);
             return kAny;
         }},
        {"painted from the queue", WM_PAINT, shown,
         [](HWND h) {
             InvalidateRect(h, nullptr, TRUE);
             spy::pump();
             return kAny;
         }},
        {"clicked: hit-tested", WM_NCHITTEST, shown, clickIn},
        {"clicked: asked for its cursor", WM_SETCURSOR, shown, clickIn},
        {"clicked while another is active", WM_MOUSEACTIVATE, behindAnother, clickIn},
        {"its scroll arrow held down", WM_VSCROLL, withScrollBar, clickScrollArrow},
        {"sized from its system menu", WM_GETMINMAXINFO, shown,
         [](HWND h) {
             spy::key(VK_ESCAPE, true);   // ends the sizing should it go on
             return (long)SendMessage(h, WM_SYSCOMMAND, SC_SIZE, 0);
         }},
    };
}

// What the victim heard after its WM_NCDESTROY.
std::vector<UINT> heardAfterItsEnd(HWND victim) {
    std::vector<UINT> after;
    bool ended = false;
    for (const spy::Msg& m : spy::log()) {
        if (m.hwnd != victim) continue;
        if (ended) after.push_back(m.msg);
        if (m.msg == WM_NCDESTROY) ended = true;
    }
    return after;
}

class CoreGone : public testing::TestWithParam<Case> {};

TEST_P(CoreGone, StopsWhatTheSystemWasDoingWithIt) {
    const Case& c = GetParam();
    spy::start();
    closeAll();
    HWND made = c.make();
    spy::pump();
    spy::log().clear();
    HWND victim = 0;
    spy::handlers()[c.dieOn] = [&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (!victim && (!made || h == made)) {
            victim = h;
            DestroyWindow(h);
            return 0;
        }
        return DefWindowProc(h, msg, wParam, lParam);
    };
    long result = c.act(made);
    spy::pump();
    spy::handlers().clear();

    ASSERT_NE(victim, 0) << "the window never heard the message";
    if (made) {
        EXPECT_EQ(victim, made);
    }
    EXPECT_FALSE(IsWindow(victim));
    EXPECT_EQ(heardAfterItsEnd(victim), std::vector<UINT>{});
    if (c.result != kAny) {
        EXPECT_EQ(result, c.result);
    }

    // The next window opened works: a click activates it and reaches it.
    HWND next = spy::top("next", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    ASSERT_NE(next, 0);
    spy::pump();
    spy::log().clear();
    clickIn(next);
    EXPECT_EQ(GetActiveWindow(), next);
    EXPECT_EQ(spy::of(WM_LBUTTONDOWN, next).size(), 1u);
    closeAll();
}

// "moved: asked first" names its test Moved_AskedFirst.
std::string nameOf(const testing::TestParamInfo<Case>& info) {
    std::string name;
    bool up = true;
    for (const char* p = info.param.what; *p; ++p) {
        if (isalnum((unsigned char)*p)) {
            name += up ? (char)toupper((unsigned char)*p) : *p;
            up = false;
        } else if (*p == ':') {
            name += '_';
            up = true;
        } else {
            up = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(WhileItAnswers, CoreGone, testing::ValuesIn(cases()), nameOf);

}  // namespace
