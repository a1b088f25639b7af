// The ATK objects of the window system's nodes: one GObject type for each set of interfaces a
// node offers, made on first use and answering every question by asking the window system.
#include <map>

#include "access/access_internal.h"

namespace w16access {
// Answers ATK's questions about the window system's nodes with GObjects that hold little more than
// a Key. objectFor looks the key up in g_objects and, on a miss, describes it, picks a GType from
// the Info and records the new object. The class functions get the key back through dataOf and ask
// the hooks on each call, so neither children nor states are cached here. forget and forgetCellsOf
// take objects out of the map and mark them gone, so that a caller still holding a reference gets
// a defunct answer instead of a stale one. One separate root object stands above the top-level
// nodes.
struct NodeData {
    Key key;
    std::string name;   // what get_name last returned
    bool gone = false;
};
}  // namespace w16access

using w16access::NodeData;

extern "C" {

// The parent struct has to stay first: the casts between AtkObject* and W16Node* rely on both
// starting at the same address.
typedef struct {
    AtkObject parent;
    // A pointer, because GObject hands out zeroed memory and runs no C++ constructors.
    // w16_node_init makes the data and w16_node_finalize deletes it.
    NodeData* data;
} W16Node;
typedef struct {
    AtkObjectClass parent;
} W16NodeClass;

static void w16_node_component(AtkComponentIface* iface) { w16access::componentInit(iface); }
// Besides w16_node_get_type this defines w16_node_parent_class, which finalize needs. The
// component interface given here is inherited by the types below.
G_DEFINE_TYPE_WITH_CODE(W16Node, w16_node, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, w16_node_component))

static void w16_window_iface(AtkWindowIface*) {}
static void w16_action_iface(AtkActionIface* i) { w16access::actionInit(i); }
static void w16_text_iface(AtkTextIface* i) { w16access::textInit(i); }
static void w16_editable_iface(AtkEditableTextIface* i) { w16access::editableInit(i); }
static void w16_table_iface(AtkTableIface* i) { w16access::tableInit(i); }
static void w16_value_iface(AtkValueIface* i) { w16access::valueInit(i); }

// The node types that add interfaces: no data of their own.
#define W16_SUBTYPE(Name, name)       \
    typedef struct {                  \
        W16Node parent;               \
    } Name;                           \
    typedef struct {                  \
        W16NodeClass parent;          \
    } Name##Class;                    \
    static void name##_init(Name*) {} \
    static void name##_class_init(Name##Class*) {}

// Each W16_SUBTYPE must come before the G_DEFINE_TYPE_WITH_CODE of the same name, which uses its
// structs. The empty class_init leaves the functions copied from W16Node's class in place, and
// w16_node_init still runs for each instance, so data is there for subtypes too.
W16_SUBTYPE(W16Frame, w16_frame)
G_DEFINE_TYPE_WITH_CODE(W16Frame, w16_frame, w16_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, w16_window_iface))
W16_SUBTYPE(W16Action, w16_action)
G_DEFINE_TYPE_WITH_CODE(W16Action, w16_action, w16_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, w16_action_iface))
W16_SUBTYPE(W16Text, w16_text)
G_DEFINE_TYPE_WITH_CODE(W16Text, w16_text, w16_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, w16_text_iface))
W16_SUBTYPE(W16Edit, w16_edit)
G_DEFINE_TYPE_WITH_CODE(W16Edit, w16_edit, w16_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, w16_text_iface)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, w16_editable_iface))
W16_SUBTYPE(W16TextAction, w16_text_action)
G_DEFINE_TYPE_WITH_CODE(W16TextAction, w16_text_action, w16_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, w16_text_iface)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, w16_action_iface))
W16_SUBTYPE(W16Table, w16_table)
G_DEFINE_TYPE_WITH_CODE(W16Table, w16_table, w16_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TABLE, w16_table_iface))
W16_SUBTYPE(W16Value, w16_value)
G_DEFINE_TYPE_WITH_CODE(W16Value, w16_value, w16_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, w16_value_iface))

typedef struct {
    // Derives from AtkObject and not from W16Node, so dataOf gives null for the root and code that
    // needs a key treats it as no node.
    AtkObject parent;
} W16App;
typedef struct {
    AtkObjectClass parent;
} W16AppClass;
G_DEFINE_TYPE(W16App, w16_app, ATK_TYPE_OBJECT)

}  // extern "C"

namespace w16access {

namespace {

// Each entry owns the reference that g_object_new returned. Pointers from findObject and objectFor
// are borrowed from here; a caller that keeps one must take its own reference.
std::map<Key, AtkObject*> g_objects;
AtkObject* g_root = nullptr;

// The check also accepts the types derived from W16Node. The cast is valid only after it, since
// the root has no data field.
NodeData* dataOf(AtkObject* o) {
    return G_TYPE_CHECK_INSTANCE_TYPE(o, w16_node_get_type()) ? ((W16Node*)o)->data : nullptr;
}

// There is no default case, so a compiler can warn when a Role is added without a mapping; a value
// outside the list ends as ATK_ROLE_UNKNOWN.
AtkRole atkRole(Role r) {
    switch (r) {
    case Role::Application: return ATK_ROLE_APPLICATION;
    case Role::Frame: return ATK_ROLE_FRAME;
    case Role::Dialog: return ATK_ROLE_DIALOG;
    case Role::Alert: return ATK_ROLE_ALERT;
    case Role::Panel: return ATK_ROLE_PANEL;
    case Role::Label: return ATK_ROLE_LABEL;
    case Role::Text: return ATK_ROLE_ENTRY;
    case Role::MultiLineText: return ATK_ROLE_TEXT;
    case Role::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case Role::CheckBox: return ATK_ROLE_CHECK_BOX;
    case Role::RadioButton: return ATK_ROLE_RADIO_BUTTON;
    case Role::ScrollBar: return ATK_ROLE_SCROLL_BAR;
    case Role::MenuBar: return ATK_ROLE_MENU_BAR;
    case Role::Menu: return ATK_ROLE_MENU;
    case Role::MenuItem: return ATK_ROLE_MENU_ITEM;
    case Role::Table: return ATK_ROLE_TABLE;
    case Role::TableCell: return ATK_ROLE_TABLE_CELL;
    case Role::Icon: return ATK_ROLE_ICON;
    case Role::Filler: return ATK_ROLE_FILLER;
    }
    return ATK_ROLE_UNKNOWN;
}

// The order decides, because an object gets one type for its whole life. The role comes first, so
// a table gets the table interface whatever its flags say. Then editable wins over text, and text
// with action gets the type that has both; value counts only when none of the earlier flags is
// set.
GType typeFor(const Info& info) {
    switch (info.role) {
    case Role::Frame: case Role::Dialog: case Role::Alert: return w16_frame_get_type();
    case Role::Table: return w16_table_get_type();
    default: break;
    }
    if (info.editable) return w16_edit_get_type();
    if (info.text && info.action) return w16_text_action_get_type();
    if (info.text) return w16_text_get_type();
    if (info.action) return w16_action_get_type();
    if (info.value) return w16_value_get_type();
    return w16_node_get_type();
}

// The table's cells are its children by row, then column.
bool cellIndex(const Key& key, int& index) {
    if (key.kind != Kind::Cell) return false;
    TableSize size = hooks().tableSize(Key{Kind::Table, key.window});
    // With 4 columns, row 2 and column 1 give 2 * 4 + 1 = 9; childAt undoes it with 9 / 4 = 2 and
    // 9 % 4 = 1. The two must keep the same order.
    index = key.a * size.columns + key.b;
    return true;
}

AtkObject* childAt(const Key& parent, int i) {
    if (parent.kind == Kind::Table) {
        TableSize size = hooks().tableSize(parent);
        // The column test also guards the division and remainder below against zero.
        if (i < 0 || size.columns <= 0 || i >= size.rows * size.columns) return nullptr;
        return objectFor(Key{Kind::Cell, parent.window, 0, i / size.columns, i % size.columns});
    }
    std::vector<Key> kids = hooks().children(parent);
    return i >= 0 && i < (int)kids.size() ? objectFor(kids[i]) : nullptr;
}

// A table's count comes from its size alone, so 1000 rows of 5 columns answer 5000 without a cell
// object being made.
int childCount(const Key& parent) {
    if (parent.kind == Kind::Table) {
        TableSize size = hooks().tableSize(parent);
        return size.rows * size.columns;
    }
    return (int)hooks().children(parent).size();
}

}  // namespace

const char* nameOf(AtkObject* o);

}  // namespace w16access

using namespace w16access;

extern "C" {

static const gchar* node_get_name(AtkObject* o) { return w16access::nameOf(o); }

// Falls back to the root when the node is gone, when the hook reports no parent, or when the
// parent can't be described. The result is borrowed, as ATK expects of get_parent.
static AtkObject* node_get_parent(AtkObject* o) {
    NodeData* d = dataOf(o);
    Key parent;
    if (d && !d->gone && hooks().parent(d->key, parent))
        if (AtkObject* p = objectFor(parent)) return p;
    return rootObject();
}

static gint node_get_n_children(AtkObject* o) {
    NodeData* d = dataOf(o);
    return d && !d->gone ? childCount(d->key) : 0;
}

// ATK's caller releases what ref_child returns, so it gets a reference of its own; without it that
// release would use up the one g_objects owns.
static AtkObject* node_ref_child(AtkObject* o, gint i) {
    NodeData* d = dataOf(o);
    AtkObject* child = d && !d->gone ? childAt(d->key, i) : nullptr;
    return child ? (AtkObject*)g_object_ref(child) : nullptr;
}

static gint node_get_index_in_parent(AtkObject* o) {
    NodeData* d = dataOf(o);
    if (!d || d->gone) return -1;
    int index;
    if (cellIndex(d->key, index)) return index;
    Key parent;
    // A node without a parent is looked for among the top-level nodes, the same list app_ref_child
    // indexes, so both agree on its position.
    std::vector<Key> siblings =
        hooks().parent(d->key, parent) ? hooks().children(parent) : hooks().tops();
    for (size_t i = 0; i < siblings.size(); i++)
        if (siblings[i] == d->key) return (gint)i;
    return -1;
}

static AtkRole node_get_role(AtkObject* o) {
    Info info;
    return describe(o, info) ? atkRole(info.role) : ATK_ROLE_UNKNOWN;
}

// Builds a new set that the caller owns. When describe fails, DEFUNCT is the only state in it.
static AtkStateSet* node_ref_state_set(AtkObject* o) {
    AtkStateSet* set = atk_state_set_new();
    Info info;
    if (!describe(o, info)) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    // A bit may stand in several rows: Enabled sets both ENABLED and SENSITIVE.
    static const struct {
        unsigned bit;
        AtkStateType state;
    } kStates[] = {{Enabled, ATK_STATE_ENABLED}, {Enabled, ATK_STATE_SENSITIVE},
                   {Focusable, ATK_STATE_FOCUSABLE}, {Focused, ATK_STATE_FOCUSED},
                   {Visible, ATK_STATE_VISIBLE}, {Showing, ATK_STATE_SHOWING},
                   {Checkable, ATK_STATE_CHECKABLE}, {Checked, ATK_STATE_CHECKED},
                   {Active, ATK_STATE_ACTIVE}, {Editable, ATK_STATE_EDITABLE},
                   {Modal, ATK_STATE_MODAL}, {Selectable, ATK_STATE_SELECTABLE}};
    for (const auto& s : kStates)
        if (info.states & s.bit) atk_state_set_add_state(set, s.state);
    // A reader takes the focus only to an object that says it has it.
    if (keyOf(o).kind == Kind::MenuItem && saidFocused(keyOf(o)))
        atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    if (info.role == Role::Text) atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
    if (info.role == Role::MultiLineText) atk_state_set_add_state(set, ATK_STATE_MULTI_LINE);
    // A reader walks a table's cells as it needs them, never all of them.
    if (info.role == Role::Table) atk_state_set_add_state(set, ATK_STATE_MANAGES_DESCENDANTS);
    if (info.role == Role::Frame || info.role == Role::Dialog)
        atk_state_set_add_state(set, ATK_STATE_RESIZABLE);
    return set;
}

static void w16_node_init(W16Node* node) { node->data = new NodeData(); }

// Runs when the last reference goes, which can be long after forget has dropped the map's own. The
// parent's finalize must come last, as it ends the object itself.
static void w16_node_finalize(GObject* object) {
    delete ((W16Node*)object)->data;
    ((W16Node*)object)->data = nullptr;
    G_OBJECT_CLASS(w16_node_parent_class)->finalize(object);
}

static void w16_node_class_init(W16NodeClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = node_get_name;
    atk->get_parent = node_get_parent;
    atk->get_n_children = node_get_n_children;
    atk->ref_child = node_ref_child;
    atk->get_index_in_parent = node_get_index_in_parent;
    atk->get_role = node_get_role;
    atk->ref_state_set = node_ref_state_set;
    G_OBJECT_CLASS(klass)->finalize = w16_node_finalize;
}

static const gchar* app_get_name(AtkObject*) { return hooks().appName.c_str(); }
// The null parent here and the index of -1 below mark the top of the tree.
static AtkObject* app_get_parent(AtkObject*) { return nullptr; }
static gint app_get_n_children(AtkObject*) { return (gint)hooks().tops().size(); }
static AtkObject* app_ref_child(AtkObject*, gint i) {
    std::vector<Key> tops = hooks().tops();
    AtkObject* child = i >= 0 && i < (gint)tops.size() ? objectFor(tops[i]) : nullptr;
    return child ? (AtkObject*)g_object_ref(child) : nullptr;
}
static gint app_get_index_in_parent(AtkObject*) { return -1; }
static AtkRole app_get_role(AtkObject*) { return ATK_ROLE_APPLICATION; }

static void w16_app_init(W16App*) {}
static void w16_app_class_init(W16AppClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = app_get_name;
    atk->get_parent = app_get_parent;
    atk->get_n_children = app_get_n_children;
    atk->ref_child = app_ref_child;
    atk->get_index_in_parent = app_get_index_in_parent;
    atk->get_role = app_get_role;
}

}  // extern "C"

namespace w16access {

// Orders by the same five fields that operator== compares. A new field has to go into both, or the
// map would take two different keys for one.
bool Key::operator<(const Key& o) const {
    if (kind != o.kind) return kind < o.kind;
    if (window != o.window) return window < o.window;
    if (menu != o.menu) return menu < o.menu;
    if (a != o.a) return a < o.a;
    return b < o.b;
}

bool Key::operator==(const Key& o) const {
    return kind == o.kind && window == o.window && menu == o.menu && a == o.a && b == o.b;
}

// ATK gets a bare pointer, and info dies on return, so the name is copied into the object's data.
// The pointer holds until the next nameOf on this object or until its end.
const char* nameOf(AtkObject* o) {
    NodeData* d = dataOf(o);
    Info info;
    if (!d || !describe(o, info)) return "";
    d->name = info.name;
    return d->name.c_str();
}

// False for the root, for a gone object and when the hook refuses the key; info is not to be read
// then.
bool describe(AtkObject* object, Info& info) {
    NodeData* d = dataOf(object);
    return d && !d->gone && hooks().describe(d->key, info);
}

Key keyOf(AtkObject* object) {
    NodeData* d = dataOf(object);
    return d ? d->key : Key{};
}

AtkObject* rootObject() {
    if (!g_root) g_root = (AtkObject*)g_object_new(w16_app_get_type(), nullptr);
    return g_root;
}

AtkObject* findObject(const Key& key) {
    auto it = g_objects.find(key);
    return it == g_objects.end() ? nullptr : it->second;
}

// Gives null, and records nothing, for a key the hook can't describe.
AtkObject* objectFor(const Key& key) {
    if (AtkObject* o = findObject(key)) return o;
    Info info;
    if (!hooks().describe(key, info)) return nullptr;
    // A reader that walked far through a long table leaves many cells behind: they are made
    // again when asked for.
    if (key.kind == Kind::Cell && g_objects.size() > 4096) forgetCellsOf(key.window);
    // The new object is made after the clearing above, so it isn't swept out with the older cells.
    AtkObject* o = (AtkObject*)g_object_new(typeFor(info), nullptr);
    ((W16Node*)o)->data->key = key;
    o->role = atkRole(info.role);
    g_objects[key] = o;
    return o;
}

// A window's key takes along all entries with the same window, its cells included; another key
// takes only itself.
void forget(const Key& key) {
    std::vector<Key> drop;
    for (auto& [k, o] : g_objects)
        if (k == key || (key.kind == Kind::Window && k.window == key.window)) drop.push_back(k);
    // The keys were gathered first because erasing inside the loop over the map would break its
    // iterator.
    for (const Key& k : drop) {
        AtkObject* o = g_objects[k];
        g_objects.erase(k);
        dataOf(o)->gone = true;
        // Sent after the entry is erased and gone is set, so a listener that asks back already
        // meets a defunct object, and before the unref, which may free it.
        atk_object_notify_state_change(o, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(o);
    }
}

// Unlike forget this sends no notification: the cells may still exist, and only their objects go.
// A holder of an old one sees DEFUNCT when it asks for the states, and objectFor makes a fresh
// object for the same key.
void forgetCellsOf(uint32_t table) {
    std::vector<Key> drop;
    for (auto& [k, o] : g_objects)
        if (k.kind == Kind::Cell && k.window == table) drop.push_back(k);
    for (const Key& k : drop) {
        AtkObject* o = g_objects[k];
        g_objects.erase(k);
        dataOf(o)->gone = true;
        g_object_unref(o);
    }
}

}  // namespace w16access
