// Matching LOGFONTs to faces, realising fonts and rendering their glyphs through FreeType.
#include "gdi/fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "host/host.h"

namespace w16gdi {

// One opened font face and the pixel size last set on it. Font instances share it through
// openFace's cache, so whoever loads a glyph must first call setSize; another instance may have
// left a different size behind.
struct Face {
    FT_Face ft = nullptr;
    std::string path;
    int index = 0;
    // -1 equals no size that is asked for, so the first setSize call reaches FreeType.
    int sizeX = -1, sizeY = -1;
    std::string family;
    bool bold = false, italic = false;

    void setSize(int xppem, int ppem) {
        if (sizeX == xppem && sizeY == ppem) return;
        FT_Set_Pixel_Sizes(ft, xppem, ppem);
        sizeX = xppem;
        sizeY = ppem;
    }
    // FreeType gives glyph index 0 for a character the font lacks.
    bool has(uint32_t cp) const { return FT_Get_Char_Index(ft, cp) != 0; }
};

namespace {

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        FT_Init_FreeType(&l);
        return l;
    }();
    return lib;
}

std::string lower(std::string s) {
    for (char& c : s) c = (char)tolower((unsigned char)c);
    return s;
}

// Faces stay open for the life of the program: realised fonts keep pointing at them.
Face* openFace(const std::string& path, int index) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;
    auto key = std::make_pair(path, index);
    auto it = faces.find(key);
    if (it != faces.end()) return it->second.get();
    FT_Face ft = nullptr;
    if (!library() || FT_New_Face(library(), path.c_str(), index, &ft) != 0) {
        // The failure is remembered as a null entry, so the same path and index are not tried
        // again and later calls get null from the cache.
        faces[key] = nullptr;
        return nullptr;
    }
    auto f = std::make_unique<Face>();
    f->ft = ft;
    f->path = path;
    f->index = index;
    f->family = ft->family_name ? ft->family_name : "";
    f->bold = (ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    f->italic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    Face* raw = f.get();
    faces[key] = std::move(f);
    return raw;
}

// ---- the program's font table ----
struct Added {
    // A resource whose file holds several faces has one entry for each, all with this key, so
    // removing the resource takes them out together. The key differs from path when a resource
    // file names the font.
    std::string key;      // the resource it came from
    std::string family;   // lower case
    std::string path;
    int index;
};
std::vector<Added>& addedFonts() {
    static std::vector<Added> v;
    return v;
}

// Realised fonts are cached by what they were asked for; when the font table changes the cache
// is emptied, but instances already handed out stay alive.
std::map<std::string, std::unique_ptr<FontInstance>>& instances() {
    static std::map<std::string, std::unique_ptr<FontInstance>> m;
    return m;
}
std::vector<std::unique_ptr<FontInstance>>& retired() {
    static std::vector<std::unique_ptr<FontInstance>> v;
    return v;
}
void forgetInstances() {
    // Font objects keep plain pointers to their instance. Moving ownership to the retired list
    // keeps those pointers valid, while fonts realised later are matched against the new table.
    for (auto& [k, v] : instances()) retired().push_back(std::move(v));
    instances().clear();
}

// fontconfig's choice for a family, weight and slant; exact: the family must match.
Face* fcMatch(const std::string& family, bool bold, bool italic, bool exact) {
    static bool ready = FcInit();
    if (!ready) return nullptr;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, (const FcChar8*)family.c_str());
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // fontconfig needs both substitution steps before a match: the first applies the configured
    // rules, the second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    Face* face = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(m, FC_INDEX, 0, &index);
        bool ok = true;
        // FcFontMatch returns the nearest font it has, even when the family is not installed. A
        // font may list several family names, so each one is compared, ignoring case.
        if (exact) {
            ok = false;
            FcChar8* fam = nullptr;
            for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
                if (lower((const char*)fam) == lower(family)) ok = true;
        }
        // The file string belongs to the match pattern, so the face is opened before the pattern
        // is destroyed.
        if (ok) face = openFace((const char*)file, index);
    }
    FcPatternDestroy(m);
    return face;
}

Face* findFace(const std::string& family, bool bold, bool italic) {
    // Has to come before the search below, since it fills the table that is searched.
    loadInstalledFonts();
    std::string want = lower(family);
    // The program's own fonts first; among them the best style.
    Face* best = nullptr;
    int bestScore = -1;
    for (const Added& a : addedFonts()) {
        if (a.family != want) continue;
        Face* f = openFace(a.path, a.index);
        if (!f) continue;
        // Weight counts 2 and slant 1. For bold upright, a bold italic face scores 2 and a regular
        // upright one scores 1, so the bold italic wins. On a tie the face added first stays.
        int score = (f->bold == bold) * 2 + (f->italic == italic);
        if (score > bestScore) {
            best = f;
            bestScore = score;
        }
    }
    if (best) return best;
    // The match is not exact, so an unknown family gets fontconfig's substitute.
    return fcMatch(family.empty() ? std::string("sans-serif") : family, bold, italic, false);
}

// Worked out on the first call and kept. The order is the order of preference, and the list may be
// empty.
const std::vector<Face*>& cjkFaces() {
    static std::vector<Face*> faces = [] {
        std::vector<Face*> v;
        // AR PL UMing TW has bitmaps at 11 to 16 pixels: crisp Chinese as Windows 3.1 drew it.
        Face* uming = fcMatch("AR PL UMing TW", false, false, true);
        if (!uming) uming = openFace("/usr/share/fonts/truetype/arphic/uming.ttc", 2);
        if (uming) v.push_back(uming);
        if (Face* wqy = fcMatch("WenQuanYi Micro Hei", false, false, true)) v.push_back(wqy);
        return v;
    }();
    return faces;
}

// Converts font units to pixels: 1024 units at 16 pixels per em, with 2048 units to the em, give
// 8. A units-per-em of zero gives 0.
int scaled(int units, int ppem, int upem) {
    return upem > 0 ? (int)std::lround((double)units * ppem / upem) : 0;
}

bool isSystemName(const char* face) {
    return strcasecmp(face, "System") == 0 || strcasecmp(face, "Fixedsys") == 0;
}

// Builds the fixed-cell font: 16 pixels high, 8 wide for a single byte and 16 for a double-byte
// character. glyph() relies on these cells, and ascent and descent must add up to the height.
std::unique_ptr<FontInstance> makeSystem() {
    auto f = std::make_unique<FontInstance>();
    f->cells = true;
    f->mono = true;
    f->height = 16;
    f->ascent = 13;
    f->descent = 3;
    f->avgWidth = 8;
    f->maxWidth = 16;
    f->weight = FW_BOLD;
    f->fixedPitch = true;
    f->trueType = false;
    f->family = "System";
    // A bold sans of fixed width, drawn without grey, looks like the Windows 3.1 system font.
    Face* latin = fcMatch("DejaVu Sans Mono", true, false, true);
    // The first two names must match exactly; the last takes whatever fontconfig offers as
    // monospace.
    if (!latin) latin = fcMatch("Liberation Mono", true, false, true);
    if (!latin) latin = fcMatch("monospace", true, false, false);
    f->latin = latin;
    f->latinXppem = 13;
    f->latinPpem = 14;
    f->latinBaseline = 13;
    f->cjk = cjkFaces();
    f->cjkPpem = 16;
    f->cjkBaseline = 14;
    return f;
}

// Turns a LOGFONT into sizes and metrics. No glyph is rendered here; that happens in glyph() on
// demand. Without a face the default metrics below are used.
std::unique_ptr<FontInstance> makeInstance(const LOGFONT& lf, std::string family) {
    auto f = std::make_unique<FontInstance>();
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic != 0;
    Face* face = findFace(family, bold, italic);
    f->latin = face;
    f->cjk = cjkFaces();
    f->weight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    f->italic = italic;
    f->underline = lf.lfUnderline != 0;
    f->strikeOut = lf.lfStrikeOut != 0;
    // Bold and slant are made artificially only when the matched face lacks them. The Chinese
    // faces are picked in regular weight, so their bold is tracked apart in cjkBold.
    f->boldSynth = bold && face && !face->bold;
    f->cjkBold = bold;
    f->italicSynth = italic && face && !face->italic;
    f->mono = lf.lfQuality == 3 /* NONANTIALIASED */;

    int upem = 2048, winA = 1854, winD = 434, avgUnits = 0, maxAdvance = 0;
    if (face) {
        upem = face->ft->units_per_EM ? face->ft->units_per_EM : 2048;
        auto* os2 = (TT_OS2*)FT_Get_Sfnt_Table(face->ft, FT_SFNT_OS2);
        if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
            winA = os2->usWinAscent;
            winD = os2->usWinDescent;
            avgUnits = os2->xAvgCharWidth;
        } else {
            winA = face->ft->ascender;
            // FreeType's descender is negative below the baseline, while winD is a positive
            // distance.
            winD = -face->ft->descender;
        }
        // The sum is a divisor further down and must be above zero.
        if (winA + winD <= 0) {
            winA = upem * 4 / 5;
            winD = upem / 5;
        }
        maxAdvance = face->ft->max_advance_width;
        f->family = face->family;
        f->file = face->path;
        f->fixedPitch = FT_IS_FIXED_WIDTH(face->ft);
    }
    // A positive height is the cell, a negative one the character (em) height.
    int cell, ppem;
    int h = lf.lfHeight == 0 ? 16 : lf.lfHeight;
    if (h > 0) {
        cell = h;
        // With the default metrics (1854 + 434 over 2048), a height of 16 gives lround(14.32) = 14
        // pixels per em. A height of -16 takes the other branch and gives a cell of lround(17.875)
        // = 18.
        ppem = std::max(1, (int)std::lround((double)h * upem / (winA + winD)));
    } else {
        ppem = -h;
        cell = std::max(1, (int)std::lround((double)(winA + winD) * ppem / upem));
    }
    ppem = std::min(ppem, 400);
    cell = std::min(cell, 500);
    f->height = cell;
    f->ascent = (int)std::lround((double)winA * cell / (winA + winD));
    // Taken as the remainder rather than rounded by itself, so ascent and descent always add up to
    // the cell height.
    f->descent = cell - f->ascent;
    f->internalLeading = std::max(0, cell - ppem);
    f->latinPpem = ppem;
    f->latinXppem = ppem;
    // lfWidth asks for an average character width. For a width of 8 and an average of 1024 units
    // in 2048, the horizontal size becomes 16; the vertical size is unchanged.
    if (lf.lfWidth > 0 && avgUnits > 0)
        f->latinXppem = std::max(1, (int)std::lround((double)lf.lfWidth * upem / avgUnits));
    f->cjkPpem = ppem;
    f->avgWidth = avgUnits > 0 ? scaled(avgUnits, f->latinXppem, upem) : std::max(1, ppem / 2);
    f->maxWidth = std::max(scaled(maxAdvance, f->latinXppem, upem), ppem);
    return f;
}

// Grey levels of a FreeType bitmap (mono or grey) as 0..255.
void takeBitmap(const FT_Bitmap& b, Glyph& g) {
    g.width = (int)b.width;
    g.height = (int)b.rows;
    g.coverage.assign((size_t)g.width * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        // Rows are pitch bytes apart, which may be more than the width needs because of padding.
        const unsigned char* row = b.buffer + (ptrdiff_t)y * b.pitch;
        for (int x = 0; x < g.width; ++x) {
            unsigned v = 0;
            // Mono rows hold eight pixels a byte, leftmost in the highest bit: x = 10 is bit 5 of
            // byte 1. Pixel modes other than mono and grey leave the coverage at 0.
            if (b.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
            else if (b.pixel_mode == FT_PIXEL_MODE_GRAY)
                v = b.num_grays > 1 ? row[x] * 255 / (b.num_grays - 1) : row[x];
            g.coverage[(size_t)y * g.width + x] = (uint8_t)v;
        }
    }
}

// Renders cp with face at the given size. top is measured from the baseline (FreeType's).
bool render(Face* face, int xppem, int ppem, uint32_t cp, bool mono, bool bold, bool italic,
            Glyph& g, int& bitmapTop) {
    if (!face) return false;
    // Set before each load because the face is shared between sizes.
    face->setSize(xppem, ppem);
    FT_UInt gi = FT_Get_Char_Index(face->ft, cp);
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (mono) flags |= FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
    if (italic) flags |= FT_LOAD_NO_BITMAP;   // slanting needs the outline
    if (FT_Load_Glyph(face->ft, gi, flags) != 0) return false;
    FT_GlyphSlot slot = face->ft->glyph;
    if (italic) FT_GlyphSlot_Oblique(slot);
    if (bold) FT_GlyphSlot_Embolden(slot);
    // A font may supply a ready bitmap for this size, which needs no rendering. Slanting and
    // emboldening come first because they work on the loaded glyph.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return false;
    takeBitmap(slot->bitmap, g);
    g.left = slot->bitmap_left;
    bitmapTop = slot->bitmap_top;
    // The advance is in 64ths of a pixel; adding 32 rounds it to the nearest: 500 becomes 532 >> 6
    // = 8.
    g.advance = (int)((slot->advance.x + 32) >> 6);
    return true;
}

}  // namespace

const Glyph& FontInstance::glyph(uint32_t cp, bool wide) {
    // wide goes in bit 32, above the code point, so the same character has separate entries for
    // its single-byte and double-byte forms.
    uint64_t key = (uint64_t)cp | ((uint64_t)wide << 32);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    Glyph g;
    int top = 0;
    // For proportional fonts the width comes from a nested call for the space, which is not a
    // control character, so the nesting ends there.
    if (cp < 0x20 || cp == 0x7F) {
        // Control characters draw as blanks the width of a space.
        g.advance = cells ? (wide ? 16 : 8) : glyph(' ', false).advance;
        return cache_.emplace(key, std::move(g)).first->second;
    }
    if (cells) {
        int cell = wide ? 16 : 8;
        // Double-byte characters come from the Chinese faces first, single bytes from the Latin.
        std::vector<std::pair<Face*, bool>> order;   // face, is CJK
        if (wide)
            for (Face* c : cjk) order.push_back({c, true});
        order.push_back({latin, false});
        if (!wide)
            for (Face* c : cjk) order.push_back({c, true});
        bool done = false;
        for (auto [face, isCjk] : order) {
            if (!face || !face->has(cp)) continue;
            int xp = isCjk ? cjkPpem : latinXppem, yp = isCjk ? cjkPpem : latinPpem;
            // When a face fills a cell of the other kind, Latin in a double cell or Chinese in a
            // single one, 16 pixels replaces its usual size.
            if (!isCjk && wide) xp = yp = 16;
            if (isCjk && !wide) xp = yp = 16;
            if (!render(face, xp, yp, cp, true, false, false, g, top)) continue;
            int baseline = isCjk ? cjkBaseline : latinBaseline;
            // Changes from a height above the baseline to a distance below the cell's top edge:
            // baseline 13 and a top of 10 give row 3.
            g.top = baseline - top;
            // Centre the glyph in its cell and keep it inside.
            int ink = g.width;
            // In an 8 pixel cell, an advance of 6 and a left bearing of 1 give x = 1 + 1 = 2. A
            // glyph with no advance is centred by its ink.
            int x = g.advance > 0 ? (cell - g.advance) / 2 + g.left : (cell - ink) / 2;
            if (x + ink > cell) x = cell - ink;
            // Tested after the right edge, so a glyph wider than the cell starts at column 0 and
            // overhangs on the right.
            if (x < 0) x = 0;
            g.left = x;
            if (g.top + g.height > height) g.top = height - g.height;
            if (g.top < 0) g.top = 0;
            done = true;
            break;
        }
        if (!done) {   // nothing has it: an empty cell
            g = Glyph();
        }
        // Replaces the face's own advance, which keeps the columns aligned whichever face drew the
        // glyph.
        g.advance = cell;
    } else {
        Face* face = latin;
        bool isCjk = false;
        // The Latin face is preferred even for double-byte characters here. If no face has the
        // character, face stays the Latin one and its missing-glyph shape is drawn.
        if (!face || !face->has(cp)) {
            for (Face* c : cjk)
                if (c->has(cp)) {
                    face = c;
                    isCjk = true;
                    break;
                }
        }
        int xp = isCjk ? cjkPpem : latinXppem, yp = isCjk ? cjkPpem : latinPpem;
        if (render(face, xp, yp, cp, mono, boldSynth && !isCjk, italicSynth && !isCjk, g, top)) {
            g.top = ascent - top;
            if (cjkBold && isCjk) {
                // Overstrike one pixel to the right.
                Glyph b = g;
                b.width = g.width + 1;
                b.coverage.assign((size_t)b.width * b.height, 0);
                for (int y = 0; y < g.height; ++y)
                    for (int x = 0; x < g.width; ++x) {
                        uint8_t v = g.coverage[(size_t)y * g.width + x];
                        uint8_t& a = b.coverage[(size_t)y * b.width + x];
                        uint8_t& c = b.coverage[(size_t)y * b.width + x + 1];
                        // Each pixel also covers its right neighbour, and the maximum keeps the
                        // darker value: a row of 0, 255, 0 becomes 0, 255, 255, 0.
                        a = std::max(a, v);
                        c = std::max(c, v);
                    }
                b.advance = g.advance + 1;
                g = std::move(b);
            }
        } else {
            g = Glyph();
            // When rendering fails the glyph is blank but still takes up room, so the text after
            // it does not slide over.
            g.advance = wide ? cjkPpem : std::max(1, avgWidth);
        }
    }
    return cache_.emplace(key, std::move(g)).first->second;
}

FontInstance& systemInstance() {
    static std::unique_ptr<FontInstance> sys = makeSystem();
    return *sys;
}

static std::string faceNameOf(const LOGFONT& lf) {
    // strnlen stops at the array's size, since a name may fill it without a terminating zero.
    std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    for (unsigned char c : name)
        if (c >= 0x80) return w16host::big5ToUtf8(name);
    return name;
}

FontInstance& instanceOf(HFONT hfont) {
    Font* font = lookupAs<Font>(hfont, Kind::Font);
    if (!font) return systemInstance();
    // Once realised, a Font keeps its instance, even if the font table changes afterwards.
    if (font->instance) return *font->instance;
    const LOGFONT& lf = font->lf;
    std::string family = faceNameOf(lf);
    if (font->system || isSystemName(family.c_str()) || (family.empty() && lf.lfHeight == 0)) {
        font->instance = &systemInstance();
        return *font->instance;
    }
    char key[128];
    // A regular font of height -16 with nothing else set gives "-16/0/0/0/0/0/0|", followed by the
    // family in lower case. Fonts with equal keys share one instance and its glyph cache.
    snprintf(key, sizeof key, "%d/%d/%d/%d/%d/%d/%d|", lf.lfHeight, lf.lfWidth,
             lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0, lf.lfUnderline != 0,
             lf.lfStrikeOut != 0, lf.lfQuality == 3);
    if (family.empty()) {
        // No face named: the pitch and family say what kind of face.
        int family4 = lf.lfPitchAndFamily & 0xF0;
        family = (lf.lfPitchAndFamily & 3) == FIXED_PITCH || family4 == FF_MODERN ? "monospace"
                 : family4 == FF_ROMAN                                             ? "serif"
                                                                                   : "sans-serif";
    }
    std::string k = key + lower(family);
    auto& cache = instances();
    auto it = cache.find(k);
    if (it == cache.end()) it = cache.emplace(k, makeInstance(lf, family)).first;
    font->instance = it->second.get();
    return *font->instance;
}

FontInstance& instanceOf(DC& dc) { return instanceOf(dc.st.font); }

std::string matchedFamily(const LOGFONT& lf) {
    HFONT h = CreateFontIndirect(&lf);
    // The name is copied out before the temporary font is deleted.
    std::string family = instanceOf(h).family;
    DeleteObject(h);
    return family;
}

std::string matchedFile(const LOGFONT& lf) {
    HFONT h = CreateFontIndirect(&lf);
    std::string file = instanceOf(h).file;
    DeleteObject(h);
    return file;
}

int addFontFile(const std::string& key, const std::string& hostFontPath) {
    FT_Face probe = nullptr;
    // Face index -1 makes FreeType only check the file and report how many faces it holds, more
    // than one for a collection.
    if (!library() || FT_New_Face(library(), hostFontPath.c_str(), -1, &probe) != 0) return 0;
    int count = (int)probe->num_faces;
    FT_Done_Face(probe);
    int added = 0;
    for (int i = 0; i < count; ++i) {
        Face* f = openFace(hostFontPath, i);
        // findFace searches by family, so a face without a name could not be found by it and is
        // left out of the count.
        if (!f || f->family.empty()) continue;
        addedFonts().push_back({key, lower(f->family), hostFontPath, i});
        ++added;
    }
    // Cached instances may have been matched to a substitute that the new faces should now
    // replace.
    if (added) forgetInstances();
    return added;
}

// Returns false when no entry has the key. The faces themselves stay open, because instances
// already handed out may still draw with them.
bool removeFontFile(const std::string& key) {
    auto& v = addedFonts();
    size_t before = v.size();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Added& a) { return a.key == key; }),
            v.end());
    if (v.size() == before) return false;
    forgetInstances();
    return true;
}

std::string fontFamilyOf(const std::string& hostFontPath) {
    Face* f = openFace(hostFontPath, 0);
    return f ? f->family : std::string();
}

}  // namespace w16gdi
