// The system's own icons, drawn by code at 32x32 in the manner of Windows 3.1: the application
// window, the stop sign, the question and information bubbles and the exclamation mark.
#include <cmath>
#include <cstring>

#include "gdi/fonts.h"
#include "gdi/objects.h"

namespace w16gdi {

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF,
                   kNavy = 0x000080, kYellow = 0xFFFF00, kGrey = 0x808080, kSilver = 0xC0C0C0;

struct Canvas {
    Icon& icon;
    void set(int x, int y, uint32_t c) {
        if (x < 0 || y < 0 || x >= 32 || y >= 32) return;
        icon.picture.row(y)[x] = c;
        icon.opaque[(size_t)y * 32 + x] = 1;
    }
    void rect(int l, int t, int r, int b, uint32_t c) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) set(x, y, c);
    }
    // A character of a bold sans, centred on (cx, cy).
    void letter(char ch, int pixelHeight, double cx, double cy, uint32_t c) {
        LOGFONT lf{};
        lf.lfHeight = -pixelHeight;
        lf.lfWeight = FW_BOLD;
        lf.lfQuality = 3;   // no grey edges
        strcpy(lf.lfFaceName, ch == 'i' ? "Times New Roman" : "Arial");
        HFONT h = CreateFontIndirect(&lf);
        const Glyph& g = instanceOf(h).glyph((unsigned char)ch, false);
        int ox = (int)std::lround(cx - g.width / 2.0), oy = (int)std::lround(cy - g.height / 2.0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.coverage[(size_t)y * g.width + x] >= 128) set(ox + x, oy + y, c);
        DeleteObject(h);
    }
    // Fills the pixels whose centres satisfy inside, with a one-pixel outline where a
    // neighbour is outside.
    template <class F>
    void shape(F inside, uint32_t fill, uint32_t outline) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (!inside(x + 0.5, y + 0.5)) continue;
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (!inside(x + dx + 0.5, y + dy + 0.5)) edge = true;
                set(x, y, edge ? outline : fill);
            }
    }
    // A speech bubble: a white disc with a tail at its lower left.
    void bubble() {
        auto tail = [](double x, double y) {
            // The triangle (7, 20), (15, 25), (3, 31).
            auto side = [](double ax, double ay, double bx, double by, double px, double py) {
                return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
            };
            double a = side(7, 20, 15, 25, x, y), b = side(15, 25, 3, 31, x, y),
                   c = side(3, 31, 7, 20, x, y);
            return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
        };
        shape([&](double x, double y) { return std::hypot(x - 16.5, y - 13.5) <= 12.6 || tail(x, y); },
              kWhite, kBlack);
    }
};

void application(Canvas& c) {
    c.rect(2, 4, 30, 28, kBlack);      // the frame
    c.rect(3, 5, 29, 27, kWhite);      // the client area
    c.rect(3, 5, 29, 10, kNavy);       // the caption
    c.rect(4, 6, 8, 9, kSilver);       // its system menu box
    c.rect(4, 11, 28, 12, kSilver);    // a menu bar line
}

// Windows 3.1's stop sign: a red octagon inside a white band and a black edge, with STOP in
// white capitals of a 5x7 cell, too small to be drawn from a font.
void hand(Canvas& c) {
    auto octagon = [](double a) {
        return [a](double x, double y) {
            double dx = std::fabs(x - 16), dy = std::fabs(y - 16);
            return dx <= a && dy <= a && dx + dy <= a * 1.4142;
        };
    };
    c.shape(octagon(15.5), kWhite, kBlack);
    c.shape(octagon(13), kRed, kRed);
    static const char* const kLetters[4][7] = {
        {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."},
        {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},
        {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
        {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},
    };
    for (int l = 0; l < 4; ++l)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (kLetters[l][y][x] == '#') c.set(5 + l * 6 + x, 13 + y, kWhite);
}

void question(Canvas& c) {
    c.bubble();
    c.letter('?', 22, 16.5, 13.5, kBlue);
}

void asterisk(Canvas& c) {
    c.bubble();
    c.letter('i', 22, 16.5, 13.5, kBlue);
}

void exclamation(Canvas& c) {
    // A yellow triangle with a black edge and a black mark.
    c.shape([](double x, double y) { return y >= 2 && y <= 30 && std::fabs(x - 16) <= (y - 1) * 0.55; },
            kYellow, kBlack);
    c.rect(15, 10, 18, 22, kBlack);
    c.rect(15, 24, 18, 27, kBlack);
    c.rect(18, 11, 19, 23, kGrey);
}

}  // namespace

HICON stockIcon(int which) {
    static HICON made[5] = {};
    int i = which - 32512;   // IDI_APPLICATION .. IDI_ASTERISK
    if (i < 0 || i > 4) return 0;
    if (made[i]) return made[i];
    auto icon = std::make_unique<Icon>();
    icon->picture.width = icon->picture.height = 32;
    icon->picture.pixels.assign(32 * 32, 0);
    icon->opaque.assign(32 * 32, 0);
    icon->stock = true;
    Canvas c{*icon};
    switch (i) {
    case 0: application(c); break;
    case 1: hand(c); break;
    case 2: question(c); break;
    case 3: exclamation(c); break;
    case 4: asterisk(c); break;
    }
    made[i] = addObject(std::move(icon));
    return made[i];
}

}  // namespace w16gdi
