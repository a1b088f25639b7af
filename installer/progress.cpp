#include "progress.h"

#include <cstdint>

#include "globals.h"

namespace {

DWORD progressDone;
DWORD progressTotal;

}  // namespace

void setProgressDone(DWORD value) { progressDone = value; }
DWORD getProgressDone() { return progressDone; }
void setProgressTotal(DWORD value) { progressTotal = value; }
DWORD getProgressTotal() { return progressTotal; }

// The bar shows the count before this step.
void advanceProgress(DWORD bytes) {
    paintProgress();
    progressDone += bytes;
}

// The width is computed in thousands of bytes, as 16-bit values for MulDiv; counts beyond what
// those can carry are computed in 64 bits instead. The grey starts one pixel in, so the full
// bar, as wide as the control, ends one pixel past its right edge; a count past the total
// draws no further than that.
void paintProgress() {
    if (!progressControl) return;
    RECT bar;
    GetWindowRect(progressControl, &bar);
    HDC screen = GetDC(0);
    if (progressDone == 0) FillRect(screen, &bar, (HBRUSH)GetStockObject(BLACK_BRUSH));

    int width = bar.right - bar.left;
    DWORD done = progressDone / 1000, total = progressTotal / 1000;
    int64_t w;
    if (total > 0 && total <= 0x7FFF && done <= 0x7FFF)
        w = MulDiv(width, (int)done, (int)total);
    else if (progressTotal > 0)
        w = (int64_t)width * progressDone / progressTotal;
    else
        w = progressDone > 0 ? width : 0;
    if (w > width) w = width;
    if (w < 0) w = 0;

    RECT grey = {bar.left + 1, bar.top + 1, bar.left + 1 + (int)w, bar.bottom - 1};
    if (w > 0) FillRect(screen, &grey, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    ReleaseDC(0, screen);
}
