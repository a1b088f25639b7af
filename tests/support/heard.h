// A record of the messages that test windows' procedures heard, in order, and its filters.
#pragma once

#include <vector>

#include "windows.h"

namespace w16test {

struct Heard {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Heard>& heard() {
    static std::vector<Heard> h;
    return h;
}

// The records of one message, optionally of one window only.
inline std::vector<Heard> heardOf(UINT msg, HWND only = 0) {
    std::vector<Heard> out;
    for (const Heard& h : heard())
        if (h.msg == msg && (!only || h.hwnd == only)) out.push_back(h);
    return out;
}

}  // namespace w16test
