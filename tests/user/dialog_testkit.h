// Small tools for the tests of menus, dialogs and message boxes: input as the presenter gives
// it, a message pump, and a window procedure that records what it hears.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "heard.h"
#include "host/host.h"
#include "input.h"
#include "kernel/kernel.h"
#include "testroot.h"
#include "w16hooks.h"
#include "w16res.h"
#include "windows.h"

namespace kit {

using w16host::Event;
using w16host::EventKind;

inline void keyDown(int vk, unsigned mods = 0) { w16test::keyEvent(EventKind::KeyDown, vk, mods); }
inline void keyUp(int vk, unsigned mods = 0) { w16test::keyEvent(EventKind::KeyUp, vk, mods); }
inline void press(int vk, unsigned mods = 0) {
    keyDown(vk, mods);
    keyUp(vk, mods);
}
inline void pressShift(int vk) {
    keyDown(VK_SHIFT, w16host::ModShift);
    press(vk, w16host::ModShift);
    keyUp(VK_SHIFT);
}
// Alt pressed and let go alone, as a person opens the menu bar.
inline void alt() {
    keyDown(VK_MENU, w16host::ModAlt);
    keyUp(VK_MENU);
}
// A printable key as the presenter reports it: the key, then its text.
inline void type(char c) { w16test::typeKey(c); }
inline void altChord(char c) {
    int vk = toupper((unsigned char)c);
    keyDown(VK_MENU, w16host::ModAlt);
    press(vk, w16host::ModAlt);
    keyUp(VK_MENU);
}
inline void mouse(EventKind kind, int x, int y) { w16test::mouseEvent(kind, x, y); }
inline void click(int x, int y) { w16test::queueClick(x, y); }

// Dispatches until the queue is empty; a WM_QUIT is kept in *quit when given.
inline void pump(HWND dialog = 0, int* quit = nullptr, HACCEL accel = 0, HWND accelWindow = 0) {
    w16test::pump(quit, dialog, accel, accelWindow);
}

using w16test::Heard;
using w16test::heard;
using w16test::heardOf;
inline LRESULT spyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    w16test::hear(hwnd, msg, wParam, lParam);
    if (msg == WM_DESTROY) return 0;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A top-level window of a spying class, shown and active.
inline HWND spyWindow(const char* menuName = nullptr, int w = 400, int h = 300,
                      DWORD style = WS_OVERLAPPEDWINDOW) {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = spyProc;
        wc.hInstance = w16::programInstance();
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "KitSpy";
        RegisterClass(&wc);
        registered = true;
    }
    HMENU menu = menuName ? LoadMenu(w16::programInstance(), menuName) : 0;
    HWND hwnd = CreateWindow("KitSpy", "spy", style | WS_VISIBLE, 20, 20, w, h, 0,
                             menu, w16::programInstance(), nullptr);
    SetActiveWindow(hwnd);
    UpdateWindow(hwnd);
    return hwnd;
}

using w16test::pixel;
inline uint32_t rgbOf(COLORREF c) {
    return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace kit
