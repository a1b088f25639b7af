// The panel's own controls, superclasses of the system's: tvEdit (Enter searches), tvButton (a
// button on a light-gray class background) and tvCross (a check box erased in light gray).
#pragma once

#include "windows.h"

#define TVEDIT_CLASS "tvEdit"
#define TVBUTTON_CLASS "tvButton"
#define TVCROSS_CLASS "tvCross"

void registerEditClass(HINSTANCE instance);
void registerButtonClass(HINSTANCE instance);
void registerCrossClass(HINSTANCE instance);

LRESULT SEDITPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT BUTTONPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CROSSPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
