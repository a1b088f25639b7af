// The system colours of Windows 3.1's default scheme, and their brushes that never die.
#include <gtest/gtest.h>

#include "pixels.h"
#include "testroot.h"

namespace {

// A table gives the expected colour for each index, and every entry is checked by three routes:
// GetSysColor, the internal sysColor, and the pixel that the matching brush paints into a 1x1
// bitmap. Each brush is deleted before it is used, so the later fill shows that the handle
// survives.
TEST(SysColors, TheDefaultScheme) {
    w16test::freshRoot();
    struct Case {
        int index;
        COLORREF color;
    } cases[] = {
        {COLOR_SCROLLBAR, RGB(192, 192, 192)},   {COLOR_BACKGROUND, RGB(192, 192, 192)},
        {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},   {COLOR_INACTIVECAPTION, RGB(255, 255, 255)},
        {COLOR_MENU, RGB(255, 255, 255)},        {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWFRAME, RGB(0, 0, 0)},       {COLOR_MENUTEXT, RGB(0, 0, 0)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},        {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
        {COLOR_ACTIVEBORDER, RGB(192, 192, 192)}, {COLOR_INACTIVEBORDER, RGB(192, 192, 192)},
        {COLOR_APPWORKSPACE, RGB(255, 255, 255)}, {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}, {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},   {COLOR_GRAYTEXT, RGB(128, 128, 128)},
        {COLOR_BTNTEXT, RGB(0, 0, 0)},           {COLOR_INACTIVECAPTIONTEXT, RGB(0, 0, 0)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    };
    HDC dc = CreateCompatibleDC(0);
    HBITMAP b = CreateBitmap(1, 1, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    RECT px{0, 0, 1, 1};
    for (const Case& c : cases) {
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
        EXPECT_EQ(w16gdi::sysColor(c.index), c.color) << c.index;
        // The brush paints that colour, and deleting it does not take it away.
        HBRUSH brush = w16gdi::sysColorBrush(c.index);
        ASSERT_NE(brush, 0);
        DeleteObject(brush);
        EXPECT_EQ(w16gdi::sysColorBrush(c.index), brush);
        FillRect(dc, &px, brush);
        EXPECT_EQ(GetPixel(dc, 0, 0), c.color) << c.index;
    }
    // An index outside the scheme yields no brush.
    EXPECT_EQ(w16gdi::sysColorBrush(99), 0);
    // The count is taken before the clean-up, while the bitmap still exists. A result of 1 means
    // that neither the system brushes nor the memory DC are counted as live objects.
    EXPECT_EQ(w16gdi::liveObjectCount(), 1);   // only the bitmap made here
    SelectObject(dc, old);
    DeleteObject(b);
    DeleteDC(dc);
}

}  // namespace
