// The window system's changes said to the accessibility room: each message a window procedure
// has answered is looked at (only while a reader is connected), and what it changed (a window
// made, shown, renamed, focused, activated or destroyed, a check, a menu opened or an item
// selected, an edit's text and caret, a table's rows) becomes the event a reader expects.
// Edits and tables are compared with what was last said of them when the program next waits,
// and before a focus change, so that events keep the order of what happened.
#include <map>
#include <set>

#include "user/links/access_nodes.h"
#include "host/host.h"
#include "kernel/kernel.h"
#include "user/core/core_internal.h"
#include "user/dialogs/dialog_internal.h"
#include "user/menus/menu_model.h"

namespace w16user {

using w16access::Key;
using w16access::Kind;
using w16access::Role;

bool accessAlert(HWND hwnd) { return w16dlg::isMessageBox(hwnd); }

namespace {

struct EditState {
    std::string text;   // UTF-8
    int caret = 0;
};
std::map<HWND, EditState> g_edits;
struct TableState {
    w16access::TableSize size;
    std::string shown;   // the shown rows' texts
};
std::map<HWND, TableState> g_tables;
std::set<HWND> g_dirty;
bool g_flushing = false;

int characters(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

bool isEdit(Window* w) {
    Role r = classify(w);
    return r == Role::Text || r == Role::MultiLineText;
}

EditState editNow(Window* w) {
    EditState s;
    s.text = w16host::big5ToUtf8(shownText(w));
    int start = 0, end = 0;
    accessSelection(Key{Kind::Window, (uint32_t)w->hwnd}, start, end);
    s.caret = end;
    return s;
}

TableState tableNow(HWND table) {
    TableState s;
    s.size = accessTableSize(table);
    Key cell{Kind::Cell, (uint32_t)table};
    for (int r = 0; r < s.size.shown; r++)
        for (int c = 0; c < s.size.columns; c++) {
            cell.a = s.size.firstShown + r;
            cell.b = c;
            s.shown += accessText(cell) + '\t';
        }
    return s;
}

// What changed in an edit since it was last said: the characters taken out, then put in.
void flushEdit(HWND h, EditState& was) {
    Window* w = win(h);
    if (!w) return;
    EditState now = editNow(w);
    Key key{Kind::Window, (uint32_t)h};
    if (now.text != was.text) {
        const std::string &a = was.text, &b = now.text;
        size_t prefix = 0;
        while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) prefix++;
        while (prefix > 0 && (a[prefix] & 0xC0) == 0x80) prefix--;   // a character's start
        size_t suffix = 0;
        while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
               a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
            suffix++;
        while (suffix > 0 && (a[a.size() - suffix] & 0xC0) == 0x80) suffix--;
        int position = characters(a.substr(0, prefix));
        std::string removed = a.substr(prefix, a.size() - prefix - suffix);
        std::string inserted = b.substr(prefix, b.size() - prefix - suffix);
        if (!removed.empty()) w16access::textRemoved(key, position, removed);
        if (!inserted.empty()) w16access::textInserted(key, position, inserted);
    }
    if (now.caret != was.caret || now.text != was.text) w16access::caretMoved(key, now.caret);
    was = now;
}

void flushTable(HWND h, TableState& was) {
    if (!win(h)) return;
    TableState now = tableNow(h);
    bool rows = now.size.rows != was.size.rows || now.size.columns != was.size.columns ||
                (now.size.firstShown == was.size.firstShown && now.shown != was.shown);
    if (rows || now.size.firstShown != was.size.firstShown || now.shown != was.shown)
        w16access::tableChanged(Key{Kind::Table, (uint32_t)h}, rows);
    was = now;
}

// A table's window that took the focus itself: said when the program next waits, if it still
// has it (a click on a cell gives it the focus only on the way to the cell).
HWND g_tableFocus = 0;

void flush() {
    if (g_flushing) return;
    if (HWND table = g_tableFocus) {
        g_tableFocus = 0;
        if (focusWindow() == table) w16access::focused(Key{Kind::Table, (uint32_t)table});
    }
    if (g_dirty.empty()) return;
    g_flushing = true;
    std::set<HWND> dirty;
    dirty.swap(g_dirty);
    for (HWND h : dirty) {
        if (auto e = g_edits.find(h); e != g_edits.end()) flushEdit(h, e->second);
        if (auto t = g_tables.find(h); t != g_tables.end()) flushTable(h, t->second);
    }
    g_flushing = false;
}

bool changesText(UINT msg) {
    switch (msg) {
    case WM_CHAR: case WM_KEYDOWN: case WM_SETTEXT: case WM_CUT: case WM_PASTE: case WM_CLEAR:
    case WM_UNDO: case EM_UNDO: case EM_REPLACESEL: return true;
    default: return false;
    }
}

// The node that has the keyboard when hwnd has it: a table's window holding it itself is its
// table, whose rows the keys move through.
bool focusKeyOf(HWND hwnd, Key& out) {
    Window* w = win(hwnd);
    if (w && isTopLevel(w) && isAccessTable(w)) {
        out = Key{Kind::Table, (uint32_t)hwnd};
        return true;
    }
    return accessKeyOf(hwnd, out);
}

Key parentKeyOf(Window* w) {
    if (isTopLevel(w)) return Key{Kind::Window, 0};   // the application
    return Key{Kind::Window, (uint32_t)w->parent->hwnd};
}

void created(HWND h) {
    Window* w = win(h);
    Key key;
    if (!w || !accessKeyOf(h, key) || key.kind != Kind::Window) return;
    if (isEdit(w)) g_edits[h] = editNow(w);
    if (isAccessTable(w)) g_tables[h] = tableNow(h);
    w16access::childAdded(parentKeyOf(w), key);
}

void destroyed(HWND h) {
    flush();
    Window* w = win(h);
    g_edits.erase(h);
    g_tables.erase(h);
    g_dirty.erase(h);
    if (!w) return;
    Key key{Kind::Window, (uint32_t)h};
    w16access::childRemoved(parentKeyOf(w), key);
    accessForgetWindow(h);
}

void menuSelected(HWND owner, WPARAM item, LPARAM lParam) {
    HMENU menu = (HMENU)HIWORD(lParam);
    if (LOWORD(lParam) == 0xFFFF && !menu) {
        // The menu closed: the focus is where it was.
        Key key;
        if (focusKeyOf(focusWindow(), key)) w16access::focused(key);
        return;
    }
    w16menu::Menu* m = w16menu::menuOf(menu);
    if (!m) return;
    for (size_t i = 0; i < m->items.size(); i++)
        if (m->items[i].id == item && !m->items[i].separator()) {
            w16access::focused(Key{Kind::MenuItem, (uint32_t)owner, (uint32_t)menu, (int32_t)i});
            return;
        }
}

void menuOpened(HWND owner, HMENU popup) {
    Window* w = win(owner);
    if (!w) return;
    w16menu::Menu* bar = w16menu::menuOf(w->id);
    if (!bar) return;
    for (size_t i = 0; i < bar->items.size(); i++)
        if (bar->items[i].isPopup() && (HMENU)bar->items[i].id == popup) {
            Key item{Kind::MenuItem, (uint32_t)owner, (uint32_t)w->id, (int32_t)i};
            w16access::stateChanged(item, w16access::Visible, true);
            w16access::focused(item);
        }
}

void checkChanged(HWND h) {
    Key key;
    Window* w = win(h);
    if (!w || !accessKeyOf(h, key)) return;
    bool checked = SendMessage(h, BM_GETCHECK, 0, 0) != 0;
    w16access::stateChanged(key, w16access::Checked, checked);
}

void observe(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (g_flushing) return;
    switch (msg) {
    case WM_CREATE: created(h); return;
    case WM_DESTROY: destroyed(h); return;
    case WM_SETFOCUS: {
        // A top-level window holds the focus only on its way to a control (its activation is
        // what a reader says of it), but for a table's, which is its table.
        g_tableFocus = 0;
        flush();
        Key key;
        Window* w = win(h);
        if (w && isTopLevel(w) && isAccessTable(w)) g_tableFocus = h;
        else if (w && !isTopLevel(w) && accessKeyOf(h, key)) w16access::focused(key);
        return;
    }
    case WM_ACTIVATE:
        if (Window* w = win(h); w && isTopLevel(w))
            w16access::activated(Key{Kind::Window, (uint32_t)h}, LOWORD(wParam) != WA_INACTIVE);
        return;
    case WM_SHOWWINDOW:
    case WM_ENABLE: {
        Key key;
        if (accessKeyOf(h, key))
            w16access::stateChanged(key, msg == WM_ENABLE ? w16access::Enabled : w16access::Visible,
                                    wParam != 0);
        return;
    }
    case WM_SETTEXT: {
        // A table's cells are rewritten as it scrolls: the table says what changed, once.
        Window* w = win(h);
        if (w && w->parent && g_tables.count(w->parent->hwnd)) {
            g_dirty.insert(w->parent->hwnd);
            return;
        }
        Key key;
        if (accessKeyOf(h, key)) w16access::nameChanged(key);
        break;
    }
    case WM_INITMENUPOPUP: menuOpened(h, (HMENU)wParam); return;
    case WM_MENUSELECT: menuSelected(h, wParam, lParam); return;
    case BM_SETCHECK:   // EM_SETSEL to an edit
        if (!g_edits.count(h)) {
            checkChanged(h);
            return;
        }
        break;
    default: break;
    }
    auto edit = g_edits.find(h);
    if (edit != g_edits.end() && changesText(msg)) {
        // Said at once, a key at a time, as typed: a busy program's keys are not run together.
        g_flushing = true;
        flushEdit(h, edit->second);
        g_flushing = false;
        return;
    }
    if (edit != g_edits.end() || g_tables.count(h)) g_dirty.insert(h);
}

}  // namespace

void registerAccess() {
    w16access::Hooks hooks;
    hooks.appName = w16::moduleName();
    hooks.tops = accessTops;
    hooks.children = accessChildren;
    hooks.parent = accessParent;
    hooks.describe = accessDescribe;
    hooks.text = accessText;
    hooks.selection = accessSelection;
    hooks.press = accessPress;
    hooks.focus = accessFocus;
    hooks.replace = accessReplace;
    hooks.clipboard = accessClipboard;
    hooks.value = accessValue;
    hooks.tableSize = [](const Key& k) { return accessTableSize(k.window); };
    hooks.columnName = accessColumnName;
    hooks.beforeServing = flush;
    hooks.sayCurrent = [] {
        if (Window* w = win(activeWindow()); w && isTopLevel(w))
            w16access::activated(Key{Kind::Window, (uint32_t)w->hwnd}, true);
        Key key;
        if (focusKeyOf(focusWindow(), key)) w16access::focused(key);
    };
    if (!w16access::start(std::move(hooks))) return;
    setSentObserver(observe);
    setKeyObserver([](const w16host::Event& e) {
        w16access::KeyEvent key;
        key.press = e.kind == w16host::EventKind::KeyDown;
        key.keysym = e.keysym;
        key.name = e.keyName;
        key.keycode = e.keycode;
        key.shift = e.mods & w16host::ModShift;
        key.ctrl = e.mods & w16host::ModCtrl;
        key.alt = e.mods & w16host::ModAlt;
        return w16access::keyEvent(key);
    });
}

}  // namespace w16user
