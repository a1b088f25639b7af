// Waiting as a person waits: until what the test looks for is there, with a deadline.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

#include "../e2e/tarvolex_support.h"
#include "xvfb_fixture.h"

namespace xvfbtest {

// Asks until the answer is what the test waits for (at most timeoutMs): true when it came.
template <class F>
bool eventually(F holds, int timeoutMs = 10000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (holds()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

// What the program shows once it has taken the input given so far: its dumps, asked for until
// one shows what the test waits for (or the deadline passes; the last one then, with its
// snapshot's path in *snapshot).
template <class F>
tvjson::Value viewWhen(xvfb::Views& views, F shows, int timeoutMs = 10000,
                       std::string* snapshot = nullptr) {
    using Clock = std::chrono::steady_clock;
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    tvjson::Value last;
    for (;;) {
        // A program busy outside its message loop answers once it is back there.
        int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        std::string json = views.take(snapshot, std::max(left, 1));
        if (json.empty()) return last;   // no more time or dumps: the test fails on what it has
        last = tvjson::parse(json);
        if (shows(last) || Clock::now() > until) return last;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

}  // namespace xvfbtest
