// Between the files of the edit control: its state, the text model (Big5 character boundaries,
// lines, words), the view (layout, scrolling, caret, painting) and the changes (typing, undo,
// clipboard).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/controls_internal.h"
#include "w16ime.h"

namespace w16controls {

// One line as shown: its bytes are text[start, start + length); a CR LF (or, when the edit wraps,
// nothing) follows it.
struct EditLine {
    unsigned start = 0, length = 0;
    unsigned end() const { return start + length; }
};

// What kind of change the last one was, so that a run of typing (or of Backspace, or of Delete)
// is undone as one.
enum class EditRun { None, Typing, Backspace, Delete };

constexpr unsigned kSingleLineMax = 32767;
constexpr unsigned kMultiLineMax = 65535;

struct EditState {
    HWND hwnd = 0;
    std::string text;                  // Big5 bytes; lines end in CR LF as Windows keeps them
    unsigned anchor = 0, caret = 0;    // the selection runs between them; the caret is the moving end
    unsigned limit = 0;                // bytes (EM_LIMITTEXT); 0 until created
    bool modified = false;

    bool canUndo = false;              // one level: the text and selection before the last change
    std::string undoText;
    unsigned undoAnchor = 0, undoCaret = 0;
    EditRun run = EditRun::None;
    unsigned runEnd = 0;

    int pendingLead = -1;              // a typed Big5 lead byte waiting for its trail byte
    char passwordChar = '*';
    bool inDialog = false;             // a dialog manager asked for our dialog code
    bool focused = false;
    bool dragging = false;
    bool alive = true;                 // false once the window is destroyed
    int depth = 0;                     // nesting of our window procedure

    HFONT font = 0;
    int lineHeight = 16;
    int charWidth = 8;                 // average; one horizontal scroll step
    std::vector<EditLine> lines = std::vector<EditLine>(1);
    int topLine = 0;
    int xOffset = 0;                   // pixels scrolled off to the left
    RECT format{};                     // where the text goes, client coordinates
    bool ownFormat = false;            // set by EM_SETRECT
    bool ownBorder = false;            // WS_BORDER drawn by us (the window has no frame of its own)
    int scrollShown[4] = {-1, -1, -1, -1};   // last vertical range, position; horizontal ones

    // The host input method's composition (Big5), shown at the caret and not part of text;
    // its cursor and the run its candidates are for, in bytes of it.
    std::string composition;
    unsigned compositionCursor = 0, compositionSelected = 0;

    HDC measureDc = 0;                 // open while a message measures text
    HGDIOBJ measureOldFont = 0;
    HFONT widthsFont = 0;
    bool widthsValid = false;
    short singleWidths[256] = {};
    std::unordered_map<unsigned, short> doubleWidths;
};

// ---- style ------------------------------------------------------------------------------------
inline DWORD editStyle(const EditState& st) { return styleOf(st.hwnd); }
inline bool isMultiLine(const EditState& st) { return (editStyle(st) & ES_MULTILINE) != 0; }
inline bool scrollsHorizontally(const EditState& st) {
    DWORD s = editStyle(st);
    return (s & ES_AUTOHSCROLL) || ((s & ES_MULTILINE) && (s & WS_HSCROLL));
}
inline bool scrollsVertically(const EditState& st) {
    DWORD s = editStyle(st);
    return (s & ES_AUTOVSCROLL) || (s & WS_VSCROLL);
}
// A multi-line edit that cannot scroll sideways breaks its lines at words.
inline bool wrapsWords(const EditState& st) { return isMultiLine(st) && !scrollsHorizontally(st); }
inline unsigned hardLimit(const EditState& st) {
    return isMultiLine(st) ? kMultiLineMax : kSingleLineMax;
}
inline unsigned selMin(const EditState& st) { return st.anchor < st.caret ? st.anchor : st.caret; }
inline unsigned selMax(const EditState& st) { return st.anchor < st.caret ? st.caret : st.anchor; }

// ---- text model (edit_text.cpp) ---------------------------------------------------------------
// Bytes of the character at pos (1, or 2 for a Big5 pair), not reaching past end.
unsigned charLength(const std::string& text, unsigned pos, unsigned end);
// Bytes of the character or CR LF at pos of s.
unsigned unitLength(const std::string& s, unsigned pos);
// The largest character boundary of s that is at most n (a CR LF is never cut in two).
unsigned fitBytes(const std::string& s, unsigned n);
int lineOf(const EditState& st, unsigned pos);
// Positions moved onto character boundaries: down to the start of the character they fall in,
// or up past it. A position inside a CR LF goes before it (down) or after it (up).
unsigned snapDown(const EditState& st, unsigned pos);
unsigned snapUp(const EditState& st, unsigned pos);
// The boundary after or before pos (a boundary), a CR LF counting as one step.
unsigned nextPos(const EditState& st, unsigned pos);
unsigned prevPos(const EditState& st, unsigned pos);
// The word around pos (double click), and the starts of the next and previous words.
void wordAround(const EditState& st, unsigned pos, unsigned* start, unsigned* end);
unsigned nextWordPos(const EditState& st, unsigned pos);
unsigned prevWordPos(const EditState& st, unsigned pos);
// Breaks st.text into st.lines: at CR LF, and when wrapWidth > 0 also at words.
void splitLines(EditState& st, int wrapWidth);

// ---- view (edit_view.cpp) ---------------------------------------------------------------------
// Width of the character at pos (len bytes) drawn at x from the line start.
int glyphWidth(EditState& st, unsigned pos, unsigned len, int x);
void closeMeasure(EditState& st);
void relayout(EditState& st);
int visibleLines(const EditState& st);
int xOfPos(EditState& st, int line, unsigned pos);
unsigned posOfX(EditState& st, int line, int x);
unsigned hitTest(EditState& st, int x, int y);
int lineWidth(EditState& st, int line);
int maxLineWidth(EditState& st);
// Would the text fit an edit that cannot scroll (in width, or in lines)?
bool textFits(EditState& st, const std::string& candidate);
// Scrolls so the caret shows; true when anything moved.
bool scrollToCaret(EditState& st);
void scrollTo(EditState& st, int topLine, int xOffset);
void updateScrollBars(EditState& st);
void placeCaret(EditState& st);
void repaint(EditState& st);
void paintEdit(EditState& st, HDC hdc);

// ---- the input method's composition (edit_composition.cpp) ----------------------------------
// Takes a composition given by the window system (null or empty text: it ended); true when the
// edit shows it.
bool setComposition(EditState& st, const W16COMPOSITION* c);
// Draws it over the text painted at the caret (hdc has the edit's font and clipping).
void paintComposition(EditState& st, HDC hdc);

// ---- changes (edit_change.cpp) ----------------------------------------------------------------
// Replaces text[from, to) by insert, as typing (run), pasting or EM_REPLACESEL (byProgram) does:
// case conversion, the text limit, the space of an edit that cannot scroll, undo, repaint and
// the notifications. False when nothing changed.
bool applyEdit(const std::shared_ptr<EditState>& st, unsigned from, unsigned to,
               std::string insert, EditRun run, bool byProgram);
void setEditText(const std::shared_ptr<EditState>& st, const char* text);
bool undoEdit(const std::shared_ptr<EditState>& st);
void copySelection(EditState& st);
void cutSelection(const std::shared_ptr<EditState>& st);
void clearSelection(const std::shared_ptr<EditState>& st);
void pasteClipboard(const std::shared_ptr<EditState>& st);
// Moves the selection; scroll brings the caret into view.
void setSelection(EditState& st, unsigned anchor, unsigned caret, bool scroll);

}  // namespace w16controls
