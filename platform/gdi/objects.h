// The GDI room's own objects: one table of 16-bit handles, each entry tagged with its kind.
// Device contexts live in the same table, so a handle of the wrong kind is refused everywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/gdi_internal.h"
#include "host/host.h"

namespace w16gdi {

enum class Kind : uint8_t { DC, Brush, Pen, Font, Bitmap, Icon };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;    // never freed
    bool doomed = false;   // DeleteObject came while it was selected: freed when released
    int uses = 0;          // selections in device contexts, current and saved
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
};

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct FontInstance;
struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONT lf{};
    bool system = false;             // the 16-pixel system font, whatever lf says
    FontInstance* instance = nullptr;   // realised on first use, shared, never freed
};

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    w16host::Surface surface;   // 0x00RRGGBB whatever the depth; monochrome holds 0 or 0xFFFFFF
    int bitsPixel = 32;
    HDC selectedIn = 0;         // a bitmap is selected into one memory DC at a time
};

struct Icon : Object {
    Icon() : Object(Kind::Icon) {}
    w16host::Surface picture;
    std::vector<uint8_t> opaque;   // one byte a pixel: 1 where the picture is drawn
};

struct DCState {
    HBRUSH brush = 0;
    HPEN pen = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;   // memory DCs only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    POINT penPos{0, 0};
    bool clipped = false;      // an application clip region exists
    std::vector<RECT> clip;    // device coordinates (relative to the DC's origin)
};

struct DC : Object {
    DC() : Object(Kind::DC) {}
    bool memory = false;
    POINT origin{0, 0};            // screen position of device (0, 0); memory DCs: 0, 0
    std::vector<RECT> visible;     // screen DCs: the visible region in screen coordinates
    DCState st;
    std::vector<DCState> saved;
    // The clip in surface coordinates, recomputed when something it depends on changes.
    std::vector<RECT> effective;
    bool clipStale = true;
};

// ---- the handle table ----
HANDLE addObject(std::unique_ptr<Object> obj);
Object* lookup(HANDLE h);
template <class T>
T* lookupAs(HANDLE h, Kind k) {
    Object* o = lookup(h);
    return o && o->kind == k ? static_cast<T*>(o) : nullptr;
}
inline DC* dcOf(HDC h) { return lookupAs<DC>(h, Kind::DC); }
// A DC (or a saved state of one) takes and gives up an object; a doomed object goes with its
// last use.
void retain(HANDLE h);
void release(HANDLE h);
void freeObject(HANDLE h);   // unconditional (DCs, doomed objects)

HBITMAP stockBitmap();       // the 1x1 monochrome bitmap every memory DC starts with
HBITMAP newBitmap(int width, int height, int bitsPixel);   // zero-filled (black)

// ---- colours ----
inline uint32_t toPixel(COLORREF c) {
    return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}
inline COLORREF toColor(uint32_t px) {
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}
// Nearest of black and white, as a colour is drawn into a monochrome bitmap.
inline uint32_t toMono(uint32_t px) {
    int sum = (int)((px >> 16) & 0xFF) + (int)((px >> 8) & 0xFF) + (int)(px & 0xFF);
    return sum >= 384 ? 0xFFFFFF : 0;
}

// ---- where a DC draws ----
w16host::Surface* surfaceOf(DC& dc);   // null for a memory DC whose bitmap vanished
bool isMono(DC& dc);
const std::vector<RECT>& clipOf(DC& dc);   // surface coordinates
void invalidateClip(DC& dc);
// Logical point to surface point.
inline POINT toSurface(const DC& dc, int x, int y) {
    return {x - dc.st.windowOrg.x + dc.st.viewportOrg.x + dc.origin.x,
            y - dc.st.windowOrg.y + dc.st.viewportOrg.y + dc.origin.y};
}
RECT toSurface(const DC& dc, const RECT& logical);   // normalised (left <= right)
// After drawing into r (surface coordinates, clipped or not) on a screen DC.
void changed(DC& dc, const RECT& r);

}  // namespace w16gdi
