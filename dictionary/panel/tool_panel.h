// The tool panel: a small top-most window that takes a phrase and has the entries that hold it
// marked and gathered at the top of the table. Every other table command it passes on.
#pragma once

#include "windows.h"

// Commands of the panel (WM_COMMAND wParam).
enum {
    PANEL_GATHER = 4, PANEL_FIND = 9, PANEL_ORDER_SUBJECT = 10, PANEL_ORDER_ENGLISH = 11,
    PANEL_ORDER_CHINESE = 12, PANEL_ORDER_LENGTH = 13, PANEL_DELETE_MARKED = 14,
    PANEL_MARK_ALL = 15, PANEL_INVERT_MARKS = 16, PANEL_TOGGLE = 17, PANEL_FROM_CLIPBOARD = 18,
    PANEL_HELP = 20, PANEL_CLOSE = 21,
};

enum { CLIPBOARD_PHRASE_LIMIT = 90, PHRASE_SIZE = 100 };
// The bottom of the client area where an ordering shows its progress, below the controls.
enum { PROGRESS_STRIP_HEIGHT = 8 };

struct PanelItem {
    const char* description;
    int id;
};
extern const PanelItem panelDescription[];   // ended by an empty description
extern int16_t panelToggle;

int registerPanelClasses(HINSTANCE instance);
int unregisterPanelClasses(HINSTANCE instance);
HWND createToolPanel(HINSTANCE instance, int x, int y, int width, int height);
// The clipboard's text into buffer (limit + 1 bytes), its length: at most limit bytes, never
// half of a double-byte character, without the line ends it ends in.
int readClipboardText(char* buffer, int limit);
// Tab and Shift+Tab on a control of the panel move the focus to its next or previous control, as
// in a dialog; TRUE when msg was such a key, which is then not to be dispatched.
BOOL panelKey(const MSG* msg);
LRESULT DICWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
