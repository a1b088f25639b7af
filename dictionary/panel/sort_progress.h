// The strip along the bottom of the tool panel that shows how far an ordering has come.
#pragma once

#include <cstdint>

// Draws the strip for done of total (done 0 clears it first); nothing without a tool panel.
// Handed to orderByColumn as its progress.
void drawSortProgress(int16_t done, int16_t total);
