// The window tree: handles, the desktop, creation and destruction, and the questions a program
// asks about a window (parent, owner, text, rectangles, styles, extra bytes).
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "host/host.h"
#include "core_internal.h"

namespace w16user {

namespace {

// Keeps this program's windows in one table keyed by handle, which owns them, and links them into
// a tree of raw parent and child pointers with the desktop at its root. CreateWindowEx enters a
// window in the table, links it in, then tells its procedure; DestroyWindow hides it, takes its
// owned popups down, sends WM_DESTROY from the top downwards and frees from the bottom up. A sent
// message can run program code that destroys windows, so a Window pointer must not be trusted
// across a send: the code keeps a handle or a WindowRef and asks gone() afterwards. Window and
// client rectangles are in screen coordinates, and child lists run from front to back.
std::unordered_map<HWND, std::unique_ptr<Window>>& table() {
    static std::unordered_map<HWND, std::unique_ptr<Window>> t;
    return t;
}

// One flag for each 16-bit value, indexed by the handle itself. It is separate from the table
// because a handle is taken before its window is entered there.
std::vector<bool>& usedHandles() {
    static std::vector<bool> used(0x10000, false);
    return used;
}

// Not an owner: the table holds the desktop as it holds the other windows. Null until
// createDesktop has run.
Window* g_desktop = nullptr;
int g_cascade = 0;   // where the next CW_USEDEFAULT window goes

LRESULT desktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Built by hand, because CreateWindowEx needs a desktop to hang a window on. The desktop keeps a
// null parent, which is what ends the upward walks through the tree, and it gets no creation
// messages.
void createDesktop() {
    WNDCLASS wc{};
    wc.lpfnWndProc = desktopProc;
    wc.hbrBackground = (HBRUSH)(COLOR_BACKGROUND + 1);
    wc.hCursor = stockCursor(IDC_ARROW);
    wc.lpszClassName = "#32769";
    Class* cls = registerInternalClass(wc);
    auto w = std::make_unique<Window>();
    w->hwnd = allocHandle();
    w->cls = cls;
    w->proc = cls->proc;
    w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    w16host::Surface& s = w16host::screen();
    w->rect = {0, 0, s.width, s.height};
    w->client = w->rect;
    w->created = true;
    ++cls->windows;
    g_desktop = w.get();
    table()[w->hwnd] = std::move(w);
    invalidate(g_desktop, nullptr, true);
}

// A parent hears WM_DESTROY before its children, and nothing is freed yet, so a handler can still
// reach its controls. The children are copied as handles because a handler may destroy some of
// them; one already gone ends its call at the first test. Marking a child as destroying makes a
// DestroyWindow on it from a handler return at once instead of starting a second teardown.
void sendDestroyMessages(HWND hwnd) {
    WindowRef w(hwnd);
    if (!w) return;
    send(w, WM_DESTROY, 0, 0);
    if (w.gone()) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->hwnd);
    for (HWND k : kids) {
        if (Window* c = win(k)) c->destroying = true;
        sendDestroyMessages(k);
    }
}

// The second pass, in the opposite order: children are freed first, then this window hears
// WM_NCDESTROY while it is still in the table and linked to its parent. Also the way out for a
// window whose WM_NCCREATE was refused.
void freeWindow(HWND hwnd) {
    WindowRef w(hwnd);
    if (!w) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->hwnd);
    for (HWND k : kids) freeWindow(k);
    if (w.gone()) return;
    // For a child the id field holds a control number, not a menu, so there is no menu to destroy.
    if (!(w->style & WS_CHILD)) frameExtras().destroyWindowMenu(hwnd);
    if (w.gone()) return;
    send(w, WM_NCDESTROY, 0, 0);
    if (w.gone()) return;
    // After WM_NCDESTROY, so that a timer set or a message posted by that handler goes too, and
    // before the handle is released, so that a later window given the same number inherits none of
    // it.
    killTimersOf(hwnd);
    caretWindowGone(hwnd);
    releaseDCsOf(hwnd);
    dropMessagesFor(hwnd);
    // Popups that named it as owner keep living with no owner; the top owner forgets it.
    for (auto& [h, other] : table()) {
        if (other->owner == hwnd) other->owner = 0;
        if (other->lastActivePopup == hwnd) other->lastActivePopup = 0;
    }
    // The parent's list holds a raw pointer, so it must let go before the table entry is erased.
    if (Window* p = w->parent) {
        auto& sib = p->children;
        sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    }
    // Balances the count raised at creation. It has to come before the erase, which deletes the
    // Window that leads to the class.
    --w->cls->windows;
    table().erase(hwnd);
    freeHandle(hwnd);
}

// No class name fits any window, a numeric atom fits none, and a text name is compared without
// regard to case.
bool classMatches(Window* w, LPCSTR className) {
    if (!className) return true;
    if (IS_INTRESOURCE(className)) return false;
    return lstrcmpi(w->cls->name.c_str(), className) == 0;
}

}  // namespace

// Hands out even values from 0x2000 to 0xFEFE in rotation: after 0xFEFE the next would be 0xFF00,
// so it goes back to 0x2000. A freed handle therefore does not come back until the rotation
// reaches it, which helps stale handles fail. The range has 28544 values, so 32768 tries go round
// more than once; 0 means that they are all in use.
HWND allocHandle() {
    static unsigned next = 0x2000;
    auto& used = usedHandles();
    for (int tries = 0; tries < 0x8000; ++tries) {
        unsigned h = next;
        next += 2;
        if (next >= 0xFF00) next = 0x2000;
        if (!used[h]) {
            used[h] = true;
            return (HWND)h;
        }
    }
    return 0;
}

void freeHandle(HWND h) { usedHandles()[h] = false; }

// Null for 0, for a destroyed window and for another program's window; lookup() also asks about
// the last. The pointer survives growth of the table, but not freeWindow.
Window* win(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& t = table();
    auto it = t.find(hwnd);
    return it == t.end() ? nullptr : it->second.get();
}

void ensureStarted() {
    static bool started = false;
    if (started) return;
    // Raised before the work, so that a call back into desktop() or another entry point during the
    // start returns at once instead of building a second desktop.
    started = true;
    createDesktop();
    registerHostWindows();
    // Called once, so the remote seam must have been filled before the first call that starts the
    // window system.
    remoteWindows().listen();
}

Window* desktop() {
    ensureStarted();
    return g_desktop;
}

bool isTopLevel(const Window* w) { return w && w->parent && w->parent == g_desktop; }

// Follows parents, not owners, so an owned popup is its own top level. The desktop gives itself,
// and null gives null.
Window* topLevelOf(Window* w) {
    while (w && w->parent && w->parent != g_desktop) w = w->parent;
    return w;
}

// A window counts as its own ancestor, and SetParent relies on that to refuse a window as its own
// parent. Owned popups hang on the desktop, so they are not descendants of their owner.
bool isAncestor(const Window* ancestor, const Window* w) {
    for (; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

bool reallyVisible(const Window* w) {
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

// A copy, front to back, so that a caller may run program code while it loops. Such a caller must
// look each handle up again, as the window may have gone meanwhile.
std::vector<HWND> topLevelWindows() {
    std::vector<HWND> out;
    for (Window* c : desktop()->children) out.push_back(c->hwnd);
    return out;
}

// An owner handle that no longer names a local window counts as no owner.
std::vector<HWND> switchableWindows() {
    std::vector<HWND> out;
    for (Window* c : desktop()->children)
        if (reallyVisible(c) && !win(c->owner) && !c->text.empty() && !c->destroying)
            out.push_back(c->hwnd);
    return out;
}

// Rectangles are kept in screen coordinates, so moving a window means shifting its whole subtree
// by the same amount.
void offsetTree(Window* w, int dx, int dy) {
    OffsetRect(&w->rect, dx, dy);
    OffsetRect(&w->client, dx, dy);
    for (Window* c : w->children) offsetTree(c, dx, dy);
}

// The screen point that a window's x and y are counted from: the parent's client corner for a
// window inside another, the screen corner for a top-level one.
POINT clientOrigin(const Window* w) {
    if (!w || !w->parent) return {0, 0};
    if (w->parent == g_desktop) return {0, 0};
    return {w->parent->client.left, w->parent->client.top};
}

}  // namespace w16user

using namespace w16user;

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE hInstance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          hInstance, param);
}

// Gives 0 when the class or a child's parent is unknown, when a handler refuses the window, or
// when one destroys it on the way. WM_GETMINMAXINFO comes first, while the window has a handle but
// no rectangle and no place in its parent's list.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance,
                    void* param) {
    ensureStarted();
    Class* cls = findClass(className, hInstance);
    if (!cls) return 0;
    Window* parentW;
    HWND owner = 0;
    if (style & WS_CHILD) {
        parentW = win(parent);
        if (!parentW) return 0;
    } else {
        parentW = desktop();
        // An owner is a top-level window, so naming a control as parent makes the window around
        // that control the owner.
        if (Window* o = win(parent)) owner = topLevelOf(o)->hwnd;
    }
    // Where a window goes when the program leaves it to the system.
    const w16host::Surface& screen = w16host::screen();
    if (x == CW_USEDEFAULT || (short)x == (short)CW_USEDEFAULT) {
        if (style & WS_CHILD) {
            x = y = 0;
        } else {
            // Each defaulted window goes one caption and frame further down and right, and after
            // eight the row starts again: with a step of 24 they land at 0, 24 and so on to 168,
            // then at 0. The y passed in is ignored whenever x is the default.
            int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
            x = y = step * (g_cascade % 8);
            ++g_cascade;
        }
    }
    // A default width replaces the height too. On a 640 by 480 screen a top-level window gets 480
    // by 360, while a child gets no size.
    if (width == CW_USEDEFAULT || (short)width == (short)CW_USEDEFAULT) {
        width = (style & WS_CHILD) ? 0 : screen.width * 3 / 4;
        height = (style & WS_CHILD) ? 0 : screen.height * 3 / 4;
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;

    auto owned = std::make_unique<Window>();
    owned->hwnd = allocHandle();
    if (!owned->hwnd) return 0;
    owned->cls = cls;
    owned->proc = cls->proc;
    // These three bits are held back so that ShowWindow, at the end, makes the change of state
    // itself. Until then a handler that reads the style does not see them.
    owned->style = style & ~WS_VISIBLE & ~WS_MINIMIZE & ~WS_MAXIMIZE;
    owned->exStyle = exStyle;
    owned->parent = parentW;
    owned->owner = owner;
    owned->instance = hInstance;
    owned->extra.assign(cls->wndExtra, 0);
    // One field serves both uses: the control number of a child, the menu of any other window. The
    // class menu is loaded when no menu was passed, and its number goes before its name.
    if ((style & WS_CHILD) || menu) {
        owned->id = menu;
    } else if (cls->menuId >= 0 || !cls->menuName.empty()) {
        owned->id = frameExtras().loadMenu(hInstance ? hInstance : cls->instance,
                                           cls->menuId >= 0 ? MAKEINTRESOURCE(cls->menuId)
                                                            : cls->menuName.c_str());
    }
    if (style & WS_VSCROLL) owned->vbar = ScrollBar{};
    if (style & WS_HSCROLL) owned->hbar = ScrollBar{};
    // From here on the class count and the table entry exist, so giving up has to go through
    // freeWindow, which undoes both.
    ++cls->windows;
    HWND hwnd = owned->hwnd;
    table()[hwnd] = std::move(owned);
    WindowRef w(hwnd);

    // The size a sizable or overlapped window may take.
    if (!(style & WS_CHILD) && ((style & WS_THICKFRAME) || !(style & WS_POPUP))) {
        // The default maximum is the screen plus a frame on each side, placed so that the frames
        // fall outside: 640 by 480 with a frame of 4 gives 648 by 488 at -4, -4. The program may
        // change these values, and the maximum track size then caps the size asked for.
        MINMAXINFO mmi{};
        mmi.ptMaxSize = {screen.width + 2 * GetSystemMetrics(SM_CXFRAME),
                         screen.height + 2 * GetSystemMetrics(SM_CYFRAME)};
        mmi.ptMaxPosition = {-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)};
        mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        send(w, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
        if (w.gone()) return 0;
        width = std::min(width, (int)mmi.ptMaxTrackSize.x);
        height = std::min(height, (int)mmi.ptMaxTrackSize.y);
    }
    POINT org = clientOrigin(w);
    // With the parent's client corner at 100, 120, a child asked for at 10, 5 starts at 110, 125.
    // The client area equals the whole window until recalcClient runs.
    w->rect = {org.x + x, org.y + y, org.x + x + width, org.y + y + height};
    w->client = w->rect;
    if (style & WS_CHILD) {
        parentW->children.push_back(w);   // children start at the bottom
    } else {
        placeInZOrder(w, (exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    }

    // The position and size are those after defaults and limits, but the style is the one asked
    // for, including the bits held back from the window itself.
    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = hInstance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = (LONG)style;
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    LRESULT ok = send(w, WM_NCCREATE, 0, (LPARAM)&cs);
    if (w.gone()) return 0;
    w->created = true;
    // A refusal here skips WM_DESTROY and goes straight to freeing, so the procedure hears
    // WM_NCDESTROY. A refusal of WM_CREATE takes the full path through DestroyWindow.
    if (!ok) {
        w->destroying = true;
        freeWindow(hwnd);
        return 0;
    }
    recalcClient(w);
    if (send(w, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (w.gone()) return 0;
    send(w, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    if (w.gone()) return 0;
    // WM_MOVE reports the client corner relative to the parent's client area, hence the
    // subtraction.
    POINT po = clientOrigin(w);
    send(w, WM_MOVE, 0, MAKELPARAM(w->client.left - po.x, w->client.top - po.y));
    if (w.gone()) return 0;
    if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        send(w->parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(hwnd, w->id));
    if (w.gone()) return 0;
    if (style & WS_MINIMIZE) ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    else if (style & WS_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    // ShowWindow for the minimized or maximized state may have made the window visible already, or
    // a handler may have; it is not shown twice.
    if ((style & WS_VISIBLE) && !w.gone() && !(w->style & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOW);
    return w.gone() ? 0 : hwnd;
}

// The desktop and unknown handles are refused. A window already on its way out gives TRUE, so a
// handler may safely repeat the call from within the teardown.
BOOL DestroyWindow(HWND hwnd) {
    WindowRef w(hwnd);
    if (!w || w == desktop()) return FALSE;
    if (w->destroying) return TRUE;
    w->destroying = true;
    // As Windows: the parent hears first, while the child still has the focus.
    if ((w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && w->parent &&
        !w->parent->destroying)
        send(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd, w->id));
    if (w.gone()) return TRUE;
    if (w->style & WS_VISIBLE) {
        // Hidden first, so that what it covered is repainted and activation moves on; a child
        // is hidden as ShowWindow hides it (WM_SHOWWINDOW FALSE first).
        if (w->style & WS_CHILD) ShowWindow(hwnd, SW_HIDE);
        else
            SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        if (w.gone()) return TRUE;
    }
    // Owned popups go first.
    if (!(w->style & WS_CHILD)) {
        // Destroying one popup can take others with it, so each handle is looked up again before
        // its owner is compared.
        for (HWND other : topLevelWindows()) {
            Window* o = win(other);
            if (o && o->owner == hwnd) DestroyWindow(other);
        }
        if (w.gone()) return TRUE;
    }
    windowLeaving(w, true);
    sendDestroyMessages(hwnd);
    freeWindow(hwnd);
    return TRUE;
}

// Unlike most questions here, this one also covers windows of other programs.
BOOL IsWindow(HWND hwnd) {
    Named named = lookup(hwnd);
    return named.local ? TRUE : named.remote ? named.remote->isWindow(hwnd) : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = win(hwnd);
    return w && reallyVisible(w);
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = win(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// Steps up before it compares, so a window is not its own child, and stops at the first window
// without WS_CHILD.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = win(parent);
    Window* w = win(hwnd);
    if (!p || !w) return FALSE;
    while (w && (w->style & WS_CHILD)) {
        w = w->parent;
        if (w == p) return TRUE;
    }
    return FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = win(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = win(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

// For a window that is not a child this is the owner, not the desktop it hangs on.
HWND GetParent(HWND hwnd) {
    Window* w = win(hwnd);
    if (!w) return 0;
    if (w->style & WS_CHILD) return w->parent ? w->parent->hwnd : 0;
    return w->owner;
}

// Returns the former parent, with 0 standing both for failure and for a window that was top-level.
// No new parent means the desktop. A parent inside the window's own subtree is refused, since it
// would close the tree into a loop. The style bits stay as they were.
HWND SetParent(HWND child, HWND newParent) {
    Window* w = win(child);
    if (!w || w == desktop()) return 0;
    Window* np = newParent ? win(newParent) : desktop();
    if (!np || isAncestor(w, np)) return 0;
    Window* old = w->parent;
    HWND oldHandle = old == desktop() ? 0 : old->hwnd;
    // Visibility and the old rectangle have to be read before the move, as both depend on the old
    // place in the tree; they tell exposeScreen what was uncovered.
    bool wasVisible = reallyVisible(w);
    std::vector<RECT> before = wasVisible ? std::vector<RECT>{w->rect} : std::vector<RECT>{};
    // The position within the parent's client area stays.
    POINT oldOrg = clientOrigin(w);
    auto& sib = old->children;
    sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    w->parent = np;
    POINT newOrg = clientOrigin(w);
    // With the old origin at 100, 100 and the new one at 300, 50, a window at 110, 120 moves to
    // 310, 70 and is still 10, 20 inside its parent.
    offsetTree(w, newOrg.x - oldOrg.x, newOrg.y - oldOrg.y);
    if (np == desktop()) placeInZOrder(w, HWND_TOP);
    else np->children.insert(np->children.begin(), w);
    exposeScreen(before, w);
    if (reallyVisible(w)) invalidateWhole(w);
    retargetDCs();
    return oldHandle;
}

// Siblings are listed front to back, so the next window is the one below and the previous one is
// above. The desktop has no siblings and gives 0 for those questions.
HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = win(hwnd);
    if (!w) return 0;
    if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front()->hwnd;
    if (cmd == GW_OWNER) return (w->style & WS_CHILD) ? 0 : w->owner;
    if (!w->parent) return 0;
    auto& sib = w->parent->children;
    auto it = std::find(sib.begin(), sib.end(), w);
    switch (cmd) {
    case GW_HWNDFIRST: return sib.front()->hwnd;
    case GW_HWNDLAST: return sib.back()->hwnd;
    case GW_HWNDNEXT: return (it == sib.end() || it + 1 == sib.end()) ? 0 : (*(it + 1))->hwnd;
    case GW_HWNDPREV: return (it == sib.begin() || it == sib.end()) ? 0 : (*(it - 1))->hwnd;
    }
    return 0;
}

HWND GetTopWindow(HWND hwnd) {
    Window* w = hwnd ? win(hwnd) : desktop();
    if (!w || w->children.empty()) return 0;
    return w->children.front()->hwnd;
}

HWND GetDesktopWindow() { return desktop()->hwnd; }

// Searches this program's windows from the front, then asks the other programs. The title must
// match exactly, case included, and is read from the stored text without sending WM_GETTEXT.
HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    ensureStarted();
    for (HWND h : topLevelWindows()) {
        Window* w = win(h);
        if (!w || w->destroying || !classMatches(w, className)) continue;
        if (windowName && w->text != windowName) continue;
        return h;
    }
    return remoteWindows().find(className, windowName);
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = win(dialog);
    if (!w) return 0;
    for (Window* c : w->children)
        if ((c->style & WS_CHILD) && c->id == (WORD)id) return c->hwnd;
    return 0;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = win(hwnd);
    return (w && (w->style & WS_CHILD)) ? w->id : 0;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    if (Window* w = win(hwnd)) send(w, WM_SETTEXT, 0, (LPARAM)(text ? text : ""));
}

int GetWindowText(HWND hwnd, LPSTR out, int size) {
    if (!out || size <= 0) return 0;
    Window* w = win(hwnd);
    if (!w) {
        if (const RemoteWindows* remote = lookup(hwnd).remote)
            return remote->getText(hwnd, out, size);
        out[0] = 0;
        return 0;
    }
    // Emptied first, so that a procedure which ignores WM_GETTEXT leaves an empty string behind.
    out[0] = 0;
    return (int)send(w, WM_GETTEXT, (WPARAM)std::min(size, 0xFFFF), (LPARAM)out);
}

int GetWindowTextLength(HWND hwnd) {
    Window* w = win(hwnd);
    return w ? (int)send(w, WM_GETTEXTLENGTH, 0, 0) : 0;
}

void GetWindowRect(HWND hwnd, RECT* out) {
    Window* w = win(hwnd);
    if (!out) return;
    *out = w ? w->rect : RECT{0, 0, 0, 0};
}

void GetClientRect(HWND hwnd, RECT* out) {
    Window* w = win(hwnd);
    if (!out) return;
    *out = w ? RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top}
             : RECT{0, 0, 0, 0};
}

void ClientToScreen(HWND hwnd, POINT* pt) {
    Window* w = win(hwnd);
    if (!w || !pt) return;
    pt->x += w->client.left;
    pt->y += w->client.top;
}

void ScreenToClient(HWND hwnd, POINT* pt) {
    Window* w = win(hwnd);
    if (!w || !pt) return;
    pt->x -= w->client.left;
    pt->y -= w->client.top;
}

// Goes down one level at a time, taking the frontmost visible child under the point. Below the top
// level the point must also lie in the parent's client area, so a point on a frame gives the
// window that has the frame. A disabled child ends the search with its parent as the answer, and
// siblings beneath it are not tried.
HWND WindowFromPoint(POINT pt) {
    Window* w = desktop();
    for (;;) {
        Window* hit = nullptr;
        for (Window* c : w->children) {
            if (!(c->style & WS_VISIBLE) || !PtInRect(&c->rect, pt)) continue;
            if (w != desktop() && !PtInRect(&w->client, pt)) continue;
            hit = c;
            break;
        }
        if (!hit || (hit->style & WS_DISABLED)) break;
        w = hit;
    }
    return w == desktop() ? desktop()->hwnd : w->hwnd;
}

// Looks one level down and, unlike WindowFromPoint, counts hidden and disabled children. A point
// inside the parent but on no child gives the parent; a point outside gives 0.
HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* p = win(parent);
    if (!p) return 0;
    POINT s{pt.x + p->client.left, pt.y + p->client.top};
    if (!PtInRect(&p->rect, s)) return 0;
    for (Window* c : p->children)
        if (PtInRect(&c->rect, s)) return c->hwnd;
    return parent;
}

void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    SetWindowPos(hwnd, 0, x, y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// The whole value must fit: with 4 extra bytes a LONG fits at index 0 but not at 1, and a WORD
// fits up to index 2.
static bool extraSlot(Window* w, int index, int bytes) {
    return index >= 0 && index + bytes <= (int)w->extra.size();
}

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = win(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE: return (LONG)w->style;
    case GWL_EXSTYLE: return (LONG)w->exStyle;
    case GWL_WNDPROC: return (LONG)w->proc;
    }
    // The remaining negative indexes name 16-bit fields, which GetWindowWord knows.
    if (index < 0) return GetWindowWord(hwnd, index);
    if (!extraSlot(w, index, 4)) return 0;
    uint32_t v;
    // Copied bytewise because a program may choose an index that is not aligned.
    memcpy(&v, w->extra.data() + index, 4);
    return (LONG)v;
}

// Storing a style changes just the bits: no message is sent and nothing is repainted or laid out
// again here. A result of 0 can be the old value as well as a failure.
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = win(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_STYLE: w->style = (DWORD)value; return old;
    case GWL_EXSTYLE: w->exStyle = (DWORD)value; return old;
    case GWL_WNDPROC: {
        // A value that names no procedure is refused: the window keeps its own.
        if (!ProcFunctionOf((DWORD)value)) return 0;
        w->proc = WNDPROC(value);
        return old;
    }
    }
    if (index < 0) return SetWindowWord(hwnd, index, (WORD)value);
    if (!extraSlot(w, index, 4)) return 0;
    uint32_t v = (uint32_t)value;
    memcpy(w->extra.data() + index, &v, 4);
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = win(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWW_ID: return w->id;
    case GWW_HINSTANCE: return w->instance;
    case GWW_HWNDPARENT: return GetParent(hwnd);
    }
    if (!extraSlot(w, index, 2)) return 0;
    // Low byte first: 0x34 followed by 0x12 reads as 0x1234, and SetWindowWord stores it the same
    // way.
    return (WORD)(w->extra[index] | (w->extra[index + 1] << 8));
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = win(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, index);
    switch (index) {
    case GWW_ID: w->id = value; return old;
    case GWW_HINSTANCE: w->instance = value; return old;
    case GWW_HWNDPARENT:
        // A child really moves to the new parent, and 0 is ignored. For any other window this sets
        // the owner, raised to its top-level window, or clears it when the handle names none.
        if (w->style & WS_CHILD) {
            if (value) SetParent(hwnd, value);
        } else {
            Window* o = win(value);
            w->owner = o ? topLevelOf(o)->hwnd : 0;
        }
        return old;
    }
    if (!extraSlot(w, index, 2)) return 0;
    w->extra[index] = value & 0xFF;
    w->extra[index + 1] = value >> 8;
    return old;
}

WNDPROC GetWindowProc(HWND hwnd) {
    Window* w = win(hwnd);
    return w ? w->proc : nullptr;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    Window* w = win(hwnd);
    if (!w || !proc) return nullptr;
    WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}

BOOL EnumWindows(BOOL (*proc)(HWND, LPARAM), LPARAM lParam) {
    if (!proc) return FALSE;
    for (HWND h : topLevelWindows())
        if (win(h) && !proc(h, lParam)) return FALSE;
    return TRUE;
}

// Visits a window before its descendants. Handles are copied level by level, so the callback may
// destroy windows, its own included, which is why gone() is asked again before going deeper.
static bool enumChildren(Window* w, BOOL (*proc)(HWND, LPARAM), LPARAM lParam) {
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->hwnd);
    for (HWND k : kids) {
        WindowRef c(k);
        if (c.gone()) continue;
        if (!proc(k, lParam)) return false;
        if (!c.gone() && !enumChildren(c, proc, lParam)) return false;
    }
    return true;
}

BOOL EnumChildWindows(HWND parent, BOOL (*proc)(HWND, LPARAM), LPARAM lParam) {
    Window* w = win(parent);
    if (!w || !proc) return FALSE;
    return enumChildren(w, proc, lParam);
}

// Returns whether the window was disabled before, not whether the call worked. If the state is
// already the one asked for, no message is sent.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRef w(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (!!enable == !wasDisabled) return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        // Sent while the window is still enabled, so that it can end a mode it is in before input
        // is cut off.
        send(w, WM_CANCELMODE, 0, 0);
        if (w.gone()) return wasDisabled;
        w->style |= WS_DISABLED;
        // A disabled window takes no input: the focus and the capture leave it.
        Window* f = win(focusWindow());
        if (f && isAncestor(w, f)) SetFocus(0);
        Window* c = win(captureWindow());
        if (c && isAncestor(w, c)) ReleaseCapture();
    }
    if (!w.gone()) send(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}
