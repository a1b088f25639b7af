// The host input method's composition in an edit: drawn at the caret in the edit's font,
// underlined, over whatever lies there, with the run its candidates are for highlighted and a
// cursor of its own at the input method's. It is never part of the text: a commit comes as
// typing. Meanwhile the caret stays hidden at the composition's start, where the input method
// puts its candidates: a place that does not move as the composition grows, since the input
// method places its window before it hears of a caret that moved.
#include <algorithm>

#include "controls/edit_internal.h"

namespace w16controls {

namespace {

// Where the composition starts: the caret's place in client coordinates.
POINT compositionOrigin(EditState& st) {
    int k = lineOf(st, st.caret);
    return {st.format.left + xOfPos(st, k, st.caret) - st.xOffset,
            st.format.top + (k - st.topLine) * st.lineHeight};
}

}  // namespace

bool setComposition(EditState& st, const W16COMPOSITION* c) {
    const DWORD style = editStyle(st);
    std::string text = c && c->text ? c->text : "";
    // A field that takes no typing shows nothing of it either.
    if ((style & (ES_READONLY | ES_PASSWORD)) || !IsWindowEnabled(st.hwnd) || !st.focused) text.clear();
    if (text == st.composition && (!c || (c->cursor == st.compositionCursor &&
                                          c->selected == st.compositionSelected)))
        return !text.empty();
    const bool was = !st.composition.empty();
    st.composition = text;
    st.compositionCursor = text.empty() ? 0 : std::min<unsigned>(c->cursor, (unsigned)text.size());
    st.compositionSelected =
        text.empty() ? 0 : std::min<unsigned>(c->selected, (unsigned)text.size() - st.compositionCursor);
    if (st.focused && !was && !text.empty()) HideCaret(st.hwnd);
    if (st.focused && was && text.empty()) ShowCaret(st.hwnd);
    repaint(st);
    return !text.empty();
}

void paintComposition(EditState& st, HDC hdc) {
    if (st.composition.empty() || !st.focused) return;
    POINT at = compositionOrigin(st);
    const std::string& c = st.composition;
    const unsigned s0 = st.compositionCursor, s1 = s0 + st.compositionSelected;
    int width = (int)LOWORD(GetTextExtent(hdc, c.data(), (int)c.size()));
    RECT all{at.x, at.y, at.x + width, at.y + st.lineHeight};
    FillRect(hdc, &all, (HBRUSH)(COLOR_WINDOW + 1));
    int x = at.x;
    // Three runs: before the candidates' run, the run, after it.
    for (auto [from, to] : {std::pair{0u, s0}, std::pair{s0, s1}, std::pair{s1, (unsigned)c.size()}}) {
        if (to <= from) continue;
        int w = (int)LOWORD(GetTextExtent(hdc, c.data() + from, (int)(to - from)));
        bool chosen = from == s0 && to == s1;
        if (chosen) {
            RECT r{x, at.y, x + w, at.y + st.lineHeight};
            FillRect(hdc, &r, (HBRUSH)(COLOR_HIGHLIGHT + 1));
        }
        SetTextColor(hdc, GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        TextOut(hdc, x, at.y, c.data() + from, (int)(to - from));
        x += w;
    }
    RECT underline{at.x, at.y + st.lineHeight - 1, at.x + width, at.y + st.lineHeight};
    FillRect(hdc, &underline, (HBRUSH)(COLOR_WINDOWTEXT + 1));
    int cx = at.x + (int)LOWORD(GetTextExtent(hdc, c.data(), (int)s0));
    RECT cursor{cx, at.y, cx + 1, at.y + st.lineHeight};
    FillRect(hdc, &cursor, (HBRUSH)(COLOR_WINDOWTEXT + 1));
}

}  // namespace w16controls
