// The handle table, the stock objects, and making, asking about and deleting objects.
#include "gdi/objects.h"

#include <cstring>

#include "gdi/fonts.h"

namespace w16gdi {

namespace {

// Handles start above the system colour brushes' numbers (COLOR_x + 1), which FillRect takes
// in place of a brush.
constexpr int kFirstHandle = 0x40;

// Owns the program's GDI objects; an object's handle is simply its index in slots. The first 0x40
// slots stay empty for good, so no handle can be mistaken for a system colour brush number. A
// freed slot becomes null and the vector never shrinks, which keeps the other handles valid.
struct Table {
    std::vector<std::unique_ptr<Object>> slots = std::vector<std::unique_ptr<Object>>(kFirstHandle);
    size_t next = kFirstHandle;   // freed handles are reused only after a full turn
};

// A function-local static is built at the first call, so the table exists even if an object is
// made during static initialisation.
Table& table() {
    static Table t;
    return t;
}

// Indexed by stock number and filled by makeStock. An index that makeStock does not fill stays 0,
// and GetStockObject hands that out.
HGDIOBJ g_stock[SYSTEM_FIXED_FONT + 1];
HBITMAP g_stockBitmap = 0;

// The stock flag makes DeleteObject and release leave the object alone and keeps it out of
// liveObjectCount. The other stock makers set it for the same reasons.
HANDLE stockBrush(UINT style, COLORREF color) {
    auto b = std::make_unique<Brush>();
    b->style = style;
    b->color = color;
    b->stock = true;
    return addObject(std::move(b));
}

HANDLE stockPen(int style, COLORREF color) {
    auto p = std::make_unique<Pen>();
    p->style = style;
    p->color = color;
    p->stock = true;
    return addObject(std::move(p));
}

HANDLE stockFont(bool system, int height, BYTE pitch, const char* face) {
    auto f = std::make_unique<Font>();
    f->system = system;
    f->lf.lfHeight = height;
    f->lf.lfWeight = system ? FW_BOLD : FW_NORMAL;
    f->lf.lfCharSet = CHINESEBIG5_CHARSET;
    f->lf.lfPitchAndFamily = pitch;
    strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
    f->stock = true;
    return addObject(std::move(f));
}

// Runs its body once, on first demand from GetStockObject or stockBitmap, so the stock handles
// stay the same for the whole run.
void makeStock() {
    static bool made = false;
    if (made) return;
    made = true;
    g_stock[WHITE_BRUSH] = stockBrush(BS_SOLID, RGB(255, 255, 255));
    g_stock[LTGRAY_BRUSH] = stockBrush(BS_SOLID, RGB(192, 192, 192));
    g_stock[GRAY_BRUSH] = stockBrush(BS_SOLID, RGB(128, 128, 128));
    g_stock[DKGRAY_BRUSH] = stockBrush(BS_SOLID, RGB(64, 64, 64));
    g_stock[BLACK_BRUSH] = stockBrush(BS_SOLID, RGB(0, 0, 0));
    g_stock[NULL_BRUSH] = stockBrush(BS_NULL, 0);
    g_stock[WHITE_PEN] = stockPen(PS_SOLID, RGB(255, 255, 255));
    g_stock[BLACK_PEN] = stockPen(PS_SOLID, RGB(0, 0, 0));
    g_stock[NULL_PEN] = stockPen(PS_NULL, 0);
    // The system font of the Chinese edition is fixed pitch: it serves the fixed fonts too.
    g_stock[SYSTEM_FONT] = stockFont(true, 16, VARIABLE_PITCH | FF_SWISS, "System");
    g_stock[SYSTEM_FIXED_FONT] = stockFont(true, 16, FIXED_PITCH | FF_MODERN, "System");
    g_stock[OEM_FIXED_FONT] = stockFont(true, 16, FIXED_PITCH | FF_MODERN, "System");
    g_stock[DEVICE_DEFAULT_FONT] = stockFont(true, 16, FIXED_PITCH | FF_MODERN, "System");
    g_stock[ANSI_FIXED_FONT] = stockFont(false, 13, FIXED_PITCH | FF_MODERN, "Courier New");
    g_stock[ANSI_VAR_FONT] = stockFont(false, 13, VARIABLE_PITCH | FF_SWISS, "Arial");
    // newBitmap makes an ordinary object, so the stock mark has to be added afterwards through the
    // handle.
    HBITMAP mono = newBitmap(1, 1, 1);
    lookup(mono)->stock = true;
    g_stockBitmap = mono;
}

}  // namespace

// Takes ownership and returns the slot index as the handle. While the table grows, next equals its
// size, so freed slots are passed over: the first object gets 0x40, the second 0x41, even if the
// first is already gone. When no slot is free the result is 0 and the object is destroyed with the
// parameter.
HANDLE addObject(std::unique_ptr<Object> obj) {
    Table& t = table();
    size_t n = t.slots.size();
    // Grow until the table spans every 16-bit value, then take the next free slot in turn.
    if (n < 0xFFFF && t.next >= n) {
        t.slots.push_back(std::move(obj));
        t.next = n + 1;
        return (HANDLE)n;
    }
    // On the first pass after growth next is 0xFFFF, which the range check below rejects before
    // the search wraps to 0x40. 0x10000 tries are enough to visit every usable slot.
    for (size_t tries = 0; tries < 0x10000; ++tries) {
        size_t i = t.next;
        // Moving on even after a success delays reuse, so a stale handle tends to find an empty
        // slot and not somebody else's object.
        t.next = t.next + 1 >= 0xFFFF ? kFirstHandle : t.next + 1;
        if (i >= kFirstHandle && i < 0xFFFF && !t.slots[i]) {
            t.slots[i] = std::move(obj);
            return (HANDLE)i;
        }
    }
    return 0;   // the table is full
}

// Returns null for reserved numbers, numbers past the end and freed slots. The pointer is
// borrowed: it dies when freeObject empties the slot.
Object* lookup(HANDLE h) {
    Table& t = table();
    if (h < kFirstHandle || h >= t.slots.size()) return nullptr;
    return t.slots[h].get();
}

// Destroys at once, without looking at uses or stock; callers must check those first, as
// DeleteObject and release do.
void freeObject(HANDLE h) {
    Table& t = table();
    if (h >= kFirstHandle && h < t.slots.size()) t.slots[h].reset();
}

void retain(HANDLE h) {
    if (Object* o = lookup(h)) ++o->uses;
}

// Completes a deletion that DeleteObject put off. A brush with uses at 1 is only marked doomed
// there; the release that brings uses to 0 frees it here.
void release(HANDLE h) {
    Object* o = lookup(h);
    if (!o) return;
    // An unmatched release must not push the count below zero.
    if (o->uses > 0) --o->uses;
    if (o->uses == 0 && o->doomed && !o->stock) freeObject(h);
}

HBITMAP stockBitmap() {
    makeStock();
    return g_stockBitmap;
}

// Each pixel takes one 32-bit element whatever bitsPixel says; the depth is only recorded. The
// pixels start at 0, black.
HBITMAP newBitmap(int width, int height, int bitsPixel) {
    auto b = std::make_unique<Bitmap>();
    b->surface.width = width;
    b->surface.height = height;
    b->surface.pixels.assign((size_t)width * height, 0);
    b->bitsPixel = bitsPixel;
    return addObject(std::move(b));
}

// Icons are left out as well as DCs and stock objects. A doomed object still counts until its last
// release.
int liveObjectCount() {
    int n = 0;
    for (const auto& o : table().slots)
        if (o && !o->stock && o->kind != Kind::DC && o->kind != Kind::Icon) ++n;
    return n;
}

int liveDCCount() {
    int n = 0;
    for (const auto& o : table().slots)
        if (o && o->kind == Kind::DC) ++n;
    return n;
}

}  // namespace w16gdi

using namespace w16gdi;

HGDIOBJ GetStockObject(int index) {
    makeStock();
    if (index < 0 || index > SYSTEM_FIXED_FONT) return 0;
    return g_stock[index];
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_unique<Brush>();
    // Keeps the three colour bytes and drops the top one: 0x020000FF becomes 0x0000FF.
    b->color = color & 0xFFFFFF;
    return addObject(std::move(b));
}

// Hatched and pattern brushes draw as solid brushes of their colour.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return 0;
    auto b = std::make_unique<Brush>();
    b->style = lb->lbStyle == BS_NULL ? BS_NULL : BS_SOLID;
    b->color = lb->lbColor & 0xFFFFFF;
    b->hatch = lb->lbHatch;
    return addObject(std::move(b));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_NULL) return 0;
    auto p = std::make_unique<Pen>();
    p->style = style;
    // Width 0 or less means the thinnest pen, one pixel.
    p->width = width < 1 ? 1 : width;
    p->color = color & 0xFFFFFF;
    return addObject(std::move(p));
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return 0;
    auto f = std::make_unique<Font>();
    f->lf = *lf;
    // The caller's face name may fill the whole field, so the copy is terminated by force.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return addObject(std::move(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (face) strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// Rows of the initial bits are padded to 16 bits, as Windows lays out device-dependent bitmaps.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || width > 0x7FFF || height > 0x7FFF) return 0;
    UINT bpp = planes * bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return 0;
    // An empty size gives a 1x1 monochrome bitmap. The caller's bits are dropped, since they hold
    // no pixel for it.
    if (width == 0 || height == 0) {
        width = height = 1;
        bpp = 1;
        bits = nullptr;
    }
    HBITMAP h = newBitmap(width, height, bpp == 32 || bpp == 24 ? 32 : (int)bpp);
    Bitmap* b = lookupAs<Bitmap>(h, Kind::Bitmap);
    if (!b) return 0;
    // Makes GetObject report 24 bits and work out the row size from that.
    if (bpp == 24) b->bitsPixel = 24;
    if (bits) {
        const uint8_t* src = (const uint8_t*)bits;
        // For example, 10 pixels at 1 bit take 2 bytes a row, and 5 pixels at 24 bits take 16
        // rather than 15.
        size_t stride = (((size_t)width * bpp + 15) / 16) * 2;
        static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = src + stride * y;
            uint32_t* out = b->surface.row(y);
            for (int x = 0; x < width; ++x) {
                uint32_t px = 0;
                switch (bpp) {
                // The leftmost pixel is the highest bit of its byte; at 4 bits it is likewise the
                // high half.
                case 1: px = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0; break;
                case 4: px = vga[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
                case 8: {   // the 16 VGA colours, then a 6x6x6 cube
                    int v = row[x];
                    if (v < 16) {
                        px = vga[v];
                    } else {
                        // Value 100 becomes 84, so r = 2, g = 2, bl = 0 and the pixel is 0x666600.
                        // Values from 232 up wrap round to the start of the cube.
                        v -= 16;
                        int r = (v / 36) % 6, g = (v / 6) % 6, bl = v % 6;
                        px = (uint32_t)(r * 51) << 16 | (uint32_t)(g * 51) << 8 | (uint32_t)(bl * 51);
                    }
                    break;
                }
                // The source bytes run blue, green, red; at 32 bits the fourth byte is ignored.
                case 24: px = (uint32_t)row[x * 3 + 2] << 16 | (uint32_t)row[x * 3 + 1] << 8 | row[x * 3]; break;
                case 32: px = (uint32_t)row[x * 4 + 2] << 16 | (uint32_t)row[x * 4 + 1] << 8 | row[x * 4]; break;
                }
                out[x] = px;
            }
        }
    }
    return h;
}

// Like the bitmap selected into a memory DC (monochrome at first, as on Windows), else like the
// screen.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DC* dc = dcOf(hdc);
    if (!dc || width < 0 || height < 0 || width > 0x7FFF || height > 0x7FFF) return 0;
    if (width == 0 || height == 0) return newBitmap(1, 1, 1);
    int bpp = 32;
    if (dc->memory)
        if (Bitmap* sel = lookupAs<Bitmap>(dc->st.bitmap, Kind::Bitmap)) bpp = sel->bitsPixel;
    // Only monochrome is carried over; a selected bitmap of any other depth gives 32 bits.
    return newBitmap(width, height, bpp == 1 ? 1 : 32);
}

BOOL DeleteObject(HGDIOBJ obj) {
    Object* o = lookup(obj);
    if (!o || o->kind == Kind::DC || o->kind == Kind::Icon) return FALSE;
    // Programs may delete stock objects: the call succeeds and nothing happens.
    if (o->stock) return TRUE;
    if (o->uses > 0) {
        // Still selected: deleting now would leave the DC drawing with a dead object.
        o->doomed = true;
        return TRUE;
    }
    freeObject(obj);
    return TRUE;
}

int GetObject(HGDIOBJ obj, int size, void* out) {
    Object* o = lookup(obj);
    if (!o) return 0;
    // With no buffer the answer is the size needed; otherwise at most size bytes are copied, so a
    // short buffer gets a truncated structure.
    auto give = [&](const void* data, int n) {
        if (!out) return n;
        int m = size < n ? size : n;
        if (m <= 0) return 0;
        memcpy(out, data, m);
        return m;
    };
    switch (o->kind) {
    case Kind::Bitmap: {
        auto* b = static_cast<Bitmap*>(o);
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = b->surface.width;
        bm.bmHeight = b->surface.height;
        // The row size of the 16-bit padded layout CreateBitmap reads, not of the 32-bit storage:
        // 10 monochrome pixels give 2.
        bm.bmWidthBytes = ((b->surface.width * b->bitsPixel + 15) / 16) * 2;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = (BYTE)b->bitsPixel;
        bm.bmBits = nullptr;
        return give(&bm, sizeof bm);
    }
    case Kind::Font: {
        auto* f = static_cast<Font*>(o);
        return give(&f->lf, sizeof f->lf);
    }
    case Kind::Brush: {
        auto* b = static_cast<Brush*>(o);
        LOGBRUSH lb{b->style, b->color, b->hatch};
        return give(&lb, sizeof lb);
    }
    default:
        return 0;
    }
}
