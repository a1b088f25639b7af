// The dialog manager's keyboard: Tab and the arrows between controls, Enter and Escape, and
// mnemonics; and the focus moves that keep the default push button in step.
#include <vector>

#include "dialog_internal.h"
#include "user/core/core_internal.h"

namespace w16dlg {

namespace {

// Gives a dialog its keyboard through IsDialogMessage, which a message loop calls before
// dispatching. Key presses go to handleKey and characters to handleChar; both first ask the
// focused control, by WM_GETDLGCODE, what it wants to keep for itself. Searches walk the dialog's
// direct children in window order, and focus moves go through setFocusTo, which ends in
// syncDefaultButton. The Info supplies the last focus, the default id and the button now drawn as
// default.
std::vector<HWND> controlsOf(HWND dlg) {
    std::vector<HWND> list;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) list.push_back(c);
    return list;
}

// The direct child of dlg that holds ctl (a control may have windows of its own).
HWND controlOf(HWND dlg, HWND ctl) {
    // Climbs until the parent is dlg. A window that is not a child on the way, or running out of
    // parents, means ctl lies outside the dialog and gives 0.
    while (ctl && GetParent(ctl) != dlg) {
        if (!(GetWindowLong(ctl, GWL_STYLE) & WS_CHILD)) return 0;
        ctl = GetParent(ctl);
    }
    return ctl;
}

int indexOf(const std::vector<HWND>& list, HWND c) {
    for (int i = 0; i < (int)list.size(); ++i)
        if (list[i] == c) return i;
    return -1;
}

DWORD styleOf(HWND c) { return (DWORD)GetWindowLong(c, GWL_STYLE); }
// A control's own state counts, so that a dialog not yet shown has its tab stops.
bool usable(HWND c) { return (styleOf(c) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }
bool isPushButton(UINT code) { return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON); }

// The group around index i: from the control that starts it (WS_GROUP) up to the next start.
void groupAround(const std::vector<HWND>& list, int i, int& first, int& end) {
    // Without a WS_GROUP before it the group starts at index 0. With starts at 1 and 4, index 2
    // gives first = 1 and end = 4; end itself is outside.
    first = i;
    while (first > 0 && !(styleOf(list[first]) & WS_GROUP)) --first;
    end = i + 1;
    while (end < (int)list.size() && !(styleOf(list[end]) & WS_GROUP)) ++end;
}

void checkRadio(HWND dlg, HWND radio) {
    std::vector<HWND> list = controlsOf(dlg);
    int i = indexOf(list, radio), first, end;
    if (i < 0) return;
    groupAround(list, i, first, end);
    for (int k = first; k < end; ++k)
        if (dlgCode(list[k]) & DLGC_RADIOBUTTON)
            SendMessage(list[k], BM_SETCHECK, list[k] == radio, 0);
    // The dialog is told as if the button had been clicked, because BM_SETCHECK was sent to the
    // controls alone.
    SendMessage(dlg, WM_COMMAND, GetDlgCtrlID(radio), MAKELPARAM(radio, BN_CLICKED));
}

// A focused push button is pressed before the default one. Otherwise the dialog is asked by
// message, so that its DLGPROC can answer, and IDOK stands in when there is no default; the
// command goes out even if no such button exists.
void pressDefault(HWND dlg, HWND focus, UINT code) {
    HWND button;
    int id;
    if (focus != dlg && isPushButton(code)) {
        button = focus;
        id = GetDlgCtrlID(focus);
    } else {
        LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
        id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        button = GetDlgItem(dlg, id);
    }
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
}

// True means the key is used up; false lets IsDialogMessage translate and dispatch it to the
// control.
bool handleKey(HWND dlg, MSG* msg) {
    HWND focus = msg->hwnd;
    UINT code = focus != dlg ? dlgCode(focus, msg) : 0;
    if (code & DLGC_WANTMESSAGE) return false;
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return false;
        HWND from = focus != dlg ? controlOf(dlg, focus) : 0;
        HWND next = GetNextDlgTabItem(dlg, from, GetKeyState(VK_SHIFT) < 0);
        if (next) setFocusTo(dlg, next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // The arrows belong to the group only if the control does not want them; after that the
        // key is used up even when there is nowhere to move.
        if ((code & DLGC_WANTARROWS) || focus == dlg) return false;
        HWND from = controlOf(dlg, focus);
        HWND next = GetNextDlgGroupItem(dlg, from, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        if (next && next != from) {
            setFocusTo(dlg, next);
            if (dlgCode(next) & DLGC_RADIOBUTTON) checkRadio(dlg, next);
        }
        return true;
    }
    case VK_RETURN:
        pressDefault(dlg, focus, code);
        return true;
    case VK_ESCAPE:
        SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dlg, IDCANCEL), BN_CLICKED));
        return true;
    }
    return false;
}

// The control whose text marks this letter, looking on from the focus and wrapping.
HWND mnemonicTarget(HWND dlg, HWND focus, unsigned key) {
    std::vector<HWND> list = controlsOf(dlg);
    int n = (int)list.size(), at = indexOf(list, controlOf(dlg, focus));
    for (int k = 1; k <= n; ++k) {
        // With at = 2 and n = 5 the order is 3, 4, 0, 1, 2, so the focused control comes last and
        // repeated keys step through controls sharing a letter. With no focused control it starts
        // at 0.
        HWND c = list[((at < 0 ? -1 : at) + k + n) % n];
        if (!usable(c)) continue;
        UINT code = dlgCode(c);
        // The text of a control that takes typing is its content, so an ampersand in it marks
        // nothing.
        if (code & (DLGC_WANTCHARS | DLGC_HASSETSEL)) continue;
        if ((code & DLGC_STATIC) && (styleOf(c) & SS_NOPREFIX)) continue;
        char text[256];
        GetWindowText(c, text, sizeof text);
        if (w16user::mnemonicOf(text) == key) return c;
    }
    return 0;
}

void activateMnemonic(HWND dlg, HWND target) {
    UINT code = dlgCode(target);
    if (code & DLGC_STATIC) {
        // A label hands the focus on to the control that follows it.
        if (HWND next = GetNextDlgTabItem(dlg, target, FALSE)) setFocusTo(dlg, next);
    } else if (isPushButton(code)) {
        // A push button is reported as clicked without getting the focus.
        SendMessage(dlg, WM_COMMAND, GetDlgCtrlID(target), MAKELPARAM(target, BN_CLICKED));
    } else if (code & DLGC_BUTTON) {
        setFocusTo(dlg, target);
        // Check boxes and radio buttons get a mouse click at (1, 1), so the control itself changes
        // its state and notifies the dialog.
        SendMessage(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        SendMessage(target, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    } else {
        setFocusTo(dlg, target);
    }
}

bool handleChar(HWND dlg, MSG* msg, bool alt) {
    HWND focus = msg->hwnd;
    UINT code = focus != dlg ? dlgCode(focus, msg) : 0;
    // A plain letter goes to a control that takes characters; with Alt it is tried as a mnemonic
    // whatever the control wants.
    if (!alt && (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))) return false;
    unsigned key = w16user::foldKey(msg->wParam & 0xFF);
    if (key <= ' ') return false;
    HWND target = mnemonicTarget(dlg, focus, key);
    if (!target) return false;
    activateMnemonic(dlg, target);
    return true;
}

}  // namespace

UINT dlgCode(HWND ctl, const MSG* msg) {
    if (!ctl || !IsWindow(ctl)) return 0;
    return (UINT)SendMessage(ctl, WM_GETDLGCODE, msg ? msg->wParam : 0, (LPARAM)msg);
}

void setFocusTo(HWND dlg, HWND ctl) {
    if (!ctl || !IsWindow(ctl)) return;
    // A dialog just shown is painted first: its background would cover a control that draws
    // its focus at once.
    if (IsWindowVisible(dlg)) UpdateWindow(dlg);
    SetFocus(ctl);
    // Selects the whole text, from 0 to 0xFFFF, so that typing replaces it.
    if (dlgCode(ctl) & DLGC_HASSETSEL) SendMessage(ctl, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    syncDefaultButton(dlg);
}

void syncDefaultButton(HWND dlg) {
    Info* info = infoOf(dlg);
    if (!info) return;
    HWND focus = GetFocus();
    bool inside = focus && IsChild(dlg, focus);
    if (inside) info->focus = focus;
    // The focused push button comes first, then the template's default, then none.
    HWND want = inside && isPushButton(dlgCode(focus)) ? focus
                : info->defId                         ? GetDlgItem(dlg, info->defId)
                                                      : 0;
    // This runs after each message IsDialogMessage dispatches, so without the early return the
    // buttons would be restyled all the time.
    if (want == info->shownDefault) return;
    if (info->shownDefault && IsWindow(info->shownDefault) &&
        isPushButton(dlgCode(info->shownDefault)))
        SendMessage(info->shownDefault, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (want && isPushButton(dlgCode(want))) SendMessage(want, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    info->shownDefault = want;
}

void restoreFocus(HWND dlg) {
    Info* info = infoOf(dlg);
    HWND f = GetFocus();
    if (f && IsChild(dlg, f)) {
        if (info) info->focus = f;
        return;
    }
    // The remembered control may have been destroyed, hidden or disabled since, in which case the
    // first tab stop takes the focus.
    HWND target = info && info->focus && IsWindow(info->focus) && IsChild(dlg, info->focus) &&
                          usable(info->focus)
                      ? info->focus
                      : GetNextDlgTabItem(dlg, 0, FALSE);
    if (target) setFocusTo(dlg, target);
}

}  // namespace w16dlg

using namespace w16dlg;

BOOL IsDialogMessage(HWND dlg, MSG* msg) {
    if (!dlg || !msg || !IsWindow(dlg)) return FALSE;
    // FALSE leaves the message to the caller. For the dialog and its children the answer is TRUE,
    // and the message has been handled or dispatched here, so the caller must not dispatch it
    // again.
    if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
        if (handleKey(dlg, msg)) return TRUE;
        break;
    case WM_CHAR:
        if (handleChar(dlg, msg, false)) return TRUE;
        break;
    case WM_SYSCHAR:
        if (handleChar(dlg, msg, true)) return TRUE;
        break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    if (IsWindow(dlg)) syncDefaultButton(dlg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dlg, HWND control, BOOL previous) {
    std::vector<HWND> list = controlsOf(dlg);
    int n = (int)list.size();
    if (!n) return 0;
    int at = control ? indexOf(list, controlOf(dlg, control)) : -1;
    // Without a known control, forward begins at index 0 and backward at n - 1: with n = 4, start
    // = 4 and k = 1 give 3.
    int start = at >= 0 ? at : (previous ? n : -1);
    for (int k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, so n is added and the remainder
        // taken again: from 0 backwards with n = 4, -1 becomes 3.
        int i = ((start + (previous ? -k : k)) % n + n) % n;
        HWND c = list[i];
        if ((styleOf(c) & WS_TABSTOP) && usable(c)) return c;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND control, BOOL previous) {
    std::vector<HWND> list = controlsOf(dlg);
    int at = indexOf(list, controlOf(dlg, control));
    if (at < 0) return 0;
    int first, end;
    groupAround(list, at, first, end);
    int size = end - first;
    // Stops short of size, so control itself is not tried; it is returned when no other member can
    // be used. In a group from 1 to 3, forward from 3 wraps to 1.
    for (int k = 1; k < size; ++k) {
        int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
        HWND c = list[i];
        if (usable(c) && !(dlgCode(c) & DLGC_STATIC)) return c;
    }
    return control;
}
