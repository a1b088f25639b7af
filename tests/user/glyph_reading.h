// Reading a triangle glyph back from the screen: which way it points.
#pragma once

#include <algorithm>

#include "input.h"
#include "windows.h"

namespace w16test {

enum class Points { Up, Down, Left, Right, Nowhere };

inline const char* nameOf(Points p) {
    switch (p) {
    case Points::Up: return "up";
    case Points::Down: return "down";
    case Points::Left: return "left";
    case Points::Right: return "right";
    default: return "nowhere";
    }
}

// Which way the triangle of ink colour in r points: its narrow tip against its wide base.
// r holds the glyph and nothing else of that colour (a button's inside, its edges left out).
inline Points pointing(const RECT& r, uint32_t ink) {
    int top = r.bottom, bottom = r.top, left = r.right, right = r.left;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (w16test::pixel(x, y) == ink) {
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
                left = std::min(left, x), right = std::max(right, x + 1);
            }
    if (top >= bottom) return Points::Nowhere;
    auto row = [&](int y) {
        int n = 0;
        for (int x = left; x < right; ++x) n += w16test::pixel(x, y) == ink;
        return n;
    };
    auto column = [&](int x) {
        int n = 0;
        for (int y = top; y < bottom; ++y) n += w16test::pixel(x, y) == ink;
        return n;
    };
    // A triangle's tip side is narrower than its base; across it, both ends are alike.
    int first = row(top), last = row(bottom - 1), leftmost = column(left), rightmost = column(right - 1);
    if (first != last && leftmost == rightmost) return first < last ? Points::Up : Points::Down;
    if (leftmost != rightmost && first == last) return leftmost < rightmost ? Points::Left : Points::Right;
    return Points::Nowhere;
}

}  // namespace w16test
