// Device contexts: screen DCs placed by the window system, memory DCs drawing into a bitmap,
// their selected objects, saved states, clip regions, origins and attributes.
#include <algorithm>

#include "gdi/objects.h"
#include "gdi/region.h"

namespace w16gdi {

namespace {

// What a DC (or one saved state of it) keeps selected.
void retainState(const DCState& s) {
    retain(s.brush);
    retain(s.pen);
    retain(s.font);
    retain(s.bitmap);
}
void releaseState(const DCState& s) {
    release(s.brush);
    release(s.pen);
    release(s.font);
    release(s.bitmap);
}

// A screen DC keeps 0 as its bitmap. surfaceOf goes by the DC's memory flag, so that handle is
// looked up only for memory DCs.
DCState freshState(bool memory) {
    DCState s;
    s.brush = GetStockObject(WHITE_BRUSH);
    s.pen = GetStockObject(BLACK_PEN);
    s.font = GetStockObject(SYSTEM_FONT);
    s.bitmap = memory ? stockBitmap() : 0;
    return s;
}

// The bitmap the DC draws into follows the state: a restored state brings its bitmap back.
void claimBitmap(HDC hdc, DC& dc) {
    if (Bitmap* b = lookupAs<Bitmap>(dc.st.bitmap, Kind::Bitmap))
        if (!b->stock) b->selectedIn = hdc;
}
void unclaimBitmap(HDC hdc, DC& dc) {
    // Looks at the bitmap in dc.st, so it must run before dc.st or its bitmap slot is overwritten.
    // A claim held by another DC is left as it is.
    if (Bitmap* b = lookupAs<Bitmap>(dc.st.bitmap, Kind::Bitmap))
        if (b->selectedIn == hdc) b->selectedIn = 0;
}

// Builds both kinds of DC. The visible list is made disjoint here and used for screen DCs only;
// clipOf bounds a memory DC by its bitmap instead.
HDC newDC(bool memory, POINT origin, const std::vector<RECT>& visible) {
    auto dc = std::make_unique<DC>();
    dc->memory = memory;
    dc->origin = origin;
    dc->visible = disjoint(visible);
    dc->st = freshState(memory);
    retainState(dc->st);
    return addObject(std::move(dc));
}

void dropDC(HDC hdc) {
    DC* dc = dcOf(hdc);
    if (!dc) return;
    unclaimBitmap(hdc, *dc);
    for (const DCState& s : dc->saved) releaseState(s);
    // The current state is copied out because freeObject ends the DC that holds it. Its references
    // are given back only after the handle is gone.
    DCState last = dc->st;
    freeObject(hdc);
    releaseState(last);
}

// An unbounded rectangle for clip operations that start from "everything".
constexpr RECT kAll{-32768, -32768, 32767, 32767};

}  // namespace

HDC createScreenDC(POINT origin, const std::vector<RECT>& clip) { return newDC(false, origin, clip); }

// Moves an existing screen DC to another place while keeping its selected objects, attributes and
// saved states. Memory DCs and bad handles are ignored.
void retargetScreenDC(HDC hdc, POINT origin, const std::vector<RECT>& clip) {
    DC* dc = dcOf(hdc);
    if (!dc || dc->memory) return;
    dc->origin = origin;
    dc->visible = disjoint(clip);
    invalidateClip(*dc);
}

void destroyDC(HDC hdc) { dropDC(hdc); }

// Gives null when a memory DC's bitmap handle no longer resolves, so callers must test the result.
w16host::Surface* surfaceOf(DC& dc) {
    if (!dc.memory) return &w16host::screen();
    Bitmap* b = lookupAs<Bitmap>(dc.st.bitmap, Kind::Bitmap);
    return b ? &b->surface : nullptr;
}

bool isMono(DC& dc) {
    if (!dc.memory) return false;
    Bitmap* b = lookupAs<Bitmap>(dc.st.bitmap, Kind::Bitmap);
    return b && b->bitsPixel == 1;
}

// Only marks the cached region. The next clipOf call rebuilds it, so several changes in a row cost
// one rebuild.
void invalidateClip(DC& dc) { dc.clipStale = true; }

// Returns the cached region in surface coordinates. The reference is to dc.effective, whose
// contents the next rebuild replaces. With no surface the region is empty, so nothing can be
// drawn.
const std::vector<RECT>& clipOf(DC& dc) {
    if (!dc.clipStale) return dc.effective;
    dc.clipStale = false;
    w16host::Surface* s = surfaceOf(dc);
    dc.effective.clear();
    if (!s) return dc.effective;
    RECT bounds{0, 0, s->width, s->height};
    std::vector<RECT> region = dc.memory ? std::vector<RECT>{bounds} : intersect(dc.visible, bounds);
    // The application clip is stored relative to the DC's origin and moved here. With origin (100,
    // 50), a clip of {0, 0, 20, 10} becomes {100, 50, 120, 60}.
    if (dc.st.clipped) region = intersect(region, offset(dc.st.clip, dc.origin.x, dc.origin.y));
    dc.effective = std::move(region);
    return dc.effective;
}

RECT toSurface(const DC& dc, const RECT& r) {
    POINT a = toSurface(dc, r.left, r.top);
    POINT b = toSurface(dc, r.right, r.bottom);
    // Taking the minimum and maximum puts a rectangle given with swapped corners the right way
    // round.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void changed(DC& dc, const RECT& r) {
    if (dc.memory) return;
    // r is in surface coordinates and is cut to the bounding box of the clip, not to each of its
    // rectangles, so the dirty area may be larger than what was drawn.
    RECT b = intersection(r, boundsOf(clipOf(dc)));
    if (!emptyRect(b)) w16host::markDirty(b);
}

}  // namespace w16gdi

using namespace w16gdi;

HDC CreateCompatibleDC(HDC hdc) {
    // A zero handle is accepted and means the screen; any other value must name a live DC.
    if (hdc && !dcOf(hdc)) return 0;
    return newDC(true, {0, 0}, {});
}

BOOL DeleteDC(HDC hdc) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    dropDC(hdc);
    return TRUE;
}

// Puts an object in the slot for its kind and returns the handle it replaces, or 0 on failure.
// Selecting what is already selected returns the same handle and changes no reference.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DC* dc = dcOf(hdc);
    Object* o = lookup(obj);
    if (!dc || !o || o->doomed) return 0;
    HANDLE* slot = nullptr;
    switch (o->kind) {
    case Kind::Brush: slot = &dc->st.brush; break;
    case Kind::Pen: slot = &dc->st.pen; break;
    case Kind::Font: slot = &dc->st.font; break;
    case Kind::Bitmap: {
        if (!dc->memory) return 0;
        auto* b = static_cast<Bitmap*>(o);
        if (!b->stock && b->selectedIn && b->selectedIn != hdc) return 0;
        // Must return before unclaimBitmap: the equality test further down would otherwise leave
        // the bitmap selected but without its claim.
        if (dc->st.bitmap == obj) return obj;
        unclaimBitmap(hdc, *dc);
        slot = &dc->st.bitmap;
        break;
    }
    default: return 0;
    }
    HANDLE old = *slot;
    if (old == obj) return old;
    retain(obj);
    *slot = obj;
    // claimBitmap reads the slot, so it runs after the store. The clip goes stale because a memory
    // DC's bounds are the size of its bitmap.
    if (o->kind == Kind::Bitmap) {
        claimBitmap(hdc, *dc);
        invalidateClip(*dc);
    }
    release(old);
    return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    COLORREF old = dc->st.textColor;
    // Keeps the low 24 bits, so 0x02FF0000 is stored as 0x00FF0000.
    dc->st.textColor = color & 0xFFFFFF;
    return old;
}
COLORREF GetTextColor(HDC hdc) {
    DC* dc = dcOf(hdc);
    return dc ? dc->st.textColor : 0;
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    COLORREF old = dc->st.bkColor;
    dc->st.bkColor = color & 0xFFFFFF;
    return old;
}
COLORREF GetBkColor(HDC hdc) {
    DC* dc = dcOf(hdc);
    return dc ? dc->st.bkColor : 0;
}
int SetBkMode(HDC hdc, int mode) {
    DC* dc = dcOf(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->st.bkMode;
    dc->st.bkMode = mode;
    return old;
}
int GetBkMode(HDC hdc) {
    DC* dc = dcOf(hdc);
    return dc ? dc->st.bkMode : 0;
}

int SaveDC(HDC hdc) {
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    // The saved copy holds its own references, which keep its objects selected while other ones
    // replace them in the current state.
    retainState(dc->st);
    dc->saved.push_back(dc->st);
    return (int)dc->saved.size();
}

// saved < 0 counts back from the newest saved state; otherwise it is the number SaveDC gave.
BOOL RestoreDC(HDC hdc, int saved) {
    DC* dc = dcOf(hdc);
    if (!dc) return FALSE;
    int n = (int)dc->saved.size();
    // With three saved states, -1 gives level 3 and -3 gives level 1. Zero gives level 0 and fails
    // the range check below.
    int level = saved < 0 ? n + 1 + saved : saved;
    if (level < 1 || level > n) return FALSE;
    // States saved after the wanted one are thrown away, each giving back its references.
    while ((int)dc->saved.size() > level) {
        releaseState(dc->saved.back());
        dc->saved.pop_back();
    }
    DCState restored = std::move(dc->saved.back());
    dc->saved.pop_back();
    unclaimBitmap(hdc, *dc);
    DCState current = std::move(dc->st);
    dc->st = std::move(restored);   // its references move over from the saved list
    claimBitmap(hdc, *dc);
    releaseState(current);
    invalidateClip(*dc);
    return TRUE;
}

int GetClipBox(HDC hdc, RECT* rect) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect) return ERROR;
    const std::vector<RECT>& clip = clipOf(*dc);
    RECT b = boundsOf(clip);
    if (emptyRect(b)) {
        *rect = {0, 0, 0, 0};
        return NULLREGION;
    }
    // Back to logical coordinates.
    int dx = dc->st.windowOrg.x - dc->st.viewportOrg.x - dc->origin.x;
    // Undoes the mapping to the surface: with a window origin of 10, a viewport origin of 0 and a
    // DC origin of 100, surface row 120 becomes logical row 30.
    int dy = dc->st.windowOrg.y - dc->st.viewportOrg.y - dc->origin.y;
    *rect = {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
    return regionType(clip);
}

// The application clip in device coordinates relative to the DC's origin.
static RECT toDevice(const DC& dc, int l, int t, int r, int b) {
    int dx = dc.st.viewportOrg.x - dc.st.windowOrg.x;
    int dy = dc.st.viewportOrg.y - dc.st.windowOrg.y;
    return {std::min(l, r) + dx, std::min(t, b) + dy, std::max(l, r) + dx, std::max(t, b) + dy};
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = dcOf(hdc);
    if (!dc) return ERROR;
    RECT r = toDevice(*dc, left, top, right, bottom);
    if (dc->st.clipped)
        dc->st.clip = intersect(dc->st.clip, r);
    else
        dc->st.clip = emptyRect(r) ? std::vector<RECT>{} : std::vector<RECT>{r};
    // An empty clip list with clipped set means nothing is drawn; with clipped unset the list is
    // ignored and there is no limit.
    dc->st.clipped = true;
    invalidateClip(*dc);
    return regionType(clipOf(*dc));
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = dcOf(hdc);
    if (!dc) return ERROR;
    RECT r = toDevice(*dc, left, top, right, bottom);
    // Without an earlier clip there is nothing to subtract from, so the whole coordinate range
    // stands in for it.
    if (!dc->st.clipped) dc->st.clip = {kAll};
    dc->st.clip = subtract(dc->st.clip, r);
    dc->st.clipped = true;
    invalidateClip(*dc);
    return regionType(clipOf(*dc));
}

// x goes in the low word and y in the high word, each cut to 16 bits: (-1, 2) gives 0x0002FFFF.
static DWORD packPoint(POINT p) { return (DWORD)MAKELONG((WORD)(int16_t)p.x, (WORD)(int16_t)p.y); }

DWORD SetWindowOrg(HDC hdc, int x, int y) {
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    POINT old = dc->st.windowOrg;
    // The stored clip is already in device coordinates, so a new origin does not move it and the
    // cached region stays valid.
    dc->st.windowOrg = {x, y};
    return packPoint(old);
}

DWORD SetViewportOrg(HDC hdc, int x, int y) {
    DC* dc = dcOf(hdc);
    if (!dc) return 0;
    POINT old = dc->st.viewportOrg;
    dc->st.viewportOrg = {x, y};
    return packPoint(old);
}

DWORD GetViewportOrg(HDC hdc) {
    DC* dc = dcOf(hdc);
    return dc ? packPoint(dc->st.viewportOrg) : 0;
}

// Memory DCs answer for the display they are compatible with.
int GetDeviceCaps(HDC hdc, int index) {
    if (!dcOf(hdc)) return 0;
    w16host::Surface& s = w16host::screen();
    switch (index) {
    case HORZRES: return s.width;
    case VERTRES: return s.height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}
