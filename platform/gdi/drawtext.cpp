// DrawText: lines, word wrapping that never splits a double-byte character (and may break
// between two of them), alignment, mnemonic underlines, tabs, and measuring.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/fonts.h"
#include "gdi/text.h"

namespace w16gdi {

namespace {

// One character as drawn: its bytes, whether it is a space, a tab or a double-byte character,
// and whether a '&' before it asked for an underline.
struct Item {
    int start = 0, len = 1;   // in the display text
    bool space = false, tab = false, wide = false;
    bool closing = false;     // punctuation that must not begin a line
    int width = 0;            // tabs: 0 until laid out
};

// Full-width punctuation that closes: ，。、：；！？）」』】 and the like.
bool closingPunctuation(uint32_t cp) {
    switch (cp) {
    case 0xFF0C: case 0x3002: case 0x3001: case 0xFF1A: case 0xFF1B: case 0xFF01: case 0xFF1F:
    case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0xFE50: case 0xFE51: case 0xFE52:
    case 0xFE54: case 0xFE55: case 0xFE56: case 0xFE57: case 0x2019: case 0x201D:
        return true;
    default:
        return false;
    }
}

struct Line {
    std::string text;
    std::vector<uint8_t> underline;
    std::vector<Item> items;
};

// Splits the text into lines at CR LF, LF or CR (unless single-line) and resolves prefixes.
std::vector<Line> logicalLines(const char* s, int n, UINT format, FontInstance& font) {
    bool single = format & DT_SINGLELINE;
    bool prefix = !(format & DT_NOPREFIX);
    std::vector<Line> lines;
    Line cur;
    bool pendingUnderline = false;
    for (int i = 0; i < n;) {
        unsigned char c = (unsigned char)s[i];
        if (!single && (c == '\r' || c == '\n')) {
            lines.push_back(std::move(cur));
            cur = Line();
            i += (c == '\r' && i + 1 < n && s[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (prefix && c == '&' && !pendingUnderline) {
            if (i + 1 < n && s[i + 1] == '&') {
                i += 1;   // "&&" is one '&', drawn below
            } else {
                pendingUnderline = true;
                i += 1;
                continue;
            }
        }
        uint32_t cp;
        int len = nextChar(s, n, i, &cp);
        Item it;
        it.start = (int)cur.text.size();
        it.len = len;
        it.space = c == ' ';
        it.tab = c == '\t' && (format & DT_EXPANDTABS);
        it.wide = len == 2;
        it.closing = it.wide && closingPunctuation(cp);
        it.width = it.tab ? 0 : font.glyph(cp, it.wide).advance;
        cur.text.append(s + i, len);
        cur.underline.push_back(pendingUnderline);
        if (len == 2) cur.underline.push_back(pendingUnderline);
        pendingUnderline = false;
        cur.items.push_back(it);
        i += len;
    }
    if (!cur.items.empty() || lines.empty()) lines.push_back(std::move(cur));
    if (n == 0) lines.clear();
    return lines;
}

struct Visual {
    const Line* line;
    size_t from, to;   // items
    int width;
};

int tabTo(int x, int tabWidth) { return tabWidth > 0 ? (x / tabWidth + 1) * tabWidth - x : 0; }

int widthOf(const Line& l, size_t from, size_t to, int tabWidth) {
    int x = 0;
    for (size_t j = from; j < to; ++j) x += l.items[j].tab ? tabTo(x, tabWidth) : l.items[j].width;
    return x;
}

// Breaks a line into visual lines no wider than maxWidth where it can: after a run of spaces,
// and before or after a double-byte character, but never before closing punctuation. A word
// wider than the line stays whole, unless breakWords: then it breaks after its last character
// that fits (a whole character: a double-byte one is never cut), at least one a line.
void wrap(const Line& l, int maxWidth, int tabWidth, bool breakWords, std::vector<Visual>& out) {
    size_t s = 0, n = l.items.size();
    if (n == 0) {
        out.push_back({&l, 0, 0, 0});
        return;
    }
    while (s < n) {
        int x = 0;
        size_t brk = std::string::npos, j = s;
        for (; j < n; ++j) {
            const Item& it = l.items[j];
            if (j > s && !it.closing &&
                (it.wide || l.items[j - 1].wide || (l.items[j - 1].space && !it.space)))
                brk = j;
            int w = it.tab ? tabTo(x, tabWidth) : it.width;
            if (!it.space && x + w > maxWidth && j > s) {
                if (brk != std::string::npos && brk > s) break;
                if (breakWords) {
                    brk = j;
                    break;
                }
            }
            x += w;
        }
        if (j >= n) {
            out.push_back({&l, s, n, widthOf(l, s, n, tabWidth)});
            break;
        }
        // The spaces where the line breaks are not drawn.
        size_t end = brk;
        while (end > s && l.items[end - 1].space) --end;
        out.push_back({&l, s, end, widthOf(l, s, end, tabWidth)});
        s = brk;
        while (s < n && l.items[s].space) ++s;
    }
}

}  // namespace

}  // namespace w16gdi

using namespace w16gdi;

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    DC* dc = dcOf(hdc);
    if (!dc || !rect || !text) return 0;
    int n = count < 0 ? (int)strlen(text) : count;
    FontInstance& font = instanceOf(*dc);
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        // The high byte is the tab size then, not flags.
        tabChars = (format >> 8) & 0xFF;
        format &= 0xFF;
    }
    int tabWidth = tabChars * font.avgWidth;
    int lineHeight = font.height + ((format & DT_EXTERNALLEADING) ? font.externalLeading : 0);
    bool single = format & DT_SINGLELINE;

    std::vector<Line> lines = logicalLines(text, n, format, font);
    std::vector<Visual> visual;
    int maxWidth = rect->right - rect->left;
    for (const Line& l : lines) {
        if ((format & DT_WORDBREAK) && !single)
            wrap(l, maxWidth, tabWidth, format & DT_EDITCONTROL, visual);
        else
            visual.push_back({&l, 0, l.items.size(), widthOf(l, 0, l.items.size(), tabWidth)});
    }
    int height = (int)visual.size() * lineHeight;

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Visual& v : visual) widest = std::max(widest, v.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }

    int y = rect->top;
    if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM)) y = rect->bottom - lineHeight;

    TextOptions opt;
    opt.opaque = dc->st.bkMode == OPAQUE;
    opt.clip = (format & DT_NOCLIP) ? nullptr : rect;
    for (const Visual& v : visual) {
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (maxWidth - v.width) / 2;
        else if (format & DT_RIGHT) x = rect->right - v.width;
        const Line& l = *v.line;
        // Runs between tabs are drawn in one go; a tab moves to the next stop.
        int pen = 0;
        size_t j = v.from;
        while (j < v.to) {
            if (l.items[j].tab) {
                pen += tabTo(pen, tabWidth);
                ++j;
                continue;
            }
            size_t k = j;
            while (k < v.to && !l.items[k].tab) ++k;
            int from = l.items[j].start, to = l.items[k - 1].start + l.items[k - 1].len;
            opt.underline = l.underline.data() + from;
            pen += drawString(*dc, x + pen, y, l.text.data() + from, to - from, opt);
            j = k;
        }
        y += lineHeight;
    }
    return height;
}
