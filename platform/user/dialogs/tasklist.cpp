// The Task List of the system menu's "Switch To..." and of Ctrl+Esc: the top-level windows of
// this program and of the others on the root, by their captions, the active one selected;
// Switch To (Enter, a double click) brings the chosen one up (an icon is opened, asking it
// WM_QUERYOPEN), End Task closes it, Cancel (Escape) leaves everything as it was.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "user/core/core_internal.h"
#include "dialog_internal.h"

namespace w16dlg {

namespace {

constexpr char kListClass[] = "w16tasks";
constexpr int kListId = 100, kEndTaskId = 101;
constexpr int kRowHeight = 16;

struct Tasks {
    std::vector<HWND> windows;        // this program's, then the other programs' (proxies)
    std::vector<std::string> captions;
    int selected = -1;
};
std::map<HWND, Tasks>& lists() {
    static std::map<HWND, Tasks> m;
    return m;
}

std::string captionOf(HWND hwnd) {
    char buf[128];
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
}

// The windows a person can switch to, as Windows 3.1's lists every program's: this program's
// first, then those the other programs on the root offer.
void gather(Tasks& t) {
    t.windows = w16user::switchableWindows();
    for (HWND h : w16user::remoteWindows().switchable()) t.windows.push_back(h);
    t.captions.clear();
    for (HWND h : t.windows) t.captions.push_back(captionOf(h));
}

void paintList(HWND hwnd, HDC hdc, const Tasks& t) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The list asks its dialog for its colours, as Windows' list boxes do.
    HBRUSH brush = (HBRUSH)SendMessage(GetParent(hwnd), WM_CTLCOLOR, (WPARAM)hdc,
                                       MAKELPARAM(hwnd, CTLCOLOR_LISTBOX));
    FillRect(hdc, &client, brush ? brush : w16gdi::sysColorBrush(COLOR_WINDOW));
    COLORREF text = GetTextColor(hdc);
    HGDIOBJ oldFont = SelectObject(hdc, w16gdi::systemFont());
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < t.windows.size(); ++i) {
        RECT row{0, (int)i * kRowHeight, client.right, (int)(i + 1) * kRowHeight};
        bool hot = (int)i == t.selected;
        if (hot) FillRect(hdc, &row, w16gdi::sysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, hot ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
        const std::string& caption = t.captions[i];
        TextOut(hdc, 2, row.top, caption.c_str(), (int)caption.size());
    }
    SelectObject(hdc, oldFont);
}

void select(HWND hwnd, Tasks& t, int index) {
    if (t.windows.empty()) return;
    t.selected = std::max(0, std::min(index, (int)t.windows.size() - 1));
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT listProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Tasks& t = lists()[hwnd];
    switch (msg) {
    case WM_CREATE: {
        gather(t);
        auto it = std::find(t.windows.begin(), t.windows.end(), GetActiveWindow());
        t.selected = t.windows.empty() ? -1 : it == t.windows.end() ? 0 : (int)(it - t.windows.begin());
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (hdc) paintList(hwnd, hdc, t);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wParam == VK_UP) select(hwnd, t, t.selected - 1);
        else if (wParam == VK_DOWN) select(hwnd, t, t.selected + 1);
        else if (wParam == VK_HOME) select(hwnd, t, 0);
        else if (wParam == VK_END) select(hwnd, t, (int)t.windows.size() - 1);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        select(hwnd, t, (short)HIWORD(lParam) / kRowHeight);
        return 0;
    case WM_LBUTTONDBLCLK:
        select(hwnd, t, (short)HIWORD(lParam) / kRowHeight);
        PostMessage(GetParent(hwnd), WM_COMMAND, IDOK, 0);
        return 0;
    case WM_NCDESTROY:
        lists().erase(hwnd);
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool registerList() {
    WNDCLASS wc{};
    if (GetClassInfo(0, kListClass, &wc)) return true;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = listProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kListClass;
    return RegisterClass(&wc) != 0;
}

// What the person chose in the Task List that runs (one at a time: it is modal).
struct Choice {
    HWND window = 0;
    bool endTask = false;
};
Choice g_choice;
bool g_running = false;

BOOL taskListProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        if (Info* info = infoOf(dlg)) info->focus = GetDlgItem(dlg, kListId);
        return FALSE;
    }
    if (msg != WM_COMMAND) return FALSE;
    if (wParam == IDOK || wParam == kEndTaskId) {
        auto it = lists().find(GetDlgItem(dlg, kListId));
        if (it != lists().end() && it->second.selected >= 0) {
            g_choice.window = it->second.windows[it->second.selected];
            g_choice.endTask = wParam == kEndTaskId;
        }
        EndDialog(dlg, IDOK);
        return TRUE;
    }
    if (wParam == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void showTaskList(HWND from) {
    if (g_running || !registerList()) return;
    HWND owner = from ? w16user::frameWindowOf(from) : GetActiveWindow();
    w16res::Dialog t{0, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 160, 96,
                     "Task List"};
    t.controls = {
        {kListClass, "", kListId, WS_BORDER | WS_TABSTOP, 6, 6, 148, 56},
        {"button", "&Switch To", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 6, 72, 46, 16},
        {"button", "&End Task", kEndTaskId, BS_PUSHBUTTON | WS_TABSTOP, 57, 72, 46, 16},
        {"button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 108, 72, 46, 16},
    };
    Modal modal;
    modal.returnTo = owner;
    HWND dlg = create(0, t, owner, taskListProc, 0, &modal);
    if (!dlg) return;
    centreIn(dlg, ownerWorkArea(owner));
    // Above any always-on-top window, which would hide its rows.
    SetWindowPos(dlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (owner) modal.toDisable.push_back(owner);
    g_choice = {};
    g_running = true;
    runModal(dlg, modal);
    g_running = false;
    HWND chosen = g_choice.window;
    if (!chosen || !IsWindow(chosen)) return;
    if (g_choice.endTask) {
        PostMessage(chosen, WM_CLOSE, 0, 0);
        return;
    }
    // Another program's window: that program brings it up, as its own Task List would, and
    // none of this program's is active any more (nor takes the host's keyboard back).
    if (const w16user::RemoteWindows* remote = w16user::lookup(chosen).remote) {
        w16user::activate(0, WA_INACTIVE);
        remote->switchTo(chosen);
        return;
    }
    SetActiveWindow(GetLastActivePopup(chosen));
    if (IsIconic(chosen)) ShowWindow(chosen, SW_RESTORE);
}

}  // namespace w16dlg
