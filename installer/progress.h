// The installation's byte counter and the bar that shows it (control 206 of the setup window).
// advanceProgress, which the file wrappers and the decoder call, is declared in progress_hook.h.
#pragma once

#include "progress_hook.h"
#include "windows.h"

void setProgressDone(DWORD value);
DWORD getProgressDone();
void setProgressTotal(DWORD value);
DWORD getProgressTotal();

// Draws the bar straight onto the screen from the counters, outside any WM_PAINT: black while
// nothing is counted, then a light grey part growing inside a one-pixel margin.
void paintProgress();
