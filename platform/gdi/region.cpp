/*
 * Treats a region as a plain list of rectangles and does set arithmetic on it piece by piece. The
 * list has to be free of overlaps for the area sum in regionType to hold; disjoint turns an
 * arbitrary list into such a one, and subtract, intersect and offset keep it that way. Subtraction
 * cuts each rectangle around the hole, while intersection trims pieces and drops the empty ones.
 * Pieces are not merged again, so repeated cuts can make the list grow.
 */
#include "gdi/region.h"

#include <algorithm>

namespace w16gdi {

RECT intersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Any empty result becomes all zeros, so callers do not see crossed edges.
    if (emptyRect(r)) return {0, 0, 0, 0};
    return r;
}

RECT boundsOf(const std::vector<RECT>& rects) {
    RECT b{0, 0, 0, 0};
    bool any = false;
    for (const RECT& r : rects) {
        if (emptyRect(r)) continue;
        // The first non-empty rectangle starts the box; starting from zeros would wrongly pull in
        // the origin.
        if (!any) {
            b = r;
            any = true;
            continue;
        }
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

// The parts of a not covered by b: up to four bands.
static void cut(const RECT& a, const RECT& b, std::vector<RECT>& out) {
    RECT i = intersection(a, b);
    if (emptyRect(i)) {
        out.push_back(a);
        return;
    }
    // The top and bottom bands take the full width and the side bands only the height of i, so
    // they do not overlap. Cutting {3, 3, 6, 6} from {0, 0, 10, 10} gives {0, 0, 10, 3}, {0, 6,
    // 10, 10}, {0, 3, 3, 6} and {6, 3, 10, 6}.
    if (a.top < i.top) out.push_back({a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out.push_back({a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out.push_back({a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out.push_back({i.right, i.top, a.right, i.bottom});
}

std::vector<RECT> subtract(const std::vector<RECT>& region, const RECT& r) {
    std::vector<RECT> out;
    out.reserve(region.size() + 4);
    for (const RECT& a : region) cut(a, r, out);
    return out;
}

std::vector<RECT> disjoint(const std::vector<RECT>& rects) {
    std::vector<RECT> out;
    for (const RECT& r : rects) {
        if (emptyRect(r)) continue;
        std::vector<RECT> pieces{r};
        // Only what earlier rectangles left uncovered is added, so a duplicate adds nothing.
        for (const RECT& have : out) pieces = subtract(pieces, have);
        out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
}

std::vector<RECT> intersect(const std::vector<RECT>& region, const RECT& r) {
    std::vector<RECT> out;
    for (const RECT& a : region) {
        RECT i = intersection(a, r);
        if (!emptyRect(i)) out.push_back(i);
    }
    return out;
}

// Tests each pair, so the result can hold up to a.size() * b.size() pieces.
std::vector<RECT> intersect(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    std::vector<RECT> out;
    for (const RECT& x : a)
        for (const RECT& y : b) {
            RECT i = intersection(x, y);
            if (!emptyRect(i)) out.push_back(i);
        }
    return out;
}

std::vector<RECT> offset(std::vector<RECT> region, int dx, int dy) {
    for (RECT& r : region) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    return region;
}

// Disjoint pieces that fill their bounding box make a simple region, however they were cut.
int regionType(const std::vector<RECT>& region) {
    if (region.empty()) return NULLREGION;
    if (region.size() == 1) return SIMPLEREGION;
    // Overlapping pieces would be counted twice and spoil the comparison with the bounding box.
    long long area = 0;
    for (const RECT& r : region) area += (long long)(r.right - r.left) * (r.bottom - r.top);
    RECT b = boundsOf(region);
    return area == (long long)(b.right - b.left) * (b.bottom - b.top) ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace w16gdi
