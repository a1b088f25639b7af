// Dialogs from templates: creation in dialog units, modeless and modal runs, and DefDlgProc.
#include <map>
#include <memory>

#include "dialog_internal.h"
#include "gdi/gdi_internal.h"
#include "host/host.h"
#include "user/core/core_internal.h"
#include "user/core/resources_internal.h"

namespace w16dlg {

namespace {

// Builds dialog windows from templates, runs modal ones, and supplies the window procedure behind
// them. create parks a new Info in g_pending; the window's first message through DefDlgProc moves
// it into infos(), where it stays until WM_NCDESTROY. DefDlgProc offers a message to the program's
// DLGPROC first and falls back on defaultDialog. A modal run shares one Modal between
// DialogBoxParam, runModal and EndDialog: EndDialog records the result there, and the loop in
// runModal sees it and destroys the window.
constexpr char kDialogClass[] = "#32770";

std::map<HWND, std::unique_ptr<Info>>& infos() {
    static std::map<HWND, std::unique_ptr<Info>> m;
    return m;
}

// The Info of the dialog being created, taken by its window at its first message.
std::unique_ptr<Info> g_pending;

// Runs on every message, so a dialog that already has its Info must leave g_pending alone: it
// belongs to another one still being created.
void adopt(HWND dlg) {
    if (g_pending && !infos().count(dlg)) infos()[dlg] = std::move(g_pending);
}

bool registerDialogClass() {
    WNDCLASS wc{};
    if (GetClassInfo(0, kDialogClass, &wc)) return true;
    wc.style = CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DefDlgProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = 0;   // the dialog asks itself for its brush (WM_CTLCOLOR, CTLCOLOR_DLG)
    wc.lpszClassName = kDialogClass;
    return RegisterClass(&wc) != 0;
}

// A class name may be an atom instead of a pointer, which lstrcmpi must not read as a string.
bool isClass(LPCSTR className, const char* name) {
    return className && !IS_INTRESOURCE(className) && lstrcmpi(className, name) == 0;
}

// The messages whose DLGPROC answer is the result itself rather than DWL_MSGRESULT.
bool answersDirectly(UINT msg) {
    return msg == WM_CTLCOLOR || msg == WM_INITDIALOG || msg == WM_QUERYDRAGICON;
}

LRESULT defaultDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    Info* info = infoOf(dlg);
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Sent even when the template has no Cancel button; the handle in lParam is then 0.
        // Closing is left to the DLGPROC's answer to the command.
        PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case WM_SETFOCUS:
        restoreFocus(dlg);
        return 0;
    case WM_ACTIVATE:
        if (!info) break;
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Remembers the focused descendant while the dialog is inactive, for restoreFocus to
            // use on the next activation.
            HWND f = GetFocus();
            if (f && IsChild(dlg, f)) info->focus = f;
        } else {
            restoreFocus(dlg);
        }
        return 0;
    case DM_GETDEFID:
        return info && info->defId ? MAKELRESULT(info->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (info) {
            info->defId = wParam;
            syncDefaultButton(dlg);
        }
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target;
        // A nonzero low word means wParam is the control itself; otherwise wParam is a direction,
        // nonzero for the previous tab stop.
        if (LOWORD(lParam)) {
            target = (HWND)wParam;
        } else {
            HWND f = GetFocus();
            target = GetNextDlgTabItem(dlg, f && IsChild(dlg, f) ? f : 0, wParam != 0);
        }
        if (target && IsChild(dlg, target)) setFocusTo(dlg, target);
        return 0;
    }
    case WM_ERASEBKGND:
        if (!GetClassWord(dlg, GCW_HBRBACKGROUND)) {
            HDC hdc = (HDC)wParam;
            // The dialog asks itself, so its DLGPROC can choose the brush; answersDirectly lets
            // that handle come back as the result.
            HBRUSH brush = (HBRUSH)SendMessage(dlg, WM_CTLCOLOR, (WPARAM)hdc,
                                               MAKELPARAM(dlg, CTLCOLOR_DLG));
            RECT r;
            GetClientRect(dlg, &r);
            FillRect(hdc, &r, brush ? brush : w16gdi::sysColorBrush(COLOR_WINDOW));
            return 1;
        }
        break;
    case WM_NCDESTROY: {
        // Default handling comes first, while infoOf still finds the dialog; after the erase every
        // Info pointer held for it dangles.
        LRESULT r = DefWindowProc(dlg, msg, wParam, lParam);
        infos().erase(dlg);
        return r;
    }
    }
    return DefWindowProc(dlg, msg, wParam, lParam);
}

}  // namespace

// The pointer lasts only until the dialog's WM_NCDESTROY, so look it up again after sending
// anything that could destroy the window.
Info* infoOf(HWND dlg) {
    auto it = infos().find(dlg);
    return it == infos().end() ? nullptr : it->second.get();
}

// Horizontal units are quarters of the base width and vertical ones eighths of the base height.
// With base units of 8 by 16, 10 units across give 20 pixels and 10 down also give 20.
int unitsToX(int units) { return MulDiv(units, LOWORD(GetDialogBaseUnits()), 4); }
int unitsToY(int units) { return MulDiv(units, HIWORD(GetDialogBaseUnits()), 8); }

// Returns 0 if any step fails or the program destroys the dialog on the way. The window stays
// hidden while it is sized, filled and initialized; a modeless one is then shown here, a modal one
// by runModal.
HWND create(HINSTANCE hInstance, const w16res::Dialog& t, HWND owner, DLGPROC proc,
            LPARAM init, Modal* modal) {
    const char* cls = t.className && *t.className ? t.className : kDialogClass;
    // Compares pointers, not text: equal only when the template names no class.
    if (cls == kDialogClass) {
        if (!registerDialogClass()) return 0;
    } else {
        // A class of the program's serves the dialog; its windows must have the room the
        // dialog manager keeps in them.
        WNDCLASS wc{};
        if (!GetClassInfo(hInstance, cls, &wc) && !GetClassInfo(0, cls, &wc)) return 0;
        if (wc.cbWndExtra < DLGWINDOWEXTRA) return 0;
    }
    DWORD style = t.style;
    bool visible = (style & WS_VISIBLE) != 0;
    style &= ~WS_VISIBLE;
    DWORD exStyle = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    POINT pos = {unitsToX(t.x), unitsToY(t.y)};
    int cw = unitsToX(t.cx), ch = unitsToY(t.cy);
    bool child = (style & WS_CHILD) != 0;
    // Template positions count from the owner's client area unless DS_ABSALIGN makes them screen
    // coordinates; a child's stay relative to its parent.
    if (!child && owner && !(style & DS_ABSALIGN)) ClientToScreen(owner, &pos);

    auto info = std::make_unique<Info>();
    info->proc = proc;
    info->modal = modal;
    // Creations can nest, so an Info still waiting for its own window is set aside and put back
    // afterwards. Putting it back also frees this call's Info if no window took it.
    std::unique_ptr<Info> outer = std::move(g_pending);
    g_pending = std::move(info);
    HWND dlg = CreateWindowEx(exStyle, cls, t.caption ? t.caption : "", style, pos.x, pos.y, cw,
                              ch, owner, 0, hInstance, nullptr);
    // Covers a program class whose procedure passed nothing to DefDlgProc during creation.
    if (dlg) adopt(dlg);
    g_pending = std::move(outer);
    if (!dlg) return 0;
    Info* in = infoOf(dlg);
    if (!in) {
        DestroyWindow(dlg);
        return 0;
    }

    // The template gives the client area; the frame comes on top of it.
    RECT wr, cr;
    GetWindowRect(dlg, &wr);
    GetClientRect(dlg, &cr);
    // The window was created cw wide including its frame. If cw is 200 and the client came out
    // 194, the frame takes 6 and w becomes 206.
    int w = cw + (wr.right - wr.left) - (cr.right - cr.left);
    int h = ch + (wr.bottom - wr.top) - (cr.bottom - cr.top);
    int x = wr.left, y = wr.top;
    if (!child) {
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        // Right and bottom are corrected before left and top, so a dialog larger than the screen
        // keeps its top left corner visible: 700 wide on 640 gives -60, then 0.
        if (x + w > sw) x = sw - w;
        if (y + h > sh) y = sh - h;
        if (x < 0) x = 0;
        if (y < 0) y = 0;
    } else {
        // GetWindowRect gave screen coordinates, but SetWindowPos places a child relative to its
        // parent.
        x = pos.x;
        y = pos.y;
    }
    SetWindowPos(dlg, 0, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);

    // From here DefDlgProc calls the DLGPROC; messages from creation and sizing got only the
    // default handling.
    in->procActive = true;
    HFONT font = w16gdi::systemFont();
    if (t.fontFace) SendMessage(dlg, WM_SETFONT, font, FALSE);
    for (const auto& c : t.controls) {
        // Creating a control or setting its font can run program code that destroys the dialog.
        if (!IsWindow(dlg)) return 0;
        DWORD cs = c.style | WS_CHILD | WS_VISIBLE;
        HWND ctl = CreateWindowEx(0, c.className, c.text ? c.text : "", cs, unitsToX(c.x),
                                  unitsToY(c.y), unitsToX(c.cx), unitsToY(c.cy), dlg,
                                  (HMENU)(WORD)c.id, hInstance, nullptr);
        if (!ctl) {
            DestroyWindow(dlg);
            return 0;
        }
        SendMessage(ctl, WM_SETFONT, font, FALSE);
        // The text of an SS_ICON control names its icon; it is loaded here only if the control has
        // none yet.
        if (isClass(c.className, "static") && (c.style & 0x0F) == SS_ICON && c.text &&
            !SendMessage(ctl, STM_GETICON, 0, 0))
            if (HICON icon = LoadIcon(hInstance, c.text)) SendMessage(ctl, STM_SETICON, icon, 0);
        // Only the first default button counts. The Info is fetched again because the messages
        // sent above may have removed it.
        if (isClass(c.className, "button") && (c.style & 0x0F) == BS_DEFPUSHBUTTON &&
            (in = infoOf(dlg)) && !in->defId) {
            in->defId = (WORD)c.id;
            in->shownDefault = ctl;
        }
    }
    if (!IsWindow(dlg)) return 0;

    HWND first = GetNextDlgTabItem(dlg, 0, FALSE);
    if (!first) first = GetWindow(dlg, GW_CHILD);
    LRESULT wantsFocus = SendMessage(dlg, WM_INITDIALOG, first, init);
    if (!IsWindow(dlg) || !(in = infoOf(dlg))) return 0;
    // A zero answer means the DLGPROC placed the focus itself. Otherwise the choice is stored,
    // since a hidden dialog takes the focus only once shown.
    if (wantsFocus && first) {
        in->focus = first;
        if (IsWindowVisible(dlg)) setFocusTo(dlg, first);
    }
    if (visible && !modal) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        if (IsWindow(dlg) && GetActiveWindow() == dlg) restoreFocus(dlg);
    }
    return IsWindow(dlg) ? dlg : 0;
}

// Empties the list and returnTo before enabling or activating anything, so a repeated or nested
// call finds nothing left to do.
void releaseOwners(Modal& modal) {
    std::vector<HWND> windows = std::move(modal.disabled);
    modal.disabled.clear();
    for (HWND w : windows)
        if (IsWindow(w)) EnableWindow(w, TRUE);
    HWND to = modal.returnTo;
    modal.returnTo = 0;
    if (to && IsWindow(to) && IsWindowEnabled(to)) SetActiveWindow(to);
}

RECT ownerWorkArea(HWND owner) {
    HWND top = owner && IsWindow(owner) ? w16user::frameWindowOf(owner) : GetActiveWindow();
    RECT r;
    if (!top || !IsWindow(top)) return w16host::primaryWorkArea();
    GetWindowRect(top, &r);
    return w16host::workAreaOf(r);
}

// Does not clamp: a 200 wide window in a 640 wide area starts 220 in, a 700 wide one 30 before its
// left edge.
void centreIn(HWND hwnd, const RECT& area) {
    RECT r;
    GetWindowRect(hwnd, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hwnd, 0, area.left + (area.right - area.left - w) / 2,
                 area.top + (area.bottom - area.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns the EndDialog result, or -1 if the dialog was destroyed or WM_QUIT came first. When
// EndDialog already ran during WM_INITDIALOG, the dialog is never shown and the loop is skipped.
int runModal(HWND dlg, Modal& modal) {
    if (!modal.ended && IsWindow(dlg)) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        // Only windows enabled now are recorded, so one that was already disabled, as by an outer
        // modal dialog, stays so afterwards.
        for (HWND w : modal.toDisable)
            if (w != dlg && IsWindow(w) && IsWindowEnabled(w)) {
                EnableWindow(w, FALSE);
                modal.disabled.push_back(w);
            }
        if (IsWindow(dlg) && GetActiveWindow() == dlg) restoreFocus(dlg);
        UpdateWindow(dlg);
    }
    modal.toDisable.clear();
    bool quit = false;
    int quitCode = 0;
    while (!modal.ended && IsWindow(dlg)) {
        MSG m;
        if (!GetMessage(&m, 0, 0, 0)) {
            quit = true;
            quitCode = (int)m.wParam;
            break;
        }
        if (!IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // The owner comes back before the dialog goes, so that the activation returns to it.
    HWND returnTo = modal.returnTo;
    releaseOwners(modal);
    if (IsWindow(dlg)) DestroyWindow(dlg);
    // Destroying the dialog can move the activation elsewhere, so it is checked once more, using
    // the copy because releaseOwners has cleared the field.
    if (returnTo && IsWindow(returnTo) && IsWindowEnabled(returnTo) &&
        GetActiveWindow() != returnTo)
        SetActiveWindow(returnTo);
    // This loop consumed WM_QUIT; posting it again lets the enclosing message loop end too.
    if (quit) PostQuitMessage(quitCode);
    return modal.ended ? modal.result : -1;
}

}  // namespace w16dlg

using namespace w16dlg;

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    adopt(dlg);
    Info* info = infoOf(dlg);
    if (info && info->proc && info->procActive) {
        DLGPROC proc = info->proc;
        BOOL handled = proc(dlg, msg, wParam, lParam);
        // WM_INITDIALOG returns even a FALSE answer, which create needs to see; defaultDialog
        // would turn it into TRUE.
        if (answersDirectly(msg) && (handled || msg == WM_INITDIALOG)) return handled;
        // DWL_MSGRESULT lives in the window's extra bytes, so it can't be read if the DLGPROC
        // destroyed the dialog.
        if (handled) return IsWindow(dlg) ? GetWindowLong(dlg, DWL_MSGRESULT) : 0;
        if (!IsWindow(dlg)) return 0;
    }
    return defaultDialog(dlg, msg, wParam, lParam);
}

HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM init) {
    const w16res::Dialog* t = w16res::findDialog(templateName);
    return t ? create(hInstance, *t, owner, proc, init, nullptr) : 0;
}

HWND CreateDialog(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(hInstance, templateName, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc,
                   LPARAM init) {
    const w16res::Dialog* t = w16res::findDialog(templateName);
    if (!t) return -1;
    // The owner must be a top-level window, so a child passed in is replaced by its nearest
    // ancestor without WS_CHILD, which is then the one disabled.
    HWND top = owner;
    while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
    // The dialog's Info points at this local; runModal destroys any remaining dialog before
    // returning, so the pointer does not outlive it.
    Modal modal;
    HWND dlg = create(hInstance, *t, top, proc, init, &modal);
    if (!dlg) return -1;
    if (top) modal.toDisable.push_back(top);
    modal.returnTo = top;
    return runModal(dlg, modal);
}

int DialogBox(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(hInstance, templateName, owner, proc, 0);
}

// Never destroys the window. A modeless dialog is only hidden and its result dropped; a modal one
// is left for runModal to destroy when its loop sees ended.
void EndDialog(HWND dlg, int result) {
    Info* info = infoOf(dlg);
    if (!info) return;
    if (!info->modal) {
        ShowWindow(dlg, SW_HIDE);
        return;
    }
    info->modal->ended = true;
    info->modal->result = result;
    // The owners are enabled before the dialog hides, so that one can take the activation.
    Modal& modal = *info->modal;
    for (HWND w : modal.disabled)
        if (IsWindow(w)) EnableWindow(w, TRUE);
    modal.disabled.clear();
    ShowWindow(dlg, SW_HIDE);
    // The list is already empty, so this only hands the activation back to returnTo. Modal belongs
    // to the caller of runModal and stays valid even if hiding destroyed the dialog.
    releaseOwners(modal);
}
