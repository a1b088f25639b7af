// Raster drawing: fills with brushes, raster operations, blits between DCs, pixels, pen lines,
// rectangles and icons. Everything is clipped to the DC's clip in surface coordinates.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gdi/objects.h"
#include "gdi/raster.h"
#include "gdi/region.h"

namespace w16gdi {

namespace {

// Pixels are 0x00RRGGBB. A complement sets the top byte, so results are masked back to 24 bits;
// otherwise later equality tests on pixels, such as the one in SourceMap, would fail.
constexpr uint32_t kMask = 0x00FFFFFF;

// The ternary raster operation: bit (p<<2 | s<<1 | d) of the code gives each result bit.
inline uint32_t rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    // These cases give the same result as the loop below and only spare it eight rounds for each
    // pixel. The unmasked ones rely on p, s and d having a zero top byte.
    switch (code) {
    case 0x00: return 0;
    case 0xFF: return kMask;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x55: return ~d & kMask;
    case 0x5A: return p ^ d;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x33: return ~s & kMask;
    case 0xAA: return d;
    default: break;
    }
    // Each set bit i adds the positions where p, s and d match the three bits of i. With code
    // 0xB8, bits 3, 4, 5 and 7 are set, which adds up to (p & ~s) | (s & d): pattern where the
    // source is 0, destination where it is 1.
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1)) continue;
        uint32_t t = (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
        r |= t;
    }
    return r & kMask;
}

// A solid span: a few pixels by hand, then doubling copies, which the C library does fast.
void fillRow(uint32_t* p, int n, uint32_t px) {
    // With n = 50, 16 pixels are stored by hand, then 16 and 18 are copied. A step is no longer
    // than what is already done, so memcpy's two ranges do not overlap. A zero or negative n
    // writes nothing.
    int done = std::min(n, 16);
    for (int k = 0; k < done; ++k) p[k] = px;
    while (done < n) {
        int step = std::min(done, n - done);
        memcpy(p + done, p, (size_t)step * sizeof *p);
        done += step;
    }
}

// Compares the table entries for s = 1 with those for s = 0; if they agree, the source cannot
// matter. For 0xCC the two sides are 0x33 and 0, so it reads the source; for 0xF0 both are 0x30,
// so it does not.
inline bool usesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
// The same test for p, whose two halves are the high and low nibble: 0xF0 compares 0x0F with 0 and
// needs a brush, 0x55 compares 5 with 5 and does not.
inline bool usesPattern(uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

// The truth table sits in bits 16 to 23 of the operation; the other bits are ignored here, so
// PATCOPY comes out as 0xF0.
inline uint8_t ropCode(DWORD rop) { return (uint8_t)((rop >> 16) & 0xFF); }

// Right and bottom edges are outside. Callers index the surface row straight after this test, so
// it is also their bounds check.
bool inClip(DC& dc, int x, int y) {
    for (const RECT& c : clipOf(dc))
        if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
    return false;
}

// A copy of part of a surface, so that a blit within one surface reads what was there before.
struct Snapshot {
    RECT area{0, 0, 0, 0};
    std::vector<uint32_t> pixels;
    // Takes surface coordinates, not offsets into the copy. There is no range check: (x, y) must
    // lie inside area.
    uint32_t at(int x, int y) const {
        return pixels[(size_t)(y - area.top) * (area.right - area.left) + (x - area.left)];
    }
};

// r must already be cut to the surface, because rows are read without a check; both blits
// intersect with the surface size first.
Snapshot snapshot(w16host::Surface& s, const RECT& r) {
    Snapshot snap;
    snap.area = r;
    int w = r.right - r.left;
    snap.pixels.resize((size_t)w * (r.bottom - r.top));
    for (int y = r.top; y < r.bottom; ++y)
        std::copy(s.row(y) + r.left, s.row(y) + r.right,
                  snap.pixels.begin() + (size_t)(y - r.top) * w);
    return snap;
}

// How source pixels become destination pixels across monochrome and colour.
struct SourceMap {
    bool fromMono = false, toMono = false;
    uint32_t monoWhite = 0, monoBlack = 0;   // colours for monochrome source pixels
    uint32_t srcBk = 0;                      // the source pixel that becomes white
    // When both sides are monochrome or both are colour, the pixel passes through unchanged.
    uint32_t operator()(uint32_t s) const {
        if (fromMono && !toMono) return s ? monoWhite : monoBlack;
        // Only an exact match with the background turns white. With a white background 0xFFFFFF
        // becomes white, but 0xFEFEFE becomes black.
        if (toMono && !fromMono) return s == srcBk ? kMask : 0;
        return s;
    }
};

// The colours come from different DCs: expanding monochrome uses the destination's text and
// background colours, reducing to monochrome uses the source's background colour.
SourceMap sourceMap(DC& dst, DC& src) {
    SourceMap m;
    m.fromMono = isMono(src);
    m.toMono = isMono(dst);
    m.monoWhite = toPixel(dst.st.bkColor);
    m.monoBlack = toPixel(dst.st.textColor);
    m.srcBk = toPixel(src.st.bkColor);
    return m;
}

// The pattern pixel a blit draws with, in the destination's format; false when the raster
// operation wants a pattern and the destination's brush is null, so nothing is drawn.
bool blitPattern(DC& dst, uint8_t code, uint32_t& pat) {
    // An operation that ignores the pattern succeeds even with a null brush; the 0 left here then
    // has no effect on what rop3 returns.
    COLORREF color = 0;
    if (usesPattern(code) && !brushColor(dst.st.brush, color)) return false;
    pat = isMono(dst) ? toMono(toPixel(color)) : toPixel(color);
    return true;
}

}  // namespace

// On false, color is not written, so a caller must test the result before using it.
bool brushColor(HBRUSH brush, COLORREF& color) {
    // A system colour number plus one stands for that colour's brush, as FillRect allows.
    if (brush >= 1 && brush <= COLOR_BTNHIGHLIGHT + 1) {
        color = sysColor(brush - 1);
        return true;
    }
    // The system colour range has to be tested first, since such small numbers are not looked up
    // as handles. A handle of another kind gives null here and counts as no brush.
    Brush* b = lookupAs<Brush>(brush, Kind::Brush);
    if (!b || b->style == BS_NULL) return false;
    color = b->color;
    return true;
}

// The source is passed to rop3 as 0, so callers must keep out operations that read one, as PatBlt
// does with usesSource. r is in surface coordinates and may reach beyond the clip.
void patRect(DC& dc, const RECT& r, DWORD rop, uint32_t pattern) {
    w16host::Surface* s = surfaceOf(dc);
    if (!s || emptyRect(r)) return;
    uint8_t code = ropCode(rop);
    // A monochrome surface may hold only 0 and 0xFFFFFF, so the pattern is reduced before any
    // pixel is combined with it.
    if (isMono(dc)) pattern = toMono(pattern);
    for (const RECT& c : clipOf(dc)) {
        // The clip rectangles must not overlap: an operation that reads the destination, such as
        // an inversion, would run twice on shared pixels and undo itself.
        RECT i = intersection(r, c);
        if (emptyRect(i)) continue;
        for (int y = i.top; y < i.bottom; ++y) {
            uint32_t* row = s->row(y);
            if (code == 0xF0) {
                fillRow(row + i.left, i.right - i.left, pattern);
                continue;
            }
            for (int x = i.left; x < i.right; ++x) row[x] = rop3(code, pattern, 0, row[x]);
        }
    }
    changed(dc, r);
}

// Does not call changed, so the caller must report the area; penLine does so once for the whole
// line rather than for each pixel.
void plot(DC& dc, int x, int y, uint32_t px) {
    w16host::Surface* s = surfaceOf(dc);
    if (!s || !inClip(dc, x, y)) return;
    s->row(y)[x] = isMono(dc) ? toMono(px) : px;
}

// Like plot, this leaves the call to changed to the caller.
void blendGlyph(DC& dc, int x, int y, const uint8_t* coverage, int width, int height,
                uint32_t color) {
    w16host::Surface* s = surfaceOf(dc);
    if (!s || width <= 0 || height <= 0) return;
    bool mono = isMono(dc);
    if (mono) color = toMono(color);
    RECT box{x, y, x + width, y + height};
    for (const RECT& c : clipOf(dc)) {
        RECT i = intersection(box, c);
        if (emptyRect(i)) continue;
        for (int yy = i.top; yy < i.bottom; ++yy) {
            // Shifted by -x so that the surface column indexes it directly. With x = 10, width = 8
            // and the third row, the offset is 16 - 10 = 6, and column 10 reads value 16, the
            // first of that row.
            const uint8_t* cov = coverage + (size_t)(yy - y) * width - x;
            uint32_t* row = s->row(yy);
            for (int xx = i.left; xx < i.right; ++xx) {
                unsigned a = cov[xx];
                if (a == 0) continue;
                // Full coverage needs no mixing. In a monochrome bitmap, coverage from 128 up
                // counts as full and anything less leaves the pixel alone.
                if (a == 255 || (mono && a >= 128)) {
                    row[xx] = color;
                    continue;
                }
                if (mono) continue;   // no grey in a monochrome bitmap
                uint32_t d = row[xx];
                // A weighted mean for each channel, rounded down: 200 drawn over 100 with coverage
                // 128 gives (200 * 128 + 100 * 127) / 255 = 150.
                unsigned r = (((color >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * (255 - a)) / 255;
                unsigned g = (((color >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * (255 - a)) / 255;
                unsigned b = ((color & 0xFF) * a + (d & 0xFF) * (255 - a)) / 255;
                row[xx] = r << 16 | g << 8 | b;
            }
        }
    }
}

}  // namespace w16gdi

using namespace w16gdi;

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DC* dc = dcOf(hdc);
    COLORREF color;
    if (!dc || !rect) return 0;
    if (!brushColor(brush, color)) return 0;
    // Tested on the logical rectangle because toSurface swaps crossed edges: a rectangle with
    // right < left would come back as a real area and be filled.
    if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;   // nothing to fill
    patRect(*dc, toSurface(*dc, *rect), PATCOPY, toPixel(color));
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DC* dc = dcOf(hdc);
    COLORREF color;
    if (!dc || !rect || !brushColor(brush, color)) return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
    RECT r = toSurface(*dc, *rect);
    uint32_t px = toPixel(color);
    // The top and bottom strips take the corners and the side strips run between them. In a frame
    // one or two pixels high the side strips are empty, and patRect skips them.
    patRect(*dc, {r.left, r.top, r.right, r.top + 1}, PATCOPY, px);
    patRect(*dc, {r.left, r.bottom - 1, r.right, r.bottom}, PATCOPY, px);
    patRect(*dc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, PATCOPY, px);
    patRect(*dc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, PATCOPY, px);
    return 1;
}

void InvertRect(HDC hdc, const RECT* rect) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top) return;
    // The operation ignores the pattern, so no brush is needed. Inverting the same rectangle twice
    // restores it.
    patRect(*dc, toSurface(*dc, *rect), DSTINVERT, 0);
}

// A dotted frame drawn by inverting every other pixel, so that drawing it again removes it.
void DrawFocusRect(HDC hdc, const RECT* rect) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect) return;
    w16host::Surface* s = surfaceOf(*dc);
    RECT r = toSurface(*dc, *rect);
    if (!s || emptyRect(r)) return;
    auto dot = [&](int x, int y) {
        // The parity is that of surface coordinates, not of the distance from the corner. The same
        // frame therefore hits the same pixels each time, which is what lets a second drawing
        // erase the first.
        if (((x + y) & 1) || !inClip(*dc, x, y)) return;
        s->row(y)[x] ^= kMask;
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a frame one pixel high both edges are the same row; without this test each dot would
        // be inverted twice and vanish. The test on the right edge below does the same for a frame
        // one pixel wide.
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    // The corners belong to the horizontal edges, so this loop leaves out the first and last row
    // and does not invert them again.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
    changed(*dc, r);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    uint8_t code = ropCode(rop);
    // No source DC is given, so an operation that reads one is refused.
    if (usesSource(code)) return FALSE;
    COLORREF color = 0;
    if (usesPattern(code) && !brushColor(dc->st.brush, color)) return TRUE;   // a null brush
    // A negative width or height is accepted, since toSurface puts the edges in order. The brush
    // matters only if the operation uses it, so DSTINVERT works with a null brush too.
    patRect(*dc, toSurface(*dc, RECT{x, y, x + width, y + height}), rop, toPixel(color));
    return TRUE;
}

BOOL StretchBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int sx, int sy, int sw,
                int sh, DWORD rop);

BOOL BitBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int sx, int sy, DWORD rop) {
    DC* dst = dcOf(hdst);
    if (!dst) return FALSE;
    uint8_t code = ropCode(rop);
    // Decided before hsrc is looked up, so a pattern or destination-only operation succeeds
    // without a valid source DC.
    if (!usesSource(code)) return PatBlt(hdst, x, y, width, height, rop);
    DC* src = dcOf(hsrc);
    if (!src) return FALSE;
    if (width <= 0 || height <= 0) return TRUE;
    w16host::Surface* ds = surfaceOf(*dst);
    w16host::Surface* ss = surfaceOf(*src);
    if (!ds || !ss) return FALSE;
    uint32_t pat = 0;
    if (!blitPattern(*dst, code, pat)) return TRUE;   // a null brush

    POINT d0 = toSurface(*dst, x, y);
    POINT s0 = toSurface(*src, sx, sy);
    RECT dr{d0.x, d0.y, d0.x + width, d0.y + height};
    // Only where the source lies on its surface.
    int ox = d0.x - s0.x, oy = d0.y - s0.y;
    // ox and oy are the shift from source to destination. With d0.x = 100, s0.x = 20 and a source
    // 50 wide, ox is 80, so the source covers columns 80 to 129 and a wide blit is cut to 100 to
    // 129. Pixels without a source stay as they were.
    dr = intersection(dr, {ox, oy, ox + ss->width, oy + ss->height});
    if (emptyRect(dr)) return TRUE;
    // Moves the cut rectangle back by the same shift, so it lies inside the source surface;
    // snapshot depends on that.
    RECT sr{dr.left - ox, dr.top - oy, dr.right - ox, dr.bottom - oy};
    Snapshot snap;
    // Surfaces are compared, not handles, so two DCs that draw on one surface are caught as well.
    bool same = ds == ss;
    // Scrolling down by one row would otherwise read rows this loop has just written. The copy is
    // taken before clipping, so it covers what each clip rectangle will read.
    if (same) snap = snapshot(*ss, sr);
    SourceMap map = sourceMap(*dst, *src);
    for (const RECT& c : clipOf(*dst)) {
        RECT i = intersection(dr, c);
        if (emptyRect(i)) continue;
        for (int yy = i.top; yy < i.bottom; ++yy) {
            uint32_t* drow = ds->row(yy);
            int srcY = yy - oy;
            const uint32_t* srow = same ? nullptr : ss->row(srcY);
            for (int xx = i.left; xx < i.right; ++xx) {
                int srcX = xx - ox;
                uint32_t s = same ? snap.at(srcX, srcY) : srow[srcX];
                drow[xx] = rop3(code, pat, map(s), drow[xx]);
            }
        }
    }
    changed(*dst, dr);
    return TRUE;
}

// The pixels an extent covers: a negative one runs back from (and including) its start.
static RECT span(int x, int y, int w, int h) {
    // With x = 10 and w = -3 the result runs from 8 to 11, that is pixels 8, 9 and 10.
    RECT r{x, y, x + w, y + h};
    if (w < 0) r = {x + w + 1, r.top, x + 1, r.bottom};
    if (h < 0) r = {r.left, y + h + 1, r.right, y + 1};
    return r;
}

// Nearest-neighbour scaling; a negative width or height on one side mirrors the picture.
BOOL StretchBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int sx, int sy, int sw,
                int sh, DWORD rop) {
    // Equal positive sizes need no scaling. Equal negative sizes do not match here and go through
    // the loop below.
    if (width == sw && height == sh && width > 0 && height > 0)
        return BitBlt(hdst, x, y, width, height, hsrc, sx, sy, rop);
    DC* dst = dcOf(hdst);
    if (!dst) return FALSE;
    uint8_t code = ropCode(rop);
    if (!usesSource(code)) return PatBlt(hdst, x, y, width, height, rop);
    DC* src = dcOf(hsrc);
    if (!src) return FALSE;
    if (width == 0 || height == 0 || sw == 0 || sh == 0) return TRUE;
    w16host::Surface* ds = surfaceOf(*dst);
    w16host::Surface* ss = surfaceOf(*src);
    if (!ds || !ss) return FALSE;
    uint32_t pat = 0;
    if (!blitPattern(*dst, code, pat)) return TRUE;   // a null brush

    // Two negative extents on the same axis cancel out; the picture is mirrored only when the
    // signs differ.
    bool flipX = (width < 0) != (sw < 0), flipY = (height < 0) != (sh < 0);
    RECT dr = toSurface(*dst, span(x, y, width, height));
    RECT srl = toSurface(*src, span(sx, sy, sw, sh));
    int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    int swa = srl.right - srl.left, sha = srl.bottom - srl.top;
    // Only this part of the source can be read. srl stays uncut, because the scale must be worked
    // out from the full extent.
    RECT sbounds = intersection(srl, {0, 0, ss->width, ss->height});
    if (emptyRect(sbounds)) return TRUE;
    Snapshot snap;
    bool same = ds == ss;
    if (same) snap = snapshot(*ss, sbounds);
    SourceMap map = sourceMap(*dst, *src);
    for (const RECT& c : clipOf(*dst)) {
        RECT i = intersection(dr, c);
        if (emptyRect(i)) continue;
        for (int yy = i.top; yy < i.bottom; ++yy) {
            int fy = yy - dr.top;
            if (flipY) fy = dh - 1 - fy;
            // Scaling 2 source rows to 4 gives offsets 0, 0, 1, 1; scaling 4 to 2 gives 0 and 2.
            // The product is formed in 64 bits so that large extents do not overflow, and dh is
            // not 0 because zero extents returned earlier.
            int srcY = srl.top + (int)((long long)fy * sha / dh);
            // A row that falls off the source surface leaves the destination untouched; columns
            // are treated the same way below.
            if (srcY < sbounds.top || srcY >= sbounds.bottom) continue;
            uint32_t* drow = ds->row(yy);
            for (int xx = i.left; xx < i.right; ++xx) {
                int fx = xx - dr.left;
                if (flipX) fx = dw - 1 - fx;
                int srcX = srl.left + (int)((long long)fx * swa / dw);
                if (srcX < sbounds.left || srcX >= sbounds.right) continue;
                uint32_t s = same ? snap.at(srcX, srcY) : ss->row(srcY)[srcX];
                drow[xx] = rop3(code, pat, map(s), drow[xx]);
            }
        }
    }
    changed(*dst, dr);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DC* dc = dcOf(hdc);
    if (!dc) return (COLORREF)-1;
    POINT p = toSurface(*dc, x, y);
    // The clip test must come before the row is indexed. A point outside the clip returns -1 and
    // draws nothing.
    if (!surfaceOf(*dc) || !inClip(*dc, p.x, p.y)) return (COLORREF)-1;
    uint32_t px = isMono(*dc) ? toMono(toPixel(color)) : toPixel(color);
    surfaceOf(*dc)->row(p.y)[p.x] = px;
    changed(*dc, {p.x, p.y, p.x + 1, p.y + 1});
    // Returns the colour really stored, so on a monochrome bitmap it is black or white whatever
    // was asked for.
    return toColor(px);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DC* dc = dcOf(hdc);
    if (!dc) return (COLORREF)-1;
    POINT p = toSurface(*dc, x, y);
    // Reading obeys the clip too: a point outside it gives -1 even if the surface has a pixel
    // there.
    if (!surfaceOf(*dc) || !inClip(*dc, p.x, p.y)) return (COLORREF)-1;
    return toColor(surfaceOf(*dc)->row(p.y)[p.x]);
}

DWORD MoveTo(HDC hdc, int x, int y) {
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    POINT old = dc->st.penPos;
    // The position is kept in logical coordinates, so changing an origin before the next LineTo
    // also moves the line's start on the surface.
    dc->st.penPos = {x, y};
    // The old position goes back as two 16-bit halves, x low and y high: (-1, 5) becomes
    // 0x0005FFFF. Larger coordinates lose their upper bits.
    return (DWORD)MAKELONG((WORD)(int16_t)old.x, (WORD)(int16_t)old.y);
}

namespace w16gdi {

// A pen line from a to b (surface coordinates), the last point left out as Windows does.
void penLine(DC& dc, POINT a, POINT b) {
    Pen* pen = lookupAs<Pen>(dc.st.pen, Kind::Pen);
    if (!pen || pen->style == PS_NULL) return;
    uint32_t px = toPixel(pen->color);
    int w = pen->width;
    // Bresenham's line for all directions, with dy kept negative so one error term serves both
    // axes. From (0, 0) to (3, 1), dx = 3, dy = -1 and err starts at 2; the pixels are (0, 0), (1,
    // 0) and (2, 1), and the loop stops on reaching b. If a equals b nothing is drawn.
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int stepX = a.x < b.x ? 1 : -1, stepY = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int n = 0;
    POINT p = a;
    // Widened by the pen width on each side so that it covers the square stamped around each point
    // of a wide pen.
    RECT touched{std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::max(a.x, b.x) + w + 1,
                 std::max(a.y, b.y) + w + 1};
    while (p.x != b.x || p.y != b.y) {
        bool on = true;
        // n counts steps from the start of this call, so the pattern begins afresh with each line.
        // Dots alternate one on, one off; dashes are six on, three off.
        if (pen->style == PS_DOT) on = (n % 2) == 0;
        if (pen->style == PS_DASH) on = (n % 9) < 6;
        if (on) {
            if (w <= 1) {
                plot(dc, p.x, p.y, px);
            } else {
                // Stamps a w by w square: offsets -1 to 1 for w = 3, -2 to 1 for w = 4.
                // Neighbouring squares overlap, which is harmless because plot overwrites.
                for (int oy = -(w / 2); oy < w - w / 2; ++oy)
                    for (int ox = -(w / 2); ox < w - w / 2; ++ox) plot(dc, p.x + ox, p.y + oy, px);
            }
        }
        ++n;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            p.y += stepY;
        }
    }
    changed(dc, touched);
}

}  // namespace w16gdi

BOOL LineTo(HDC hdc, int x, int y) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    penLine(*dc, toSurface(*dc, dc->st.penPos.x, dc->st.penPos.y), toSurface(*dc, x, y));
    // The end point was not drawn; a following LineTo starts there and draws it. The position
    // moves even when there is no pen.
    dc->st.penPos = {x, y};
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    RECT r = toSurface(*dc, RECT{left, top, right, bottom});
    Pen* pen = lookupAs<Pen>(dc->st.pen, Kind::Pen);
    bool outline = pen && pen->style != PS_NULL;
    COLORREF fill;
    if (brushColor(dc->st.brush, fill)) {
        // Without a pen the filled part is one pixel smaller each way, as on Windows.
        RECT inner = outline ? RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                             : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
        // With an outline, a rectangle two pixels wide or high leaves inner empty, and patRect
        // then does nothing.
        patRect(*dc, inner, PATCOPY, toPixel(fill));
    }
    if (outline && !emptyRect(r)) {
        // The right and bottom edges lie outside the rectangle, so the outline runs along right -
        // 1 and bottom - 1. Each line omits its last point, which is the first of the next, so the
        // closed loop needs all four in this order.
        POINT a{r.left, r.top}, b{r.right - 1, r.top}, c{r.right - 1, r.bottom - 1},
            d{r.left, r.bottom - 1};
        penLine(*dc, a, b);
        penLine(*dc, b, c);
        penLine(*dc, c, d);
        penLine(*dc, d, a);
    }
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    DC* dc = dcOf(hdc);
    Icon* ic = lookupAs<Icon>(icon, Kind::Icon);
    if (!dc || !ic) return FALSE;
    w16host::Surface* s = surfaceOf(*dc);
    if (!s) return FALSE;
    POINT p = toSurface(*dc, x, y);
    int w = ic->picture.width, h = ic->picture.height;
    RECT r{p.x, p.y, p.x + w, p.y + h};
    bool mono = isMono(*dc);
    // Cutting r to the clip keeps both sides in range: subtracting p from a surface position gives
    // the position in the picture.
    for (const RECT& c : clipOf(*dc)) {
        RECT i = intersection(r, c);
        if (emptyRect(i)) continue;
        for (int yy = i.top; yy < i.bottom; ++yy) {
            const uint32_t* src = ic->picture.row(yy - p.y);
            // The mask has one byte a pixel in rows of w, matching the picture; pixels with 0 keep
            // what is on the surface.
            const uint8_t* op = ic->opaque.data() + (size_t)(yy - p.y) * w;
            uint32_t* row = s->row(yy);
            for (int xx = i.left; xx < i.right; ++xx)
                if (op[xx - p.x]) row[xx] = mono ? toMono(src[xx - p.x]) : src[xx - p.x];
        }
    }
    changed(*dc, r);
    return TRUE;
}
