// The message queue: sends nest, posts wait their turn, WM_PAINT only when nothing else waits,
// WM_QUIT after everything posted, timers last, filters.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core_spy.h"

namespace {

// Puts messages in by PostMessage, SendMessage, timers and host events, then checks the order in
// which they come out again. Each test begins with spy::start(), which gives it the spy classes
// and an empty log. Where order matters, most tests draw messages one at a time with GetMessage or
// PeekMessage; the others let spy::pump() dispatch everything and look at what the window
// procedure recorded. The three message numbers are consecutive, so kA to kC also serves as a
// filter range.
constexpr UINT kA = WM_USER + 100, kB = WM_USER + 101, kC = WM_USER + 102;

TEST(CoreQueue, SendNestsWhilePostWaits) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP, 0, 0, 10, 10);
    std::vector<std::string> trace;
    spy::handlers()[kA] = [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        trace.push_back("A begins");
        PostMessage(h, kC, 0, 0);
        // kC is already posted here, yet this send runs the kB handler to its end first and brings
        // back its 42.
        LRESULT r = SendMessage(h, kB, 0, 0);
        trace.push_back("A ends with " + std::to_string(r));
        return 1;
    };
    spy::handlers()[kB] = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        trace.push_back("B");
        return 42;
    };
    spy::handlers()[kC] = [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        trace.push_back("C");
        return 0;
    };
    EXPECT_EQ(SendMessage(w, kA, 0, 0), 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"A begins", "B", "A ends with 42"}));
    spy::pump();
    EXPECT_EQ(trace.back(), "C");
    // The handlers capture local variables by reference and sit in a static map, so they must go
    // before this test returns.
    spy::handlers().clear();
}

TEST(CoreQueue, PaintOnlyWhenNothingElseWaitsParentsFirst) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND c = spy::child(w, 1, WS_VISIBLE, 10, 10, 20, 20);
    // Uses up the paints caused by creation, so that the ones seen below come from the
    // InvalidateRect that follows.
    spy::pump();
    InvalidateRect(w, nullptr, TRUE);
    PostMessage(w, kA, 0, 0);
    PostMessage(c, kB, 0, 0);
    MSG m;
    std::vector<std::pair<HWND, UINT>> got;
    // Bounded to four because GetMessage sleeps on an empty queue; a fifth call would hang the
    // test.
    for (int i = 0; i < 4 && GetMessage(&m, 0, 0, 0); ++i) {
        got.push_back({m.hwnd, m.message});
        // Dispatching is what paints and validates. Without it the paint of w would be handed out
        // again and the child's turn would not come.
        DispatchMessage(&m);
    }
    std::vector<std::pair<HWND, UINT>> expect = {{w, kA}, {c, kB}, {w, WM_PAINT}, {c, WM_PAINT}};
    EXPECT_EQ(got, expect);
    // Painting validated both: nothing waits now.
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    // WM_PAINT stays in the queue until the window is painted.
    InvalidateRect(c, nullptr, FALSE);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT) << "not painted, so asked again";
    ValidateRect(c, nullptr);
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST(CoreQueue, QuitComesAfterEverythingPostedWithItsCode) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PostMessage(w, kA, 0, 0);
    // Called between the two posts on purpose: kB is posted after the quit and must still come out
    // before it.
    PostQuitMessage(123);
    PostMessage(w, kB, 0, 0);
    InvalidateRect(w, nullptr, TRUE);
    MSG m;
    std::vector<UINT> got;
    // GetMessage returns 0 for WM_QUIT but still fills m, so the loop ends with the quit code
    // readable in m.wParam.
    while (GetMessage(&m, 0, 0, 0)) {
        got.push_back(m.message);
        DispatchMessage(&m);
    }
    EXPECT_EQ(got, (std::vector<UINT>{kA, kB}));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 123);
    // The quit is taken once; the paint still waits.
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
}

TEST(CoreQueue, PeekFiltersAndNoRemove) {
    spy::start();
    HWND a = spy::top("a", WS_POPUP, 0, 0, 10, 10);
    HWND b = spy::top("b", WS_POPUP, 0, 0, 10, 10);
    HWND ac = spy::child(a, 1, 0, 0, 0, 5, 5);
    PostMessage(a, kA, 1, 0);
    PostMessage(b, kB, 2, 0);
    PostMessage(ac, kC, 3, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, kB);
    // Takes kC from behind kA and kB: the filter skips messages that do not match and leaves them
    // in their order.
    ASSERT_TRUE(PeekMessage(&m, 0, kC, kC, PM_REMOVE));
    EXPECT_EQ(m.hwnd, ac);
    EXPECT_EQ(m.wParam, 3);
    EXPECT_FALSE(PeekMessage(&m, a, kB, kB, PM_REMOVE)) << "b's message is not a's";
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kA);
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kB) << "still there after the look without removing";
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessage(0x7777, kA, 0, 0)) << "no such window";

    // A range without WM_PAINT never gets a window's paint; the whole range does.
    HWND shown = spy::top("shown", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    InvalidateRect(shown, nullptr, TRUE);
    EXPECT_FALSE(PeekMessage(&m, 0, kA, kC, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(m.message, (UINT)WM_PAINT);
    EXPECT_EQ(m.hwnd, shown);
}

// At namespace scope because a timer procedure is a plain function and cannot capture a local
// counter.
int g_procTicks = 0;
void tickProc(HWND, UINT msg, UINT id, DWORD) {
    if (msg == WM_TIMER) ++g_procTicks;
}

TEST(CoreQueue, TimersComeLastAndRepeat) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(SetTimer(w, 5, 20, nullptr));
    // Without a window the id passed in does not count; the returned one is needed for KillTimer
    // below.
    UINT anon = SetTimer(0, 0, 20, tickProc);
    ASSERT_NE(anon, 0u);
    // Longer than the 20 ms period, so both timers are already due when kA is posted and the test
    // really compares their priority.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    PostMessage(w, kA, 0, 0);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, kA) << "posted messages before timers";
    int windowTicks = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    // Three ticks of 20 ms take about 60 ms, so 300 ms leaves room for a slow machine. The time is
    // checked between messages, which works because the running timers keep waking GetMessage.
    while (std::chrono::steady_clock::now() < until && (windowTicks < 3 || g_procTicks < 3)) {
        GetMessage(&m, 0, 0, 0);
        if (m.message == WM_TIMER && m.hwnd == w) {
            EXPECT_EQ(m.wParam, 5);
            ++windowTicks;
        }
        DispatchMessage(&m);
    }
    EXPECT_GE(windowTicks, 3);
    EXPECT_GE(g_procTicks, 3) << "a timer with a procedure calls it from DispatchMessage";
    EXPECT_TRUE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 5));
    KillTimer(0, anon);
    // Waits past one full period, so a timer that survived KillTimer would show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
}

TEST(CoreQueue, GetMessageSleepsUntilInputOrATimerWakesIt) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // Typed text goes to the window with the focus, so the WM_CHAR below depends on this.
    SetFocus(w);
    spy::pump();
    std::thread typist([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        w16host::Event e;
        e.kind = w16host::EventKind::Text;
        e.text = "x";
        w16host::pushEvent(e);
    });
    auto start = std::chrono::steady_clock::now();
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    typist.join();
    EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(m.wParam, 'x');
    // The clock starts after the thread does, so the wait may measure a little under 60 ms; the
    // bound is 50. The timer check below likewise allows 30 for 40.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    SetTimer(w, 1, 40, nullptr);
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    KillTimer(w, 1);
    PostMessage(w, kA, 0, 0);
    // Returns at once because kA already waits, and leaves it in the queue for the PeekMessage
    // that follows.
    EXPECT_TRUE(WaitMessage());
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kA);
}

TEST(CoreQueue, BroadcastReachesEveryTopLevelWindow) {
    spy::start();
    HWND a = spy::top("a", WS_POPUP, 0, 0, 10, 10);
    HWND b = spy::top("b", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND c = spy::child(a, 1, 0, 0, 0, 5, 5);
    spy::log().clear();
    SendMessage(HWND_BROADCAST, kA, 9, 0);
    auto got = spy::of(kA);
    ASSERT_EQ(got.size(), 2u);
    // b was created last and is therefore on top, and the broadcast goes from the top down. The
    // hidden window a is reached as well.
    EXPECT_EQ(got[0].hwnd, b);
    EXPECT_EQ(got[1].hwnd, a);
    EXPECT_TRUE(spy::of(kA, c).empty());
    spy::log().clear();
    PostMessage(HWND_BROADCAST, kB, 0, 0);
    EXPECT_TRUE(spy::of(kB).empty()) << "posted: not yet";
    spy::pump();
    EXPECT_EQ(spy::of(kB).size(), 2u);
}

}  // namespace
