// The system "edit" class: its window procedure, with the keyboard, the mouse, the scroll bars
// and the edit messages. The text model, the view and the changes live in edit_*.cpp.
#include <algorithm>
#include <cstring>

#include "controls/edit_internal.h"
#include "kernel/big5.h"

namespace w16controls {

namespace {

// Runs the edit control's messages. Each one enters at editWndProc, which finds or makes the
// window's EditState and passes it to handle; that answers directly or through the keyboard and
// scroll helpers. Typing and deleting end in applyEdit, caret moves in setSelection, and both work
// on the same anchor and caret. A notification can let the parent destroy the control in the
// middle of a message, so code that goes on afterwards tests alive first, while the shared pointer
// keeps the state itself in memory.
StateTable<EditState>& states() {
    static StateTable<EditState> table;
    return table;
}

using Edit = std::shared_ptr<EditState>;

// Replaces the selection with the bytes. With nothing selected both ends are the caret, so the
// same call is a plain insertion.
void typeBytes(const Edit& st, std::string bytes) {
    applyEdit(st, selMin(*st), selMax(*st), std::move(bytes), EditRun::Typing, false);
}

// A selection is deleted as a whole; otherwise the character before the caret goes. prevPos finds
// where that character starts, since it may be two bytes long. At position 0 nothing happens.
void backspace(const Edit& st) {
    if (st->anchor != st->caret) clearSelection(st);
    else if (st->caret > 0)
        applyEdit(st, prevPos(*st, st->caret), st->caret, std::string(), EditRun::Backspace, false);
}

// The mirror of backspace: the range runs from the caret to nextPos, and at the end of the text
// nothing happens.
void deleteForward(const Edit& st) {
    if (st->anchor != st->caret) clearSelection(st);
    else if (st->caret < st->text.size())
        applyEdit(st, st->caret, nextPos(*st, st->caret), std::string(), EditRun::Delete, false);
}

// Enter in a multi-line edit of a dialog without ES_WANTRETURN presses the default button.
void pressDefaultButton(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    LRESULT r = SendMessage(parent, DM_GETDEFID, 0, 0);
    // A dialog that names no default button gets IDOK. The command is sent even if no control has
    // that id; GetDlgItem then gives 0 as the handle.
    WORD id = HIWORD(r) == DC_HASDEFID ? LOWORD(r) : (WORD)IDOK;
    SendMessage(parent, WM_COMMAND, id, MAKELPARAM(GetDlgItem(parent, id), BN_CLICKED));
}

// Takes one byte at a time, so a Big5 character needs two calls. For 0xA4 0x40 the first call only
// stores 0xA4 in pendingLead, and the second inserts both bytes as one edit. If 0x20 follows
// instead, 0xA4 goes in alone and then the space is typed; if Enter follows, 0xA4 is dropped and
// Enter acts as usual.
void onChar(const Edit& st, BYTE c) {
    const DWORD style = editStyle(*st);
    const bool multi = (style & ES_MULTILINE) != 0;
    if (st->pendingLead >= 0) {
        // Big5 typed as two characters: the lead byte waited for this trail byte.
        std::string pair(1, (char)st->pendingLead);
        // Cleared before the trail test, so the stored byte is used once, whatever comes next.
        st->pendingLead = -1;
        if (w16::isBig5Trail(c)) {
            pair += (char)c;
            typeBytes(st, std::move(pair));
            return;
        }
        if (c >= 0x20) {
            typeBytes(st, std::move(pair));   // a lead byte on its own goes in as it is
            // Inserting the lead byte may have led to the control's destruction; the second byte
            // must then not be typed.
            if (!st->alive) return;
        }
    }
    HWND parent = GetParent(st->hwnd);
    switch (c) {
    case 8: backspace(st); return;
    case 13:
        if (!multi) return;
        // inDialog is set once the control has been asked WM_GETDLGCODE. Outside a dialog, Enter
        // always inserts a line break.
        if (st->inDialog && !(style & ES_WANTRETURN)) pressDefaultButton(st->hwnd);
        else typeBytes(st, "\r\n");
        return;
    case 9:
        if (!multi) return;
        if (st->inDialog && parent) SendMessage(parent, WM_NEXTDLGCTL, keyDown(VK_SHIFT), 0);
        else typeBytes(st, "\t");
        return;
    case 27:
        if (multi && st->inDialog && parent)
            SendMessage(parent, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(parent, IDCANCEL), 0));
        return;
    case 24: cutSelection(st); return;      // Ctrl+X
    case 3: copySelection(*st); return;     // Ctrl+C
    case 22: pasteClipboard(st); return;    // Ctrl+V
    case 26:                                // Ctrl+Z
        if (style & ES_READONLY) MessageBeep(0);
        else undoEdit(st);
        return;
    }
    // Control characters without a case above, and DEL, never reach the text.
    if (c < 0x20 || c == 0x7F) return;
    if (c >= 0x80 && IsDBCSLeadByte(c)) {
        st->pendingLead = c;
        return;
    }
    typeBytes(st, std::string(1, (char)c));
}

// Moves the caret to pos; with Shift the selection's other end stays.
void moveTo(EditState& st, unsigned pos, bool extend) {
    // With anchor 2 and caret 5, moving to 7 selects 2 to 7 when extending, and otherwise leaves
    // an empty selection at 7.
    setSelection(st, extend ? st.anchor : pos, pos, true);
}

// Returns true for a key it has used up; on false the caller hands the key to DefWindowProc.
bool onKeyDown(const Edit& sp, WPARAM vk) {
    EditState& st = *sp;
    const bool shift = keyDown(VK_SHIFT), ctrl = keyDown(VK_CONTROL);
    const bool multi = isMultiLine(st);
    const unsigned size = (unsigned)st.text.size();
    const int k = lineOf(st, st.caret);
    // A plain arrow key first collapses a selection to its edge: with 2 to 5 selected, Left goes
    // to 2 and Right to 5, not one character beyond the caret. Ctrl skips this and moves by words
    // from the caret.
    const bool collapse = !shift && st.anchor != st.caret;
    // A single-line edit takes Up and Down for Left and Right.
    if (!multi && vk == VK_UP) vk = VK_LEFT;
    if (!multi && vk == VK_DOWN) vk = VK_RIGHT;
    switch (vk) {
    case VK_LEFT:
        if (collapse && !ctrl) moveTo(st, selMin(st), false);
        else moveTo(st, ctrl ? prevWordPos(st, st.caret) : prevPos(st, st.caret), shift);
        return true;
    case VK_RIGHT:
        if (collapse && !ctrl) moveTo(st, selMax(st), false);
        else moveTo(st, ctrl ? nextWordPos(st, st.caret) : nextPos(st, st.caret), shift);
        return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        // Up and Down have become Left and Right by now, so only Page Up and Page Down of a
        // single-line edit leave here.
        if (!multi) return false;
        int step = (vk == VK_UP || vk == VK_DOWN) ? 1 : visibleLines(st);
        if (vk == VK_UP || vk == VK_PRIOR) step = -step;
        int target = std::clamp(k + step, 0, (int)st.lines.size() - 1);
        int x = xOfPos(st, k, st.caret);
        if (vk == VK_PRIOR || vk == VK_NEXT) scrollTo(st, st.topLine + (target - k), st.xOffset);
        // On the first or last line the caret keeps its position, but without Shift the selection
        // is still dropped.
        moveTo(st, target == k ? st.caret : posOfX(st, target, x), shift);
        return true;
    }
    case VK_HOME:
        moveTo(st, (ctrl || !multi) ? 0 : st.lines[k].start, shift);
        return true;
    case VK_END:
        moveTo(st, (ctrl || !multi) ? size : st.lines[k].end(), shift);
        return true;
    case VK_DELETE:
        if (shift) cutSelection(sp);
        else deleteForward(sp);
        return true;
    // Plain Insert is used up with no effect; there is no overtype mode.
    case VK_INSERT:
        if (ctrl) copySelection(st);
        else if (shift) pasteClipboard(sp);
        return true;
    }
    return false;
}

// Can be called at any time, as it does nothing without a drag. The capture is released only if
// this window still holds it, so another window's capture is not disturbed.
void endDrag(EditState& st) {
    if (!st.dragging) return;
    st.dragging = false;
    if (GetCapture() == st.hwnd) ReleaseCapture();
}

// Works in whole lines. The new top is computed before the parent hears EN_VSCROLL and applied
// afterwards, and only if the control survived the notification. Codes without a case, such as
// SB_ENDSCROLL, neither notify nor scroll.
void onVScroll(EditState& st, WPARAM code, LPARAM lParam) {
    if (!isMultiLine(st)) return;
    int top = st.topLine, vis = visibleLines(st), last = (int)st.lines.size() - 1;
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= vis; break;
    case SB_PAGEDOWN: top += vis; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = (short)LOWORD(lParam); break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = last; break;
    default: return;
    }
    notifyParent(st.hwnd, EN_VSCROLL);
    if (st.alive) scrollTo(st, std::clamp(top, 0, last), st.xOffset);
}

// Works in pixels, but the thumb counts in character widths: position 10 with a charWidth of 8
// scrolls to 80. A page is at least one character wide, so paging still moves when the format
// rectangle is very narrow.
void onHScroll(EditState& st, WPARAM code, LPARAM lParam) {
    if (!isMultiLine(st) || !scrollsHorizontally(st)) return;
    int x = st.xOffset, page = std::max(st.charWidth, (int)(st.format.right - st.format.left));
    int widest = maxLineWidth(st);
    switch (code) {
    case SB_LINEUP: x -= st.charWidth; break;
    case SB_LINEDOWN: x += st.charWidth; break;
    case SB_PAGEUP: x -= page; break;
    case SB_PAGEDOWN: x += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = (short)LOWORD(lParam) * st.charWidth; break;
    case SB_TOP: x = 0; break;
    case SB_BOTTOM: x = widest; break;
    default: return;
    }
    notifyParent(st.hwnd, EN_HSCROLL);
    if (st.alive) scrollTo(st, st.topLine, std::clamp(x, 0, widest));
}

// A multi-line edit wants every key, except, when the dialog manager shows us the key it is about
// to handle (lParam: its MSG), Tab, Escape and an Enter that ES_WANTRETURN does not claim: those
// move on, cancel and press the default button as in any dialog.
LRESULT dialogCode(const EditState& st, LPARAM lParam) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!isMultiLine(st)) return code;
    // lParam is null when the question is not about a particular key; the edit then claims all
    // keys.
    if (const MSG* msg = (const MSG*)lParam; msg && msg->message == WM_KEYDOWN) {
        bool wantReturn = (editStyle(st) & ES_WANTRETURN) != 0;
        if (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE ||
            (msg->wParam == VK_RETURN && !wantReturn))
            return code;
    }
    return code | DLGC_WANTALLKEYS;
}

// The line of an index given to the line messages; -1 (0xFFFF) means the caret's line.
int lineOfIndex(const EditState& st, WPARAM index) {
    // The start of the selection stands for the caret here: with 10 to 40 selected, the line
    // holding 10 is meant. Other indexes beyond the text are cut to its size and give the last
    // line.
    if (index == 0xFFFF) return lineOf(st, selMin(st));
    return lineOf(st, std::min<unsigned>(index, (unsigned)st.text.size()));
}

LRESULT handle(const Edit& sp, UINT message, WPARAM wParam, LPARAM lParam) {
    EditState& st = *sp;
    HWND hwnd = st.hwnd;
    switch (message) {
    case WM_CREATE: {
        // The limit must be known before the window's initial text is taken, because that text is
        // cut to it.
        st.limit = hardLimit(st);
        const CREATESTRUCT* cs = (const CREATESTRUCT*)lParam;
        // The name can be a resource number in place of a pointer, which must not be read as a
        // string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
            st.text = cs->lpszName;
            if (st.text.size() > st.limit) st.text.resize(fitBytes(st.text, st.limit));
        }
        relayout(st);
        updateScrollBars(st);
        return 0;
    }
    case WM_DESTROY:
        // The system has a single caret shared by all windows, so it is destroyed only while it is
        // ours.
        if (st.focused) {
            st.focused = false;
            DestroyCaret();
        }
        endDrag(st);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SIZE:
        // The order matters: the lines are laid out anew first, and the scroll position, the
        // scroll bars and the caret's place all depend on them.
        relayout(st);
        scrollToCaret(st);
        updateScrollBars(st);
        InvalidateRect(hwnd, nullptr, FALSE);
        placeCaret(st);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) paintEdit(st, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;   // painting fills the whole control with the brush its parent gives
    case WM_SETFOCUS:
        st.focused = true;
        // A new caret starts hidden, so it can be placed before ShowCaret makes it visible.
        CreateCaret(hwnd, 0, 1, st.lineHeight);
        placeCaret(st);
        ShowCaret(hwnd);
        // Without ES_NOHIDESEL the selection shows only while the edit has the focus, so gaining
        // or losing the focus changes the picture.
        if (st.anchor != st.caret && !(editStyle(st) & ES_NOHIDESEL)) repaint(st);
        notifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Must come while focused is still true: setComposition brings the hidden caret back only
        // for a focused edit.
        setComposition(st, nullptr);
        st.focused = false;
        st.pendingLead = -1;
        endDrag(st);
        DestroyCaret();
        if (st.anchor != st.caret && !(editStyle(st) & ES_NOHIDESEL)) repaint(st);
        notifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        st.font = (HFONT)wParam;
        // The cached widths and the measuring DC belong to the old font; both must go before
        // relayout measures with the new one.
        st.widthsValid = false;
        closeMeasure(st);
        relayout(st);
        scrollToCaret(st);
        updateScrollBars(st);
        // The caret's height is fixed when it is created, so a new line height needs a new caret.
        if (st.focused) {
            DestroyCaret();
            CreateCaret(hwnd, 0, 1, st.lineHeight);
            placeCaret(st);
            ShowCaret(hwnd);
        }
        if (LOWORD(lParam)) repaint(st);
        return 0;
    case WM_GETFONT:
        return st.font;
    case WM_SETTEXT:
        DefWindowProc(hwnd, message, wParam, lParam);   // the window system keeps a copy too
        setEditText(sp, (const char*)lParam);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam) return 0;
        // wParam counts the terminating zero: a buffer of 10 takes at most 9 bytes of text. The
        // value returned leaves the zero out.
        size_t n = std::min<size_t>(wParam - 1, st.text.size());
        memcpy((char*)lParam, st.text.data(), n);
        ((char*)lParam)[n] = 0;
        return (LRESULT)n;
    }
    case WM_GETTEXTLENGTH:
        return (LRESULT)st.text.size();
    case WM_GETDLGCODE:
        // The question itself is taken as the sign of being in a dialog, and onChar then treats
        // Enter, Tab and Escape accordingly.
        st.inDialog = true;
        return dialogCode(st, lParam);

    case WM_W16_COMPOSITION:
        return setComposition(st, (const W16COMPOSITION*)lParam);
    case WM_CHAR:
        // A disabled edit takes no input, even when it was handed the focus.
        if (IsWindowEnabled(hwnd)) onChar(sp, (BYTE)wParam);
        return 0;
    case WM_KEYDOWN:
        if (!IsWindowEnabled(hwnd)) return 0;
        if (onKeyDown(sp, wParam)) return 0;
        return DefWindowProc(hwnd, message, wParam, lParam);

    case WM_LBUTTONDOWN: {
        if (!st.focused) {
            SetFocus(hwnd);
            // The focus may have gone elsewhere while it was being set, for instance through the
            // parent's answer to EN_SETFOCUS; the click then starts no selection.
            if (GetFocus() != hwnd) return 0;
        }
        unsigned pos = hitTest(st, mouseX(lParam), mouseY(lParam));
        moveTo(st, pos, keyDown(VK_SHIFT));
        SetCapture(hwnd);
        st.dragging = true;
        return 0;
    }
    case WM_MOUSEMOVE:
        // The anchor stays where the button went down, so the selection stretches from there to
        // the mouse.
        if (st.dragging) moveTo(st, hitTest(st, mouseX(lParam), mouseY(lParam)), true);
        return 0;
    case WM_LBUTTONUP:
        endDrag(st);
        return 0;
    case WM_LBUTTONDBLCLK: {
        unsigned start, end;
        wordAround(st, hitTest(st, mouseX(lParam), mouseY(lParam)), &start, &end);
        setSelection(st, start, end, true);
        return 0;
    }
    case WM_CANCELMODE:
        endDrag(st);
        return 0;
    case WM_VSCROLL:
        onVScroll(st, wParam, lParam);
        return 0;
    case WM_HSCROLL:
        onHScroll(st, wParam, lParam);
        return 0;

    case WM_CUT:
        cutSelection(sp);
        return 0;
    case WM_COPY:
        copySelection(st);
        return 0;
    case WM_PASTE:
        pasteClipboard(sp);
        return 0;
    case WM_CLEAR:
        clearSelection(sp);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return undoEdit(sp);

    case EM_GETSEL:
        return (LRESULT)(DWORD)MAKELONG(selMin(st), selMax(st));
    case EM_SETSEL: {
        // Both ends come in lParam. 0 and 0xFFFF select the whole text, while 0xFFFF as the start
        // removes the selection and leaves the caret in place.
        WORD start = LOWORD(lParam), end = HIWORD(lParam);
        unsigned size = (unsigned)st.text.size();
        if (start == 0xFFFF) setSelection(st, st.caret, st.caret, wParam == 0);   // no selection
        else setSelection(st, start, end == 0xFFFF ? size : end, wParam == 0);
        return TRUE;
    }
    case EM_REPLACESEL:
        // A null pointer counts as empty text, so the selection is simply deleted.
        applyEdit(sp, selMin(st), selMax(st), lParam ? (const char*)lParam : "", EditRun::None, true);
        return 0;
    case EM_GETRECT:
        if (lParam) *(RECT*)lParam = st.format;
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (lParam) {
            st.format = *(const RECT*)lParam;
            st.ownFormat = true;
        } else {
            st.ownFormat = false;
        }
        relayout(st);
        scrollToCaret(st);
        if (message == EM_SETRECT) repaint(st);
        return 0;
    case EM_LINESCROLL: {
        if (!isMultiLine(st)) return FALSE;
        // Both counts are signed: a low word of -3 scrolls three lines back, and the high word
        // moves sideways in character widths.
        int lines = (short)LOWORD(lParam), chars = (short)HIWORD(lParam);
        int x = st.xOffset + chars * st.charWidth;
        scrollTo(st, st.topLine + lines,
                 scrollsHorizontally(st) ? std::clamp(x, 0, maxLineWidth(st)) : 0);
        return TRUE;
    }
    case EM_GETMODIFY:
        return st.modified;
    case EM_SETMODIFY:
        st.modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
        return (LRESULT)st.lines.size();
    case EM_LINEINDEX: {
        int k = wParam == 0xFFFF ? lineOf(st, st.caret) : (int)wParam;
        if (k >= (int)st.lines.size()) return -1;
        return st.lines[k].start;
    }
    case EM_LINELENGTH: {
        if (!isMultiLine(st)) return (LRESULT)st.text.size();
        if (wParam == 0xFFFF) {
            // The unselected part of the lines the selection touches.
            const EditLine& first = st.lines[lineOf(st, selMin(st))];
            const EditLine& last = st.lines[lineOf(st, selMax(st))];
            // With lines at 0 to 10 and 12 to 20 and 4 to 15 selected, this gives 4 + 5 = 9.
            // std::min makes the second part zero when the selection reaches past the line's end;
            // without it the unsigned subtraction would wrap.
            return (LRESULT)((selMin(st) - first.start) + (last.end() - std::min(selMax(st), last.end())));
        }
        return st.lines[lineOfIndex(st, wParam)].length;
    }
    case EM_GETLINE: {
        if (!lParam) return 0;
        int k = isMultiLine(st) ? (int)wParam : 0;
        if (k >= (int)st.lines.size()) return 0;
        WORD room;
        // The caller puts the buffer's size in its first word, which must be read before the text
        // overwrites it. No terminating zero is added, so the caller has to rely on the returned
        // count.
        memcpy(&room, (const void*)lParam, sizeof room);
        const EditLine& line = st.lines[k];
        size_t n = std::min<size_t>(room, line.length);
        memcpy((char*)lParam, st.text.data() + line.start, n);
        return (LRESULT)n;
    }
    case EM_LINEFROMCHAR:
        return isMultiLine(st) ? lineOfIndex(st, wParam) : 0;
    case EM_LIMITTEXT: {
        unsigned max = hardLimit(st);
        // 0 asks for the largest limit, and larger requests are cut to it. Text already in the
        // control is left as it is.
        st.limit = (wParam == 0 || wParam > max) ? max : wParam;
        return 0;
    }
    case EM_CANUNDO:
        return st.canUndo;
    case EM_EMPTYUNDOBUFFER:
        st.canUndo = false;
        st.undoText.clear();
        // Ending the run as well keeps the next typed character from continuing one whose undo
        // text is gone.
        st.run = EditRun::None;
        return 0;
    case EM_FMTLINES:
        return (LRESULT)(wParam != 0);
    case EM_SETPASSWORDCHAR: {
        DWORD style = editStyle(st);
        if (isMultiLine(st)) return 0;
        // Zero only clears ES_PASSWORD and leaves the stored character alone. The text is laid out
        // again because its drawn width changes.
        if (wParam) st.passwordChar = (char)wParam;
        SetWindowLong(hwnd, GWL_STYLE, (LONG)(wParam ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
        relayout(st);
        scrollToCaret(st);
        repaint(st);
        placeCaret(st);
        return 0;
    }
    case EM_SETREADONLY: {
        DWORD style = editStyle(st);
        SetWindowLong(hwnd, GWL_STYLE, (LONG)(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        return TRUE;
    }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT editWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the lookup below, which would make a new state for a dying window. Calls
    // still running for this window see alive turn false through their own pointers, and since
    // they then skip closeMeasure, the DC is closed here.
    if (message == WM_NCDESTROY) {
        if (Edit st = states().find(hwnd)) {
            st->alive = false;
            closeMeasure(*st);
        }
        states().drop(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Edit st = states().findOrMake(hwnd);
    // A zero hwnd marks a state just made. Its limit is set at once, since messages can arrive
    // before WM_CREATE.
    if (!st->hwnd) {
        st->hwnd = hwnd;
        st->limit = hardLimit(*st);
    }
    // Messages nest: if the parent answers EN_SETFOCUS with EM_SETSEL, that one runs at depth 2
    // and leaves the measuring DC open for the outer one.
    ++st->depth;
    LRESULT r = handle(st, message, wParam, lParam);
    // The measuring DC lives as long as the outermost message that opened it.
    if (--st->depth == 0 && st->alive) closeMeasure(*st);
    return r;
}

}  // namespace w16controls
