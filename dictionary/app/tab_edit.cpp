/*
 * Clones the system edit class under another name with EDITPROC in front of its procedure.
 * Registration saves the system procedure, which EDITPROC needs for every message it does not
 * consume. Consumed keys act on other windows: the focus, the tool panel or the main window.
 */
#include "app/tab_edit.h"

#include "app/globals.h"
#include "app/table_window.h"
#include "panel/tool_panel.h"

namespace {

WNDPROC systemEditProc = nullptr;

const int kLookupSize = 200;

void moveToNextCell(HWND window) {
    int id = GetDlgCtrlID(window);
    // One past the last cell, at three cells a row: lastRow 1 gives FIRST_CELL_ID + 6, so Tab in
    // cell + 5 wraps to the first.
    int limit = FIRST_CELL_ID + 3 * (tableView.lastRow + 1);
    if (id < FIRST_CELL_ID || id >= limit) return;
    int next = id + 1 < limit ? id + 1 : FIRST_CELL_ID;
    SetFocus(GetDlgItem(mainWindow, next));
}

// The selected text becomes the panel's phrase and the panel searches for it.
void lookUpSelection(HWND window) {
    LRESULT selection = SendMessage(window, EM_GETSEL, 0, 0);
    int start = LOWORD(selection), end = HIWORD(selection);
    // The buffer holds 199 characters and a NUL: selection 150-250 shrinks to 150-199, and 220-250
    // becomes empty.
    if (end > kLookupSize - 1) end = kLookupSize - 1;
    if (start > end) start = end;
    char buffer[kLookupSize];
    buffer[0] = 0;
    SendMessage(window, WM_GETTEXT, kLookupSize, (LPARAM)buffer);
    buffer[end] = 0;
    SendDlgItemMessage(toolPanel, PANEL_PHRASE_ID, WM_SETTEXT, 0, (LPARAM)(buffer + start));
    // Sent after the phrase, so the search starts with the field already filled.
    SendMessage(toolPanel, WM_COMMAND, PANEL_FIND, 0);
}

}  // namespace

void registerTabEditClass(HINSTANCE instance) {
    WNDCLASS wc{};
    if (!GetClassInfo(0, "edit", &wc)) return;
    systemEditProc = wc.lpfnWndProc;
    wc.lpfnWndProc = EDITPROC;
    wc.hInstance = instance;
    wc.lpszClassName = TABEDIT_CLASS;
    RegisterClass(&wc);
}

void unregisterTabEditClass(HINSTANCE instance) { UnregisterClass(TABEDIT_CLASS, instance); }

LRESULT EDITPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) {
        switch (wParam) {
        case VK_TAB: moveToNextCell(window); return 0;
        case VK_RETURN: lookUpSelection(window); return 0;
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN: SendMessage(mainWindow, WM_KEYDOWN, wParam, lParam); return 0;
        }
    }
    return CallWindowProc(systemEditProc, window, message, wParam, lParam);
}
