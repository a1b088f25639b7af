// A record of the messages that test windows' procedures heard, in order, and its filters.
#pragma once

#include <vector>

#include "w16hooks.h"
#include "windows.h"

namespace w16test {

struct Heard {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool posted = false;   // it came through DispatchMessage, not SendMessage
};

inline std::vector<Heard>& heard() {
    static std::vector<Heard> h;
    return h;
}

// The message DispatchMessage is handing out, until its window's procedure hears it.
struct Dispatching {
    MSG msg{};
    bool pending = false;
};
inline Dispatching& dispatching() {
    static Dispatching d;
    return d;
}

// Records a message as a window procedure hears it; a message DispatchMessage has just handed
// out counts as posted, every other one as sent.
inline void hear(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    static bool watching = false;
    if (!watching) {
        w16::setDispatchObserver([](const MSG& m) { dispatching() = {m, true}; });
        watching = true;
    }
    Dispatching& d = dispatching();
    bool posted = d.pending && d.msg.hwnd == hwnd && d.msg.message == msg &&
                  d.msg.wParam == wParam && d.msg.lParam == lParam;
    if (posted) d.pending = false;
    heard().push_back({hwnd, msg, wParam, lParam, posted});
}

// The records of one message, optionally of one window only.
inline std::vector<Heard> heardOf(UINT msg, HWND only = 0) {
    std::vector<Heard> out;
    for (const Heard& h : heard())
        if (h.msg == msg && (!only || h.hwnd == only)) out.push_back(h);
    return out;
}

}  // namespace w16test
