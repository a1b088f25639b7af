// The host input method's composition (what it has typed and not yet committed), as the window
// system gives it to the window with the focus: the window shows it (an edit draws it at its
// caret) and keeps it out of its text. Win 3.1 has no message for this; the number is one that
// Windows leaves unused below WM_USER.
#pragma once

#include "windows.h"

// lParam: a const W16COMPOSITION*, whose text is empty once the composition was committed or
// cancelled. A window that shows the composition returns TRUE.
#define WM_W16_COMPOSITION 0x03F0

struct W16COMPOSITION {
    const char* text;   // Big5, NUL-terminated, as the window is to show it
    unsigned cursor;    // bytes of text before the input method's cursor
    unsigned selected;  // bytes from the cursor on that its candidates are for (0: none)
};
