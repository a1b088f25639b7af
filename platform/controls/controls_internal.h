// Between the files of the control room: side tables of control state, notifications to the
// parent, and the brushes and fonts the controls paint with. Nothing outside platform/controls
// includes this.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "windows.h"

namespace w16controls {

// Each control keeps its state here, keyed by its window, from WM_NCCREATE to WM_NCDESTROY. A
// window procedure holds a shared pointer while it works, so a parent that destroys the control
// from a notification does not pull the state away under it.
template <class T>
class StateTable {
public:
    std::shared_ptr<T> find(HWND hwnd) const {
        auto it = states_.find(hwnd);
        return it == states_.end() ? nullptr : it->second;
    }
    std::shared_ptr<T> make(HWND hwnd) {
        auto state = std::make_shared<T>();
        states_[hwnd] = state;
        return state;
    }
    std::shared_ptr<T> findOrMake(HWND hwnd) {
        std::shared_ptr<T> state = find(hwnd);
        return state ? state : make(hwnd);
    }
    void drop(HWND hwnd) { states_.erase(hwnd); }

private:
    std::map<HWND, std::shared_ptr<T>> states_;
};

// WM_COMMAND(id, MAKELONG(hwnd, code)) to the control's parent.
void notifyParent(HWND hwnd, WORD code);

// Asks the parent what to paint with before painting, as Windows' controls do: WM_CTLCOLOR with
// the control's DC and MAKELONG(hwnd, type). The answer sets the DC's text and background
// colours and gives the brush; a parent that answers 0, or none, gets DefWindowProc's answer.
// A control whose class brings its own brush (a superclass) keeps that brush.
HBRUSH askColours(HWND hwnd, HDC hdc, int type);
// The text colour the answer left in the DC, grey for a disabled control.
COLORREF textColourOf(HWND hwnd, HDC hdc);

// The font a control draws with: its own (WM_SETFONT), else the system font.
HFONT controlFont(HFONT own);

// The window's text as the window system keeps it.
std::string windowText(HWND hwnd);

inline DWORD styleOf(HWND hwnd) { return (DWORD)GetWindowLong(hwnd, GWL_STYLE); }
inline bool keyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }
inline int mouseX(LPARAM lParam) { return (short)LOWORD(lParam); }
inline int mouseY(LPARAM lParam) { return (short)HIWORD(lParam); }

LRESULT editWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT buttonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT staticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace w16controls
