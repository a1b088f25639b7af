// How each kind of button looks: the 3-D push button with its black rounded frame (heavier for
// the default button), the 13x13 check box, the round radio button, and the group frame.
#include <algorithm>
#include <string>

#include "controls/button_internal.h"
#include "controls/controls_internal.h"

namespace w16controls {

namespace {

// Paints a button into the caller's device context from its style, text and ButtonState, which it
// only reads. drawButton selects the font, gets the background brush and hands over to the painter
// for the kind. Text of push buttons and marked buttons goes through drawLabel, whose returned
// rectangle focusAround then frames. The painters work from back to front, so the order of their
// fills matters.
constexpr int kBoxSize = 13;      // check box square
constexpr int kRadioSize = 12;    // radio circle
constexpr int kTextGap = 4;       // between the box and its text

// colour is a COLOR_ index; FillRect takes such an index plus one in place of a brush. Right and
// bottom lie outside the filled area, and an empty or reversed one is skipped.
void fill(HDC hdc, int left, int top, int right, int bottom, int colour) {
    if (right <= left || bottom <= top) return;
    RECT r{left, top, right, bottom};
    FillRect(hdc, &r, (HBRUSH)(colour + 1));
}

// Draws the text in r with the given alignment; gives back where it landed (for the focus
// rectangle).
RECT drawLabel(HDC hdc, const std::string& text, RECT r, UINT align, bool pushed, COLORREF colour) {
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, colour);
    // Shifted before measuring, so the returned rectangle, and with it the focus frame, moves
    // along with the text.
    if (pushed) OffsetRect(&r, 1, 1);
    // DT_CALCRECT draws nothing and overwrites the rectangle it is given, hence the copy.
    RECT measured = r;
    DrawText(hdc, text.c_str(), (int)text.size(), &measured, DT_SINGLELINE | DT_CALCRECT);
    int w = measured.right - measured.left, h = measured.bottom - measured.top;
    RECT placed;
    // Repeats the centring DrawText does itself: text 13 high in a 20 high area starts (20 - 13) /
    // 2 = 3 below its top. Text larger than r gives a rectangle reaching outside it.
    placed.top = r.top + ((r.bottom - r.top) - h) / 2;
    placed.bottom = placed.top + h;
    if (align == DT_CENTER) placed.left = r.left + ((r.right - r.left) - w) / 2;
    else if (align == DT_RIGHT) placed.left = r.right - w;
    else placed.left = r.left;
    placed.right = placed.left + w;
    DrawText(hdc, text.c_str(), (int)text.size(), &r, align | DT_SINGLELINE | DT_VCENTER);
    return placed;
}

// Cuts the frame to bounds because the label may be larger than its area. DrawFocusRect inverts
// pixels, so a second call at the same place would erase it; call it once per painting.
void focusAround(HDC hdc, RECT text, const RECT& bounds) {
    InflateRect(&text, 2, 1);
    RECT r;
    if (!IntersectRect(&r, &text, &bounds)) return;
    DrawFocusRect(hdc, &r);
}

void drawPushButton(HWND hwnd, HDC hdc, const ButtonState& st, const RECT& c, bool isDefault,
                    const std::string& text) {
    // c is the client rectangle, which starts at 0,0, so right and bottom are the width and
    // height.
    const int w = c.right, h = c.bottom;
    if (w < 2 || h < 2) return;
    // The black frame, its corner pixels left out so the button looks rounded.
    fill(hdc, 1, 0, w - 1, 1, COLOR_WINDOWFRAME);
    fill(hdc, 1, h - 1, w - 1, h, COLOR_WINDOWFRAME);
    fill(hdc, 0, 1, 1, h - 1, COLOR_WINDOWFRAME);
    fill(hdc, w - 1, 1, w, h - 1, COLOR_WINDOWFRAME);
    int inset = 1;
    if (isDefault) {
        // The second ring has square corners, inside the rounded frame. A 60 by 20 default button
        // keeps a face from 2,2 to 58,18; a plain one from 1,1 to 59,19.
        RECT ring{1, 1, w - 1, h - 1};
        FrameRect(hdc, &ring, (HBRUSH)(COLOR_WINDOWFRAME + 1));
        inset = 2;
    }
    RECT face{inset, inset, w - inset, h - inset};
    // A default button of 4 by 4 has nothing left inside its two frames.
    if (IsRectEmpty(&face)) return;
    fill(hdc, face.left, face.top, face.right, face.bottom, COLOR_BTNFACE);
    if (st.highlight) {
        // Pushed: the shadow runs along the top and left, and the text moves down and right.
        fill(hdc, face.left, face.top, face.right, face.top + 1, COLOR_BTNSHADOW);
        fill(hdc, face.left, face.top, face.left + 1, face.bottom, COLOR_BTNSHADOW);
    } else {
        // The light lines stop one pixel short, leaving the top right and bottom left corners to
        // the shadow.
        fill(hdc, face.left, face.top, face.right - 1, face.top + 1, COLOR_BTNHIGHLIGHT);
        fill(hdc, face.left, face.top, face.left + 1, face.bottom - 1, COLOR_BTNHIGHLIGHT);
        fill(hdc, face.left, face.bottom - 1, face.right, face.bottom, COLOR_BTNSHADOW);
        // The inner shadow line starts one pixel further in than the outer, which slants the
        // corner: with a face from 1,1 to 59,19, row 18 starts at x 1 and row 17 at x 2.
        fill(hdc, face.left + 1, face.bottom - 2, face.right, face.bottom - 1, COLOR_BTNSHADOW);
        fill(hdc, face.right - 1, face.top, face.right, face.bottom, COLOR_BTNSHADOW);
        fill(hdc, face.right - 2, face.top + 1, face.right - 1, face.bottom, COLOR_BTNSHADOW);
    }
    // Keeps the focus frame off the two pixels of edge shading.
    RECT inner{face.left + 2, face.top + 2, face.right - 2, face.bottom - 2};
    if (text.empty()) return;
    // The face keeps the button colours whatever the parent answers, as on Windows 3.1.
    COLORREF colour = GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    RECT placed = drawLabel(hdc, text, face, DT_CENTER, st.highlight, colour);
    if (st.focus) focusAround(hdc, placed, inner);
}

// The radio circle, one row of text per pixel row: 'X' frame, '.' inside.
const char* const kCircle[kRadioSize] = {
    "    XXXX    ", "  XX....XX  ", " X........X ", " X........X ",
    "X..........X", "X..........X", "X..........X", "X..........X",
    " X........X ", " X........X ", "  XX....XX  ", "    XXXX    ",
};
// Four pixels wide, so an offset of (12 - 4) / 2 = 4 centres it in the circle.
const char* const kDot[4] = {" XX ", "XXXX", "XXXX", " XX "};

// Blank cells of the pattern are not painted, so the parent's background shows around the circle.
// Any check other than 0 draws the dot.
void drawRadio(HDC hdc, int left, int top, const ButtonState& st) {
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF inside = GetSysColor(st.highlight ? COLOR_BTNFACE : COLOR_WINDOW);
    for (int y = 0; y < kRadioSize; ++y)
        for (int x = 0; x < kRadioSize; ++x) {
            char c = kCircle[y][x];
            if (c != ' ') SetPixel(hdc, left + x, top + y, c == 'X' ? frame : inside);
        }
    if (st.check)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (kDot[y][x] == 'X') SetPixel(hdc, left + 4 + x, top + 4 + y, frame);
}

void drawCheckBox(HDC hdc, int left, int top, const ButtonState& st) {
    RECT box{left, top, left + kBoxSize, top + kBoxSize};
    FillRect(hdc, &box, (HBRUSH)(COLOR_WINDOW + 1));
    FrameRect(hdc, &box, (HBRUSH)(COLOR_WINDOWFRAME + 1));
    if (st.highlight) {
        // Held down: a heavier frame.
        RECT ring = box;
        InflateRect(&ring, -1, -1);
        FrameRect(hdc, &ring, (HBRUSH)(COLOR_WINDOWFRAME + 1));
    }
    if (st.check == 2) {
        // The third state is a filled square of 9 by 9, from 2 up to but not including 11, clear
        // of the heavier frame too.
        fill(hdc, left + 2, top + 2, left + kBoxSize - 2, top + kBoxSize - 2, COLOR_BTNSHADOW);
    } else if (st.check) {
        COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
        // Draws both diagonals at once, from 1 to 11 so that the outer frame stays whole; they
        // cross at i = 6, where 13 - 1 - 6 is also 6.
        for (int i = 1; i < kBoxSize - 1; ++i) {
            SetPixel(hdc, left + i, top + i, black);
            SetPixel(hdc, left + kBoxSize - 1 - i, top + i, black);
        }
    }
}

void drawMarked(HWND hwnd, HDC hdc, const ButtonState& st, const RECT& c, DWORD style,
                const std::string& text) {
    bool radio = buttonKind(style) == BS_RADIOBUTTON || buttonKind(style) == BS_AUTORADIOBUTTON;
    int size = radio ? kRadioSize : kBoxSize;
    bool leftText = (style & BS_LEFTTEXT) != 0;
    int boxLeft = leftText ? c.right - size : 0;
    int boxTop = (c.bottom - size) / 2;
    if (radio) drawRadio(hdc, boxLeft, boxTop, st);
    else drawCheckBox(hdc, boxLeft, boxTop, st);
    if (text.empty()) return;
    // In a control 100 wide, a check box leaves its text 17 to 100, or 0 to 83 when the box stands
    // on the right.
    RECT area = leftText ? RECT{0, 0, c.right - size - kTextGap, c.bottom}
                         : RECT{size + kTextGap, 0, c.right, c.bottom};
    // The label stays put while the button is held down; only the mark shows it.
    RECT placed = drawLabel(hdc, text, area, DT_LEFT, false, textColourOf(hwnd, hdc));
    if (st.focus) focusAround(hdc, placed, c);
}

void drawGroupBox(HWND hwnd, HDC hdc, HBRUSH brush, const RECT& c, const std::string& text) {
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    RECT band{0, 0, c.right, std::min((int)c.bottom, tm.tmHeight)};
    FillRect(hdc, &band, brush);
    // The top line runs at half the text height, so with text 16 high it lies at y 8, behind the
    // middle of the letters.
    RECT frame{0, tm.tmHeight / 2, c.right, c.bottom};
    FrameRect(hdc, &frame, (HBRUSH)(COLOR_WINDOWFRAME + 1));
    if (text.empty()) return;
    RECT area{8, 0, c.right - 8, tm.tmHeight};
    RECT measured = area;
    DrawText(hdc, text.c_str(), (int)text.size(), &measured, DT_SINGLELINE | DT_CALCRECT);
    // Must come after the frame and before the text. Text measured from 8 to 50 clears 7 to 51,
    // one pixel to spare on each side, but not past the control's right edge.
    RECT behind{area.left - 1, 0, std::min(measured.right + 1, (int)c.right), tm.tmHeight};
    FillRect(hdc, &behind, brush);   // the frame's line stops at the text
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, textColourOf(hwnd, hdc));
    DrawText(hdc, text.c_str(), (int)text.size(), &area, DT_SINGLELINE | DT_LEFT | DT_TOP);
}

}  // namespace

void drawButton(HWND hwnd, HDC hdc, const ButtonState& st) {
    RECT c;
    GetClientRect(hwnd, &c);
    DWORD style = styleOf(hwnd);
    std::string text = windowText(hwnd);
    // Selected before any painter runs, since measuring the text and GetTextMetrics depend on the
    // font in hdc.
    HGDIOBJ oldFont = SelectObject(hdc, controlFont(st.font));
    HBRUSH brush = askColours(hwnd, hdc, CTLCOLOR_BTN);
    // For a push button this brush stays visible at the four corner pixels its frame leaves out.
    if (buttonKind(style) != BS_GROUPBOX) FillRect(hdc, &c, brush);
    switch (buttonKind(style)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: drawMarked(hwnd, hdc, st, c, style, text); break;
    case BS_GROUPBOX: drawGroupBox(hwnd, hdc, brush, c, text); break;
    case BS_DEFPUSHBUTTON: drawPushButton(hwnd, hdc, st, c, true, text); break;
    default: drawPushButton(hwnd, hdc, st, c, false, text); break;
    }
    // The device context is the caller's, so it gets back the font it came with.
    SelectObject(hdc, oldFont);
}

}  // namespace w16controls
