// The frame's look read back from the screen: scroll-bar arrows point away from the track (up
// at the top, left at the left), the caption's minimize box shows a triangle pointing down left
// of the maximize box's pointing up, a maximized window shows the restore glyph, and a
// minimized window is its icon with its title below it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core_spy.h"
#include "glyph_reading.h"

namespace {

using w16test::nameOf;
using w16test::pointing;
using w16test::Points;

RECT inside(RECT r) {
    InflateRect(&r, -3, -3);
    return r;
}

// The screen span of a caption button, found by hit-testing along the caption.
RECT captionButton(HWND w, int hit) {
    RECT wr;
    GetWindowRect(w, &wr);
    int y = wr.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    RECT b{0, 0, 0, 0};
    for (int x = wr.left; x < wr.right; ++x) {
        if (SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != hit) continue;
        if (b.right == 0) b.left = x;
        b.right = x + 1;
    }
    b.top = wr.top + GetSystemMetrics(SM_CYFRAME);
    b.bottom = b.top + GetSystemMetrics(SM_CYCAPTION) - 1;
    return b;
}

TEST(FrameGlyphs, ScrollArrowsAndCaptionBoxesPointTheWindows31Way) {
    spy::start();
    HWND w = spy::top("glyphs", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 40, 40, 300, 250);
    SetScrollRange(w, SB_VERT, 0, 100, TRUE);
    SetScrollRange(w, SB_HORZ, 0, 100, TRUE);
    spy::pump();
    RECT c;
    GetClientRect(w, &c);
    POINT o{0, 0};
    ClientToScreen(w, &o);
    int vx = o.x + c.right, hy = o.y + c.bottom;
    int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    int ay = GetSystemMetrics(SM_CYVSCROLL), ax = GetSystemMetrics(SM_CXHSCROLL);
    RECT minBox = captionButton(w, HTMINBUTTON), maxBox = captionButton(w, HTMAXBUTTON);
    ASSERT_LT(minBox.right, maxBox.left) << "minimize stands left of maximize";
    struct Case {
        const char* where;
        RECT box;
        Points expected;
    } cases[] = {
        {"the vertical bar's top arrow", {vx, o.y, vx + cx, o.y + ay}, Points::Up},
        {"the vertical bar's bottom arrow", {vx, hy - ay, vx + cx, hy}, Points::Down},
        {"the horizontal bar's left arrow", {o.x, hy, o.x + ax, hy + cy}, Points::Left},
        {"the horizontal bar's right arrow", {vx - ax, hy, vx, hy + cy}, Points::Right},
        {"the minimize box", minBox, Points::Down},
        {"the maximize box", maxBox, Points::Up},
    };
    for (const Case& k : cases)
        EXPECT_STREQ(nameOf(pointing(inside(k.box), 0x000000)), nameOf(k.expected)) << k.where;

    // Maximized: the restore glyph, a triangle up over a triangle down.
    ShowWindow(w, SW_SHOWMAXIMIZED);
    spy::pump();
    RECT restore = inside(captionButton(w, HTMAXBUTTON));
    RECT upper = restore, lower = restore;
    upper.bottom = lower.top = (restore.top + restore.bottom) / 2;
    EXPECT_STREQ(nameOf(pointing(upper, 0x000000)), "up");
    EXPECT_STREQ(nameOf(pointing(lower, 0x000000)), "down");
}

// "Tarvolex (velmora.com.tw)" under the icon: "Tarvolex", then the long word broken in two,
// every line centred and whole inside the icon's place, none cut at its ends.
uint32_t kit_rgb(COLORREF c) {
    return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}

// The window below an icon that shows its title (owned by the icon), and its rectangle.
HWND titleOf(HWND icon, RECT* r) {
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char cls[16];
        GetClassName(h, cls, sizeof cls);
        if (GetWindow(h, GW_OWNER) == icon && strcmp(cls, "#32772") == 0 && IsWindowVisible(h)) {
            GetWindowRect(h, r);
            return h;
        }
    }
    return 0;
}

// The rows of the rectangle that hold ink: pixels other than its corner's.
int inkRows(const RECT& r) {
    int rows = 0;
    uint32_t paper = spy::pixel(r.left, r.top);
    int bottom = std::min((int)r.bottom, GetSystemMetrics(SM_CYSCREEN));
    int right = std::min((int)r.right, GetSystemMetrics(SM_CXSCREEN));
    for (int y = r.top; y < bottom; ++y)
        for (int x = std::max((int)r.left, 0); x < right; ++x)
            if (spy::pixel(x, y) != paper) {
                ++rows;
                break;
            }
    return rows;
}

// Windows 3.1: a minimized window is its 32x32 icon; its title is a window of its own below
// it in the small icon-title font, on one line as wide as its text, wrapped to the icon
// spacing only while the icon is active.
TEST(FrameLook, AMinimizedWindowIsItsIconWithItsTitleBelowWrappedOnlyWhileActive) {
    spy::start();
    // A window under where the icon lands: the icon hides no more of it than its 32x32.
    HWND under = spy::top("under", WS_POPUP | WS_VISIBLE, 0, 380, 300, 100);
    HWND w = spy::top("Tarvolex (velmora.com.tw)", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 250);
    spy::pump();
    struct Case {
        const char* what;
        int show;
        bool wrapped;
        uint32_t paper;   // behind the title's text
    } cases[] = {
        {"inactive: one line as wide as its text", SW_MINIMIZE, false,
         kit_rgb(GetSysColor(COLOR_BACKGROUND))},
        {"active: wrapped to the icon spacing, in the active caption's colour", SW_SHOWMINIMIZED,
         true, kit_rgb(GetSysColor(COLOR_ACTIVECAPTION))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowWindow(w, SW_SHOWNORMAL);
        ShowWindow(w, c.show);
        spy::pump();
        RECT icon, title;
        GetWindowRect(w, &icon);
        EXPECT_EQ(icon.right - icon.left, 32);
        EXPECT_EQ(icon.bottom - icon.top, 32);
        ASSERT_NE(titleOf(w, &title), 0) << "a title below the icon";
        EXPECT_GE(title.top, icon.bottom);
        EXPECT_LE(title.top, icon.bottom + 4);
        EXPECT_LE(std::abs((title.left + title.right) - (icon.left + icon.right)), 1) << "centred";
        EXPECT_EQ(spy::pixel(title.left, title.top), c.paper);
        int rows = inkRows(title);
        EXPECT_GT(rows, 4);
        EXPECT_EQ(rows > 14, c.wrapped) << rows << " rows of ink";
        if (c.wrapped) EXPECT_LE(title.right - title.left, 72);
        else EXPECT_GT(title.right - title.left, 72) << "as wide as its text";
        EXPECT_LE(title.bottom - title.top, c.wrapped ? 3 * 16 : 16) << "the small font";
        EXPECT_LE(title.bottom, GetSystemMetrics(SM_CYSCREEN)) << "on the screen";
        // Beside the icon, inside what a 72-pixel icon box would cover, the window beneath shows.
        EXPECT_EQ(spy::pixel(icon.right + 6, icon.top + 16), 0xFFFFFFu);
        EXPECT_EQ(spy::pixel(icon.left - 6, icon.top + 16), 0xFFFFFFu);
    }
    (void)under;
    ShowWindow(w, SW_RESTORE);
    spy::pump();
    RECT gone;
    EXPECT_EQ(titleOf(w, &gone), 0) << "an open window has no icon title";
}

}  // namespace
