// The edit control's view: character widths, where the text goes, scrolling to the caret, the
// window scroll bars of a multi-line edit, the caret, and painting.
#include <algorithm>

#include "controls/edit_internal.h"

namespace w16controls {

namespace {

HDC measureDC(EditState& st) {
    if (!st.measureDc) {
        st.measureDc = GetDC(st.hwnd);
        st.measureOldFont = SelectObject(st.measureDc, controlFont(st.font));
    }
    return st.measureDc;
}

// GetTextExtent packs both sizes into one result: the low word is the width, the high word the
// height.
int extentOf(EditState& st, const char* p, int n) {
    return (int)LOWORD(GetTextExtent(measureDC(st), p, n));
}

// A negative entry means "not measured yet". The array starts out as zeros, which would pass for
// real widths, so glyphWidth's reset to -1 has to come first.
int singleWidth(EditState& st, unsigned char b) {
    short& w = st.singleWidths[b];
    if (w < 0) {
        char c = (char)b;
        w = (short)extentOf(st, &c, 1);
    }
    return w;
}

int formatWidth(const EditState& st) { return std::max(0, (int)(st.format.right - st.format.left)); }

// The x of a character start in line k: the largest one at or below x (up: the smallest one at or
// above x).
int alignToChar(EditState& st, int k, int x, bool up) {
    const EditLine& line = st.lines[k];
    int cx = 0;
    for (unsigned p = line.start; p < line.end();) {
        unsigned len = charLength(st.text, p, line.end());
        int w = glyphWidth(st, p, len, cx);
        // With characters 8 pixels wide and x = 20, the walk stops at cx = 16 and gives 16, or 24
        // when up is set. For x = 16 both directions give 16.
        if (cx + w > x) return up && cx < x ? cx + w : cx;
        cx += w;
        p += len;
    }
    // An x at or past the end of the line gives the line's full width in either direction.
    return cx;
}

}  // namespace

// Widths are cached per font, and both caches are emptied when st.font changes or widthsValid is
// cleared. The x argument matters only to tabs, whose width depends on where they start.
int glyphWidth(EditState& st, unsigned pos, unsigned len, int x) {
    if (!st.widthsValid || st.widthsFont != st.font) {
        std::fill(std::begin(st.singleWidths), std::end(st.singleWidths), (short)-1);
        st.doubleWidths.clear();
        st.widthsFont = st.font;
        st.widthsValid = true;
    }
    // A masked character takes the width of passwordChar whatever its bytes are, so a Big5 pair
    // counts as one mask character, just as paintEdit draws it.
    if (editStyle(st) & ES_PASSWORD) return singleWidth(st, (unsigned char)st.passwordChar);
    unsigned char b = (unsigned char)st.text[pos];
    if (len == 1) {
        if (b == '\t') {
            // Tab stops lie every eight average widths. With charWidth 8 a tab at x = 70 is 58
            // wide and ends at 128; one exactly on a stop, at 64, takes the full 64.
            int stop = 8 * st.charWidth;
            return stop - x % stop;
        }
        return singleWidth(st, b);
    }
    unsigned key = (unsigned)b << 8 | (unsigned char)st.text[pos + 1];
    auto it = st.doubleWidths.find(key);
    if (it != st.doubleWidths.end()) return it->second;
    int w = extentOf(st, st.text.data() + pos, 2);
    st.doubleWidths[key] = (short)w;
    return w;
}

// The old font goes back in before the DC is released. Calling this with no DC open does nothing,
// and the cached widths outlive the DC.
void closeMeasure(EditState& st) {
    if (!st.measureDc) return;
    SelectObject(st.measureDc, st.measureOldFont);
    ReleaseDC(st.hwnd, st.measureDc);
    st.measureDc = 0;
}

// The steps build on each other: the border and font metrics give the format rectangle, its width
// gives the line breaks, and only then can the selection and scroll position be fitted to the new
// lines.
void relayout(EditState& st) {
    const DWORD style = editStyle(st);
    RECT c;
    GetClientRect(st.hwnd, &c);
    // WS_BORDER is ours to draw unless the window system framed the window itself.
    POINT origin{0, 0};
    ClientToScreen(st.hwnd, &origin);
    RECT w;
    GetWindowRect(st.hwnd, &w);
    // When the client area starts at the window's own top left corner, nothing outside it holds a
    // frame, so the border must be drawn inside.
    st.ownBorder = (style & WS_BORDER) && origin.x == w.left && origin.y == w.top;

    TEXTMETRIC tm{};
    // If the metrics can't be read, the previous values stay. Both are kept at 1 or more because
    // other methods divide by them.
    if (GetTextMetrics(measureDC(st), &tm)) {
        st.lineHeight = std::max(1, tm.tmHeight);
        st.charWidth = std::max(1, tm.tmAveCharWidth);
    }
    if (!st.ownFormat) {
        int frame = st.ownBorder ? 1 : 0;
        int pad = (style & WS_BORDER) ? 2 : 1;
        RECT f{frame + pad, frame, c.right - frame - pad, c.bottom - frame};
        if (style & ES_MULTILINE) {
            f.top = frame + ((style & WS_BORDER) ? 1 : 0);
        } else {
            // One line, centred in the height.
            f.top = std::max(frame, (int)(c.bottom - st.lineHeight) / 2);
            // A client height of 24 and a line height of 16 give top 4 and bottom 20. A line
            // taller than the client starts at the frame and runs past the lower edge.
            f.bottom = f.top + st.lineHeight;
        }
        if (f.right < f.left) f.right = f.left;
        if (f.bottom < f.top) f.bottom = f.top;
        st.format = f;
    }
    // The width passed is at least 1 when wrapping, since splitLines takes 0 to mean no wrapping.
    splitLines(st, wrapsWords(st) ? std::max(1, formatWidth(st)) : 0);
    unsigned size = (unsigned)st.text.size();
    // snapDown looks positions up in st.lines, so this must follow splitLines. The text may have
    // become shorter, or a position may now fall inside a character.
    st.anchor = snapDown(st, std::min(st.anchor, size));
    st.caret = snapDown(st, std::min(st.caret, size));
    st.topLine = std::clamp(st.topLine, 0, (int)st.lines.size() - 1);
    if (!scrollsHorizontally(st)) st.xOffset = 0;
}

int visibleLines(const EditState& st) {
    if (!(editStyle(st) & ES_MULTILINE)) return 1;
    // Only whole lines count: a height of 50 with lines of 16 gives 3. The minimum of 1 keeps
    // scrollToCaret's arithmetic valid in a very low window.
    return std::max(1, (int)(st.format.bottom - st.format.top) / st.lineHeight);
}

// Widths are summed from the line start because a tab's width depends on everything before it. A
// pos past the end gives the full line width.
int xOfPos(EditState& st, int k, unsigned pos) {
    const EditLine& line = st.lines[k];
    int x = 0;
    for (unsigned p = line.start; p < line.end() && p < pos;) {
        unsigned len = charLength(st.text, p, line.end());
        x += glyphWidth(st, p, len, x);
        p += len;
    }
    return x;
}

unsigned posOfX(EditState& st, int k, int x) {
    const EditLine& line = st.lines[k];
    int cx = 0;
    for (unsigned p = line.start; p < line.end();) {
        unsigned len = charLength(st.text, p, line.end());
        int w = glyphWidth(st, p, len, cx);
        // The nearer edge wins: in a character 8 wide, offsets 0 to 3 give its start and 4 onwards
        // the next boundary. An x left of the line gives the line start.
        if (x < cx + (w + 1) / 2) return p;
        cx += w;
        p += len;
    }
    return line.end();
}

int lineWidth(EditState& st, int k) { return xOfPos(st, k, st.lines[k].end()); }

int maxLineWidth(EditState& st) {
    int widest = 0;
    for (int k = 0; k < (int)st.lines.size(); ++k) widest = std::max(widest, lineWidth(st, k));
    return widest;
}

unsigned hitTest(EditState& st, int x, int y) {
    int k = 0;
    if (editStyle(st) & ES_MULTILINE) {
        int rel = y - st.format.top;
        // Rows above the text round away from zero: with lines of 16, rel = -1 gives row -1, where
        // plain division would give 0. A point just above the format rectangle thus means the line
        // before topLine.
        int row = rel >= 0 ? rel / st.lineHeight : -((-rel + st.lineHeight - 1) / st.lineHeight);
        k = std::clamp(st.topLine + row, 0, (int)st.lines.size() - 1);
    }
    return posOfX(st, k, x - st.format.left + st.xOffset);
}

// splitLines and glyphWidth read the text from st, so the candidate is put there for the trial and
// the real text and lines are moved back afterwards. The candidate must not be st.text itself,
// which is emptied before the candidate is read.
bool textFits(EditState& st, const std::string& candidate) {
    const bool multi = isMultiLine(st);
    std::string saved = std::move(st.text);
    std::vector<EditLine> savedLines = std::move(st.lines);
    st.text = candidate;
    splitLines(st, wrapsWords(st) ? std::max(1, formatWidth(st)) : 0);
    bool fits = true;
    if (!multi && !(editStyle(st) & ES_AUTOHSCROLL)) fits = lineWidth(st, 0) <= formatWidth(st);
    if (multi && !scrollsVertically(st)) fits = (int)st.lines.size() <= visibleLines(st);
    st.text = std::move(saved);
    st.lines = std::move(savedLines);
    return fits;
}

bool scrollToCaret(EditState& st) {
    int k = lineOf(st, st.caret);
    int top = st.topLine, xo = st.xOffset;
    if (isMultiLine(st)) {
        int vis = visibleLines(st);
        if (k < top) top = k;
        else if (k >= top + vis) top = k - vis + 1;
    }
    if (scrollsHorizontally(st)) {
        // Jump by a quarter of the width, so typing does not scroll at every character.
        int view = formatWidth(st);
        int cx = xOfPos(st, k, st.caret);
        if (cx < xo) {
            // For a view of 100 and a caret at 30, the target is 30 - 25 = 5, then moved down to a
            // character start.
            xo = alignToChar(st, k, std::max(0, cx - view / 4), false);
        } else if (cx >= xo + view) {
            // For a view of 100 scrolled to 0 and a caret at 100, the target is 26; with
            // characters 8 wide it rounds up to 32, leaving the caret at 68 in the view.
            xo = alignToChar(st, k, cx - view + 1 + view / 4, true);
            // In a view of no width the target is cx + 1, which can round up past the caret.
            xo = std::min(xo, cx);
        }
    } else {
        xo = 0;
    }
    if (top == st.topLine && xo == st.xOffset) return false;
    scrollTo(st, top, xo);
    return true;
}

void scrollTo(EditState& st, int topLine, int xOffset) {
    topLine = std::clamp(topLine, 0, (int)st.lines.size() - 1);
    xOffset = std::max(0, xOffset);
    if (topLine == st.topLine && xOffset == st.xOffset) return;
    // Both fields are set before the calls below, which read them to place the scroll bars and the
    // caret.
    st.topLine = topLine;
    st.xOffset = xOffset;
    InvalidateRect(st.hwnd, nullptr, FALSE);
    updateScrollBars(st);
    placeCaret(st);
}

// scrollShown holds what the bars were last given, so the window is called only when a value
// changes.
void updateScrollBars(EditState& st) {
    const DWORD style = editStyle(st);
    if (!(style & ES_MULTILINE)) return;
    // A range of at least one keeps the bars in place (an empty range would hide them and
    // change the client area under the text).
    if (style & WS_VSCROLL) {
        int range = std::max(1, (int)st.lines.size() - 1);
        if (range != st.scrollShown[0]) {
            SetScrollRange(st.hwnd, SB_VERT, 0, range, FALSE);
            st.scrollShown[0] = range;
            // Forgetting the position forces the SetScrollPos below, which also redraws the bar
            // that SetScrollRange left undrawn.
            st.scrollShown[1] = -1;
        }
        if (st.topLine != st.scrollShown[1]) {
            SetScrollPos(st.hwnd, SB_VERT, st.topLine, TRUE);
            st.scrollShown[1] = st.topLine;
        }
    }
    if (style & WS_HSCROLL) {
        // Horizontal units are average characters, rounded up: a widest line of 100 pixels with
        // charWidth 8 gives 13.
        int range = std::max(1, (maxLineWidth(st) + st.charWidth - 1) / st.charWidth);
        int pos = st.xOffset / st.charWidth;
        if (range != st.scrollShown[2]) {
            SetScrollRange(st.hwnd, SB_HORZ, 0, range, FALSE);
            st.scrollShown[2] = range;
            st.scrollShown[3] = -1;
        }
        if (pos != st.scrollShown[3]) {
            SetScrollPos(st.hwnd, SB_HORZ, pos, TRUE);
            st.scrollShown[3] = pos;
        }
    }
}

void placeCaret(EditState& st) {
    // The system has a single caret shared by all windows, so an edit without the focus must leave
    // it alone.
    if (!st.focused) return;
    int k = lineOf(st, st.caret);
    int x = st.format.left + xOfPos(st, k, st.caret) - st.xOffset;
    int y = st.format.top + (k - st.topLine) * st.lineHeight;
    // The line just below the last whole one still counts as in view, since part of it may show.
    if (k < st.topLine || k > st.topLine + visibleLines(st)) x = y = -1000;   // out of view
    SetCaretPos(x, y);
}

// UpdateWindow paints before it returns, so the lines must already match the text here.
void repaint(EditState& st) {
    InvalidateRect(st.hwnd, nullptr, FALSE);
    UpdateWindow(st.hwnd);
}

void paintEdit(EditState& st, HDC hdc) {
    const DWORD style = editStyle(st);
    RECT client;
    GetClientRect(st.hwnd, &client);
    // Hiding is counted by the system, so this needs the matching ShowCaret at the end; drawing
    // over a visible caret would leave traces of it.
    if (st.focused) HideCaret(st.hwnd);
    FillRect(hdc, &client, askColours(st.hwnd, hdc, CTLCOLOR_EDIT));
    if (st.ownBorder) FrameRect(hdc, &client, (HBRUSH)(COLOR_WINDOWFRAME + 1));

    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, st.format.left, st.format.top, st.format.right,
                      (style & ES_MULTILINE) ? st.format.bottom : st.format.top + st.lineHeight);
    HGDIOBJ oldFont = SelectObject(hdc, controlFont(st.font));
    SetBkMode(hdc, TRANSPARENT);
    const COLORREF normal = textColourOf(st.hwnd, hdc);
    const COLORREF selected = GetSysColor(COLOR_HIGHLIGHTTEXT);
    const bool showSel = st.anchor != st.caret && (st.focused || (style & ES_NOHIDESEL));
    const unsigned s0 = selMin(st), s1 = selMax(st);
    const bool password = (style & ES_PASSWORD) != 0;
    const int left = st.xOffset, right = st.xOffset + formatWidth(st);
    // For a single line this lets exactly the first row through the check below, even when the
    // format rectangle has no height.
    const int bottom = (style & ES_MULTILINE) ? st.format.bottom : st.format.top + 1;

    for (int k = st.topLine; k < (int)st.lines.size(); ++k) {
        int y = st.format.top + (k - st.topLine) * st.lineHeight;
        if (y >= bottom) break;
        const EditLine& line = st.lines[k];
        // Runs of characters drawn alike, each with one TextOut; tabs end a run.
        std::string run;
        int runX = 0, runW = 0;
        bool runSel = false, haveRun = false;
        auto flush = [&] {
            if (!haveRun) return;
            int sx = st.format.left + runX - st.xOffset;
            if (runSel) {
                RECT r{sx, y, sx + runW, y + st.lineHeight};
                FillRect(hdc, &r, (HBRUSH)(COLOR_HIGHLIGHT + 1));
            }
            SetTextColor(hdc, runSel ? selected : normal);
            if (!run.empty()) TextOut(hdc, sx, y, run.data(), (int)run.size());
            run.clear();
            runW = 0;
            haveRun = false;
        };
        int x = 0;
        for (unsigned p = line.start; p < line.end();) {
            unsigned len = charLength(st.text, p, line.end());
            int w = glyphWidth(st, p, len, x);
            if (x >= right) break;
            // Characters wholly left of the view are skipped but still add to x, which later tabs
            // and runs depend on. One cut by the left edge is drawn whole and clipped.
            if (x + w > left) {
                bool sel = showSel && p >= s0 && p < s1;
                if (haveRun && sel != runSel) flush();
                if (!haveRun) {
                    haveRun = true;
                    runX = x;
                    runSel = sel;
                }
                runW += w;
                // A tab adds its width to the run but no bytes, so a selected tab is highlighted
                // without being drawn as text. Flushing here makes the next run start at the tab
                // stop.
                if (!password && st.text[p] == '\t') flush();
                else if (password) run += st.passwordChar;
                else run.append(st.text, p, len);
            }
            x += w;
            p += len;
        }
        flush();
        if (!(style & ES_MULTILINE)) break;
    }
    // This comes before the font and clipping are restored, because paintComposition relies on
    // both.
    paintComposition(st, hdc);
    SelectObject(hdc, oldFont);
    RestoreDC(hdc, saved);
    if (st.focused) ShowCaret(st.hwnd);
}

}  // namespace w16controls
