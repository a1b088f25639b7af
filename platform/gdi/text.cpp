// Text output and measurement on Big5 text: a lead byte and the byte after it are one character.
#include <algorithm>
#include <cstring>

#include "gdi/fonts.h"
#include "gdi/raster.h"
#include "gdi/region.h"
#include "gdi/text.h"
#include "host/host.h"

namespace w16gdi {

HFONT systemFont() { return GetStockObject(SYSTEM_FONT); }

int nextChar(const char* s, int n, int i, uint32_t* cp) {
    int len = 1;
    uint32_t c = w16host::big5CodePoint((const unsigned char*)s + i, n - i, &len);
    // A length below one would leave the loops in textWidth and drawString stuck on the same byte.
    if (len < 1) len = 1;
    if (cp) *cp = c;
    return len;
}

// Adds up the fonts' own advances over the same character walk drawString makes, so the result
// equals the width drawn when no dx is given. A count of zero or less gives 0.
int textWidth(FontInstance& font, const char* s, int n) {
    int w = 0;
    for (int i = 0; i < n;) {
        uint32_t cp;
        int len = nextChar(s, n, i, &cp);
        w += font.glyph(cp, len == 2).advance;
        i += len;
    }
    return w;
}

// Narrows the DC's clip while it lives.
struct ClipScope {
    DC& dc;
    std::vector<RECT> saved;
    bool active = false;
    // A null rectangle leaves the clip alone, and the destructor then restores nothing.
    ClipScope(DC& d, const RECT* r) : dc(d) {
        if (!r) return;
        saved = clipOf(d);
        // Intersecting with the saved clip means the rectangle can shrink the drawing area but
        // never widen it.
        d.effective = intersect(saved, *r);
        active = true;
    }
    ~ClipScope() {
        if (active) dc.effective = std::move(saved);
    }
};

// Works in two passes: the first looks up glyphs and settles advances, the second blends glyphs
// and draws the per-character underlines. Only the start point is mapped from logical units;
// advances are then added directly in surface pixels. Without a surface, or with no bytes, nothing
// is drawn and the width is 0.
int drawString(DC& dc, int x, int y, const char* s, int n, const TextOptions& opt) {
    FontInstance& font = instanceOf(dc);
    w16host::Surface* surface = surfaceOf(dc);
    if (!surface || n <= 0) return 0;
    POINT p = toSurface(dc, x, y);
    RECT clipSurface;
    if (opt.clip) clipSurface = toSurface(dc, *opt.clip);
    ClipScope scope(dc, opt.clip ? &clipSurface : nullptr);

    // Advances first: the background is filled before any glyph is drawn.
    struct Placed {
        // Kept from the first pass to the second, so a glyph's address has to stay valid while the
        // rest of the string is looked up.
        const Glyph* glyph;
        int at;    // byte offset
        int advance;
    };
    std::vector<Placed> placed;
    // Each character takes at least one byte, so n entries are enough.
    placed.reserve(n);
    int width = 0;
    for (int i = 0; i < n;) {
        uint32_t cp;
        int len = nextChar(s, n, i, &cp);
        const Glyph& g = font.glyph(cp, len == 2);
        int adv = g.advance;
        if (opt.dx) {
            // Advances are per byte: with dx {8, 9, 9}, a single-byte character followed by a
            // double-byte one advance by 8 and 18. The array therefore needs an entry for each of
            // the n bytes.
            adv = opt.dx[i];
            if (len == 2) adv += opt.dx[i + 1];
        }
        placed.push_back({&g, i, adv});
        width += adv;
        i += len;
    }
    uint32_t color = toPixel(dc.st.textColor);
    if (opt.opaque) patRect(dc, {p.x, p.y, p.x + width, p.y + font.height}, PATCOPY,
                            toPixel(dc.st.bkColor));
    int penX = p.x;
    RECT inked{p.x, p.y, p.x, p.y + font.height};   // glyphs may reach past their advances
    for (const Placed& c : placed) {
        const Glyph& g = *c.glyph;
        blendGlyph(dc, penX + g.left, p.y + g.top, g.coverage.data(), g.width, g.height, color);
        // For example, a pen at 10 with left -1, width 9 and advance 7 inks 9 to 18, though the
        // next pen is at 17. A glyph without pixels, such as a blank, adds nothing here.
        if (g.width > 0 && g.height > 0) {
            inked.left = std::min(inked.left, penX + g.left);
            inked.right = std::max(inked.right, penX + g.left + g.width);
            inked.top = std::min(inked.top, p.y + g.top);
            inked.bottom = std::max(inked.bottom, p.y + g.top + g.height);
        }
        // Looked up at the character's first byte. The line spans the whole advance, so
        // neighbouring underlined characters join up.
        if (opt.underline && opt.underline[c.at])
            patRect(dc, {penX, p.y + font.ascent + 1, penX + c.advance, p.y + font.ascent + 2},
                    PATCOPY, color);
        penX += c.advance;
    }
    // Thickness grows with the font: height 32 gives 2 rows, while height 8 would give 0 and is
    // raised to 1.
    int lineH = std::max(1, font.height / 16);
    if (font.underline)
        patRect(dc, {p.x, p.y + font.ascent + 1, p.x + width, p.y + font.ascent + 1 + lineH},
                PATCOPY, color);
    if (font.strikeOut) {
        // A third of the letter height above the baseline: ascent 13 and internal leading 3 put it
        // 10 rows below the top.
        int sy = p.y + font.ascent - (font.ascent - font.internalLeading) / 3;
        patRect(dc, {p.x, sy, p.x + width, sy + lineH}, PATCOPY, color);
    }
    inked.left = std::min(inked.left, p.x);
    // The pen's end position brings in background, lines and blanks that no glyph pixels cover.
    inked.right = std::max(inked.right, penX);
    changed(dc, inked);
    return width;
}

}  // namespace w16gdi

using namespace w16gdi;

// A negative count means the text is NUL-terminated and gets measured here; null text counts as
// empty.
static int countOf(LPCSTR text, int count) {
    if (!text) return 0;
    return count < 0 ? (int)strlen(text) : count;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    DC* dc = dcOf(hdc);
    if (!dc || !text) return FALSE;
    TextOptions opt;
    opt.opaque = dc->st.bkMode == OPAQUE;
    drawString(*dc, x, y, text, countOf(text, count), opt);
    return TRUE;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    // Done before the test for text, so a call without text can still fill a rectangle.
    if (rect && (options & ETO_OPAQUE))
        patRect(*dc, toSurface(*dc, *rect), PATCOPY, toPixel(dc->st.bkColor));
    if (!text || count == 0) return TRUE;
    TextOptions opt;
    // Once the rectangle is filled, the text cell is not filled as well, since that could paint
    // background outside the rectangle.
    opt.opaque = dc->st.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE));
    opt.clip = rect && (options & ETO_CLIPPED) ? rect : nullptr;
    opt.dx = dx;
    drawString(*dc, x, y, text, (int)count, opt);
    return TRUE;
}

// Null text still succeeds, with width 0 and the font's height.
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
    DC* dc = dcOf(hdc);
    if (!dc || !size) return FALSE;
    FontInstance& font = instanceOf(*dc);
    size->cx = text ? textWidth(font, text, countOf(text, count)) : 0;
    size->cy = font.height;
    return TRUE;
}

// Packs the width into the low word and the height into the high word, each cut to 16 bits: 40 by
// 16 gives 0x00100028. A failed measurement gives 0.
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    SIZE s{0, 0};
    if (!GetTextExtentPoint(hdc, text, count, &s)) return 0;
    return (DWORD)MAKELONG((WORD)s.cx, (WORD)s.cy);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    DC* dc = dcOf(hdc);
    if (!dc || !tm) return FALSE;
    FontInstance& f = instanceOf(*dc);
    *tm = TEXTMETRIC{};
    tm->tmHeight = f.height;
    tm->tmAscent = f.ascent;
    tm->tmDescent = f.descent;
    tm->tmInternalLeading = f.internalLeading;
    tm->tmExternalLeading = f.externalLeading;
    tm->tmAveCharWidth = f.avgWidth;
    tm->tmMaxCharWidth = f.maxWidth;
    tm->tmWeight = f.weight;
    tm->tmItalic = f.italic;
    tm->tmUnderlined = f.underline;
    tm->tmStruckOut = f.strikeOut;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    // The low bit set means variable pitch, as Windows has it; 4 marks a TrueType font.
    tm->tmPitchAndFamily = (BYTE)((f.fixedPitch ? 0 : 1) | (f.trueType ? 4 : 0) |
                                  (f.fixedPitch ? FF_MODERN : FF_SWISS));
    tm->tmCharSet = CHINESEBIG5_CHARSET;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    return TRUE;
}
