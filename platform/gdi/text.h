// Laying out and drawing Big5 text with a realised font, for TextOut, ExtTextOut and DrawText.
#pragma once

#include "gdi/fonts.h"

namespace w16gdi {

// Bytes of the character at s[i] (1, or 2 for a lead byte and its trail), and its code point.
int nextChar(const char* s, int n, int i, uint32_t* cp);
int textWidth(FontInstance& font, const char* s, int n);

struct TextOptions {
    bool opaque = false;          // fill the text cell with the background colour first
    const RECT* clip = nullptr;   // logical; drawing stays inside it
    const int* dx = nullptr;      // advances per byte (a double-byte character takes both)
    const uint8_t* underline = nullptr;   // per byte: nonzero underlines that character
};
// Draws at logical (x, y), the top left of the text cell. Returns the width drawn.
int drawString(DC& dc, int x, int y, const char* s, int n, const TextOptions& opt);

}  // namespace w16gdi
