// The system colours: the default scheme of Windows 3.1, and a brush of each that never dies.
#include "gdi/objects.h"

namespace w16gdi {

namespace {

constexpr int kColors = COLOR_BTNHIGHLIGHT + 1;

const COLORREF kScheme[kColors] = {
    RGB(192, 192, 192),   // COLOR_SCROLLBAR
    RGB(192, 192, 192),   // COLOR_BACKGROUND
    RGB(0, 0, 128),       // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),   // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),   // COLOR_MENU
    RGB(255, 255, 255),   // COLOR_WINDOW
    RGB(0, 0, 0),         // COLOR_WINDOWFRAME
    RGB(0, 0, 0),         // COLOR_MENUTEXT
    RGB(0, 0, 0),         // COLOR_WINDOWTEXT
    RGB(255, 255, 255),   // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),   // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),   // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),   // COLOR_APPWORKSPACE
    RGB(0, 0, 128),       // COLOR_HIGHLIGHT
    RGB(255, 255, 255),   // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),   // COLOR_BTNFACE
    RGB(128, 128, 128),   // COLOR_BTNSHADOW
    RGB(128, 128, 128),   // COLOR_GRAYTEXT
    RGB(0, 0, 0),         // COLOR_BTNTEXT
    RGB(0, 0, 0),         // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),   // COLOR_BTNHIGHLIGHT
};

}  // namespace

COLORREF sysColor(int index) {
    if (index < 0 || index >= kColors) return 0;
    return kScheme[index];
}

HBRUSH sysColorBrush(int index) {
    static HBRUSH brushes[kColors] = {};
    if (index < 0 || index >= kColors) return 0;
    if (!brushes[index]) {
        brushes[index] = CreateSolidBrush(kScheme[index]);
        if (Object* o = lookup(brushes[index])) o->stock = true;
    }
    return brushes[index];
}

}  // namespace w16gdi

DWORD GetSysColor(int index) { return w16gdi::sysColor(index); }
