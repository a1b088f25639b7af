// The about window: a popup that paints lines about the product and its maker, with a Close
// button. Each use of the About command opens one more.
#pragma once

#include "windows.h"

enum { ABOUT_CLOSE_ID = 2 };

void registerAboutClass(HINSTANCE instance);
void unregisterAboutClass(HINSTANCE instance);
HWND createAboutWindow(HINSTANCE instance, HWND owner, int left, int top, int width, int height);
// A font of the given face and height, half as wide, normal weight, TrueType only.
void initLogFont(LOGFONT* font, const char* face, int height);
LRESULT ABOUTPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

extern const char* const aboutLines[];   // ended by an empty text
