// The look of menus as Windows 3.1 drew them: a white bar with black text over a black line,
// popups with a black frame and a shadow, the open item in the highlight colour.
#include <algorithm>

#include "gdi/gdi_internal.h"
#include "menu_internal.h"
#include "menu_model.h"

namespace w16menu {

namespace {

// Layout and painting are kept apart: barItemRects and layoutPopup work out rectangles from these
// measures, paintBar and paintPopup draw into them, and the tracking loop tests the pointer
// against the same rectangles. A changed size has to go through the layout functions, or what is
// drawn and what is hit no longer agree.
constexpr int kBarPad = 8;        // on each side of a bar item's text
constexpr int kItemHeight = 18;   // a popup item
constexpr int kSeparatorHeight = 8;
constexpr int kCheckColumn = 16;  // left of a popup item's text, where its check goes
constexpr int kShadow = 2;

// The one highlighted bar item, kept outside the tracking loop so that a later frame paint draws
// it too.
HWND g_hotWindow = 0;
int g_hotIndex = -1;

// Measures with the system font on a screen context.
struct Measure {
    // dc has to stay declared before old, whose initialiser selects the font into it.
    HDC dc = GetDC(0);
    HGDIOBJ old = dc ? SelectObject(dc, w16gdi::systemFont()) : 0;
    ~Measure() {
        if (!dc) return;
        SelectObject(dc, old);
        ReleaseDC(0, dc);
    }
    int width(const std::string& s) const {
        return (dc && !s.empty()) ? LOWORD(GetTextExtent(dc, s.data(), (int)s.size())) : 0;
    }
};

void fill(HDC hdc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

// The shown text at (x, y) in colour c, the mnemonic underlined.
void drawText(HDC hdc, int x, int y, const std::string& shown, int mnemonic, COLORREF c) {
    SetTextColor(hdc, c);
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, x, y, shown.data(), (int)shown.size());
    if (mnemonic < 0 || mnemonic >= (int)shown.size()) return;
    // A double-byte character takes two bytes, and both are measured so that the line runs under
    // the whole character.
    int len = IsDBCSLeadByte((unsigned char)shown[mnemonic]) ? 2 : 1;
    int x0 = x + (mnemonic ? LOWORD(GetTextExtent(hdc, shown.data(), mnemonic)) : 0);
    int w = LOWORD(GetTextExtent(hdc, shown.data() + mnemonic, len));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // With an ascent of 13 the underline falls at y + 14, the same row as the fallback.
    int uy = y + (tm.tmAscent > 0 ? tm.tmAscent + 1 : 14);
    fill(hdc, {x0, uy, x0 + w, uy + 1}, c);
}

void line(HDC hdc, int x0, int y0, int x1, int y1, COLORREF c) {
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveTo(hdc, x0, y0);
    LineTo(hdc, x1, y1);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void drawCheck(HDC hdc, int x, int y, COLORREF c) {
    // The second pass draws the same two strokes one pixel lower, which makes the check two pixels
    // thick.
    for (int t = 0; t < 2; ++t) {
        line(hdc, x + 3, y + 7 + t, x + 6, y + 10 + t, c);
        line(hdc, x + 6, y + 10 + t, x + 12, y + 4 + t, c);
    }
}

void drawArrow(HDC hdc, int right, int y, COLORREF c) {
    // LineTo leaves out its end point, so the four columns are 8, 6, 4 and 2 pixels high and form
    // a triangle pointing right.
    for (int i = 0; i < 4; ++i) line(hdc, right - 10 + i, y + 5 + i, right - 10 + i, y + 13 - i, c);
}

}  // namespace

int rowHeight() { return 18; }

// Gives one rectangle per item, separators included, so that an index here is also an index into
// the menu's items. The bottom of bar is not used, which lets barHeight call this before the
// height is known.
std::vector<RECT> barItemRects(HMENU menu, const RECT& bar) {
    std::vector<RECT> rects;
    Menu* m = menuOf(menu);
    if (!m) return rects;
    Measure measure;
    int rh = rowHeight(), x = bar.left, y = bar.top;
    for (auto& item : m->items) {
        int w = item.separator() ? kBarPad : measure.width(labelOf(item.text).shown) + 2 * kBarPad;
        bool breakHere = (item.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) && x > bar.left;
        // An item that does not fit starts a new row, unless it already stands at the left edge.
        // In a bar 100 wide, items of 60 and 50 give 0 to 60 in the first row and 0 to 50 in the
        // second.
        if (breakHere || (x + w > bar.right && x > bar.left)) {
            x = bar.left;
            y += rh;
        }
        rects.push_back({x, y, x + w, y + rh});
        x += w;
    }
    return rects;
}

int barHeight(HWND hwnd, int width) {
    HMENU menu = GetMenu(hwnd);
    if (!menu) return 0;
    std::vector<RECT> rects = barItemRects(menu, {0, 0, width, 0});
    // The bar is laid out from top 0, so the last bottom divided by the row height is the number
    // of rows. One row gives 19 with the black line, two give 37; an empty menu still takes one
    // row.
    int rows = rects.empty() ? 1 : rects.back().bottom / rowHeight();
    return rows * rowHeight() + 1;
}

void paintBar(HWND hwnd, HDC hdc, const RECT& bar) {
    HMENU menu = GetMenu(hwnd);
    Menu* m = menuOf(menu);
    if (!m) return;
    fill(hdc, {bar.left, bar.top, bar.right, bar.bottom - 1}, w16gdi::sysColor(COLOR_MENU));
    fill(hdc, {bar.left, bar.bottom - 1, bar.right, bar.bottom}, RGB(0, 0, 0));
    HGDIOBJ oldFont = SelectObject(hdc, w16gdi::systemFont());
    std::vector<RECT> rects = barItemRects(menu, bar);
    int textTop = (rowHeight() - 16) / 2;
    for (size_t i = 0; i < m->items.size() && i < rects.size(); ++i) {
        const Item& item = m->items[i];
        if (item.separator()) continue;
        RECT r = rects[i];
        if (r.bottom > bar.bottom - 1) r.bottom = bar.bottom - 1;
        bool hot = hwnd == g_hotWindow && (int)i == g_hotIndex;
        if (hot) fill(hdc, r, w16gdi::sysColor(COLOR_HIGHLIGHT));
        // Inactive is tested before hot, so a grayed item keeps its gray text even on the
        // highlight.
        COLORREF c = item.inactive() ? w16gdi::sysColor(COLOR_GRAYTEXT)
                     : hot          ? w16gdi::sysColor(COLOR_HIGHLIGHTTEXT)
                                    : w16gdi::sysColor(COLOR_MENUTEXT);
        Label l = labelOf(item.text);
        drawText(hdc, r.left + kBarPad, r.top + textTop, l.shown, l.mnemonic, c);
    }
    SelectObject(hdc, oldFont);
}

// The bar lies directly above the client area, so its place follows from the client origin. For a
// window at (100, 100), 308 wide, with its client origin at (104, 142) and one row of items, the
// result is {4, 23, 304, 42}.
RECT barRectOf(HWND hwnd) {
    if (!GetMenu(hwnd)) return {0, 0, 0, 0};
    RECT win, client;
    GetWindowRect(hwnd, &win);
    GetClientRect(hwnd, &client);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    int border = origin.x - win.left;
    int top = origin.y - win.top;
    int width = (win.right - win.left) - 2 * border;
    int h = barHeight(hwnd, width);
    return {border, top - h, border + width, top};
}

void redrawBar(HWND hwnd) {
    RECT bar = barRectOf(hwnd);
    if (bar.right <= bar.left) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    paintBar(hwnd, dc, bar);
    ReleaseDC(hwnd, dc);
}

void setBarHighlight(HWND hwnd, int index) {
    HWND before = g_hotWindow;
    int beforeIndex = g_hotIndex;
    // The state is stored before any redraw because paintBar reads it. If the highlight leaves
    // another window, that bar is redrawn as well, now plain.
    g_hotWindow = index >= 0 ? hwnd : 0;
    g_hotIndex = index;
    if (before == g_hotWindow && beforeIndex == g_hotIndex) return;
    if (before && before != hwnd && IsWindow(before)) redrawBar(before);
    if (hwnd && IsWindow(hwnd)) redrawBar(hwnd);
}

PopupLayout layoutPopup(HMENU menu) {
    PopupLayout l;
    Menu* m = menuOf(menu);
    if (!m) return l;
    Measure measure;
    int textW = 0, keysW = 0, y = 1;
    for (auto& item : m->items) {
        int h = item.separator() ? kSeparatorHeight : kItemHeight;
        // The right edge is only a placeholder until all the texts are measured; y starts at 1 to
        // leave room for the frame.
        l.items.push_back({1, y, 1, y + h});
        y += h;
        if (item.separator()) continue;
        Label lab = labelOf(item.text);
        textW = std::max(textW, measure.width(lab.shown));
        keysW = std::max(keysW, measure.width(lab.keys));
    }
    // A text of 40 and keys of 30 give 16 + 40 + 24 + 30 + 16 = 126. The window is then 130 wide
    // with frame and shadow, and the key texts end at 119.
    int inner = kCheckColumn + textW + (keysW ? 24 + keysW : 0) + 16;
    if (inner < 48) inner = 48;
    for (auto& r : l.items) r.right = 1 + inner;
    l.keysRight = 1 + inner - 8;
    l.size = {inner + 2 + kShadow, (y - 1) + 2 + kShadow};
    return l;
}

void paintPopup(HDC hdc, HMENU menu, const PopupLayout& l, int selected) {
    Menu* m = menuOf(menu);
    if (!m) return;
    int w = l.size.cx - kShadow, h = l.size.cy - kShadow;
    COLORREF black = RGB(0, 0, 0), shadow = w16gdi::sysColor(COLOR_BTNSHADOW);
    fill(hdc, {0, 0, w, 1}, black);
    fill(hdc, {0, h - 1, w, h}, black);
    fill(hdc, {0, 0, 1, h}, black);
    fill(hdc, {w - 1, 0, w, h}, black);
    // The shadow starts two pixels in from the left and from the top, so the bottom left and top
    // right corners of the window stay unpainted.
    fill(hdc, {kShadow, h, w + kShadow, h + kShadow}, shadow);
    fill(hdc, {w, kShadow, w + kShadow, h}, shadow);
    fill(hdc, {1, 1, w - 1, h - 1}, w16gdi::sysColor(COLOR_MENU));
    HGDIOBJ oldFont = SelectObject(hdc, w16gdi::systemFont());
    // The menu may have changed since it was laid out, so both lengths limit the loop.
    for (size_t i = 0; i < m->items.size() && i < l.items.size(); ++i) {
        const Item& item = m->items[i];
        RECT r = l.items[i];
        if (item.separator()) {
            int my = (r.top + r.bottom) / 2;
            fill(hdc, {r.left, my, r.right, my + 1}, black);
            continue;
        }
        bool hot = (int)i == selected;
        if (hot) fill(hdc, r, w16gdi::sysColor(COLOR_HIGHLIGHT));
        COLORREF c = item.inactive() ? w16gdi::sysColor(COLOR_GRAYTEXT)
                     : hot          ? w16gdi::sysColor(COLOR_HIGHLIGHTTEXT)
                                    : w16gdi::sysColor(COLOR_MENUTEXT);
        int ty = r.top + (kItemHeight - 16) / 2;
        if (item.flags & MF_CHECKED) drawCheck(hdc, r.left, ty, c);
        Label lab = labelOf(item.text);
        drawText(hdc, r.left + kCheckColumn, ty, lab.shown, lab.mnemonic, c);
        if (!lab.keys.empty()) {
            Label keys = labelOf(lab.keys);
            int kw = LOWORD(GetTextExtent(hdc, keys.shown.data(), (int)keys.shown.size()));
            // Key texts are aligned at the right, each ending at keysRight, and have no underlined
            // letter.
            drawText(hdc, l.keysRight - kw, ty, keys.shown, -1, c);
        }
        if (item.isPopup()) drawArrow(hdc, r.right, r.top, c);
    }
    SelectObject(hdc, oldFont);
}

}  // namespace w16menu
