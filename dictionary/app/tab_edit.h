// The table's cells: the system edit control with Tab moving to the next cell, Enter looking up
// the selected text through the tool panel, and the vertical keys handed to the table window.
#pragma once

#include "windows.h"

void registerTabEditClass(HINSTANCE instance);
void unregisterTabEditClass(HINSTANCE instance);
LRESULT EDITPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
