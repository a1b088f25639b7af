// Input queued as the presenter delivers it, a pump that dispatches what it brings, and the
// screen's pixels: shared by the test kits of the window system and of the programs.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>

#include "host/host.h"
#include "windows.h"

namespace w16test {

inline void keyEvent(w16host::EventKind kind, int vk, unsigned mods = 0) {
    w16host::Event e{kind};
    e.vk = vk;
    e.mods = mods;
    w16host::pushEvent(e);
}

// A printable ASCII key as a keyboard types it: the key down, its text, the key up.
inline void typeKey(char c) {
    int vk = toupper((unsigned char)c);
    keyEvent(w16host::EventKind::KeyDown, vk);
    w16host::Event t{w16host::EventKind::Text};
    t.text = std::string(1, c);
    w16host::pushEvent(t);
    keyEvent(w16host::EventKind::KeyUp, vk);
}

inline void mouseEvent(w16host::EventKind kind, int x, int y, int button = 1, unsigned mods = 0) {
    w16host::Event e{kind};
    e.x = x;
    e.y = y;
    e.button = button;
    e.mods = mods;
    w16host::pushEvent(e);
}

// The pointer moves to (x, y) and the left button goes down and up there.
inline void queueClick(int x, int y) {
    mouseEvent(w16host::EventKind::MouseMove, x, y);
    mouseEvent(w16host::EventKind::ButtonDown, x, y);
    mouseEvent(w16host::EventKind::ButtonUp, x, y);
}

// Dispatches until the queue is empty; true when a WM_QUIT came (its code in *quit). Given an
// accelerator table or a modeless dialog, a message goes to them first, as a program's loop does.
inline bool pump(int* quit = nullptr, HWND dialog = 0, HACCEL accel = 0, HWND accelWindow = 0) {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            if (quit) *quit = (int)m.wParam;
            return true;
        }
        if (accel && TranslateAccelerator(accelWindow, accel, &m)) continue;
        if (dialog && IsDialogMessage(dialog, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return false;
}

inline uint32_t pixel(int x, int y) { return w16host::screen().row(y)[x]; }

}  // namespace w16test
