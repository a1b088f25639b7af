// Reading what was drawn: pixels of the screen surface and of bitmaps, as COLORREFs.
#pragma once

#include <functional>

#include "gdi/gdi_internal.h"
#include "host/host.h"

namespace gditest {

inline COLORREF screenAt(int x, int y) {
    uint32_t px = w16host::screen().row(y)[x];
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

inline void clearScreen(COLORREF c) {
    uint32_t px = (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c);
    auto& s = w16host::screen();
    std::fill(s.pixels.begin(), s.pixels.end(), px);
}

// Pixels in r (screen coordinates) for which pred holds.
inline int countScreen(const RECT& r, const std::function<bool(COLORREF)>& pred) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (pred(screenAt(x, y))) ++n;
    return n;
}

inline int countScreen(const RECT& r, COLORREF c) {
    return countScreen(r, [c](COLORREF p) { return p == c; });
}

// The bounding box of pixels in r that differ from background; empty when none.
inline RECT inkBox(const RECT& r, COLORREF background) {
    RECT b{0, 0, 0, 0};
    bool any = false;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (screenAt(x, y) == background) continue;
            if (!any) {
                b = {x, y, x + 1, y + 1};
                any = true;
            }
            b.left = std::min(b.left, x);
            b.top = std::min(b.top, y);
            b.right = std::max(b.right, x + 1);
            b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
}

}  // namespace gditest
