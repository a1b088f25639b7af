// The installation's byte counter and the bar that shows it (control 206 of the setup window).
#pragma once

#include "windows.h"

// Counts bytes: the file wrappers' transfers (the installer sets it as their observer), each
// 16,384 bytes that an expansion has begun, and what a copy that stopped early leaves out.
void advanceProgress(DWORD bytes);

void setProgressDone(DWORD value);
DWORD getProgressDone();
void setProgressTotal(DWORD value);
DWORD getProgressTotal();

// Draws the bar straight onto the screen from the counters, outside any WM_PAINT: black while
// nothing is counted, then a light grey part growing inside a one-pixel margin.
void paintProgress();
