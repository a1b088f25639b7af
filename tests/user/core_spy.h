// A message spy for the window core's tests: windows of the class "spy" record every message
// their procedure receives, in order, and pass it on to DefWindowProc (or to a handler a test
// sets for one message).
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "heard.h"
#include "host/host.h"
#include "input.h"
#include "testroot.h"
#include "windows.h"

namespace spy {

using Msg = w16test::Heard;

inline std::vector<Msg>& log() { return w16test::heard(); }

using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
inline std::map<UINT, Handler>& handlers() {
    static std::map<UINT, Handler> h;
    return h;
}

inline LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    w16test::hear(hwnd, msg, wParam, lParam);
    auto it = handlers().find(msg);
    if (it != handlers().end()) return it->second(hwnd, msg, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Registers "spy" (and "spydbl" with CS_DBLCLKS) once; brush is the class background.
inline void registerClasses(HBRUSH brush = (HBRUSH)(COLOR_WINDOW + 1)) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = 0x100;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = brush;
    wc.lpszClassName = "spy";
    RegisterClass(&wc);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = "spydbl";
    RegisterClass(&wc);
}

inline HWND top(const char* title, DWORD style, int x, int y, int w, int h, HWND owner = 0,
                DWORD exStyle = 0) {
    return CreateWindowEx(exStyle, "spy", title, style, x, y, w, h, owner, 0, 0x100, nullptr);
}

inline HWND child(HWND parent, int id, DWORD style, int x, int y, int w, int h) {
    return CreateWindow("spy", "", WS_CHILD | style, x, y, w, h, parent, (HMENU)id, 0x100, nullptr);
}

// The messages of interest in the log, optionally of one window only.
inline std::vector<UINT> messages(const std::vector<UINT>& keep, HWND only = 0) {
    std::vector<UINT> out;
    for (const Msg& m : log()) {
        if (only && m.hwnd != only) continue;
        if (std::find(keep.begin(), keep.end(), m.msg) != keep.end()) out.push_back(m.msg);
    }
    return out;
}

inline std::vector<std::pair<HWND, UINT>> pairs(const std::vector<UINT>& keep) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Msg& m : log())
        if (std::find(keep.begin(), keep.end(), m.msg) != keep.end()) out.push_back({m.hwnd, m.msg});
    return out;
}

inline std::vector<Msg> of(UINT msg, HWND only = 0) { return w16test::heardOf(msg, only); }

// Dispatches everything that waits, painting included, then returns.
inline void pump() { w16test::pump(); }

using w16test::pixel;

inline void push(w16host::EventKind kind, int x = 0, int y = 0, int button = 1, unsigned mods = 0) {
    w16test::mouseEvent(kind, x, y, button, mods);
}

inline void key(int vk, bool down, unsigned mods = 0) {
    w16test::keyEvent(down ? w16host::EventKind::KeyDown : w16host::EventKind::KeyUp, vk, mods);
}

inline void click(int x, int y) { w16test::queueClick(x, y); }

// A fresh root, the classes, an empty log.
inline void start(HBRUSH brush = (HBRUSH)(COLOR_WINDOW + 1)) {
    w16test::freshRoot();
    registerClasses(brush);
    pump();   // the desktop's first paint
    log().clear();
}

}  // namespace spy
