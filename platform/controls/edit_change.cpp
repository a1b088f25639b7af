// Changing an edit control's text: typing and replacing with the limits that apply, one level of
// undo (an undo of an undo redoes), setting the whole text, the selection, and the clipboard.
#include <algorithm>
#include <cstring>
#include <new>

#include "controls/edit_internal.h"

namespace w16controls {

namespace {

// Only one-byte ASCII letters change. A Big5 pair is stepped over whole, because its trail byte
// can have the same value as a letter and changing it would make another character.
void convertCase(const EditState& st, std::string& s) {
    const DWORD style = editStyle(st);
    if (!(style & (ES_UPPERCASE | ES_LOWERCASE))) return;
    for (unsigned p = 0; p < s.size();) {
        unsigned len = charLength(s, p, (unsigned)s.size());
        if (len == 1) {
            char& c = s[p];
            if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
            else if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        }
        p += len;
    }
}

// Does this change continue the run of typing (or Backspace, or Delete) that the undo buffer
// already holds the start of?
bool continuesRun(const EditState& st, unsigned from, unsigned to, EditRun run) {
    // EditRun::None never continues a run, so a paste or a clear always gets its own undo step.
    if (run == EditRun::None || st.run != run || !st.canUndo) return false;
    switch (run) {
    // Typing at 5 leaves runEnd at 6; the next character continues the run only if it goes in at 6
    // with nothing selected.
    case EditRun::Typing: return from == to && from == st.runEnd;
    // Backspace removing [5, 6) leaves runEnd at 5, so the next one, [4, 5), has to end there.
    // Delete keeps removing at the same from.
    case EditRun::Backspace: return to == st.runEnd;
    case EditRun::Delete: return from == st.runEnd;
    default: return false;
    }
}

// An edit that cannot scroll refuses what would not fit: keep the longest head of insert that
// does (the candidates grow with the head, so a binary search over its boundaries finds it).
bool cutToFit(EditState& st, unsigned from, unsigned to, std::string& insert) {
    // The whole text as it would stand with only the first n bytes of insert put in.
    auto candidate = [&](size_t n) {
        std::string c = st.text;
        c.replace(from, to - from, insert, 0, n);
        return c;
    };
    if (textFits(st, candidate(insert.size()))) return false;
    // Cuts are tried only at unit boundaries, so neither a Big5 pair nor a CR LF is split.
    std::vector<unsigned> bounds{0};
    for (unsigned p = 0; p < insert.size();) {
        p += unitLength(insert, p);
        bounds.push_back(p);
    }
    int lo = 0, hi = (int)bounds.size() - 1;
    while (lo < hi) {
        // Rounded up so that lo = mid always advances: with lo 0 and hi 1, rounding down would
        // give 0 again and never end.
        int mid = (lo + hi + 1) / 2;
        if (textFits(st, candidate(bounds[mid]))) lo = mid;
        else hi = mid - 1;
    }
    insert.resize(bounds[lo]);
    return true;
}

// Shows a change and tells the parent: EN_UPDATE before the text is drawn, EN_CHANGE after.
void afterChange(const std::shared_ptr<EditState>& st, bool maxed) {
    relayout(*st);
    scrollToCaret(*st);
    updateScrollBars(*st);
    HWND hwnd = st->hwnd;
    notifyParent(hwnd, EN_UPDATE);
    // The parent's handler may have destroyed the window during EN_UPDATE. The shared pointer
    // keeps the state readable, but drawing needs a live window.
    if (!st->alive) return;
    repaint(*st);
    placeCaret(*st);
    notifyParent(hwnd, EN_CHANGE);
    if (maxed && st->alive) notifyParent(hwnd, EN_MAXTEXT);
}

}  // namespace

bool applyEdit(const std::shared_ptr<EditState>& sp, unsigned from, unsigned to,
               std::string insert, EditRun run, bool byProgram) {
    EditState& st = *sp;
    const DWORD style = editStyle(st);
    if (!byProgram && (style & ES_READONLY)) {
        MessageBeep(0);
        return false;
    }
    if (!(style & ES_MULTILINE)) {
        // One line: what follows a line break is left out.
        size_t cut = insert.find_first_of("\r\n");
        if (cut != std::string::npos) insert.resize(cut);
    }
    convertCase(st, insert);
    bool maxed = false;
    // With a limit of 10 and 8 bytes of text, replacing 3 keeps 5 and leaves room for 5. Text
    // already over the limit gives room 0 instead of an unsigned wraparound.
    unsigned keep = (unsigned)st.text.size() - (to - from);
    unsigned room = st.limit > keep ? st.limit - keep : 0;
    if (insert.size() > room) {
        insert.resize(fitBytes(insert, room));
        maxed = true;
    }
    bool bounded = (style & ES_MULTILINE) ? !scrollsVertically(st) : !(style & ES_AUTOHSCROLL);
    if (bounded && !insert.empty() && cutToFit(st, from, to, insert)) maxed = true;
    // An insert cut down to nothing still goes on when a range is selected: the selection is then
    // deleted.
    if (insert.empty() && from == to) {
        if (maxed) notifyParent(st.hwnd, EN_MAXTEXT);
        return false;
    }
    try {
        // The snapshot is taken before the text changes and only at the start of a run, so undo
        // goes back to before the first keystroke of it.
        if (!continuesRun(st, from, to, run)) {
            st.undoText = st.text;
            st.undoAnchor = st.anchor;
            st.undoCaret = st.caret;
            st.canUndo = true;
        }
        st.text.replace(from, to - from, insert);
    } catch (const std::bad_alloc&) {
        notifyParent(st.hwnd, EN_ERRSPACE);
        return false;
    }
    st.anchor = st.caret = from + (unsigned)insert.size();
    st.run = run;
    st.runEnd = st.caret;
    st.modified = true;
    afterChange(sp, maxed);
    return true;
}

void setEditText(const std::shared_ptr<EditState>& sp, const char* text) {
    EditState& st = *sp;
    std::string s = text ? text : "";
    // Bounded by the hard limit for the style, not by st.limit, so text set here may be longer
    // than typing would allow.
    if (s.size() > hardLimit(st)) s.resize(fitBytes(s, hardLimit(st)));
    st.text = std::move(s);
    st.anchor = st.caret = 0;
    st.topLine = 0;
    st.xOffset = 0;
    st.canUndo = false;
    st.undoText.clear();
    st.run = EditRun::None;
    st.modified = false;
    st.pendingLead = -1;
    afterChange(sp, false);
}

bool undoEdit(const std::shared_ptr<EditState>& sp) {
    EditState& st = *sp;
    if (!st.canUndo) return false;
    // Swapping leaves the undone state in the undo buffer and canUndo set, which is what makes a
    // second undo redo.
    std::swap(st.text, st.undoText);
    std::swap(st.anchor, st.undoAnchor);
    std::swap(st.caret, st.undoCaret);
    // Without this, typing on at the old runEnd would count as the same run and keep a snapshot
    // that no longer precedes it.
    st.run = EditRun::None;
    st.modified = true;
    afterChange(sp, false);
    return true;
}

void setSelection(EditState& st, unsigned anchor, unsigned caret, bool scroll) {
    unsigned size = (unsigned)st.text.size();
    anchor = std::min(anchor, size);
    caret = std::min(caret, size);
    // A selection covers whole characters: its low end moves down, its high end up.
    if (anchor == caret) {
        anchor = caret = snapDown(st, caret);
    } else if (anchor < caret) {
        // With a Big5 pair at bytes 4 and 5, an anchor of 5 moves to 4; a caret of 5 at the high
        // end would move to 6.
        anchor = snapDown(st, anchor);
        caret = snapUp(st, caret);
    } else {
        caret = snapDown(st, caret);
        anchor = snapUp(st, anchor);
    }
    // A caret that moves with no selection before or after changes no highlight, so the text needs
    // no repaint.
    bool shownBefore = st.anchor != st.caret, shownAfter = anchor != caret;
    bool changed = anchor != st.anchor || caret != st.caret;
    st.anchor = anchor;
    st.caret = caret;
    st.run = EditRun::None;
    st.pendingLead = -1;
    if (scroll) scrollToCaret(st);
    if (changed && (shownBefore || shownAfter)) repaint(st);
    placeCaret(st);
}

void copySelection(EditState& st) {
    unsigned a = selMin(st), b = selMax(st);
    if (a == b || (editStyle(st) & ES_PASSWORD)) return;   // a password is never copied
    if (!OpenClipboard(st.hwnd)) return;
    EmptyClipboard();
    // One byte more than the selection, for the terminating zero that CF_TEXT requires.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, b - a + 1);
    char* p = h ? (char*)GlobalLock(h) : nullptr;
    if (p) {
        memcpy(p, st.text.data() + a, b - a);
        p[b - a] = 0;
        GlobalUnlock(h);
        // Once the clipboard accepts the block it belongs to the system, so it is not freed here.
        SetClipboardData(CF_TEXT, h);
    } else if (h) {
        GlobalFree(h);
    }
    CloseClipboard();
}

void clearSelection(const std::shared_ptr<EditState>& st) {
    unsigned a = selMin(*st), b = selMax(*st);
    if (a != b) applyEdit(st, a, b, std::string(), EditRun::None, false);
}

void cutSelection(const std::shared_ptr<EditState>& st) {
    const DWORD style = editStyle(*st);
    if (selMin(*st) == selMax(*st) || (style & ES_PASSWORD)) return;
    // Tested before copying, although applyEdit also refuses: a refused cut must leave the
    // clipboard as it was.
    if (style & ES_READONLY) {
        MessageBeep(0);
        return;
    }
    copySelection(*st);
    clearSelection(st);
}

void pasteClipboard(const std::shared_ptr<EditState>& st) {
    std::string text;
    if (!OpenClipboard(st->hwnd)) return;
    HGLOBAL h = GetClipboardData(CF_TEXT);
    const char* p = h ? (const char*)GlobalLock(h) : nullptr;
    if (p) {
        // The block's size bounds the search for the terminating zero, and the text is copied out
        // because the handle is not ours to keep after closing.
        text.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
    }
    // Closed before the edit, since applyEdit notifies the parent, whose handler may want to open
    // the clipboard itself.
    CloseClipboard();
    if (!text.empty()) applyEdit(st, selMin(*st), selMax(*st), std::move(text), EditRun::None, false);
}

}  // namespace w16controls
