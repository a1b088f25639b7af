// The caret: one per program, drawn by inverting its pixels on the screen, blinking by a system
// timer, hidden while its window paints and while pixels move under it.
#include <algorithm>

#include "gdi/region.h"
#include "host/host.h"
#include "core_internal.h"

namespace w16user {

namespace {

constexpr UINT kBlinkMs = 530;

struct Caret {
    HWND hwnd = 0;
    int width = 0, height = 0;
    POINT pos{0, 0};
    int hidden = 1;                 // ShowCaret calls owed; 0 shows it
    bool on = false;                // in the blink's visible phase
    // Kept from the last draw so that erasing inverts exactly those pixels, even if the window has
    // since moved or been covered.
    std::vector<RECT> drawnAt;      // screen rectangles inverted now
    int timer = 0;
    bool gray = false;
};
Caret g_caret;
// Nesting count of drawing operations under way; while it is above 0 draw() puts nothing on the
// screen.
int g_drawingDepth = 0;

// XOR is its own inverse, so a second call with the same rectangles and gray flag restores the
// pixels. The grey pattern goes by screen coordinates, so both calls pick the same pixels.
void invert(const std::vector<RECT>& rects, bool gray) {
    w16host::Surface& s = w16host::screen();
    for (const RECT& r : rects) {
        for (int y = r.top; y < r.bottom; ++y) {
            uint32_t* row = s.row(y);
            for (int x = r.left; x < r.right; ++x)
                if (!gray || ((x + y) & 1) == 0) row[x] ^= 0xFFFFFF;
        }
        w16host::markDirty(r);
    }
}

void undraw() {
    if (g_caret.drawnAt.empty()) return;
    invert(g_caret.drawnAt, g_caret.gray);
    g_caret.drawnAt.clear();
}

// Erases first, so a call in the blink's dark phase, or while hidden, just leaves the caret off
// the screen.
void draw() {
    undraw();
    Window* w = win(g_caret.hwnd);
    if (!w || g_caret.hidden > 0 || !g_caret.on || g_drawingDepth > 0) return;
    RECT r{w->client.left + g_caret.pos.x, w->client.top + g_caret.pos.y,
           w->client.left + g_caret.pos.x + g_caret.width,
           w->client.top + g_caret.pos.y + g_caret.height};
    std::vector<RECT> where = w16gdi::intersect(visibleRegion(w, true), r);
    invert(where, g_caret.gray);
    g_caret.drawnAt = where;
}

// The host input method puts its candidates by the caret, just below it.
void tellHost() {
    Window* w = win(g_caret.hwnd);
    if (!w) return;
    int x = w->client.left + g_caret.pos.x, y = w->client.top + g_caret.pos.y;
    w16host::setTextInputSpot(
        RECT{x, y, x + std::max(g_caret.width, 1), y + std::max(g_caret.height, 1)});
}

// Starts a full visible phase but draws nothing itself: a caller that wants the caret seen at once
// calls draw() afterwards.
void restartBlink() {
    g_caret.on = true;
    if (g_caret.timer) removeSystemTimer(g_caret.timer);
    g_caret.timer = addSystemTimer(kBlinkMs, [] {
        g_caret.on = !g_caret.on;
        draw();
    });
}

}  // namespace

bool caretOnScreen(HWND* hwnd, RECT* r) {
    Window* w = win(g_caret.hwnd);
    if (!w) return false;
    int x = w->client.left + g_caret.pos.x, y = w->client.top + g_caret.pos.y;
    *hwnd = g_caret.hwnd;
    *r = RECT{x, y, x + g_caret.width, y + g_caret.height};
    return true;
}

// Calls nest, and each needs its caretRestoreAfterDrawing: with two hides, the first erases, and
// only the second restore draws again.
void caretHideForDrawing() {
    if (g_drawingDepth++ == 0) undraw();
}

void caretRestoreAfterDrawing() {
    if (g_drawingDepth > 0 && --g_drawingDepth == 0) draw();
}

void caretWindowGone(HWND hwnd) {
    if (g_caret.hwnd == hwnd) DestroyCaret();
}

void caretHide(HWND hwnd) {
    if (g_caret.hwnd && g_caret.hwnd == hwnd) HideCaret(hwnd);
}

void caretShow(HWND hwnd) {
    if (g_caret.hwnd && g_caret.hwnd == hwnd) ShowCaret(hwnd);
}

}  // namespace w16user

using namespace w16user;

// The new caret starts with one hide owed, so it stays unseen until ShowCaret is called.
void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    if (!win(hwnd)) return;
    DestroyCaret();
    g_caret.hwnd = hwnd;
    g_caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    g_caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    g_caret.gray = bitmap == 1;   // (HBITMAP)1 asks for a grey caret
    g_caret.hidden = 1;
    g_caret.pos = {0, 0};
    restartBlink();
    tellHost();
}

void DestroyCaret() {
    // Pixels and timer go before the reset below, which forgets the rectangles and the timer's id.
    undraw();
    if (g_caret.timer) removeSystemTimer(g_caret.timer);
    g_caret = Caret{};
}

void ShowCaret(HWND hwnd) {
    if (!g_caret.hwnd || (hwnd && hwnd != g_caret.hwnd)) return;
    // Hides add up: after CreateCaret and one HideCaret the count is 2, so the second ShowCaret
    // shows it. Further calls at 0 do nothing.
    if (g_caret.hidden > 0 && --g_caret.hidden == 0) {
        restartBlink();
        draw();
        tellHost();
    }
}

void HideCaret(HWND hwnd) {
    if (!g_caret.hwnd || (hwnd && hwnd != g_caret.hwnd)) return;
    undraw();
    ++g_caret.hidden;
}

void SetCaretPos(int x, int y) {
    if (!g_caret.hwnd) return;
    // An unchanged position returns early, so repeating it doesn't restart the blink.
    if (g_caret.pos.x == x && g_caret.pos.y == y) return;
    undraw();
    g_caret.pos = {x, y};
    tellHost();
    if (g_caret.hidden == 0) {
        restartBlink();
        draw();
    }
}

void GetCaretPos(POINT* pt) {
    if (pt) *pt = g_caret.pos;
}
