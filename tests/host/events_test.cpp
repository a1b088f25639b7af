// The host's input queue and its one sleep: order of injected input, and waking for watched
// descriptors, for input from another thread, and for the timeout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "event_text.h"
#include "testroot.h"

using namespace w16host;
using Clock = std::chrono::steady_clock;

namespace {

Event key(EventKind kind, int vk, unsigned mods = 0) {
    Event e;
    e.kind = kind;
    e.vk = vk;
    e.mods = mods;
    return e;
}

struct Pipe {
    int r = -1, w = -1;
    Pipe() {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        r = fds[0];
        w = fds[1];
    }
    ~Pipe() {
        unwatchFd(r);
        close(r);
        close(w);
    }
    void send(char c = 'x') { ASSERT_EQ(write(w, &c, 1), 1); }
};

}  // namespace

TEST(HostQueue, InjectedInputComesOutInOrderWithItsFields) {
    w16test::freshRoot();
    Event text;
    text.kind = EventKind::Text;
    text.text = "\xe4\xb8\x80";   // 一
    Event click;
    click.kind = EventKind::ButtonDown;
    click.button = 2;
    click.x = 17;
    click.y = 400;
    pushEvent(key(EventKind::KeyDown, 'Q', ModCtrl | ModShift));
    pushEvent(text);
    pushEvent(click);
    pushEvent(key(EventKind::KeyUp, 'Q', ModCtrl));
    EXPECT_EQ(hosttest::drainQueue(),
              "down:Q/SC text:\xe4\xb8\x80 press2:17,400 up:Q/C");
    Event none;
    EXPECT_FALSE(pollEvent(none));
}

TEST(HostWait, WakesForAWatchedPipeAndRunsItsCallback) {
    w16test::freshRoot();
    Pipe p;
    std::string got;
    watchFd(p.r, [&] {
        char c;
        if (read(p.r, &c, 1) == 1) got += c;
    });
    // Already readable: the wait returns at once (a long timeout would hang the test).
    p.send('a');
    waitEvents(60000);
    EXPECT_EQ(got, "a");

    // Becomes readable while the program sleeps with no timeout at all.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        p.send('b');
    });
    waitEvents(-1);
    writer.join();
    EXPECT_EQ(got, "ab");
}

TEST(HostWait, ForgetsAnUnwatchedDescriptorAndTimesOut) {
    w16test::freshRoot();
    Pipe p;
    int calls = 0;
    watchFd(p.r, [&] { ++calls; });
    unwatchFd(p.r);
    p.send();
    auto start = Clock::now();
    waitEvents(80);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(80));
    EXPECT_EQ(calls, 0);

    // Watching a descriptor again replaces its callback rather than adding a second one.
    watchFd(p.r, [&] { calls += 10; });
    watchFd(p.r, [&] {
        char c;
        (void)!read(p.r, &c, 1);
        calls += 1;
    });
    waitEvents(60000);
    EXPECT_EQ(calls, 1);
}

TEST(HostWait, ACallbackMayDropAnotherReadyDescriptor) {
    w16test::freshRoot();
    Pipe first, second;
    std::string ran;
    watchFd(first.r, [&] {
        char c;
        (void)!read(first.r, &c, 1);
        ran += "first ";
        unwatchFd(second.r);
    });
    watchFd(second.r, [&] { ran += "second "; });
    first.send();
    second.send();
    waitEvents(60000);
    EXPECT_EQ(ran, "first ");
}

TEST(HostWait, ReturnsForQueuedInputAndForInputFromAnotherThread) {
    w16test::freshRoot();
    pushEvent(key(EventKind::KeyDown, VK_F1));
    waitEvents(-1);   // input is waiting already
    EXPECT_EQ(hosttest::drainQueue(), "down:0x70");

    std::thread other([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pushEvent(key(EventKind::KeyUp, VK_F1));
    });
    waitEvents(-1);
    other.join();
    EXPECT_EQ(hosttest::drainQueue(), "up:0x70");
}

TEST(HostWait, ZeroTimeoutStillRunsReadyCallbacks) {
    w16test::freshRoot();
    Pipe p;
    int calls = 0;
    watchFd(p.r, [&] {
        char c;
        (void)!read(p.r, &c, 1);
        ++calls;
    });
    waitEvents(0);
    EXPECT_EQ(calls, 0);
    p.send();
    waitEvents(0);
    EXPECT_EQ(calls, 1);
}
