// What the GDI room offers the window system: device contexts on the screen with an origin and
// a visible region, the system colours, and objects made from resource pictures.
#pragma once

#include <vector>

#include "windows.h"

namespace w16gdi {

// A DC drawing on the screen: logical (0, 0) lies at origin (screen coordinates); drawing is
// clipped to the union of clip (screen rectangles).
HDC createScreenDC(POINT origin, const std::vector<RECT>& clip);
void retargetScreenDC(HDC hdc, POINT origin, const std::vector<RECT>& clip);
void destroyDC(HDC hdc);

COLORREF sysColor(int index);
HBRUSH sysColorBrush(int index);     // a brush that is never deleted
HFONT systemFont();                   // the 16-pixel system font (8 px ASCII, 16 px Big5)

HBITMAP bitmapFromBmp(const unsigned char* data, size_t size);   // 0 for bad data
// An icon from a BMP file: bright magenta (FF00FF) pixels are transparent; a 32-bit BMP whose
// alpha bytes are not all zero uses them instead (alpha below 128 is transparent). 0 for bad data.
HICON iconFromBmp(const unsigned char* data, size_t size);
HICON stockIcon(int which);          // IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION ...
void iconSize(HICON icon, int* width, int* height);

// Objects alive that a program made (brushes, pens, fonts, bitmaps; stock objects and DCs not
// counted), and DCs alive: what a test looks at to see that painting leaves nothing behind.
int liveObjectCount();
int liveDCCount();

}  // namespace w16gdi
