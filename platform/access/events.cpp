// What changed, said to the bridge as ATK signals on the objects a reader already has: a node
// nobody asked for yet has no object, and nothing is said of it.
#include <glib-object.h>

#include "access/access_internal.h"

namespace w16access::bridge {

// Node last passed to focused(). It counts just while g_hasFocus is true, since a default Key is
// itself a usable key (window 0, the application).
Key g_focus;
bool g_hasFocus = false;

namespace {

// A focused table's reader is on its first shown row: its first text cell (a reader reads a
// table cell's whole row), said as the table's active descendant.
void sayFirstShownRow(const Key& table) {
    // Looked up, not made: without a table object there is nothing to emit the signal on.
    AtkObject* o = findObject(table);
    TableSize size = hooks().tableSize(table);
    if (!o || size.rows <= 0) return;
    for (int column = 0; column < size.columns; column++) {
        Key key{Kind::Cell, table.window, 0, size.firstShown, column};
        Info info;
        // Columns that are gone or have another role are passed over, so if column 0 is no
        // TableCell and column 1 is, column 1 is said.
        if (!hooks().describe(key, info) || info.role != Role::TableCell) continue;
        if (AtkObject* cell = objectFor(key)) g_signal_emit_by_name(o, "active-descendant-changed", cell);
        return;
    }
}

// A Window key with window 0 stands for the application, whose object is the root.
AtkObject* parentObject(const Key& parent) {
    return parent.kind == Kind::Window && parent.window == 0 ? rootObject() : findObject(parent);
}

}  // namespace

void childAdded(const Key& parent, const Key& child) {
    if (!running()) return;
    AtkObject* p = parentObject(parent);
    if (!p) return;
    // The child's object is made here because the signal carries it, but not before the parent is
    // known to have one.
    AtkObject* c = objectFor(child);
    if (!c) return;
    g_signal_emit_by_name(p, "children-changed::add", atk_object_get_index_in_parent(c), c);
}

void childRemoved(const Key& parent, const Key& child) {
    if (!running()) return;
    // Runs before the object lookup, so the remembered focus is dropped even for a child without
    // an object. A window going takes its parts along: focus on a cell or menu item keyed to that
    // window is forgotten too.
    if (g_hasFocus && (g_focus == child || (child.kind == Kind::Window && g_focus.window == child.window)))
        g_hasFocus = false;
    AtkObject* c = findObject(child);
    if (!c) return;
    // Said before forget(), while the object still stands for its node; -1 gives no index.
    if (AtkObject* p = parentObject(parent)) g_signal_emit_by_name(p, "children-changed::remove", -1, c);
    forget(child);
}

void focused(const Key& node) {
    if (!running()) return;
    // Repeats are dropped here, which is why sayCurrent() clears g_hasFocus first.
    if (g_hasFocus && g_focus == node) return;
    if (g_hasFocus)
        if (AtkObject* was = findObject(g_focus)) atk_object_notify_state_change(was, ATK_STATE_FOCUSED, FALSE);
    g_focus = node;
    g_hasFocus = true;
    // Made if need be, unlike in most events here, so focus is heard on a node no reader has asked
    // for. The key is stored above even if this gives null, so saidFocused() still answers for it.
    AtkObject* o = objectFor(node);
    if (!o) return;
    atk_object_notify_state_change(o, ATK_STATE_FOCUSED, TRUE);
    // atk_focus_tracker_notify is deprecated in ATK; the macros silence the warning for this one
    // call.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(o);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (node.kind == Kind::Table) sayFirstShownRow(node);
}

void stateChanged(const Key& node, State state, bool on) {
    if (!running()) return;
    AtkObject* o = findObject(node);
    if (!o) return;
    AtkStateType type = ATK_STATE_INVALID;
    // Enabled and Visible each stand for two ATK states: hiding a window sends VISIBLE off, then
    // SHOWING off. States without a case, such as Focusable, send nothing.
    switch (state) {
    case Enabled:
        atk_object_notify_state_change(o, ATK_STATE_SENSITIVE, on);
        type = ATK_STATE_ENABLED;
        break;
    case Visible:
        atk_object_notify_state_change(o, ATK_STATE_VISIBLE, on);
        type = ATK_STATE_SHOWING;
        break;
    case Checked: type = ATK_STATE_CHECKED; break;
    case Active: type = ATK_STATE_ACTIVE; break;
    case Focused: type = ATK_STATE_FOCUSED; break;
    default: return;
    }
    atk_object_notify_state_change(o, type, on);
}

void nameChanged(const Key& node) {
    if (!running()) return;
    if (AtkObject* o = findObject(node)) g_object_notify(G_OBJECT(o), "accessible-name");
}

void textInserted(const Key& node, int position, const std::string& utf8) {
    if (!running()) return;
    // The length is in characters, not bytes: "é" is two bytes and is sent as 1.
    if (AtkObject* o = findObject(node))
        g_signal_emit_by_name(o, "text-insert", position,
                              (gint)g_utf8_strlen(utf8.c_str(), (gssize)utf8.size()), utf8.c_str());
}

void textRemoved(const Key& node, int position, const std::string& utf8) {
    if (!running()) return;
    if (AtkObject* o = findObject(node))
        g_signal_emit_by_name(o, "text-remove", position,
                              (gint)g_utf8_strlen(utf8.c_str(), (gssize)utf8.size()), utf8.c_str());
}

void caretMoved(const Key& node, int offset) {
    if (!running()) return;
    if (AtkObject* o = findObject(node)) g_signal_emit_by_name(o, "text-caret-moved", offset);
}

// Makes the object if needed, so a new top-level window's activation is heard. The "activate" and
// "deactivate" signals belong to AtkWindow, which the object's type must implement.
void activated(const Key& top, bool active) {
    if (!running()) return;
    AtkObject* o = objectFor(top);
    if (!o) return;
    atk_object_notify_state_change(o, ATK_STATE_ACTIVE, active);
    g_signal_emit_by_name(o, active ? "activate" : "deactivate");
}

void tableChanged(const Key& table, bool rowsChanged) {
    if (!running()) return;
    AtkObject* o = findObject(table);
    if (!o) return;
    // Cells are keyed by row and column, so after a row change their objects are dropped before
    // the signal. With rowsChanged false they are kept.
    if (rowsChanged) {
        forgetCellsOf(table.window);
        g_signal_emit_by_name(o, "model-changed");
    }
    g_signal_emit_by_name(o, "visible-data-changed");
    // The first shown row may now be another one, so a focused table says it again.
    if (g_hasFocus && g_focus == table) sayFirstShownRow(table);
}

}  // namespace w16access::bridge

namespace w16access {

Events bridgeEvents() {
    // The order must follow the fields of Events. Several neighbours have the same signature, such
    // as childAdded and childRemoved, so a swap would still compile. The bridge:: prefix tells
    // them from the functions of the same names in access.h.
    return Events{bridge::childAdded, bridge::childRemoved, bridge::focused, bridge::stateChanged,
                  bridge::nameChanged, bridge::textInserted, bridge::textRemoved,
                  bridge::caretMoved, bridge::activated, bridge::tableChanged, keyToListeners};
}

bool saidFocused(const Key& key) { return bridge::g_hasFocus && bridge::g_focus == key; }

void sayCurrent() {
    // Without this, focused() would take the same node for a repeat and stay silent.
    bridge::g_hasFocus = false;
    if (hooks().sayCurrent) hooks().sayCurrent();
}

}  // namespace w16access
