/*
 * Keeps the program's pixels in memory, together with one rectangle that bounds what changed in
 * them, and maps the host displays' work areas onto that screen. The first call of screen() fixes
 * its size for the whole process. Drawing grows the rectangle through markDirty, and takeDirty
 * hands it over and empties it. The work areas use the same desktop origin and scale as the
 * seamless screen size.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/host_internal.h"

namespace w16host {

static RECT g_dirty = {0, 0, 0, 0};

Surface& screen() {
    static Surface s = [] {
        Surface n;
        n.width = 640;
        n.height = 480;
        const char* size = getenv("W16_SCREEN");
        // Any W16_SCREEN, even a malformed one, rules out the desktop's size; a malformed one
        // leaves 640x480.
        if (!size && presenterKind() == PresenterKind::Seamless) {
            // The host's displays together are the screen, in the program's (unscaled) pixels.
            SDL_Rect all = sdl::desktop();
            int scale = hostScale();
            n.width = std::clamp(all.w / scale, 320, 4096);
            n.height = std::clamp(all.h / scale, 200, 4096);
        }
        if (size) {
            int w = 0, h = 0;
            if (sscanf(size, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 200 && w <= 4096 &&
                h <= 4096) {
                n.width = w;
                n.height = h;
            }
        }
        n.pixels.assign((size_t)n.width * n.height, 0);
        return n;
    }();
    return s;
}

namespace {

// A display's work area in screen coordinates.
RECT workOf(const sdl::HostDisplay& d) {
    // The desktop may start left of or above 0: with all.x at -1920 and scale 2, a work area at x
    // 0 lands at 960.
    SDL_Rect all = sdl::desktop();
    int scale = hostScale();
    return {(d.work.x - all.x) / scale, (d.work.y - all.y) / scale,
            (d.work.x + d.work.w - all.x) / scale, (d.work.y + d.work.h - all.y) / scale};
}

}  // namespace

RECT primaryWorkArea() {
    Surface& s = screen();
    if (!seamless()) return {0, 0, s.width, s.height};
    return workOf(sdl::displays()[0]);
}

RECT workAreaOf(const RECT& r) {
    Surface& s = screen();
    RECT whole = {0, 0, s.width, s.height};
    if (!seamless()) return whole;
    RECT best = whole;
    // Starting at -1 lets the first display win even with no overlap, which gives later ones a
    // distance to beat.
    long bestArea = -1, bestDistance = 0;
    for (const sdl::HostDisplay& d : sdl::displays()) {
        RECT w = workOf(d);
        long cx = ((long)r.left + r.right) / 2, cy = ((long)r.top + r.bottom) / 2;
        long dx = std::max({0L, w.left - cx, cx - w.right}), dy = std::max({0L, w.top - cy, cy - w.bottom});
        long area = std::max(0L, (long)std::min(r.right, w.right) - std::max(r.left, w.left)) *
                    std::max(0L, (long)std::min(r.bottom, w.bottom) - std::max(r.top, w.top));
        // Distance, from the rectangle's centre to the work area, counts only while nothing
        // overlaps; on equal overlap the earlier display stays.
        if (area > bestArea || (area == 0 && bestArea == 0 && dx * dx + dy * dy < bestDistance)) {
            best = w;
            bestArea = area;
            bestDistance = dx * dx + dy * dy;
        }
    }
    return best;
}

void markDirty(const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (g_dirty.right <= g_dirty.left || g_dirty.bottom <= g_dirty.top) {
        g_dirty = r;
        return;
    }
    // One bounding box is kept: 0,0,10,10 and 100,100,110,110 become 0,0,110,110.
    if (r.left < g_dirty.left) g_dirty.left = r.left;
    if (r.top < g_dirty.top) g_dirty.top = r.top;
    if (r.right > g_dirty.right) g_dirty.right = r.right;
    if (r.bottom > g_dirty.bottom) g_dirty.bottom = r.bottom;
}

// The presenter takes what changed since it last showed the screen.
RECT takeDirty() {
    RECT r = g_dirty;
    g_dirty = {0, 0, 0, 0};
    return r;
}

}  // namespace w16host
