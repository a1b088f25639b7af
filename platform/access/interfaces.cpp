// The ATK interfaces of the nodes: where a node lies (Component), pressing it (Action), its
// text and caret (Text), typing into it (EditableText), a table's rows and cells (Table) and a
// scroll bar's position (Value). Text offsets are characters of the UTF-8 text.
#include <algorithm>
#include <cstring>

#include "access/access_internal.h"

namespace w16access {

namespace {

// The interface pointers ATK passes (AtkText*, AtkTable* and so on) are the node's own object, so
// the cast back to AtkObject leads to its key.
Key keyFrom(gpointer object) { return keyOf(ATK_OBJECT(object)); }

// Fills info with the node as it is now; false when it can't be described, and callers then give a
// neutral answer.
bool live(gpointer object, Info& info) { return describe(ATK_OBJECT(object), info); }

// ---- Component ---------------------------------------------------------------------------------

void getExtents(AtkComponent* c, gint* x, gint* y, gint* width, gint* height, AtkCoordType type) {
    *x = *y = *width = *height = 0;
    Info info;
    // A node that is gone or has an empty rectangle answers position -1, -1 with size 0, 0.
    if (!live(c, info) || info.rect.right <= info.rect.left || info.rect.bottom <= info.rect.top) {
        *x = *y = -1;
        return;
    }
    // The node's rectangle is on the program's screen; the hook turns it into host coordinates,
    // relative to the top-level window when type is ATK_XY_WINDOW.
    RECT r = hooks().hostRect(info.rect, info.top, type == ATK_XY_WINDOW);
    *x = r.left;
    *y = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

gboolean grabFocus(AtkComponent* c) { return hooks().focus(keyFrom(c)); }

// Top-level roles lie in the window layer; other roles, and nodes that are gone, in the widget
// layer.
AtkLayer getLayer(AtkComponent* c) {
    Info info;
    if (live(c, info) && (info.role == Role::Frame || info.role == Role::Dialog || info.role == Role::Alert))
        return ATK_LAYER_WINDOW;
    return ATK_LAYER_WIDGET;
}

// ---- Action ------------------------------------------------------------------------------------

gboolean doAction(AtkAction* a, gint i) { return i == 0 && hooks().press(keyFrom(a)); }
// The single action has index 0; doAction and actionName refuse other indexes.
gint actionCount(AtkAction*) { return 1; }
const gchar* actionName(AtkAction* a, gint i) {
    Info info;
    if (i != 0 || !live(a, info)) return nullptr;
    // String literals, since the caller doesn't free the name.
    return info.role == Role::CheckBox ? "toggle" : "click";
}

// ---- Text --------------------------------------------------------------------------------------

std::string textOf(gpointer t) { return hooks().text(keyFrom(t)); }

// Takes the size in bytes and counts characters: "aé" is 3 bytes and gives 2.
int characterCount(const std::string& s) { return (int)g_utf8_strlen(s.c_str(), (gssize)s.size()); }

// The characters [start, end) of s; end -1 (or past the end) for the rest.
std::string slice(const std::string& s, int start, int end) {
    int count = characterCount(s);
    // The end is settled first so that the clamp of start has a valid upper bound; a start beyond
    // end gives an empty string. For "héllo", 1 to 3 becomes bytes 1 to 4, "él".
    if (end < 0 || end > count) end = count;
    start = std::clamp(start, 0, end);
    const char* b = g_utf8_offset_to_pointer(s.c_str(), start);
    const char* e = g_utf8_offset_to_pointer(s.c_str(), end);
    return std::string(b, e);
}

// The copy belongs to the caller, who frees it with g_free; the same goes for getSelection and
// stringAt.
gchar* getText(AtkText* t, gint start, gint end) { return g_strdup(slice(textOf(t), start, end).c_str()); }
gint getCharacterCount(AtkText* t) { return characterCount(textOf(t)); }

gunichar characterAt(AtkText* t, gint offset) {
    // An offset at or past the end gives an empty slice, answered as 0.
    std::string s = slice(textOf(t), offset, offset + 1);
    return s.empty() ? 0 : g_utf8_get_char(s.c_str());
}

gint caretOffset(AtkText* t) {
    int start = 0, end = 0;
    hooks().selection(keyFrom(t), start, end);
    // The caret is the selection's end just as the hook gives it, unsorted; with nothing selected
    // both ends are equal.
    return end;
}

gint selectionCount(AtkText* t) {
    int start = 0, end = 0;
    hooks().selection(keyFrom(t), start, end);
    // There is at most one selection, and an empty one counts as none.
    return start != end ? 1 : 0;
}

gchar* getSelection(AtkText* t, gint i, gint* start, gint* end) {
    int s = 0, e = 0;
    hooks().selection(keyFrom(t), s, e);
    *start = std::min(s, e);
    *end = std::max(s, e);
    // The bounds are sorted and set even when null is returned, for an empty selection or an index
    // other than 0.
    return i == 0 && s != e ? g_strdup(slice(textOf(t), *start, *end).c_str()) : nullptr;
}

// The character, word or line around offset: the piece of the text a reader says.
gchar* stringAt(AtkText* t, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    std::string s = textOf(t);
    // UTF-8 can't be indexed by character, so the text is decoded once and b and e are then
    // character offsets.
    std::vector<gunichar> chars;
    for (const char* p = s.c_str(); *p; p = g_utf8_next_char(p)) chars.push_back(g_utf8_get_char(p));
    int n = (int)chars.size();
    // n itself is allowed: it is the caret behind the last character, and the CHAR piece there is
    // empty.
    offset = std::clamp(offset, 0, n);
    int b = offset, e = std::min(offset + 1, n);
    // In "one two", offset 5 gives 4 to 7, "two". Offset 3, the space, gives 0 to 3, "one", since
    // the space ends the word before it.
    if (granularity == ATK_TEXT_GRANULARITY_WORD) {
        while (b > 0 && !g_unichar_isspace(chars[b - 1])) b--;
        e = offset;
        while (e < n && !g_unichar_isspace(chars[e])) e++;
    } else if (granularity != ATK_TEXT_GRANULARITY_CHAR) {
        while (b > 0 && chars[b - 1] != '\n') b--;
        // Restarts at offset because e stood one further: on a newline that would already be in
        // the next line. In "ab\ncd", offsets 0 to 2 give "ab\n" and offset 3 gives "cd".
        e = offset;
        while (e < n && chars[e] != '\n') e++;
        // A line includes its newline; the last line may have none.
        if (e < n) e++;
    }
    *start = b;
    *end = e;
    return g_strdup(slice(s, b, e).c_str());
}

gchar* textAt(AtkText* t, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    // The older boundary call is answered through stringAt. Both word boundaries give the same
    // word, and boundaries not named here, such as sentences, give the line.
    AtkTextGranularity g = ATK_TEXT_GRANULARITY_LINE;
    if (boundary == ATK_TEXT_BOUNDARY_CHAR) g = ATK_TEXT_GRANULARITY_CHAR;
    else if (boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END)
        g = ATK_TEXT_GRANULARITY_WORD;
    return stringAt(t, offset, g, start, end);
}

// One run over the whole text with no attributes of its own: a reader splits what it says by
// the runs (by their language), and a run of nothing would leave it nothing to say.
AtkAttributeSet* runAttributes(AtkText* t, gint, gint* start, gint* end) {
    *start = 0;
    *end = characterCount(textOf(t));
    // Null is the empty attribute set, a GSList.
    return nullptr;
}
AtkAttributeSet* defaultAttributes(AtkText*) { return nullptr; }

// ---- EditableText ------------------------------------------------------------------------------

void setContents(AtkEditableText* t, const gchar* text) {
    // Replaces the range from 0 to the current character count; a null text clears the contents.
    hooks().replace(keyFrom(t), 0, characterCount(textOf(t)), text ? text : "");
}

void insertText(AtkEditableText* t, const gchar* text, gint length, gint* position) {
    // length is in bytes, and negative means the text ends at its null byte. position counts
    // characters: inserting "é" (length 2) at 3 moves it to 4, and it stays put when the hook
    // refuses.
    std::string s = text ? std::string(text, length < 0 ? strlen(text) : (size_t)length) : "";
    if (hooks().replace(keyFrom(t), *position, *position, s)) *position += characterCount(s);
}

// Deleting is replacing the range with nothing.
void deleteText(AtkEditableText* t, gint start, gint end) { hooks().replace(keyFrom(t), start, end, ""); }
void copyText(AtkEditableText* t, gint start, gint end) { hooks().clipboard(keyFrom(t), start, end, WM_COPY); }
void cutText(AtkEditableText* t, gint start, gint end) { hooks().clipboard(keyFrom(t), start, end, WM_CUT); }
void pasteText(AtkEditableText* t, gint position) {
    // Pasting takes an empty range: the insertion point given as both ends.
    hooks().clipboard(keyFrom(t), position, position, WM_PASTE);
}

// ---- Table -------------------------------------------------------------------------------------

TableSize sizeOf(AtkTable* t) { return hooks().tableSize(keyFrom(t)); }

AtkObject* refAt(AtkTable* t, gint row, gint column) {
    TableSize size = sizeOf(t);
    if (row < 0 || column < 0 || row >= size.rows || column >= size.columns) return nullptr;
    // The key has the same form as in sayFirstShownRow, so both reach the same cell object.
    AtkObject* cell = objectFor(Key{Kind::Cell, keyFrom(t).window, 0, row, column});
    // The caller gets a reference of its own to release; without it, that release would use up the
    // one the room keeps.
    return cell ? (AtkObject*)g_object_ref(cell) : nullptr;
}

// Cells are numbered row by row: with 3 columns, row 2, column 1 is 7, and back again 7 % 3 = 1
// and 7 / 3 = 2.
gint indexAt(AtkTable* t, gint row, gint column) { return row * sizeOf(t).columns + column; }
gint columnAtIndex(AtkTable* t, gint index) {
    int columns = sizeOf(t).columns;
    // A table without columns answers -1 instead of dividing by zero.
    return columns > 0 ? index % columns : -1;
}
gint rowAtIndex(AtkTable* t, gint index) {
    int columns = sizeOf(t).columns;
    return columns > 0 ? index / columns : -1;
}
gint rowCount(AtkTable* t) { return sizeOf(t).rows; }
gint columnCount(AtkTable* t) { return sizeOf(t).columns; }

const gchar* columnDescription(AtkTable* t, gint column) {
    // ATK keeps the pointer: one string a column, kept while the program runs.
    static std::vector<std::string> names;
    std::string name = hooks().columnName(keyFrom(t), column);
    // Found by its text, so columns of the same name share one string, even across tables.
    for (const std::string& n : names)
        if (n == name) return n.c_str();
    // Reserved up front so that push_back doesn't move the strings: a short std::string may hold
    // its characters inside itself, and moving it would leave ATK's pointers dangling. The limit
    // below keeps to this capacity, so a 65th distinct name gets "".
    names.reserve(64);
    if (names.size() >= 64) return "";
    names.push_back(name);
    return names.back().c_str();
}

// ---- Value ---------------------------------------------------------------------------------------

void valueAndText(AtkValue* v, gdouble* value, gchar** text) {
    int pos = 0, min = 0, max = 0;
    hooks().value(keyFrom(v), pos, min, max);
    // Either pointer may be null when the caller doesn't want that part; no text form is offered.
    if (value) *value = pos;
    if (text) *text = nullptr;
}

AtkRange* range(AtkValue* v) {
    int pos = 0, min = 0, max = 0;
    hooks().value(keyFrom(v), pos, min, max);
    // A new range without a description, which the caller frees.
    return atk_range_new(min, max, nullptr);
}

// Serves the older GValue calls; which is 0 for the position, 1 for the minimum and 2 for the
// maximum. out must arrive zeroed, as g_value_init requires, and receives a double.
void legacyValue(AtkValue* v, GValue* out, int which) {
    int pos = 0, min = 0, max = 0;
    hooks().value(keyFrom(v), pos, min, max);
    g_value_init(out, G_TYPE_DOUBLE);
    g_value_set_double(out, which == 0 ? pos : which == 1 ? min : max);
}
void currentValue(AtkValue* v, GValue* out) { legacyValue(v, out, 0); }
void minimumValue(AtkValue* v, GValue* out) { legacyValue(v, out, 1); }
void maximumValue(AtkValue* v, GValue* out) { legacyValue(v, out, 2); }

}  // namespace

// Slots not set here keep what ATK put in them; the same holds for the other init functions.
void componentInit(AtkComponentIface* iface) {
    iface->get_extents = getExtents;
    iface->grab_focus = grabFocus;
    iface->get_layer = getLayer;
}

void actionInit(AtkActionIface* iface) {
    iface->do_action = doAction;
    iface->get_n_actions = actionCount;
    iface->get_name = actionName;
}

// Both the newer get_string_at_offset and the older get_text_at_offset are filled, and they share
// stringAt.
void textInit(AtkTextIface* iface) {
    iface->get_text = getText;
    iface->get_character_count = getCharacterCount;
    iface->get_character_at_offset = characterAt;
    iface->get_caret_offset = caretOffset;
    iface->get_n_selections = selectionCount;
    iface->get_selection = getSelection;
    iface->get_string_at_offset = stringAt;
    iface->get_text_at_offset = textAt;
    iface->get_run_attributes = runAttributes;
    iface->get_default_attributes = defaultAttributes;
}

void editableInit(AtkEditableTextIface* iface) {
    iface->set_text_contents = setContents;
    iface->insert_text = insertText;
    iface->delete_text = deleteText;
    iface->copy_text = copyText;
    iface->cut_text = cutText;
    iface->paste_text = pasteText;
}

void tableInit(AtkTableIface* iface) {
    iface->ref_at = refAt;
    iface->get_index_at = indexAt;
    iface->get_column_at_index = columnAtIndex;
    iface->get_row_at_index = rowAtIndex;
    iface->get_n_rows = rowCount;
    iface->get_n_columns = columnCount;
    iface->get_column_description = columnDescription;
}

// The first two slots are ATK's newer value calls, the other three the older GValue ones; all ask
// the same hook.
void valueInit(AtkValueIface* iface) {
    iface->get_value_and_text = valueAndText;
    iface->get_range = range;
    iface->get_current_value = currentValue;
    iface->get_minimum_value = minimumValue;
    iface->get_maximum_value = maximumValue;
}

}  // namespace w16access
