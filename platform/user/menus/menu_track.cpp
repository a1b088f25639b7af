// The menu loop: a modal loop of its own that reads the input while a bar item is selected or a
// popup is open, and posts the chosen command to the window when it ends.
#include <functional>

#include "menu_internal.h"
#include "menu_model.h"

namespace w16menu {

namespace {

// Runs a menu from its first selection to its end, with the state in a Tracker on the stack of
// trackBar, keyActivate or TrackPopupMenu. Each of them hands run a start step that selects or
// opens something; run then takes the input, giving keys to keyDown and character and the mouse to
// hitTest and pointAt. These move the selection, open and close the stack of popup levels, or end
// the loop through choose. The command goes to the owner only after the popups are gone. g_tracker
// allows one loop at a time.
constexpr char kPopupClass[] = "#32768";
constexpr int kSystemItem = -2;   // the system menu's place on the bar
constexpr UINT kAlignCenter = 0x0004, kAlignRight = 0x0008;

// One open popup. The rectangles in layout are relative to the popup, screen is not, so hits must
// be shifted before they are compared. A submenu inherits system, which decides the kind of
// command message at the end.
struct Level {
    HMENU menu = 0;
    HWND wnd = 0;
    PopupLayout layout;
    RECT screen{};
    int selected = -1;
    bool system = false;
};

// levels[0] is the outermost popup and each further one belongs to the selected item of the level
// before it. done ends the loop; chosen is set beside it only when a command is to be posted, so a
// cancelled menu has done alone.
struct Tracker {
    HWND owner = 0;
    HMENU bar = 0;          // 0: a lone popup (TrackPopupMenu)
    int barSel = -1;        // bar item, kSystemItem, or -1
    std::vector<Level> levels;
    bool done = false;
    bool chosen = false;
    bool systemCommand = false;
    UINT command = 0;
    bool buttonDown = false;
    bool dragged = false;   // the pointer went into a popup with the button held
};

// Points to the running loop's state, which popupProc has no other way to reach; non-null also
// keeps a second loop from starting.
Tracker* g_tracker = nullptr;

LRESULT popupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // The level is found by its window. A popup that is not yet, or no longer, in levels
        // paints nothing.
        if (g_tracker)
            for (auto& l : g_tracker->levels)
                if (l.wnd == hwnd) paintPopup(dc, l.menu, l.layout, l.selected);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;   // the paint covers all but the shadow's corners, which show what lies below
    case WM_MOUSEACTIVATE:
        // A click in a popup must not take the activation from the owner.
        return MA_NOACTIVATE;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool registerPopupClass() {
    WNDCLASS wc{};
    if (GetClassInfo(0, kPopupClass, &wc)) return true;
    // The class is registered without an instance but its windows are created with the owner's, so
    // it has to be global to be found.
    wc.style = CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = popupProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kPopupClass;
    return RegisterClass(&wc) != 0;
}

Menu* levelMenu(const Level& l) { return menuOf(l.menu); }

// Gives 0 for a bar item that is a plain command, which callers take as nothing to open. For the
// system menu the lookup also brings its items' states up to date.
HMENU barPopupMenu(Tracker& t, int index, bool& system) {
    system = index == kSystemItem;
    if (system) return systemMenuFor(t.owner);
    Menu* m = menuOf(t.bar);
    if (!m || index < 0 || index >= (int)m->items.size()) return 0;
    const Item& item = m->items[index];
    return item.isPopup() ? item.id : 0;
}

// Windows 3.1's packing: the item in wParam, MAKELONG(flags, menu) in lParam; an item of the
// system menu carries MF_SYSMENU.
void sendMenuSelect(Tracker& t, HMENU menu, int index, bool system = false) {
    Menu* m = menuOf(menu);
    // An index of -1, a popup with nothing selected, sends no message.
    if (!m || index < 0 || index >= (int)m->items.size()) return;
    const Item& item = m->items[index];
    UINT flags = (item.flags & 0xFF) | MF_HILITE | (item.isPopup() ? MF_POPUP : 0) |
                 (system ? MF_SYSMENU : 0);
    SendMessage(t.owner, WM_MENUSELECT, (WPARAM)item.id, MAKELPARAM(flags, menu));
}

void repaint(const Level& l) {
    if (!IsWindow(l.wnd)) return;
    InvalidateRect(l.wnd, nullptr, FALSE);
    UpdateWindow(l.wnd);
}

// Opens a popup with its top-left corner at (x, y), kept on the screen; flip is the x to use
// when it does not fit at the right.
void openLevel(Tracker& t, HMENU menu, int index, bool system, int x, int y, int flipX,
               int aboveY) {
    if (!menuOf(menu)) return;
    SendMessage(t.owner, WM_INITMENUPOPUP, menu, MAKELPARAM(index, system ? 1 : 0));
    // The owner may have changed or destroyed the menu while it handled the message, so the handle
    // is checked again and the layout is measured only now.
    if (!menuOf(menu) || t.done) return;
    Level l;
    l.menu = menu;
    l.system = system;
    l.layout = layoutPopup(menu);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int w = l.layout.size.cx, h = l.layout.size.cy;
    // With a screen 640 wide, x = 600, a width of 100 and flipX = 620, the right edge would be
    // 700, so the popup moves to 620 - 100 = 520. If that were negative it would end at the
    // screen's edge instead. The height is treated the same way with aboveY.
    if (x + w > sw) x = flipX - w >= 0 ? flipX - w : sw - w;
    if (x < 0) x = 0;
    if (y + h > sh) y = aboveY - h >= 0 ? aboveY - h : sh - h;
    if (y < 0) y = 0;
    l.screen = {x, y, x + w, y + h};
    registerPopupClass();
    l.wnd = CreateWindowEx(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP, x, y, w, h, t.owner, 0,
                           (HINSTANCE)GetWindowWord(t.owner, GWW_HINSTANCE), nullptr);
    if (!l.wnd) return;
    // The level must be in the list before the window is shown, or its first paint would find
    // nothing to draw. Adding it may move the list's elements, so references to a Level do not
    // outlive this call.
    t.levels.push_back(l);
    SetWindowPos(l.wnd, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(l.wnd);
}

// Depth is the number of levels that stay, so 0 closes them all. A level leaves the list before
// its window is destroyed, so that messages sent meanwhile do not find it.
void closeLevelsFrom(Tracker& t, size_t depth) {
    while (t.levels.size() > depth) {
        HWND w = t.levels.back().wnd;
        t.levels.pop_back();
        if (IsWindow(w)) DestroyWindow(w);
    }
}

RECT barScreenRect(Tracker& t, int index) {
    if (index == kSystemItem) {
        RECT win;
        GetWindowRect(t.owner, &win);
        POINT origin = {0, 0};
        ClientToScreen(t.owner, &origin);
        RECT bar = barRectOf(t.owner);
        // The system menu hangs from the bottom of the caption: that is the bar's top, or the
        // client area's top in a window without a bar. With the window at 100 and a client origin
        // of y = 123, top is 123.
        int top = win.top + (bar.bottom > bar.top ? bar.top : origin.y - win.top);
        int border = origin.x - win.left;
        return {win.left + border, top - GetSystemMetrics(SM_CYCAPTION), win.left + border +
                GetSystemMetrics(SM_CXSIZE), top};
    }
    RECT bar = barRectOf(t.owner);
    std::vector<RECT> rects = barItemRects(t.bar, bar);
    if (index < 0 || index >= (int)rects.size()) return {0, 0, 0, 0};
    RECT win;
    GetWindowRect(t.owner, &win);
    RECT r = rects[index];
    OffsetRect(&r, win.left, win.top);
    return r;
}

void openBarPopup(Tracker& t, bool selectFirst, bool selectLast = false);

void selectItem(Tracker& t, size_t depth, int index) {
    if (depth >= t.levels.size()) return;
    Level& l = t.levels[depth];
    // Selecting the same item again changes nothing, so a submenu open under it stays open while
    // the pointer moves over the item.
    if (l.selected == index) return;
    closeLevelsFrom(t, depth + 1);
    Level& lv = t.levels[depth];
    lv.selected = index;
    repaint(lv);
    sendMenuSelect(t, lv.menu, index, lv.system);
}

void openSubmenu(Tracker& t, size_t depth, bool selectFirst);

// The next item up or down that is not a separator, wrapping.
int step(const Menu* m, int from, int dir) {
    int n = (int)m->items.size();
    if (n == 0) return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
        // From -1 the walk starts at the first or last item. With three items, the middle one a
        // separator, going down from 2 gives (2 + 1 + 3) % 3 = 0, and from 0 it skips 1 and lands
        // on 2. Adding n keeps the sum from going negative on the way up.
        i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
        if (!m->items[i].separator()) return i;
    }
    return -1;
}

// The item a popup opens on: the first (or last) that can be chosen, so that a greyed item is
// never shown highlighted as the menu opens (the arrows still reach it); none when all are.
int opening(const Menu* m, int dir) {
    int i = step(m, -1, dir);
    for (size_t k = 0; i >= 0 && k < m->items.size(); ++k, i = step(m, i, dir))
        if (!m->items[i].inactive()) return i;
    return -1;
}

// An inactive item closes the menu without a command. Only the system flag is read from the level,
// which is why bar commands can pass an empty one.
void choose(Tracker& t, const Level& l, const Item& item) {
    t.done = true;
    if (item.inactive()) return;
    t.chosen = true;
    t.command = item.id;
    t.systemCommand = l.system;
}

// Acts on the selected item of the deepest popup: opens a submenu or chooses a command.
void activate(Tracker& t, size_t depth) {
    if (depth >= t.levels.size()) return;
    Level& l = t.levels[depth];
    Menu* m = levelMenu(l);
    if (!m || l.selected < 0 || l.selected >= (int)m->items.size()) return;
    const Item& item = m->items[l.selected];
    if (item.separator()) return;
    if (item.isPopup()) {
        if (!item.inactive()) openSubmenu(t, depth, true);
        return;
    }
    choose(t, l, item);
}

void openSubmenu(Tracker& t, size_t depth, bool selectFirst) {
    Level& l = t.levels[depth];
    Menu* m = levelMenu(l);
    if (!m || l.selected < 0) return;
    const Item& item = m->items[l.selected];
    // A submenu that is already open is left alone; otherwise each pointer move over its item
    // would close and reopen it.
    if (!item.isPopup() || (t.levels.size() > depth + 1 && t.levels[depth + 1].menu == item.id))
        return;
    closeLevelsFrom(t, depth + 1);
    RECT r = t.levels[depth].layout.items[t.levels[depth].selected];
    RECT s = t.levels[depth].screen;
    // The submenu overlaps its parent by two pixels: with the parent at 100 and the row's right
    // edge at 150, x is 248. If it flips to the left, its right edge lies at 102, again two pixels
    // inside. If it does not fit below, its bottom lines up with the row's bottom.
    openLevel(t, item.id, t.levels[depth].selected, t.levels[depth].system, s.left + r.right - 2,
              s.top + r.top - 1, s.left + 2, s.top + r.bottom);
    // The size tells whether the submenu really opened, since openLevel returns silently when it
    // cannot.
    if (selectFirst && t.levels.size() == depth + 2)
        selectItem(t, depth + 1, opening(levelMenu(t.levels.back()), 1));
}

// The system menu is remembered in barSel but has no place in the bar, so the highlight is cleared
// and no WM_MENUSELECT is sent for it.
void setBarSel(Tracker& t, int index) {
    t.barSel = index;
    setBarHighlight(t.owner, index >= 0 ? index : -1);
    if (index >= 0) sendMenuSelect(t, t.bar, index);
}

void openBarPopup(Tracker& t, bool selectFirst, bool selectLast) {
    closeLevelsFrom(t, 0);
    bool system = false;
    HMENU sub = barPopupMenu(t, t.barSel, system);
    if (!sub) return;
    RECT r = barScreenRect(t, t.barSel);
    // The popup hangs from the item's bottom left corner. When it does not fit, it ends at the
    // item's right edge, or stands above the bar.
    openLevel(t, sub, t.barSel == kSystemItem ? 0 : t.barSel, system, r.left, r.bottom,
              r.right, r.top);
    if (t.levels.empty()) return;
    Menu* m = levelMenu(t.levels[0]);
    if (selectFirst) selectItem(t, 0, opening(m, 1));
    else if (selectLast) selectItem(t, 0, opening(m, -1));
}

// The bar's ring of places: its items without separators, and the system menu if any.
std::vector<int> barRing(Tracker& t) {
    std::vector<int> ring;
    if (GetWindowLong(t.owner, GWL_STYLE) & WS_SYSMENU) ring.push_back(kSystemItem);
    if (Menu* m = menuOf(t.bar))
        for (int i = 0; i < (int)m->items.size(); ++i)
            if (!m->items[i].separator()) ring.push_back(i);
    return ring;
}

void moveBar(Tracker& t, int dir) {
    std::vector<int> ring = barRing(t);
    if (ring.empty()) return;
    int at = 0;
    for (int i = 0; i < (int)ring.size(); ++i)
        if (ring[i] == t.barSel) at = i;
    bool wasOpen = !t.levels.empty();
    closeLevelsFrom(t, 0);
    // With the ring -2, 0, 1, 2 and the last item selected, moving right gives (3 + 1 + 4) % 4 =
    // 0, the system menu. A popup opens at the new place only if one was open before.
    setBarSel(t, ring[(at + dir + (int)ring.size()) % (int)ring.size()]);
    if (wasOpen) openBarPopup(t, true);
}

bool barItemIsCommand(Tracker& t, int index, Item** out) {
    Menu* m = menuOf(t.bar);
    if (!m || index < 0 || index >= (int)m->items.size()) return false;
    Item& item = m->items[index];
    if (item.isPopup() || item.separator()) return false;
    *out = &item;
    return true;
}

void openOrChooseBar(Tracker& t, bool selectLast = false) {
    Item* item = nullptr;
    if (barItemIsCommand(t, t.barSel, &item)) {
        Level none;
        choose(t, none, *item);
        return;
    }
    openBarPopup(t, !selectLast, selectLast);
}

// The keys that move in the menu; any other key may type a mnemonic.
bool keyDown(Tracker& t, UINT vk, LPARAM lParam) {
    // This first switch only sorts out the keys: on false, run translates the key, and the
    // character that results comes back to character as a possible mnemonic.
    switch (vk) {
    case VK_MENU: case VK_F10: case VK_ESCAPE: case VK_LEFT: case VK_RIGHT: case VK_UP:
    case VK_DOWN: case VK_RETURN:
        break;
    default:
        return false;
    }
    size_t n = t.levels.size();
    // False only for a lone popup, which has no neighbours to move to and no bar to fall back on.
    bool inBar = t.bar || t.barSel == kSystemItem;
    switch (vk) {
    case VK_MENU:
        // Bit 30 is set when the key was already down. Alt still held from the Alt+letter that
        // opened the menu repeats, and must not close it.
        if (!(lParam & 0x40000000)) t.done = true;
        return true;
    case VK_F10:
        t.done = true;
        return true;
    case VK_ESCAPE:
        // Escape goes back one step: a submenu closes to its parent, and the first popup closes to
        // the bar, whose item stays selected and keeps the loop alive. From a lone popup or the
        // bare bar it ends the menu.
        if (n > 1 || (n == 1 && inBar)) closeLevelsFrom(t, n - 1);
        else t.done = true;
        return true;
    case VK_LEFT:
        if (n > 1) closeLevelsFrom(t, n - 1);
        else if (inBar) moveBar(t, -1);
        return true;
    case VK_RIGHT: {
        if (n > 0) {
            Level& l = t.levels[n - 1];
            Menu* m = levelMenu(l);
            if (m && l.selected >= 0 && m->items[l.selected].isPopup() &&
                !m->items[l.selected].inactive()) {
                openSubmenu(t, n - 1, true);
                return true;
            }
        }
        if (inBar) moveBar(t, 1);
        return true;
    }
    case VK_UP:
    case VK_DOWN: {
        int dir = vk == VK_DOWN ? 1 : -1;
        if (n == 0) {
            // On a closed bar both arrows open the popup, Down on its first item that can be
            // chosen and Up on its last; a bar item that is a command is chosen at once.
            if (inBar && t.barSel != -1) openOrChooseBar(t, dir < 0);
            return true;
        }
        Level& l = t.levels[n - 1];
        if (Menu* m = levelMenu(l)) selectItem(t, n - 1, step(m, l.selected, dir));
        return true;
    }
    case VK_RETURN:
        if (n == 0) {
            if (inBar && t.barSel != -1) openOrChooseBar(t);
            return true;
        }
        activate(t, n - 1);
        return true;
    }
    return true;
}

// Mnemonics are looked for in the deepest popup alone, or in the bar when no popup is open. The
// first match wins and is acted on as if Enter had been pressed; without a match there is a beep.
void character(Tracker& t, unsigned ch) {
    unsigned key = foldKey(ch & 0xFF);
    if (!key) return;
    size_t n = t.levels.size();
    if (n > 0) {
        Menu* m = levelMenu(t.levels[n - 1]);
        for (int i = 0; m && i < (int)m->items.size(); ++i)
            if (!m->items[i].separator() && mnemonicOf(m->items[i].text) == key) {
                selectItem(t, n - 1, i);
                activate(t, n - 1);
                return;
            }
    } else if (Menu* bar = menuOf(t.bar)) {
        for (int i = 0; i < (int)bar->items.size(); ++i)
            if (!bar->items[i].separator() && mnemonicOf(bar->items[i].text) == key) {
                setBarSel(t, i);
                openOrChooseBar(t);
                return;
            }
    }
    MessageBeep(0);
}

// Where a screen point falls: a popup (depth, item or -1), the bar (item), or nowhere.
struct Hit {
    int depth = -1;
    int item = -1;
    int barItem = -1;
};

Hit hitTest(Tracker& t, POINT pt) {
    Hit h;
    // The deepest popup is tried first because submenus overlap their parents. A point on a
    // popup's frame gives a depth without an item, and the bar below it is not tested.
    for (int d = (int)t.levels.size() - 1; d >= 0; --d) {
        const Level& l = t.levels[d];
        if (!PtInRect(&l.screen, pt)) continue;
        h.depth = d;
        POINT c = {pt.x - l.screen.left, pt.y - l.screen.top};
        for (int i = 0; i < (int)l.layout.items.size(); ++i)
            if (PtInRect(&l.layout.items[i], c)) h.item = i;
        return h;
    }
    if (t.bar) {
        RECT bar = barRectOf(t.owner);
        RECT win;
        GetWindowRect(t.owner, &win);
        POINT c = {pt.x - win.left, pt.y - win.top};
        if (PtInRect(&bar, c)) {
            std::vector<RECT> rects = barItemRects(t.bar, bar);
            Menu* m = menuOf(t.bar);
            for (int i = 0; i < (int)rects.size(); ++i)
                if (PtInRect(&rects[i], c) && !m->items[i].separator()) h.barItem = i;
        }
    }
    return h;
}

void pointAt(Tracker& t, const Hit& h, bool pressed) {
    if (h.depth >= 0) {
        // Remembered for the button's release: let go outside after this, the menu closes.
        if (pressed) t.dragged = true;
        Menu* m = levelMenu(t.levels[h.depth]);
        if (h.item < 0 || !m || m->items[h.item].separator()) return;
        selectItem(t, h.depth, h.item);
        if (m->items[h.item].isPopup() && !m->items[h.item].inactive())
            openSubmenu(t, h.depth, false);
        return;
    }
    // With no button held and no popup open, passing over the bar leaves the selection made by the
    // keyboard alone.
    if (h.barItem >= 0 && h.barItem != t.barSel && (pressed || !t.levels.empty())) {
        closeLevelsFrom(t, 0);
        setBarSel(t, h.barItem);
        openBarPopup(t, false);
    }
}

void mouse(Tracker& t, UINT msg, POINT pt) {
    Hit h = hitTest(t, pt);
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        pointAt(t, h, t.buttonDown);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        t.buttonDown = true;
        t.dragged = false;
        if (h.depth < 0 && h.barItem < 0) {
            t.done = true;   // a click outside the menu closes it
        } else if (h.barItem >= 0 && h.barItem == t.barSel && !t.levels.empty()) {
            t.done = true;   // a click on the open item closes it again
        } else if (h.barItem >= 0 && t.levels.empty()) {
            // For a bar item that is a command, no popup opens here; it is only selected, and its
            // command waits for the button's release.
            setBarSel(t, h.barItem);
            openBarPopup(t, false);
        } else {
            pointAt(t, h, true);
        }
        return;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: {
        t.buttonDown = false;
        if (h.depth >= 0) {
            if (h.item >= 0) {
                Level& l = t.levels[h.depth];
                Menu* m = levelMenu(l);
                const Item& item = m->items[h.item];
                // Letting go on a popup item or a separator leaves the menu open.
                if (!item.separator() && !item.isPopup()) choose(t, l, item);
            }
        } else if (h.barItem >= 0) {
            Item* item = nullptr;
            // The release must fall on the bar item that is still selected; elsewhere on the bar
            // it chooses nothing.
            if (h.barItem == t.barSel && barItemIsCommand(t, h.barItem, &item)) {
                Level none;
                choose(t, none, *item);
            }
        } else if (t.dragged) {
            t.done = true;   // let go off the menu after dragging through it
        }
        return;
    }
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        if (h.depth < 0 && h.barItem < 0) t.done = true;
        return;
    }
}

bool mousePoint(const MSG& m, POINT& pt) {
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
        // The casts keep the sign: with the capture set, a point left of the client area comes as
        // 0xFFFE and must read as -2. Client messages are then converted to the screen, while the
        // non-client ones below carry screen points already.
        pt = {(short)LOWORD(m.lParam), (short)HIWORD(m.lParam)};
        if (IsWindow(m.hwnd)) ClientToScreen(m.hwnd, &pt);
        return true;
    }
    if (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCRBUTTONUP) {
        pt = {(short)LOWORD(m.lParam), (short)HIWORD(m.lParam)};
        return true;
    }
    return false;
}

// g_tracker is set before anything opens so that popups can paint, and the capture brings the
// owner the mouse from outside its windows. WM_INITMENU comes before start, letting the owner
// adjust the menu before it is shown; as it may also destroy the window, the owner is checked
// again.
void run(Tracker& t, HMENU initMenu, const std::function<void()>& start) {
    g_tracker = &t;
    SetCapture(t.owner);
    SendMessage(t.owner, WM_INITMENU, initMenu, 0);
    if (IsWindow(t.owner)) start();
    bool quit = false;
    int quitCode = 0;
    while (!t.done && IsWindow(t.owner)) {
        // Nothing is selected or open, for instance when a lone popup could not be created; the
        // loop would otherwise swallow input with no menu to be seen.
        if (t.barSel == -1 && t.levels.empty()) break;
        MSG m;
        if (!GetMessage(&m, 0, 0, 0)) {
            quit = true;
            // WM_QUIT was meant for the program's own loop. It is kept until the menu has been
            // cleaned up and then posted again with the same code.
            quitCode = (int)m.wParam;
            break;
        }
        POINT pt;
        switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (!keyDown(t, m.wParam, m.lParam)) TranslateMessage(&m);
            continue;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_DEADCHAR:
            // Key releases are dropped, so that letting go of Alt does not reach the window as a
            // new menu request.
            continue;
        case WM_CHAR:
        case WM_SYSCHAR:
            character(t, m.wParam);
            continue;
        }
        if (mousePoint(m, pt)) {
            mouse(t, m.message, pt);
            continue;
        }
        // Paint, timer and other messages still reach their windows while the menu is open.
        DispatchMessage(&m);
    }
    closeLevelsFrom(t, 0);
    // Cleared before the closing messages, so a handler that opens another menu is not refused.
    g_tracker = nullptr;
    if (IsWindow(t.owner)) {
        setBarHighlight(t.owner, -1);
        if (GetCapture() == t.owner) ReleaseCapture();
        // Flags of 0xFFFF with a menu of 0 tell the owner that the menu has closed. The command
        // after it is posted, not sent, so its handler runs when this loop has returned.
        SendMessage(t.owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
        if (t.chosen)
            PostMessage(t.owner, t.systemCommand ? WM_SYSCOMMAND : WM_COMMAND, t.command, 0);
    }
    if (quit) PostQuitMessage(quitCode);
}

// A disabled frame, such as one behind a modal dialog, gets no menu.
bool usable(HWND frame) { return frame && IsWindow(frame) && IsWindowEnabled(frame) && !g_tracker; }

}  // namespace

void trackBar(HWND hwnd, POINT screenPt) {
    HWND frame = w16user::frameWindowOf(hwnd);
    if (!usable(frame)) return;
    Tracker t;
    t.owner = frame;
    t.bar = GetMenu(frame);
    if (!t.bar) return;
    Hit h = hitTest(t, screenPt);
    if (h.barItem < 0) return;
    // The press that led here has been read already, so the loop must be told the button is down
    // for a drag into the popup to count.
    t.buttonDown = true;
    run(t, t.bar, [&] {
        setBarSel(t, h.barItem);
        openBarPopup(t, false);
    });
}

void keyActivate(HWND hwnd, UINT key) {
    HWND frame = w16user::frameWindowOf(hwnd);
    if (!usable(frame)) return;
    Tracker t;
    t.owner = frame;
    t.bar = GetMenu(frame);
    bool hasSystem = (GetWindowLong(frame, GWL_STYLE) & WS_SYSMENU) != 0;
    int first = -1;
    if (Menu* m = menuOf(t.bar))
        for (int i = 0; i < (int)m->items.size() && first < 0; ++i)
            if (!m->items[i].separator()) first = i;
    unsigned want = foldKey(key & 0xFF);
    int target = -1;
    bool open = true;
    if (key == 0) {
        // Alt or F10 alone selects the first bar item without opening it. With no bar item to
        // select, the system menu is opened instead, as nothing on the bar could show the
        // selection.
        target = first >= 0 ? first : (hasSystem ? kSystemItem : -1);
        open = first < 0;
    } else if (key == ' ') {
        target = hasSystem ? kSystemItem : -1;
    } else if (Menu* m = menuOf(t.bar)) {
        for (int i = 0; i < (int)m->items.size() && target < 0; ++i)
            if (!m->items[i].separator() && mnemonicOf(m->items[i].text) == want) target = i;
    }
    if (target == -1) {
        if (key) MessageBeep(0);
        return;
    }
    // A window without a bar passes its system menu to WM_INITMENU.
    run(t, t.bar ? t.bar : systemMenuFor(frame), [&] {
        setBarSel(t, target);
        if (open) openOrChooseBar(t);
    });
}

}  // namespace w16menu

// Returns when the menu has closed, and TRUE says only that it ran: a chosen command reaches the
// owner later as a posted WM_COMMAND.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect) {
    using namespace w16menu;
    if (!menuOf(menu) || !IsWindow(owner) || g_tracker) return FALSE;
    Tracker t;
    t.owner = owner;
    // If the button that called up the menu is still held, moving into the popup counts as a drag
    // and the release can choose an item.
    t.buttonDown = GetKeyState(VK_LBUTTON) < 0;
    run(t, menu, [&] {
        // Measured inside the start step, after WM_INITMENU may have changed the items. For x =
        // 200 and a popup 80 wide, right alignment gives 120 and centring 160.
        PopupLayout l = layoutPopup(menu);
        int left = x;
        if (flags & kAlignRight) left = x - l.size.cx;
        else if (flags & kAlignCenter) left = x - l.size.cx / 2;
        openLevel(t, menu, 0, false, left, y, x, y);
    });
    return TRUE;
}
