// Menus as objects: creation from resources, the item calls, the window's bar and system menu.
#include <cstdio>
#include <cstring>
#include <map>

#include "host/host.h"
#include "menu_internal.h"
#include "menu_model.h"
#include "user/core/resources_internal.h"

namespace w16menu {

namespace {

// Keeps menus as entries in one map from handle to items and builds the menu calls on it. A popup
// item holds its popup's handle, so a tree is followed by lookups through menuOf, and a stale
// handle finds nothing. The item calls use locate to get the menu and index they work on; resource
// menus and the standard system menu are put together with newMenu and AppendMenu. A second map
// ties windows to their system menus, while a bar's handle lies in its window's id word.
std::map<HMENU, Menu>& menus() {
    static std::map<HMENU, Menu> m;
    return m;
}
std::map<HWND, HMENU>& systemMenus() {
    static std::map<HWND, HMENU> m;
    return m;
}

// Menu handles live in a range of their own, so that a stray window handle is never taken
// for a menu.
constexpr HMENU kFirstHandle = 0x7001, kLastHandle = 0x7FFF;

// The search goes on from the last handle given out, so a freed one comes back only after the
// range has wrapped. The loop tries 0x7FFF - 0x7001 + 1 = 4095 handles; with all of them live the
// result is 0.
HMENU newMenu(bool popup) {
    static HMENU next = kFirstHandle;
    auto& all = menus();
    for (int tries = 0; tries <= kLastHandle - kFirstHandle; ++tries) {
        HMENU h = next;
        next = next == kLastHandle ? kFirstHandle : next + 1;
        if (!all.count(h)) {
            all[h].popup = popup;
            return h;
        }
    }
    return 0;
}

// The items are moved out and the entry erased before the popups are visited, so a menu that
// contains itself ends the recursion at the failed lookup.
void destroyTree(HMENU h) {
    auto it = menus().find(h);
    if (it == menus().end()) return;
    std::vector<Item> items = std::move(it->second.items);
    menus().erase(it);
    for (auto& item : items)
        if (item.isPopup()) destroyTree(item.id);
}

// The menu's own items win over those of its popups, which are searched afterwards in order. A
// popup item never matches, since its id is a handle; the depth limit ends the search in menus
// that contain each other.
Where locateIn(HMENU h, UINT id, int depth) {
    Menu* m = menuOf(h);
    if (!m || depth > 16) return {};
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item& item = m->items[i];
        if (!item.isPopup() && !item.separator() && item.id == id) return {m, h, (int)i};
    }
    for (auto& item : m->items)
        if (item.isPopup()) {
            Where w = locateIn(item.id, id, depth + 1);
            if (w.menu) return w;
        }
    return {};
}

HMENU buildMenu(const std::vector<w16res::MenuItem>& items, bool popup) {
    HMENU h = newMenu(popup);
    if (!h) return 0;
    for (auto& item : items) {
        if (!item.popup.empty()) {
            HMENU sub = buildMenu(item.popup, true);
            AppendMenu(h, MF_POPUP | (item.flags & ~MF_POPUP), sub, item.text);
        } else if (!item.text || (item.flags & MF_SEPARATOR)) {
            AppendMenu(h, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenu(h, item.flags, item.id, item.text);
        }
    }
    return h;
}

// What an item becomes from the flags, id and text of AppendMenu, InsertMenu and ModifyMenu.
Item makeItem(UINT flags, UINT id, LPCSTR text) {
    Item item;
    item.flags = flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP |
                          MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
    item.id = (flags & MF_SEPARATOR) ? 0 : id;
    // For a bitmap or owner-drawn item the pointer is a handle or the program's own data, so it
    // must not be read as a string; the text stays empty.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text && !IS_INTRESOURCE(text))
        item.text = text;
    return item;
}

}  // namespace

// The pointer leads into the map: adding other menus leaves it valid, destroying this one does
// not. Look the handle up again after a call that may have run the program's code.
Menu* menuOf(HMENU h) {
    auto it = menus().find(h);
    return it == menus().end() ? nullptr : &it->second;
}

// A position counts in h alone, while a command may be found in a popup below it. Callers must
// therefore change the menu in the result, not the one they asked about.
Where locate(HMENU h, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) {
        Menu* m = menuOf(h);
        if (!m || item >= m->items.size()) return {};
        return {m, h, (int)item};
    }
    return locateIn(h, item, 0);
}

// The states are worked out anew on each call. A maximised window with both boxes gets Restore and
// Minimize, with Move, Size and Maximize greyed; Close and Switch To are left as they are.
HMENU systemMenuFor(HWND hwnd) {
    HMENU h = GetSystemMenu(hwnd, FALSE);
    if (!h) return 0;
    DWORD style = GetWindowLong(hwnd, GWL_STYLE);
    bool sized = IsIconic(hwnd) || IsZoomed(hwnd);
    auto state = [&](UINT cmd, bool on) {
        EnableMenuItem(h, cmd, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    state(SC_RESTORE, sized);
    state(SC_MOVE, !IsZoomed(hwnd));
    state(SC_SIZE, (style & WS_THICKFRAME) && !sized);
    state(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !IsIconic(hwnd));
    state(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !IsZoomed(hwnd));
    return h;
}

// Must run while the handle still names a window, since GetMenu needs that to find the bar. A
// child stops after its system menu, because its id word is a number and not a menu.
void destroyWindowMenu(HWND hwnd) {
    auto it = systemMenus().find(hwnd);
    if (it != systemMenus().end()) {
        destroyTree(it->second);
        systemMenus().erase(it);
    }
    if (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) return;
    HMENU bar = GetMenu(hwnd);
    if (menuOf(bar)) destroyTree(bar);
}

HMENU standardSystemMenu() {
    HMENU h = newMenu(true);
    AppendMenu(h, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(h, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(h, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(h, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(h, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(h, MF_SEPARATOR, 0, nullptr);
    AppendMenu(h, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    AppendMenu(h, MF_SEPARATOR, 0, nullptr);
    AppendMenu(h, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
    return h;
}

void registerMenus() {
    w16user::FrameExtras extras;
    extras.barHeight = barHeight;
    extras.paintBar = paintBar;
    extras.trackBar = trackBar;
    extras.keyActivate = keyActivate;
    extras.loadMenu = LoadMenu;
    extras.destroyWindowMenu = destroyWindowMenu;
    w16user::setFrameExtras(extras);
}

}  // namespace w16menu

using namespace w16menu;

HMENU CreateMenu() { return newMenu(false); }
HMENU CreatePopupMenu() { return newMenu(true); }

BOOL DestroyMenu(HMENU menu) {
    if (!menuOf(menu)) return FALSE;
    destroyTree(menu);
    return TRUE;
}

// Each call builds a new tree from the resource, so two windows with the same menu can check and
// grey their items independently.
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR name) {
    const w16res::Menu* m = w16res::findMenu(name);
    return m ? buildMenu(m->items, false) : 0;
}

// A top-level window keeps its menu where a child keeps its id, as on the real platform.
HMENU GetMenu(HWND hwnd) {
    if (!IsWindow(hwnd) || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return 0;
    HMENU h = GetWindowWord(hwnd, GWW_ID);
    return menuOf(h) ? h : 0;
}

// A menu of 0 takes the bar away. The former menu is not freed here; SWP_FRAMECHANGED has the
// frame worked out anew, since the bar's height may have changed.
BOOL SetMenu(HWND hwnd, HMENU menu) {
    if (!IsWindow(hwnd) || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return FALSE;
    if (menu && !menuOf(menu)) return FALSE;
    SetWindowWord(hwnd, GWW_ID, menu);
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = menuOf(menu);
    if (!m || position < 0 || position >= (int)m->items.size()) return 0;
    const Item& item = m->items[position];
    return item.isPopup() ? item.id : 0;
}

// Reverting drops the window's copy and returns 0; the next call without it builds a standard menu
// again. A stored handle that DestroyMenu has freed meanwhile is replaced the same way.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    if (!IsWindow(hwnd)) return 0;
    auto& sys = systemMenus();
    auto it = sys.find(hwnd);
    if (revert) {
        if (it != sys.end()) {
            destroyTree(it->second);
            sys.erase(it);
        }
        return 0;
    }
    if (it != sys.end() && menuOf(it->second)) return it->second;
    HMENU h = standardSystemMenu();
    sys[hwnd] = h;
    return h;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = menuOf(menu);
    return m ? (int)m->items.size() : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = menuOf(menu);
    if (!m || position < 0 || position >= (int)m->items.size()) return (UINT)-1;
    const Item& item = m->items[position];
    return item.isPopup() ? (UINT)-1 : item.id;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    Where w = locate(menu, id, flags);
    if (!w.menu) return (UINT)-1;
    const Item& item = w.menu->items[w.index];
    UINT state = item.flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP |
                               MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP);
    // A popup item tells its number of items in the high byte.
    if (item.isPopup()) {
        Menu* sub = menuOf(item.id);
        // A greyed popup item with three items gives 0x11 in the low byte and 3 in the high one,
        // 0x0311. Flags above the low byte are dropped to make room for the number.
        state = (UINT)((state & 0xFF) | ((sub ? sub->items.size() & 0xFF : 0) << 8));
    }
    return state;
}

int GetMenuString(HMENU menu, UINT id, LPSTR out, int size, UINT flags) {
    Where w = locate(menu, id, flags);
    if (!w.menu) {
        if (out && size > 0) out[0] = 0;
        return 0;
    }
    const std::string& text = w.menu->items[w.index].text;
    if (!out || size <= 0) return (int)text.size();
    // One byte is kept for the closing zero: "&Close" into a buffer of 5 gives "&Clo" and returns
    // 4.
    size_t n = text.size() < (size_t)size - 1 ? text.size() : (size_t)size - 1;
    memcpy(out, text.data(), n);
    out[n] = 0;
    return (int)n;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
    Menu* m = menuOf(menu);
    if (!m) return FALSE;
    if ((flags & MF_POPUP) && !menuOf(id)) return FALSE;
    m->items.push_back(makeItem(flags, id, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
    if ((flags & MF_POPUP) && !menuOf(id)) return FALSE;
    Menu* m = menuOf(menu);
    if (!m) return FALSE;
    if ((flags & MF_BYPOSITION) && (position == (UINT)-1 || position >= m->items.size())) {
        m->items.push_back(makeItem(flags, id, text));
        return TRUE;
    }
    Where w = locate(menu, position, flags);
    if (!w.menu) return FALSE;
    w.menu->items.insert(w.menu->items.begin() + w.index, makeItem(flags, id, text));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
    if ((flags & MF_POPUP) && !menuOf(id)) return FALSE;
    Where w = locate(menu, position, flags);
    if (!w.menu) return FALSE;
    Item old = w.menu->items[w.index];
    w.menu->items[w.index] = makeItem(flags, id, text);
    // The replaced item's popup is freed unless the new item carries the same handle, as when only
    // the text or the flags change.
    if (old.isPopup() && !(w.menu->items[w.index].isPopup() && old.id == id)) destroyTree(old.id);
    return TRUE;
}

// Deleting frees the popup under the item; removing leaves it alive, so that the program can
// attach it elsewhere or destroy it itself.
static BOOL removeItem(HMENU menu, UINT position, UINT flags, bool destroy) {
    Where w = locate(menu, position, flags);
    if (!w.menu) return FALSE;
    Item old = w.menu->items[w.index];
    w.menu->items.erase(w.menu->items.begin() + w.index);
    if (destroy && old.isPopup()) destroyTree(old.id);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return removeItem(menu, position, flags, true);
}
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return removeItem(menu, position, flags, false);
}

BOOL CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    Where w = locate(menu, id, flags);
    if (!w.menu) return -1;
    UINT& f = w.menu->items[w.index].flags;
    BOOL previous = (f & MF_CHECKED) ? MF_CHECKED : MF_UNCHECKED;
    f = (flags & MF_CHECKED) ? (f | MF_CHECKED) : (f & ~MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    Where w = locate(menu, id, flags);
    if (!w.menu) return -1;
    UINT& f = w.menu->items[w.index].flags;
    BOOL previous = f & (MF_GRAYED | MF_DISABLED);
    // MF_ENABLED is 0, so passing it clears both bits. A missing item gives -1 above, which no
    // earlier state can equal.
    f = (f & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

void DrawMenuBar(HWND hwnd) {
    if (!GetMenu(hwnd)) return;
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
