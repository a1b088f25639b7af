// What the accessibility room asks of the window system: the nodes of the window tree (windows,
// their menu bars and items, scroll bars, and a long table's cells), what each is, and a
// reader's doings done with the messages a person's clicks and typing send.
#include <algorithm>
#include <map>

#include "user/links/access_nodes.h"
#include "host/host.h"
#include "kernel/kernel.h"
#include "user/core/core_internal.h"
#include "user/menus/menu_internal.h"
#include "user/menus/menu_model.h"

namespace w16user {

using w16access::Info;
using w16access::Key;
using w16access::Kind;
using w16access::Role;

namespace {

// Kind and handle are enough to name a window. The other kinds use the rest of the key: a menu
// item has its menu and its index in a, a scroll bar has SB_VERT or SB_HORZ in a, and a cell has
// its row in a and its column in b.
Key windowKey(HWND h) { return Key{Kind::Window, (uint32_t)h}; }

bool isMenuPopup(const Window* w) { return w->cls && w->cls->name == "#32768"; }

// The window system's own pieces, read through what they belong to: a menu's popup (its menu
// items) and a minimized window's title (the window).
bool isSystemPart(const Window* w) {
    return w->cls && (w->cls->name == "#32768" || w->cls->name == "#32772");
}

// For captions and menu text, which pass through labelOf first. Text a person typed is converted
// with big5ToUtf8 alone, so that it comes out as it stands.
std::string utf8(const std::string& big5) { return w16host::big5ToUtf8(labelOf(big5).shown); }

// Characters in the first bytes of Big5 text: offsets a reader counts.
int charsIn(const std::string& big5, int bytes) {
    int n = 0;
    // A byte from 0x81 up takes the next one with it, unless it is the last byte, which counts
    // alone. For "A", a two-byte character and "B", 3 bytes give 2 characters; 2 bytes, which end
    // inside the pair, also give 2.
    for (int i = 0; i < bytes && i < (int)big5.size(); n++)
        i += ((unsigned char)big5[i] >= 0x81 && i + 1 < (int)big5.size()) ? 2 : 1;
    return n;
}

// The way back from charsIn, for offsets sent to an edit: in the same text 2 characters give 3
// bytes. A count past the end gives the whole length, and a negative one gives 0.
int bytesOf(const std::string& big5, int chars) {
    int i = 0;
    for (int n = 0; n < chars && i < (int)big5.size(); n++)
        i += ((unsigned char)big5[i] >= 0x81 && i + 1 < (int)big5.size()) ? 2 : 1;
    return std::min(i, (int)big5.size());
}

// The table's own window procedure fills in t; zero from it means no such cell. t.text points at
// the local buffer and must not be used after the return, so callers wanting the characters pass
// text, and those wanting only the cell's window or check pass null. Row -1 asks for a column's
// heading.
bool cellOf(HWND table, long row, int column, ACCESSTABLE& t, std::string* text) {
    char buffer[512] = "";
    t = ACCESSTABLE{};
    t.what = ACCT_CELL;
    t.row = row;
    t.column = column;
    t.text = buffer;
    t.size = sizeof buffer;
    Window* w = win(table);
    if (!w || !send(w, WM_ACCESSTABLE, 0, (LPARAM)&t)) return false;
    // Ends the text whatever the table wrote, so that the copy reads 511 bytes at most.
    buffer[sizeof buffer - 1] = 0;
    if (text) *text = buffer;
    return true;
}

// The key holds a position, not a pointer, and is looked up afresh at each call: null when the
// menu is gone or has become shorter. The pointer leads into the menu's own items, so it should
// not be kept while the menu may change.
w16menu::Item* menuItem(const Key& k) {
    w16menu::Menu* m = w16menu::menuOf((HMENU)k.menu);
    return m && k.a >= 0 && k.a < (int)m->items.size() ? &m->items[k.a] : nullptr;
}

// The item of the window's bar (or its popups) whose popup is menu.
bool itemOpening(HMENU in, HMENU menu, uint32_t owner, Key& out, int depth = 0) {
    w16menu::Menu* m = w16menu::menuOf(in);
    // The depth limit ends the search even if a menu is reached again through its own popups.
    if (!m || depth > 8) return false;
    for (size_t i = 0; i < m->items.size(); i++) {
        const w16menu::Item& item = m->items[i];
        if (!item.isPopup()) continue;
        // The id of a popup item is the handle of the menu it opens, not a command.
        if ((HMENU)item.id == menu) {
            out = Key{Kind::MenuItem, owner, (uint32_t)in, (int32_t)i};
            return true;
        }
        if (itemOpening((HMENU)item.id, menu, owner, out, depth + 1)) return true;
    }
    return false;
}

std::vector<Key> menuChildren(HMENU menu, uint32_t owner) {
    std::vector<Key> out;
    // The index counts separators although they are left out, because menuItem uses it directly in
    // the menu's items: Open, a separator and Exit give 0 and 2.
    if (w16menu::Menu* m = w16menu::menuOf(menu))
        for (size_t i = 0; i < m->items.size(); i++)
            if (!m->items[i].separator()) out.push_back(Key{Kind::MenuItem, owner, (uint32_t)menu, (int32_t)i});
    return out;
}

// The style is tested before the id is used: w->id is a menu handle only in a window that is not a
// child, and in a child it is the control's number.
bool hasMenuBar(const Window* w) { return isTopLevel(w) && !(w->style & WS_CHILD) && w->id && w16menu::menuOf(w->id); }

// The preceding label of a control: what names an edit, as a person reads the form.
std::string labelBefore(Window* w) {
    if (!w->parent) return "";
    std::string label;
    // Children are taken in order and the latest label wins, so two edits after one label both get
    // its name. A label that follows the edit is not considered.
    for (Window* c : w->parent->children) {
        if (c == w) return label;
        if (classify(c) == Role::Label) label = c->text;
    }
    return "";
}

std::vector<Key> windowChildren(Window* w) {
    std::vector<Key> out;
    if (hasMenuBar(w)) out.push_back(Key{Kind::MenuBar, (uint32_t)w->hwnd});
    // A table stands in for the window's children, which are its cells and would otherwise be met
    // twice.
    if (isAccessTable(w)) {
        out.push_back(Key{Kind::Table, (uint32_t)w->hwnd});
    } else {
        for (Window* c : w->children) out.push_back(windowKey(c->hwnd));
    }
    // Edits are given no scroll bar nodes, even when they show bars.
    Role role = classify(w);
    if (role != Role::Text && role != Role::MultiLineText)
        for (int bar : {SB_VERT, SB_HORZ})
            if (barShown(w, bar)) out.push_back(Key{Kind::ScrollBar, (uint32_t)w->hwnd, 0, bar});
    return out;
}

bool describeWindow(Window* w, Info& info) {
    // Asking for the role or the check runs the program's window procedure, which may destroy the
    // window. The reference notices this, and w must not be read after such a call until gone()
    // has been asked.
    WindowRef ref(w);
    Role role = classify(w);
    if (ref.gone()) return false;
    info.role = role;
    // An edit's text is its content, not its name, so the label before it serves as the name.
    std::string text = role == Role::Text || role == Role::MultiLineText ? labelBefore(w) : w->text;
    info.name = utf8(text);
    if (isTopLevel(w) && info.name.empty()) info.name = w16::moduleName();
    unsigned s = 0;
    if (!(w->style & WS_DISABLED)) s |= w16access::Enabled;
    if (w->style & WS_VISIBLE) s |= w16access::Visible;
    // Visible is the window's own style bit; Showing is decided by reallyVisible, so a window can
    // have the first without the second.
    if (reallyVisible(w)) s |= w16access::Showing;
    bool control = role == Role::Text || role == Role::MultiLineText || role == Role::PushButton ||
                   role == Role::CheckBox || role == Role::RadioButton;
    if (control || isTopLevel(w)) s |= w16access::Focusable;
    if (focusWindow() == w->hwnd) s |= w16access::Focused;
    if (activeWindow() == w->hwnd) s |= w16access::Active;
    if (role == Role::CheckBox || role == Role::RadioButton) {
        s |= w16access::Checkable;
        // Any value but zero counts as checked, including the third state of a three-state box.
        if (send(w, BM_GETCHECK, 0, 0)) s |= w16access::Checked;
        if (ref.gone()) return false;
    }
    if ((role == Role::Text || role == Role::MultiLineText) && !(w->style & ES_READONLY))
        s |= w16access::Editable;
    // A modal dialog keeps its owner disabled while it is up. One whose owner still takes input is
    // therefore not called modal.
    if ((role == Role::Dialog || role == Role::Alert) && w->owner && !IsWindowEnabled(w->owner))
        s |= w16access::Modal;
    info.states = s;
    info.rect = w->rect;
    info.top = (uint32_t)topLevelOf(w)->hwnd;
    info.text = role == Role::Text || role == Role::MultiLineText || role == Role::Label;
    info.editable = (s & w16access::Editable) != 0;
    info.action = role == Role::PushButton || role == Role::CheckBox || role == Role::RadioButton;
    return true;
}

bool describeCell(const Key& k, Info& info) {
    ACCESSTABLE t;
    std::string text;
    if (!cellOf(k.window, k.a, k.b, t, &text)) return false;
    // A cell with a check is presented as a check box, and only such a cell can be pressed;
    // accessPress holds to the same rule.
    info.role = t.check ? Role::CheckBox : Role::TableCell;
    info.name = w16host::big5ToUtf8(text);
    info.text = true;
    info.action = t.check;
    unsigned s = w16access::Enabled | w16access::Visible | w16access::Selectable;
    if (t.check) s |= w16access::Checkable | (t.checked ? w16access::Checked : 0);
    // A cell need not have a window at the moment. Without one it keeps its text and check, but
    // gets no rectangle and is neither focusable nor showing.
    if (Window* shown = win(t.window)) {
        s |= w16access::Focusable;
        if (reallyVisible(shown)) s |= w16access::Showing;
        if (focusWindow() == t.window) s |= w16access::Focused;
        info.rect = shown->rect;
    }
    info.states = s;
    info.top = k.window;
    return true;
}

bool describeMenuItem(const Key& k, Info& info) {
    w16menu::Item* item = menuItem(k);
    Window* owner = win(k.window);
    if (!item || !owner) return false;
    // An item that opens a popup is a menu and offers no action; only a command that is not
    // inactive does.
    info.role = item->isPopup() ? Role::Menu : Role::MenuItem;
    info.name = utf8(item->text);
    unsigned s = w16access::Visible | w16access::Selectable;
    if (!item->inactive()) s |= w16access::Enabled;
    // An item without its mark is not reported as checkable, since the flags do not tell it from a
    // plain command.
    if (item->flags & MF_CHECKED) s |= w16access::Checkable | w16access::Checked;
    // Only items directly in the bar get a place and count as showing. Those in popups leave
    // info.rect as the caller passed it.
    if ((uint32_t)owner->id == k.menu) {
        s |= w16access::Showing;
        RECT bar = w16menu::barRectOf(owner->hwnd);
        // The bar's rectangle is relative to the window's corner; this moves it into the
        // coordinates of owner->rect.
        OffsetRect(&bar, owner->rect.left, owner->rect.top);
        std::vector<RECT> rects = w16menu::barItemRects((HMENU)k.menu, bar);
        if (k.a < (int)rects.size()) info.rect = rects[k.a];
    }
    info.states = s;
    info.top = k.window;
    info.action = !item->isPopup() && !item->inactive();
    info.text = true;
    return true;
}

}  // namespace

// The role of a window: its class's kind, as the dialog manager tells controls apart (by the
// dialog code: a program's superclass of "button" is a button), and its style.
namespace {
// Filled by classify for controls only, which saves sending a dialog code request each time. An
// entry must go when its window is destroyed, or a later window given the same handle would
// inherit the role.
std::map<HWND, Role> g_roles;   // a control's class and style do not change
}

void accessForgetWindow(HWND hwnd) { g_roles.erase(hwnd); }

Role classify(Window* w) {
    // Top-level windows are judged anew at each call, and their role is not stored.
    if (!isTopLevel(w)) {
        if (auto it = g_roles.find(w->hwnd); it != g_roles.end()) return it->second;
        WindowRef ref(w);
        Role role = classifyControl(w);
        // A window that went away while answering is not stored, as nothing would remove its entry
        // later.
        if (!ref.gone()) g_roles[w->hwnd] = role;
        return role;
    }
    {
        if (isMenuPopup(w)) return Role::Menu;
        // Besides the dialog class, a modal frame or an owned popup makes a dialog, so a program's
        // own dialog classes are recognized. Among these, message boxes are alerts.
        if (w->cls->name == "#32770" || (w->style & DS_MODALFRAME) ||
            ((w->style & WS_POPUP) && w->owner))
            return accessAlert(w->hwnd) ? Role::Alert : Role::Dialog;
        return Role::Frame;
    }
}

Role classifyControl(Window* w) {
    std::string name = w->cls->name;
    for (char& c : name) c = (char)tolower((unsigned char)c);
    // An edit takes a dialog code request for a dialog manager's, and then handles Enter and
    // Tab as in a dialog: one known by its class's name ("edit", and superclasses named so) is
    // not asked.
    bool edit = name.find("edit") != std::string::npos;
    WindowRef ref(w);
    // Edits get the answer they would have given, without being sent the message.
    LRESULT code = edit ? DLGC_HASSETSEL : send(w, WM_GETDLGCODE, 0, 0);
    if (ref.gone()) return Role::Filler;
    if (code & DLGC_HASSETSEL) return (w->style & ES_MULTILINE) ? Role::MultiLineText : Role::Text;
    if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) {
        // The low four bits hold the button's type: style 0x50010009 gives 9, BS_AUTORADIOBUTTON,
        // hence a radio button.
        switch (w->style & 0x0F) {
        case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: return Role::CheckBox;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return Role::RadioButton;
        default: return Role::PushButton;
        }
    }
    if (code & DLGC_STATIC) {
        // A group box answers as a static, so it arrives here and not among the buttons; its class
        // name gives it away.
        if (name.find("button") != std::string::npos) return Role::Panel;   // a group box
        switch (w->style & 0x0F) {
        case SS_ICON: return Role::Icon;
        case SS_LEFT: case SS_CENTER: case SS_RIGHT: case SS_SIMPLE: case SS_LEFTNOWORDWRAP: return Role::Label;
        default: return Role::Filler;   // rectangles and frames
        }
    }
    // A window of no known kind matters only for what it contains: with children it is a panel,
    // without them filler.
    return w->children.empty() ? Role::Filler : Role::Panel;
}

// Any answer but zero to the size question makes a table. Child windows are not asked, and null is
// simply no table. The question is sent at every call, so this runs the program's code.
bool isAccessTable(Window* w) {
    ACCESSTABLE t{};
    t.what = ACCT_SIZE;
    return w && !(w->style & WS_CHILD) && send(w, WM_ACCESSTABLE, 0, (LPARAM)&t) != 0;
}

// All zeros when the window is gone or is no table, so loops over the shown rows then do nothing.
w16access::TableSize accessTableSize(HWND table) {
    ACCESSTABLE t{};
    t.what = ACCT_SIZE;
    Window* w = win(table);
    if (!w || !send(w, WM_ACCESSTABLE, 0, (LPARAM)&t)) return {};
    return {(int32_t)t.rows, t.columns, (int32_t)t.firstShown, t.shown};
}

// The node a reader knows a window by: a table's cell windows are its cells.
bool accessKeyOf(HWND hwnd, Key& out) {
    Window* w = win(hwnd);
    if (!w || isSystemPart(w) || w == desktop()) return false;
    Window* parent = w->parent;
    if (parent && parent != desktop() && isAccessTable(parent)) {
        w16access::TableSize size = accessTableSize(parent->hwnd);
        // Only the shown rows are searched, with a message for each cell until one names this
        // window. With row 40 shown first, a match at r = 2 is row 42 of the whole table.
        for (int r = 0; r < size.shown; r++)
            for (int c = 0; c < size.columns; c++) {
                ACCESSTABLE t;
                if (cellOf(parent->hwnd, size.firstShown + r, c, t, nullptr) && t.window == hwnd) {
                    out = Key{Kind::Cell, (uint32_t)parent->hwnd, 0, size.firstShown + r, c};
                    return true;
                }
            }
        // A table's child that is no shown cell has no node at all, in keeping with
        // windowChildren, which does not list it.
        return false;
    }
    out = windowKey(hwnd);
    return true;
}

std::vector<Key> accessTops() {
    std::vector<Key> out;
    std::vector<HWND> tops = topLevelWindows();
    std::sort(tops.begin(), tops.end());   // the order they came in, not the z-order
    for (HWND h : tops)
        if (Window* w = win(h))
            if (!isSystemPart(w) && !w->destroying) out.push_back(windowKey(h));
    return out;
}

std::vector<Key> accessChildren(const Key& k) {
    switch (k.kind) {
    case Kind::Window:
        if (Window* w = win(k.window)) return windowChildren(w);
        return {};
    case Kind::MenuBar:
        if (Window* w = win(k.window)) return menuChildren(w->id, k.window);
        return {};
    case Kind::MenuItem:
        // The popup's items keep the bar's window as their owner, however deep they lie, so that
        // accessParent can search from that window's bar.
        if (w16menu::Item* item = menuItem(k); item && item->isPopup())
            return menuChildren(item->id, k.window);
        return {};
    // A table's cells are not listed here, as a long table would give a key for each;
    // accessTableSize tells how many there are.
    default: return {};
    }
}

bool accessParent(const Key& k, Key& out) {
    switch (k.kind) {
    case Kind::Window: {
        Window* w = win(k.window);
        // A top-level window has no parent node; false tells the caller so, as it does for a
        // window that is gone.
        if (!w || isTopLevel(w) || !w->parent) return false;
        out = windowKey(w->parent->hwnd);
        return true;
    }
    case Kind::MenuItem: {
        Window* owner = win(k.window);
        if (!owner) return false;
        // The key names only the menu the item is in, so the item opening that menu is searched
        // for from the bar down. If item 0 of bar menu M opens popup F, the parent of item 2 in F
        // is item 0 in M.
        if ((uint32_t)owner->id == k.menu) out = Key{Kind::MenuBar, k.window};
        else if (!itemOpening(owner->id, (HMENU)k.menu, k.window, out)) return false;
        return true;
    }
    case Kind::Cell: out = Key{Kind::Table, k.window}; return true;
    // Menu bars, scroll bars and tables carry the handle of the window they belong to, which is
    // their parent.
    default: out = windowKey(k.window); return true;
    }
}

bool accessDescribe(const Key& k, Info& info) {
    Window* w = win(k.window);
    // Keys of every kind carry a window's handle, so this one test turns away whatever belonged to
    // a window now gone.
    if (!w) return false;
    switch (k.kind) {
    case Kind::Window: return describeWindow(w, info);
    case Kind::MenuBar:
        info.role = Role::MenuBar;
        info.states = w16access::Enabled | w16access::Visible | w16access::Showing;
        info.rect = w16menu::barRectOf(w->hwnd);
        OffsetRect(&info.rect, w->rect.left, w->rect.top);
        info.top = k.window;
        return true;
    case Kind::MenuItem: return describeMenuItem(k, info);
    case Kind::ScrollBar:
        info.role = Role::ScrollBar;
        info.states = w16access::Enabled | w16access::Visible | w16access::Showing;
        info.rect = barRect(w, k.a);
        info.top = (uint32_t)topLevelOf(w)->hwnd;
        info.value = true;
        return true;
    case Kind::Table:
        info.role = Role::Table;
        info.name = utf8(w->text);
        info.states = w16access::Enabled | w16access::Visible | w16access::Focusable |
                      (reallyVisible(w) ? w16access::Showing : 0) |
                      (focusWindow() == w->hwnd ? w16access::Focused : 0);
        // The client area alone, since the menu bar and scroll bars around it are nodes of their
        // own.
        info.rect = w->client;
        info.top = k.window;
        return true;
    case Kind::Cell: return describeCell(k, info);
    }
    return false;
}

std::string accessText(const Key& k) {
    if (k.kind == Kind::Cell) {
        ACCESSTABLE t;
        std::string text;
        return cellOf(k.window, k.a, k.b, t, &text) ? w16host::big5ToUtf8(text) : "";
    }
    if (k.kind == Kind::MenuItem) {
        w16menu::Item* item = menuItem(k);
        return item ? utf8(item->text) : "";
    }
    Window* w = win(k.window);
    if (!w) return "";
    Role role = classify(w);
    // The window is asked for its text instead of w->text being read, because an edit's stored
    // text can differ from what it shows.
    std::string big5 = shownText(w);
    return role == Role::Label ? utf8(big5) : w16host::big5ToUtf8(big5);
}

void accessSelection(const Key& k, int& start, int& end) {
    start = end = 0;
    Window* w = win(k.window);
    if (k.kind != Kind::Window || !w) return;
    Role role = classify(w);
    if (role != Role::Text && role != Role::MultiLineText) return;
    std::string text = shownText(w);
    // The edit answers in bytes, start in the low word and end in the high word. With two two-byte
    // characters and the caret at the end, 4 becomes 2.
    DWORD sel = (DWORD)SendMessage(w->hwnd, EM_GETSEL, 0, 0);
    start = charsIn(text, LOWORD(sel));
    end = charsIn(text, HIWORD(sel));
}

bool accessPress(const Key& k) {
    if (k.kind == Kind::MenuItem) {
        w16menu::Item* item = menuItem(k);
        if (!item || item->isPopup() || item->inactive()) return false;
        // Posted, not sent, so that the reader's call returns even if the command opens a dialog
        // and stays in it.
        return PostMessage(k.window, WM_COMMAND, (WPARAM)item->id, 0);
    }
    HWND target = k.window;
    if (k.kind == Kind::Cell) {
        ACCESSTABLE t;
        if (!cellOf(k.window, k.a, k.b, t, nullptr) || !t.check || !t.window) return false;
        target = t.window;
    } else if (k.kind != Kind::Window) {
        return false;
    }
    Window* w = win(target);
    // A hidden or disabled control is refused, as a person could not click it either.
    if (!w || !reallyVisible(w) || !IsWindowEnabled(target)) return false;
    // A click where it shows, through the input a person's click makes.
    std::vector<RECT> shown = visibleRegion(w, false);
    if (shown.empty()) return false;
    RECT r = shown[0];
    POINT centre{(w->rect.left + w->rect.right) / 2, (w->rect.top + w->rect.bottom) / 2};
    // The centre is preferred when some visible piece holds it. The rectangle one pixel wide makes
    // the average below come out at the centre itself: 50 and 51 give 50. Otherwise the middle of
    // the first visible piece is used.
    for (const RECT& v : shown)
        if (PtInRect(&v, centre)) r = {centre.x, centre.y, centre.x + 1, centre.y + 1};
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    using K = w16host::EventKind;
    for (K kind : {K::MouseMove, K::ButtonDown, K::ButtonUp}) {
        w16host::Event e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = kind == K::MouseMove ? 0 : 1;
        e.window = (uintptr_t)topLevelOf(w)->hwnd;
        w16host::pushEvent(e);
    }
    // True means that the click was put in as input, not that the control has acted on it.
    return true;
}

bool accessFocus(const Key& k) {
    HWND target = k.window;
    if (k.kind == Kind::Cell) {
        ACCESSTABLE t;
        if (!cellOf(k.window, k.a, k.b, t, nullptr) || !t.window) return false;
        target = t.window;
    } else if (k.kind != Kind::Window) {
        return false;
    }
    Window* w = win(target);
    if (!w || !reallyVisible(w) || !IsWindowEnabled(target)) return false;
    // A top-level window is activated, and where the focus then goes is left to the program; only
    // a control is given it directly.
    if (isTopLevel(w)) SetActiveWindow(target);
    else SetFocus(target);
    return true;
}

bool accessReplace(const Key& k, int start, int end, const std::string& utf8Text) {
    Window* w = win(k.window);
    if (k.kind != Kind::Window || !w || (w->style & ES_READONLY)) return false;
    std::string text = shownText(w);
    // The ends may come in either order. In "A", a two-byte character and "B", characters 2 to 1
    // become bytes 1 to 3, so the pair is never split.
    int from = bytesOf(text, std::min(start, end)), to = bytesOf(text, std::max(start, end));
    HWND h = w->hwnd;
    // The first character typed replaces this selection. Empty text types nothing, which is why
    // the selection then has to be cleared by a message of its own.
    SendMessage(h, EM_SETSEL, 0, MAKELPARAM(from, to));
    std::string typed = w16host::hostTextToBig5(utf8Text);
    // Typed, as the keyboard and an input method type it: a Big5 character's lead byte, then
    // its trail byte.
    if (typed.empty()) SendMessage(h, WM_CLEAR, 0, 0);
    for (unsigned char c : typed) {
        // The program may close the window in answer to any character, so the handle is tested
        // before each one. False then means that the text may be partly in.
        if (!IsWindow(h)) return false;
        SendMessage(h, WM_CHAR, c, 1);
    }
    return true;
}

bool accessClipboard(const Key& k, int start, int end, UINT message) {
    Window* w = win(k.window);
    if (k.kind != Kind::Window || !w) return false;
    std::string text = shownText(w);
    // The clipboard message acts on the current selection, so the range has to be set first, in
    // bytes.
    SendMessage(w->hwnd, EM_SETSEL, 0, MAKELPARAM(bytesOf(text, start), bytesOf(text, end)));
    SendMessage(w->hwnd, message, 0, 0);
    return true;
}

void accessValue(const Key& k, int& pos, int& min, int& max) {
    pos = min = max = 0;
    if (Window* w = win(k.window)) {
        // k.a says which of the two bars is meant, as windowChildren put it there. If the window
        // is gone, all three values stay 0.
        const ScrollBar& b = barOf(w, k.a);
        pos = b.pos;
        min = b.min;
        max = b.max;
    }
}

std::string accessColumnName(const Key& k, int column) {
    ACCESSTABLE t;
    std::string text;
    // Row -1 is the heading row; a table that does not answer for it gives an empty name.
    return cellOf(k.window, -1, column, t, &text) ? w16host::big5ToUtf8(text) : "";
}

}  // namespace w16user
