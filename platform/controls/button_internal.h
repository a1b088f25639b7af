// Between the button's procedure and its drawing.
#pragma once

#include "windows.h"

namespace w16controls {

struct ButtonState {
    HFONT font = 0;
    UINT check = 0;           // 0 clear, 1 checked, 2 indeterminate (three-state)
    bool highlight = false;   // pushed look
    bool focus = false;
    bool mouseDown = false;   // the left button went down on us; we hold the capture
    bool spaceDown = false;
};

inline UINT buttonKind(DWORD style) { return (UINT)(style & 0x0F); }

// Paints the whole control except what WM_ERASEBKGND already laid down behind check boxes,
// radio buttons and group boxes.
void drawButton(HWND hwnd, HDC hdc, const ButtonState& st);

}  // namespace w16controls
