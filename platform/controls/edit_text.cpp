// The edit control's text model: Big5 character boundaries (a caret or a selection never falls
// between a lead byte and its trail byte), lines, and words.
#include "controls/edit_internal.h"
#include "kernel/big5.h"

namespace w16controls {

unsigned charLength(const std::string& text, unsigned pos, unsigned end) {
    if (pos + 1 < end && w16::isBig5Lead((unsigned char)text[pos]) &&
        w16::isBig5Trail((unsigned char)text[pos + 1]))
        return 2;
    return 1;
}

unsigned unitLength(const std::string& s, unsigned pos) {
    unsigned size = (unsigned)s.size();
    if (s[pos] == '\r' && pos + 1 < size && s[pos + 1] == '\n') return 2;
    return charLength(s, pos, size);
}

unsigned fitBytes(const std::string& s, unsigned n) {
    unsigned p = 0, size = (unsigned)s.size();
    while (p < size) {
        unsigned len = unitLength(s, p);
        if (p + len > n) break;
        p += len;
    }
    return p;
}

int lineOf(const EditState& st, unsigned pos) {
    int lo = 0, hi = (int)st.lines.size() - 1;
    while (lo < hi) {   // the last line that starts at or before pos
        int mid = (lo + hi + 1) / 2;
        if (st.lines[mid].start <= pos) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

namespace {

// The last boundary of line k that is at most pos (pos within the line).
unsigned boundaryAtOrBefore(const EditState& st, int k, unsigned pos) {
    const EditLine& line = st.lines[k];
    unsigned p = line.start, end = line.end();
    while (p < pos && p < end) {
        unsigned len = charLength(st.text, p, end);
        if (p + len > pos) break;
        p += len;
    }
    return p;
}

enum class CharClass { Space, Single, Double, Break };

CharClass classAt(const EditState& st, unsigned pos) {
    int k = lineOf(st, pos);
    const EditLine& line = st.lines[k];
    if (pos >= line.end()) return CharClass::Break;
    unsigned char b = (unsigned char)st.text[pos];
    if (b == ' ' || b == '\t') return CharClass::Space;
    return charLength(st.text, pos, line.end()) == 2 ? CharClass::Double : CharClass::Single;
}

}  // namespace

unsigned snapDown(const EditState& st, unsigned pos) {
    if (pos >= st.text.size()) return (unsigned)st.text.size();
    int k = lineOf(st, pos);
    if (pos >= st.lines[k].end()) return st.lines[k].end();
    return boundaryAtOrBefore(st, k, pos);
}

unsigned snapUp(const EditState& st, unsigned pos) {
    unsigned down = snapDown(st, pos);
    if (down == pos || pos >= st.text.size()) return down;
    return nextPos(st, down);
}

unsigned nextPos(const EditState& st, unsigned pos) {
    int k = lineOf(st, pos);
    const EditLine& line = st.lines[k];
    if (pos < line.end()) return pos + charLength(st.text, pos, line.end());
    if (k + 1 < (int)st.lines.size()) return st.lines[k + 1].start;
    return pos;
}

unsigned prevPos(const EditState& st, unsigned pos) {
    if (pos == 0) return 0;
    int k = lineOf(st, pos);
    const EditLine& line = st.lines[k];
    if (pos > line.start) return boundaryAtOrBefore(st, k, pos - 1);
    if (k == 0) return 0;
    const EditLine& above = st.lines[k - 1];
    if (above.end() < line.start) return above.end();   // back over the CR LF
    // A wrapped line: the last character of the line above.
    return above.length ? boundaryAtOrBefore(st, k - 1, above.end() - 1) : above.start;
}

void wordAround(const EditState& st, unsigned pos, unsigned* start, unsigned* end) {
    int k = lineOf(st, pos);
    const EditLine& line = st.lines[k];
    pos = snapDown(st, pos);
    if (pos >= line.end() && pos > line.start) pos = prevPos(st, pos);
    if (pos >= line.end()) {
        *start = *end = pos;
        return;
    }
    CharClass cls = classAt(st, pos);
    unsigned s = pos, e = pos;
    while (s > line.start) {
        unsigned p = prevPos(st, s);
        if (classAt(st, p) != cls) break;
        s = p;
    }
    while (e < line.end() && classAt(st, e) == cls) e = nextPos(st, e);
    *start = s;
    *end = e;
}

unsigned nextWordPos(const EditState& st, unsigned pos) {
    unsigned size = (unsigned)st.text.size();
    if (pos >= size) return size;
    CharClass cls = classAt(st, pos);
    if (cls == CharClass::Break) return nextPos(st, pos);
    if (cls != CharClass::Space)
        while (pos < size && classAt(st, pos) == cls) pos = nextPos(st, pos);
    while (pos < size && classAt(st, pos) == CharClass::Space) pos = nextPos(st, pos);
    return pos;
}

unsigned prevWordPos(const EditState& st, unsigned pos) {
    if (pos == 0) return 0;
    unsigned p = prevPos(st, pos);
    while (p > 0 && classAt(st, p) == CharClass::Space) p = prevPos(st, p);
    CharClass cls = classAt(st, p);
    if (cls == CharClass::Break || cls == CharClass::Space) return p;
    while (p > 0) {
        unsigned q = prevPos(st, p);
        if (classAt(st, q) != cls) break;
        p = q;
    }
    return p;
}

void splitLines(EditState& st, int wrapWidth) {
    const std::string& t = st.text;
    const unsigned size = (unsigned)t.size();
    st.lines.clear();
    if (!isMultiLine(st)) {
        st.lines.push_back({0, size});
        return;
    }
    unsigned start = 0;
    for (;;) {
        // One line up to the next CR LF.
        unsigned end = start;
        while (end < size && !(t[end] == '\r' && end + 1 < size && t[end + 1] == '\n')) ++end;
        if (wrapWidth > 0) {
            // Within it, break after the last space that fits, or before any Big5 character;
            // a word wider than the line is broken where it overflows.
            unsigned lineStart = start, p = start, lastBreak = start;
            int x = 0;
            while (p < end) {
                unsigned len = charLength(t, p, end);
                int w = glyphWidth(st, p, len, x);
                if (x + w > wrapWidth && p > lineStart) {
                    unsigned cut = p;   // before a Big5 character, or inside an overlong word
                    if (t[p] == ' ') cut = p + 1;   // a space may hang past the edge
                    else if (len == 1 && lastBreak > lineStart) cut = lastBreak;
                    st.lines.push_back({lineStart, cut - lineStart});
                    lineStart = lastBreak = p = cut;
                    x = 0;
                    continue;
                }
                x += w;
                p += len;
                if (t[p - 1] == ' ' || len == 2) lastBreak = p;
            }
            st.lines.push_back({lineStart, end - lineStart});
        } else {
            st.lines.push_back({start, end - start});
        }
        if (end >= size) break;
        start = end + 2;
    }
}

}  // namespace w16controls
