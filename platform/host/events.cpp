// The host's input queue: presenter input and injected input (automation, tests) in arrival
// order, and the one place the program sleeps: until input, a watched descriptor (sockets of DDE
// and the like), or a timeout.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

#include "host/host_internal.h"

namespace w16host {

namespace {

std::mutex g_lock;   // pushEvent may come from another thread
std::deque<Event> g_queue;

struct Watch {
    int fd;
    std::function<void()> onReadable;
    unsigned serial;   // tells a re-watched descriptor from the one a callback dropped
};
std::vector<Watch> g_watches;
unsigned g_serial = 0;
std::function<int()> g_waitServer;

// The wait, shortened to what the wait server allows.
int served(int timeoutMs) {
    if (!g_waitServer) return timeoutMs;
    int most = g_waitServer();
    if (most < 0) return timeoutMs;
    return timeoutMs < 0 ? most : std::min(timeoutMs, most);
}

// Wakes a headless wait from another thread.
int g_wakePipe[2] = {-1, -1};

void openWakePipe() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (pipe2(g_wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) g_wakePipe[0] = g_wakePipe[1] = -1;
    });
}

bool queueEmpty() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_queue.empty();
}

void drainWakePipe() {
    char buf[64];
    while (g_wakePipe[0] >= 0 && read(g_wakePipe[0], buf, sizeof buf) > 0) {
    }
}

using Clock = std::chrono::steady_clock;

// Polls the wake pipe and the watched descriptors; runs the callbacks of readable ones. True
// when a callback ran.
bool pollDescriptors(int timeoutMs) {
    std::vector<pollfd> fds;
    if (g_wakePipe[0] >= 0) fds.push_back({g_wakePipe[0], POLLIN, 0});
    size_t firstWatch = fds.size();
    std::vector<Watch> watches = g_watches;   // callbacks may watch and unwatch
    for (const Watch& w : watches) fds.push_back({w.fd, POLLIN, 0});
    int n = poll(fds.data(), fds.size(), timeoutMs);
    if (n <= 0) return false;
    if (firstWatch > 0 && fds[0].revents) drainWakePipe();
    bool ran = false;
    for (size_t i = firstWatch; i < fds.size(); ++i) {
        short got = fds[i].revents;
        if (!got) continue;
        const Watch& w = watches[i - firstWatch];
        auto live = std::find_if(g_watches.begin(), g_watches.end(),
                                 [&](const Watch& x) { return x.serial == w.serial; });
        if (live == g_watches.end()) continue;
        if (got & POLLNVAL) {
            // Closed without unwatchFd: drop it rather than spin on it.
            fprintf(stderr, "w16: watched descriptor %d was closed\n", w.fd);
            g_watches.erase(live);
            continue;
        }
        w.onReadable();
        ran = true;
    }
    return ran;
}

}  // namespace

void queueEvent(const Event& e) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_queue.push_back(e);
}

void pushEvent(const Event& e) {
    bool wasEmpty;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        wasEmpty = g_queue.empty();
        g_queue.push_back(e);
    }
    if (!wasEmpty) return;   // a waiter already has input to wake for
    if (hasDisplay()) {
        sdl::wake();
    } else {
        openWakePipe();
        if (g_wakePipe[1] >= 0) {
            ssize_t n = write(g_wakePipe[1], "w", 1);
            (void)n;
        }
    }
}

bool pollEvent(Event& e) {
    if (hasDisplay() && !sdl::lost()) {
        sdl::flush(false);
        if (queueEmpty()) sdl::pump();
    }
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_queue.empty()) return false;
    e = std::move(g_queue.front());
    g_queue.pop_front();
    return true;
}

void waitEvents(int timeoutMs) {
    openWakePipe();
    timeoutMs = served(timeoutMs);
    // A display whose connection is lost is waited on no more: the program sleeps as headless.
    const bool display = hasDisplay() && !sdl::lost();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    // Whatever the program drew is on the host window before it sleeps.
    if (display) sdl::flush(timeoutMs != 0);
    for (;;) {
        if (!queueEmpty()) return;
        if (display && sdl::pump()) return;
        int remaining = -1;
        if (timeoutMs >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            remaining = (int)std::max<long long>(left.count(), 0);
        }
        if (!display) {
            // Headless, one poll sleeps on everything that can wake the program.
            if (pollDescriptors(remaining)) return;
        } else {
            // SDL sleeps on its own connection; the descriptors are looked at between short
            // slices of that sleep, so either kind of input is seen within a few milliseconds.
            if (pollDescriptors(0)) return;
            int slice = g_watches.empty() ? 100 : 4;
            if (remaining >= 0) slice = std::min(slice, remaining);
            if (slice > 0 && sdl::waitInput(slice)) return;
        }
        if (timeoutMs >= 0 && Clock::now() >= deadline) return;
    }
}

void setWaitServer(std::function<int()> serve) { g_waitServer = std::move(serve); }

void watchFd(int fd, std::function<void()> onReadable) {
    unwatchFd(fd);
    g_watches.push_back({fd, std::move(onReadable), ++g_serial});
}

void unwatchFd(int fd) {
    g_watches.erase(std::remove_if(g_watches.begin(), g_watches.end(),
                                   [fd](const Watch& w) { return w.fd == fd; }),
                    g_watches.end());
}

}  // namespace w16host
