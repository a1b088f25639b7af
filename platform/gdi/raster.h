// Drawing primitives shared by the raster and text parts of the room (surface coordinates).
#pragma once

#include "gdi/objects.h"

namespace w16gdi {

// The colour a brush paints with; false for a null brush or no brush. COLOR_x + 1 stands for
// the system colour's brush.
bool brushColor(HBRUSH brush, COLORREF& color);
// A raster operation without source over r, clipped.
void patRect(DC& dc, const RECT& r, DWORD rop, uint32_t pattern);
void plot(DC& dc, int x, int y, uint32_t px);
// Blends color by coverage (0..255, width x height values, row by row) at (x, y), clipped.
void blendGlyph(DC& dc, int x, int y, const uint8_t* coverage, int width, int height,
                uint32_t color);
void penLine(DC& dc, POINT a, POINT b);

}  // namespace w16gdi
