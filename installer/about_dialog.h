// The About box (dialog 1), opened by the About button and F1.
#pragma once

#include "windows.h"

constexpr int ABOUT_DATE_CONTROL = 101;
constexpr char ABOUT_DATE[] = "Oct 31 1998";

BOOL aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
