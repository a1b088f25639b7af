// The system "button" class: push buttons (plain and default), check boxes, radio buttons and
// group boxes; clicks by mouse or Space, checks, highlight and the style switch a dialog makes.
#include <vector>

#include "controls/button_internal.h"
#include "controls/controls_internal.h"

namespace w16controls {

namespace {

StateTable<ButtonState>& states() {
    static StateTable<ButtonState> table;
    return table;
}

bool isCheckKind(UINT kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// UpdateWindow paints at once instead of waiting for the message queue, so a new look is on the
// screen before the caller goes on, for instance to notify the parent.
void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
}

void setHighlight(HWND hwnd, ButtonState& st, bool on) {
    // WM_MOUSEMOVE comes through here for each move during a press; without this test the button
    // would repaint and flicker all the while.
    if (st.highlight == on) return;
    st.highlight = on;
    redraw(hwnd);
}

void setCheck(HWND hwnd, ButtonState& st, UINT check) {
    UINT kind = buttonKind(styleOf(hwnd));
    if (!isCheckKind(kind)) return;
    // Two-state kinds know only 0 and 1, three-state kinds go up to 2: BM_SETCHECK with 5 gives 1
    // on a check box and 2 on a three-state box.
    if (kind != BS_3STATE && kind != BS_AUTO3STATE && check > 1) check = 1;
    if (check > 2) check = 2;
    if (st.check == check) return;
    st.check = check;
    redraw(hwnd);
}

// The sibling after from in its group, as a dialog's arrow keys go: the group runs from the
// sibling that starts it (WS_GROUP) up to the next start and wraps; hidden, disabled and static
// controls are passed over. from itself when the group has no other; 0 when from is no child.
HWND nextInGroup(HWND parent, HWND from) {
    std::vector<HWND> list;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) list.push_back(c);
    int at = 0;
    while (at < (int)list.size() && list[at] != from) ++at;
    if (at == (int)list.size()) return 0;
    auto style = [&](int i) { return (DWORD)GetWindowLong(list[i], GWL_STYLE); };
    int first = at, end = at + 1;
    while (first > 0 && !(style(first) & WS_GROUP)) --first;
    while (end < (int)list.size() && !(style(end) & WS_GROUP)) ++end;
    for (int k = 1; k < end - first; ++k) {
        int i = first + (at - first + k) % (end - first);
        if ((style(i) & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
        if (IsWindow(list[i]) && (SendMessage(list[i], WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) continue;
        return list[i];
    }
    return from;
}

// An automatic radio button that becomes checked clears the other radio buttons of its group.
void clearRadioGroup(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    HWND other = nextInGroup(parent, hwnd);
    for (int guard = 0; other && other != hwnd && guard < 1000; ++guard) {
        if (SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessage(other, BM_SETCHECK, 0, 0);
        other = nextInGroup(parent, other);
    }
}

// Only the automatic kinds change their own mark; for the others the parent decides after
// BN_CLICKED. The pointer is taken by value because that notification may destroy the control.
void click(HWND hwnd, std::shared_ptr<ButtonState> st) {
    switch (buttonKind(styleOf(hwnd))) {
    case BS_AUTOCHECKBOX: setCheck(hwnd, *st, st->check ? 0 : 1); break;
    // Steps 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 is 0.
    case BS_AUTO3STATE: setCheck(hwnd, *st, (st->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        setCheck(hwnd, *st, 1);
        clearRadioGroup(hwnd);
        break;
    }
    notifyParent(hwnd, BN_CLICKED);
}

// The mouse or Space let go without a click: no longer pushed.
void cancelPress(HWND hwnd, ButtonState& st) {
    // Read before the flags are cleared. A press by Space took no capture, and a capture that has
    // passed to another window is left alone.
    bool hadCapture = st.mouseDown;
    st.mouseDown = st.spaceDown = false;
    if (hadCapture && GetCapture() == hwnd) ReleaseCapture();
    setHighlight(hwnd, st, false);
}

LRESULT dialogCode(UINT kind) {
    switch (kind) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// Painting fills the background with the brush the parent gives (drawButton); a group box lies
// under the controls it frames and fills only its text's band.
void eraseBackground(HWND hwnd, HDC hdc) {
    if (buttonKind(styleOf(hwnd)) == BS_GROUPBOX) return;
    // A class that brings its own brush (a superclass) shows it.
    if (GetClassWord(hwnd, GCW_HBRBACKGROUND)) DefWindowProc(hwnd, WM_ERASEBKGND, (WPARAM)hdc, 0);
}

}  // namespace

LRESULT buttonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the lookup below, which would otherwise make a fresh entry for a window that
    // is going away.
    if (message == WM_NCDESTROY) {
        states().drop(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    std::shared_ptr<ButtonState> st = states().findOrMake(hwnd);
    const UINT kind = buttonKind(styleOf(hwnd));

    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) drawButton(hwnd, hdc, *st);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        eraseBackground(hwnd, (HDC)wParam);
        return 1;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (kind == BS_GROUPBOX) return 0;
        if (GetFocus() != hwnd) SetFocus(hwnd);
        SetCapture(hwnd);
        st->mouseDown = true;
        setHighlight(hwnd, *st, true);
        return 0;
    case WM_MOUSEMOVE:
        if (st->mouseDown) {
            RECT client;
            GetClientRect(hwnd, &client);
            // Dragging off the button shows it released and dragging back shows it pushed;
            // mouseDown stays set throughout, so the press is still open.
            setHighlight(hwnd, *st, PtInRect(&client, POINT{mouseX(lParam), mouseY(lParam)}));
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!st->mouseDown) return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        bool inside = PtInRect(&client, POINT{mouseX(lParam), mouseY(lParam)});
        // The press ends before the click is reported, so the parent gets BN_CLICKED with the
        // capture free and the button drawn up.
        cancelPress(hwnd, *st);
        if (inside) click(hwnd, st);
        return 0;
    }
    case WM_CANCELMODE:
        cancelPress(hwnd, *st);
        return 0;

    case WM_KEYDOWN:
        if (wParam == VK_SPACE && kind != BS_GROUPBOX) {
            // A held key repeats WM_KEYDOWN; only the first one starts the press, and none does
            // while the mouse holds it.
            if (!st->mouseDown && !st->spaceDown) {
                st->spaceDown = true;
                setHighlight(hwnd, *st, true);
            }
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && st->spaceDown) {
            cancelPress(hwnd, *st);
            click(hwnd, st);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);

    case WM_SETFOCUS:
        st->focus = true;
        redraw(hwnd);
        return 0;
    case WM_KILLFOCUS:
        st->focus = false;
        // Losing the focus abandons a press without a click, as the matching key-up would go to
        // another window.
        if (st->mouseDown || st->spaceDown) cancelPress(hwnd, *st);
        redraw(hwnd);
        return 0;
    case WM_ENABLE:
        redraw(hwnd);
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the text that drawButton reads back, so it has to run
        // before the redraw.
        LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        redraw(hwnd);
        return r;
    }
    case WM_SETFONT:
        st->font = (HFONT)wParam;
        if (LOWORD(lParam)) redraw(hwnd);
        return 0;
    case WM_GETFONT:
        return st->font;
    case WM_GETDLGCODE:
        return dialogCode(kind);
    case WM_NCHITTEST:
        // Lets the mouse through to the controls that the group box frames.
        if (kind == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);

    case BM_GETCHECK:
        return st->check;
    case BM_SETCHECK:
        setCheck(hwnd, *st, wParam);
        return 0;
    case BM_GETSTATE:
        // The check value fills the low two bits: checked, pushed and focused together give 1 + 4
        // + 8 = 13.
        return st->check | (st->highlight ? 0x0004 : 0) | (st->focus ? 0x0008 : 0);
    case BM_SETSTATE:
        setHighlight(hwnd, *st, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD style = styleOf(hwnd);
        // Only the low four bits, the button kind, are replaced; visibility, tab stop and the
        // other style bits stay.
        SetWindowLong(hwnd, GWL_STYLE, (LONG)((style & ~0x0FUL) | (wParam & 0x0F)));
        if (LOWORD(lParam)) redraw(hwnd);
        return 0;
    }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace w16controls
