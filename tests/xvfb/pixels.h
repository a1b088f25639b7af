// What a person reads off the display: ink in a rectangle, a check box's cross, and whether
// the display shows the program's own picture of its screen.
#pragma once

#include <optional>
#include <vector>

#include "../e2e/tarvolex_support.h"
#include "xvfb_fixture.h"

namespace xvfbtest {

constexpr uint32_t kBlack = 0x000000, kGrayText = 0x808080, kLightGray = 0xC0C0C0,
                   kWhite = 0xFFFFFF;

// A screen rectangle [left, top, right, bottom) as the dump gives it.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int midX() const { return (left + right) / 2; }
    int midY() const { return (top + bottom) / 2; }
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool inside(const Box& o) const {
        return left >= o.left && top >= o.top && right <= o.right && bottom <= o.bottom;
    }
};

inline Box boxOf(const tvjson::Value& window, const char* member = "rect") {
    const tvjson::Value& r = window[member];
    return {r[0].integer(), r[1].integer(), r[2].integer(), r[3].integer()};
}

// Pixels of one colour within a rectangle of the program's screen, as the display shows it.
inline int count(const xvfb::Picture& shot, const xvfb::App& app, const Box& b, uint32_t colour) {
    int n = 0;
    for (int y = b.top; y < b.bottom; y++)
        for (int x = b.left; x < b.right; x++) n += app.pixel(shot, x, y) == colour;
    return n;
}

// The row button's check box: the first square black frame from its left; whether a cross
// fills it. Nothing when no such frame is there.
inline std::optional<bool> crossed(const xvfb::Picture& shot, const xvfb::App& app, const Box& b) {
    auto black = [&](int x, int y) { return app.pixel(shot, x, y) == kBlack; };
    auto column = [&](int x) {
        int run = 0, best = 0;
        for (int y = b.top; y < b.bottom; y++) best = std::max(best, run = black(x, y) ? run + 1 : 0);
        return best;
    };
    int left = -1, right = -1;
    for (int x = b.left; x < b.right && right < 0; x++) {
        if (column(x) < 11) continue;   // a digit beside it is shorter
        if (left < 0) left = x;
        else if (x > left + 4) right = x;
    }
    if (left < 0 || right < 0) return std::nullopt;
    int top = -1, bottom = -1;
    for (int y = b.top; y < b.bottom; y++) {
        bool edge = true;
        for (int x = left; x <= right; x++) edge = edge && black(x, y);
        if (!edge) continue;
        if (top < 0) top = y;
        else if (y > top + 4) bottom = y;
    }
    if (top < 0 || bottom < 0) return std::nullopt;
    for (int y = top + 2; y < bottom - 1; y++)
        for (int x = left + 2; x < right - 1; x++)
            if (black(x, y)) return true;
    return false;
}

// Pixels of the rectangle where the display and the program's own snapshot differ.
inline int differences(const xvfb::Picture& shot, const xvfb::App& app,
                       const tve2e::Picture& snapshot, const Box& b) {
    int n = 0;
    for (int y = b.top; y < b.bottom; y++)
        for (int x = b.left; x < b.right; x++) n += app.pixel(shot, x, y) != snapshot.at(x, y);
    return n;
}

inline Box inset(Box b, int by) { return {b.left + by, b.top + by, b.right - by, b.bottom - by}; }

}  // namespace xvfbtest
