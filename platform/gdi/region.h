// Regions as lists of disjoint rectangles: enough for visible regions and clip regions.
#pragma once

#include <vector>

#include "windows.h"

namespace w16gdi {

inline bool emptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
RECT intersection(const RECT& a, const RECT& b);   // may be empty
RECT boundsOf(const std::vector<RECT>& rects);     // {0,0,0,0} for none

// Disjoint rectangles covering the same area; empty ones dropped.
std::vector<RECT> disjoint(const std::vector<RECT>& rects);
std::vector<RECT> intersect(const std::vector<RECT>& region, const RECT& r);
std::vector<RECT> intersect(const std::vector<RECT>& a, const std::vector<RECT>& b);
std::vector<RECT> subtract(const std::vector<RECT>& region, const RECT& r);
std::vector<RECT> offset(std::vector<RECT> region, int dx, int dy);
// NULLREGION, SIMPLEREGION or COMPLEXREGION (of disjoint rectangles).
int regionType(const std::vector<RECT>& region);

}  // namespace w16gdi
