// Message sequences compared with tables of what Windows 3.1 sends. Windows under test record
// what their procedures hear (heard.h: a window of a recording class, or any window handed to
// spyOn); a table lists the expected messages in order, each sent or posted, with the wParam
// and lParam that matter, some of them optional; a failure prints both sequences by name.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "heard.h"
#include "windows.h"

namespace w16test {

// ---- names ---------------------------------------------------------------------------------

inline std::string messageName(UINT msg) {
    static const std::map<UINT, const char*> names = {
#define W16_NAME(m) {m, #m}
        W16_NAME(WM_NULL), W16_NAME(WM_CREATE), W16_NAME(WM_DESTROY), W16_NAME(WM_MOVE),
        W16_NAME(WM_SIZE), W16_NAME(WM_ACTIVATE), W16_NAME(WM_SETFOCUS), W16_NAME(WM_KILLFOCUS),
        W16_NAME(WM_ENABLE), W16_NAME(WM_SETREDRAW), W16_NAME(WM_SETTEXT), W16_NAME(WM_GETTEXT),
        W16_NAME(WM_GETTEXTLENGTH), W16_NAME(WM_PAINT), W16_NAME(WM_CLOSE),
        W16_NAME(WM_QUERYENDSESSION), W16_NAME(WM_QUIT), W16_NAME(WM_QUERYOPEN),
        W16_NAME(WM_ERASEBKGND), W16_NAME(WM_SYSCOLORCHANGE), W16_NAME(WM_ENDSESSION),
        W16_NAME(WM_SHOWWINDOW), W16_NAME(WM_CTLCOLOR), W16_NAME(WM_WININICHANGE),
        W16_NAME(WM_ACTIVATEAPP), W16_NAME(WM_FONTCHANGE), W16_NAME(WM_TIMECHANGE),
        W16_NAME(WM_CANCELMODE), W16_NAME(WM_SETCURSOR), W16_NAME(WM_MOUSEACTIVATE),
        W16_NAME(WM_CHILDACTIVATE), W16_NAME(WM_GETMINMAXINFO), W16_NAME(WM_PAINTICON),
        W16_NAME(WM_ICONERASEBKGND), W16_NAME(WM_NEXTDLGCTL), W16_NAME(WM_DRAWITEM),
        W16_NAME(WM_SETFONT), W16_NAME(WM_GETFONT), W16_NAME(WM_QUERYDRAGICON),
        W16_NAME(WM_WINDOWPOSCHANGING), W16_NAME(WM_WINDOWPOSCHANGED), W16_NAME(WM_NCCREATE),
        W16_NAME(WM_NCDESTROY), W16_NAME(WM_NCCALCSIZE), W16_NAME(WM_NCHITTEST),
        W16_NAME(WM_NCPAINT), W16_NAME(WM_NCACTIVATE), W16_NAME(WM_GETDLGCODE),
        W16_NAME(WM_NCMOUSEMOVE), W16_NAME(WM_NCLBUTTONDOWN), W16_NAME(WM_NCLBUTTONUP),
        W16_NAME(WM_NCLBUTTONDBLCLK), W16_NAME(WM_NCRBUTTONDOWN), W16_NAME(WM_NCRBUTTONUP),
        W16_NAME(WM_KEYDOWN), W16_NAME(WM_KEYUP), W16_NAME(WM_CHAR), W16_NAME(WM_DEADCHAR),
        W16_NAME(WM_SYSKEYDOWN), W16_NAME(WM_SYSKEYUP), W16_NAME(WM_SYSCHAR),
        W16_NAME(WM_INITDIALOG), W16_NAME(WM_COMMAND), W16_NAME(WM_SYSCOMMAND),
        W16_NAME(WM_TIMER), W16_NAME(WM_HSCROLL), W16_NAME(WM_VSCROLL), W16_NAME(WM_INITMENU),
        W16_NAME(WM_INITMENUPOPUP), W16_NAME(WM_MENUSELECT), W16_NAME(WM_MENUCHAR),
        W16_NAME(WM_ENTERIDLE), W16_NAME(WM_MOUSEMOVE), W16_NAME(WM_LBUTTONDOWN),
        W16_NAME(WM_LBUTTONUP), W16_NAME(WM_LBUTTONDBLCLK), W16_NAME(WM_RBUTTONDOWN),
        W16_NAME(WM_RBUTTONUP), W16_NAME(WM_RBUTTONDBLCLK), W16_NAME(WM_MBUTTONDOWN),
        W16_NAME(WM_MBUTTONUP), W16_NAME(WM_MBUTTONDBLCLK), W16_NAME(WM_PARENTNOTIFY),
        W16_NAME(WM_CUT), W16_NAME(WM_COPY), W16_NAME(WM_PASTE), W16_NAME(WM_CLEAR),
        W16_NAME(WM_UNDO),
#undef W16_NAME
    };
    auto it = names.find(msg);
    if (it != names.end()) return it->second;
    char buf[32];
    // The control messages share numbers from WM_USER up; the class decides which one it is.
    if (msg >= WM_USER) snprintf(buf, sizeof buf, "WM_USER+%u", msg - WM_USER);
    else snprintf(buf, sizeof buf, "0x%04X", msg);
    return buf;
}

inline std::string hex(unsigned long v) {
    char buf[24];
    snprintf(buf, sizeof buf, "0x%lX", v);
    return buf;
}

inline void PrintTo(const Heard& h, std::ostream* os) {
    *os << "{" << h.hwnd << ", " << messageName(h.msg) << (h.posted ? " posted" : " sent")
        << ", " << hex(h.wParam) << ", " << hex((unsigned long)h.lParam) << "}";
}

// ---- tables --------------------------------------------------------------------------------

enum : unsigned {
    sent = 1,
    posted = 2,
    optional = 4,    // may be missing; matched when it comes
    wparam = 8,      // wParam must match
    lparam = 16,     // lParam must match
    lparamLow = 32,  // the low word of lParam must match (a window handle, a control's id)
    lparamHigh = 64, // the high word of lParam must match (a notification code)
};

struct Expected {
    HWND hwnd;
    UINT msg;
    unsigned flags = sent;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// What a table speaks of: these messages to these windows (each with the name it prints
// under); everything else the windows heard is left out of the comparison.
struct Watch {
    std::vector<UINT> messages;
    std::map<HWND, std::string> windows;
};

inline bool matches(const Expected& e, const Heard& h) {
    if (e.hwnd != h.hwnd || e.msg != h.msg) return false;
    if ((e.flags & sent) && h.posted) return false;
    if ((e.flags & posted) && !h.posted) return false;
    if ((e.flags & wparam) && e.wParam != h.wParam) return false;
    if ((e.flags & lparam) && e.lParam != h.lParam) return false;
    if ((e.flags & lparamLow) && LOWORD(e.lParam) != LOWORD(h.lParam)) return false;
    if ((e.flags & lparamHigh) && HIWORD(e.lParam) != HIWORD(h.lParam)) return false;
    return true;
}

inline std::string windowName(const Watch& watch, HWND hwnd) {
    auto it = watch.windows.find(hwnd);
    if (it != watch.windows.end()) return it->second;
    return hwnd ? std::to_string(hwnd) : "0";
}

inline std::string describe(const Watch& watch, const Expected& e) {
    std::string s = windowName(watch, e.hwnd) + ": " + messageName(e.msg);
    s += (e.flags & posted) ? " posted" : (e.flags & sent) ? " sent" : "";
    if (e.flags & wparam) s += " wParam=" + (e.msg == WM_KILLFOCUS || e.msg == WM_SETFOCUS
                                                 ? windowName(watch, (HWND)e.wParam)
                                                 : hex(e.wParam));
    if (e.flags & lparam) s += " lParam=" + hex((unsigned long)e.lParam);
    if (e.flags & lparamLow) s += " lParam.low=" + windowName(watch, (HWND)LOWORD(e.lParam));
    if (e.flags & lparamHigh) s += " lParam.high=" + hex(HIWORD(e.lParam));
    if (e.flags & optional) s += " (optional)";
    return s;
}

inline std::string describe(const Watch& watch, const Heard& h) {
    std::string s = windowName(watch, h.hwnd) + ": " + messageName(h.msg) +
                    (h.posted ? " posted" : " sent") + " wParam=";
    s += h.msg == WM_KILLFOCUS || h.msg == WM_SETFOCUS ? windowName(watch, (HWND)h.wParam)
                                                        : hex(h.wParam);
    s += " lParam=" + hex((unsigned long)h.lParam);
    if (h.msg == WM_ACTIVATE) s += " (" + windowName(watch, (HWND)LOWORD(h.lParam)) + ")";
    return s;
}

// The part of the record a table speaks of.
inline std::vector<Heard> watched(const Watch& watch) {
    std::vector<Heard> out;
    for (const Heard& h : heard()) {
        if (!watch.windows.count(h.hwnd)) continue;
        if (!watch.messages.empty() &&
            std::find(watch.messages.begin(), watch.messages.end(), h.msg) == watch.messages.end())
            continue;
        out.push_back(h);
    }
    return out;
}

// The record since the last clear against the table: each heard message must be the next
// expected one, optional ones may be passed over.
inline ::testing::AssertionResult followed(const std::vector<Expected>& table, const Watch& watch) {
    std::vector<Heard> got = watched(watch);
    size_t i = 0, j = 0;
    std::string why;
    while (i < table.size() && j < got.size()) {
        if (matches(table[i], got[j])) {
            ++i, ++j;
        } else if (table[i].flags & optional) {
            ++i;
        } else {
            why = "expected " + describe(watch, table[i]) + "\n     got " + describe(watch, got[j]);
            break;
        }
    }
    if (why.empty()) {
        while (i < table.size() && (table[i].flags & optional)) ++i;
        if (i < table.size()) why = "missing " + describe(watch, table[i]);
        else if (j < got.size()) why = "unexpected " + describe(watch, got[j]);
    }
    if (why.empty()) return ::testing::AssertionSuccess();
    std::string out = why + "\nexpected:\n";
    for (const Expected& e : table) out += "  " + describe(watch, e) + "\n";
    out += "heard:\n";
    for (const Heard& h : got) out += "  " + describe(watch, h) + "\n";
    return ::testing::AssertionFailure() << out;
}

// ---- windows of any class under test -------------------------------------------------------

inline std::map<HWND, WNDPROC>& spiedProcs() {
    static std::map<HWND, WNDPROC> procs;
    return procs;
}

inline LRESULT CALLBACK spyingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    hear(hwnd, msg, wParam, lParam);
    auto it = spiedProcs().find(hwnd);
    return it == spiedProcs().end() ? 0 : CallWindowProc(it->second, hwnd, msg, wParam, lParam);
}

// Records what a window of any class hears from now on (a dialog, a control), passing every
// message on to its own procedure.
inline void spyOn(HWND hwnd) {
    if (spiedProcs().count(hwnd)) return;
    spiedProcs()[hwnd] = SetWindowProc(hwnd, spyingProc);
}

}  // namespace w16test

inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline void PrintTo(const MSG& m, std::ostream* os) {
    *os << "{" << m.hwnd << ", " << w16test::messageName(m.message) << ", "
        << w16test::hex(m.wParam) << ", " << w16test::hex((unsigned long)m.lParam) << "}";
}
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
