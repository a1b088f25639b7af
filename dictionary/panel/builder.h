// The tool panel's controls, built from short description strings: the first character says
// what to make, the rest is its text. Controls go left to right in lines.
#pragma once

#include "windows.h"

enum { PANEL_CONTROL_WIDTH = 120, PANEL_CONTROL_GAP = 5 };

// The layout state shared by every call; 0 when the program starts.
struct PanelCursor {
    int lineStartX = 0;   // where a new line starts
    int x = 0, y = 0;     // where the next control goes
    int lastHeight = 0;   // height of the line's last control
};
extern PanelCursor panelCursor;

// The new control, or 0 for a layout step ('!' new layout, LF new line, LF '-' a separator
// line first) and for a failure.
HWND buildPanelControl(HWND parent, const char* description, int id);
