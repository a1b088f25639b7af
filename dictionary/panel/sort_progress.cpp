/*
 * Paints the progress strip straight onto the panel: black at the start, then a light-gray bar
 * that grows over it.
 */
#include "panel/sort_progress.h"

#include "app/globals.h"

void drawSortProgress(int16_t done, int16_t total) {
    if (!toolPanel) return;
    RECT client;
    GetClientRect(toolPanel, &client);
    // The 8 matches PROGRESS_STRIP_HEIGHT, the room panelLeastSize leaves under the controls.
    RECT strip = {client.left, client.bottom - 8, client.right, client.bottom};
    HDC dc = GetDC(toolPanel);
    if (done == 0) FillRect(dc, &strip, (HBRUSH)GetStockObject(BLACK_BRUSH));
    // In a strip 400 wide, 25 of 100 gives a bar 100 wide.
    RECT bar = {strip.left + 1, strip.top + 1,
                strip.left + 1 + MulDiv(strip.right - strip.left, done, total), strip.bottom - 1};
    if (bar.right > bar.left) FillRect(dc, &bar, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    ReleaseDC(toolPanel, dc);
}
