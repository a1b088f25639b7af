// The accessibility room: the window tree offered to assistive technology (screen readers)
// through ATK and its AT-SPI bridge. The window system feeds it: it answers what a node is
// (Hooks, asked only while a reader looks) and says what changed (the event calls). The bridge
// is a module of its own (libw16access.so), loaded only when the desktop's accessibility bus
// is on: a program without it loads no ATK, GLib or D-Bus library at all.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace w16access {

// A node of the tree as the window system names it: a window, or a part of one that is no
// window of its own (its menu bar, a menu item, a scroll bar, a table and the table's cells).
enum class Kind : uint8_t { Window, MenuBar, MenuItem, ScrollBar, Table, Cell };
struct Key {
    Kind kind = Kind::Window;
    uint32_t window = 0;   // the HWND (the menu's owner for menu items)
    uint32_t menu = 0;     // MenuItem: the HMENU holding it
    int32_t a = 0;         // MenuItem: its position; ScrollBar: SB_HORZ/SB_VERT; Cell: row
    int32_t b = 0;         // Cell: column
    bool operator<(const Key& o) const;
    bool operator==(const Key& o) const;
};

enum class Role {
    Application, Frame, Dialog, Alert, Panel, Label, Text, MultiLineText, PushButton, CheckBox,
    RadioButton, ScrollBar, MenuBar, Menu, MenuItem, Table, TableCell, Icon, Filler
};
enum State : unsigned {
    Enabled = 1, Focusable = 2, Focused = 4, Visible = 8, Showing = 16, Checkable = 32,
    Checked = 64, Active = 128, Editable = 256, Modal = 512, Selectable = 1024
};
// What a node is now. The rectangle is on the program's screen; top is the top-level window
// holding it, whose host window the rectangle is shown in.
struct Info {
    Role role = Role::Filler;
    std::string name;   // UTF-8
    unsigned states = 0;
    RECT rect{};
    uint32_t top = 0;
    bool text = false;       // its text is offered (Text)
    bool editable = false;   // ... and may be set (EditableText)
    bool action = false;     // it can be pressed (Action)
    bool value = false;      // a scroll bar's position (Value)
};
struct TableSize {
    int32_t rows = 0, columns = 0, firstShown = 0, shown = 0;
};

struct Hooks {
    std::string appName;   // the module's name
    std::function<std::vector<Key>()> tops;                 // the application's children
    std::function<std::vector<Key>(const Key&)> children;   // not for a table: its cells
    std::function<bool(const Key&, Key&)> parent;           // false: the application
    std::function<bool(const Key&, Info&)> describe;        // false: gone
    std::function<std::string(const Key&)> text;            // UTF-8
    std::function<void(const Key&, int& start, int& end)> selection;   // characters
    std::function<bool(const Key&)> press;
    std::function<bool(const Key&)> focus;
    // Replaces the characters [start, end) with UTF-8 text, as typing over a selection does.
    std::function<bool(const Key&, int start, int end, const std::string&)> replace;
    std::function<bool(const Key&, int start, int end, UINT message)> clipboard;   // WM_CUT ...
    std::function<void(const Key&, int& pos, int& min, int& max)> value;
    std::function<TableSize(const Key&)> tableSize;
    std::function<std::string(const Key&, int column)> columnName;
    std::function<void()> beforeServing;   // says what changed before a reader is answered
    // Says again which window is active and what has the focus: a reader has just begun to
    // listen, and what the program did before that (its start) went unheard.
    std::function<void()> sayCurrent;
    // The host's side, which the module reaches only through these (the loader sets them).
    std::function<RECT(const RECT& screenRect, uint32_t top, bool window)> hostRect;
    std::function<void(int fd, std::function<void()> onReadable)> watchFd;
    std::function<void(int fd)> unwatchFd;
    std::function<void(std::function<int()> serve)> setWaitServer;
};

// A key as the host names it (X11: its keysym, the keysym's name and the key code), pressed or
// let go, with the modifiers held.
struct KeyEvent {
    bool press = true;
    unsigned keysym = 0;
    std::string name;
    int keycode = 0;
    bool shift = false, ctrl = false, alt = false;
};

// The module's doings: its entry point w16_access_start fills them in when it runs.
struct Events {
    void (*childAdded)(const Key& parent, const Key& child);
    void (*childRemoved)(const Key& parent, const Key& child);
    void (*focused)(const Key& node);
    void (*stateChanged)(const Key& node, State state, bool on);
    void (*nameChanged)(const Key& node);
    void (*textInserted)(const Key& node, int position, const std::string& utf8);
    void (*textRemoved)(const Key& node, int position, const std::string& utf8);
    void (*caretMoved)(const Key& node, int offset);
    void (*activated)(const Key& top, bool active);
    void (*tableChanged)(const Key& table, bool rowsChanged);
    bool (*key)(const KeyEvent& key);
};
// The module's entry point: starts the bridge when the desktop wants it; false (and nothing
// started) when not.
using StartFunction = bool (*)(const Hooks& hooks, Events& events);

// Starts the bridge when the desktop's accessibility bus is on (and NO_AT_BRIDGE is not 1);
// true when it runs. Once a process.
bool start(Hooks hooks);
// Is the desktop's accessibility on (bus_status.cpp)?
bool accessibilityWanted();
bool running();

// ---- what changed (each does nothing while the bridge does not run) --------------------------
void childAdded(const Key& parent, const Key& child);
void childRemoved(const Key& parent, const Key& child);   // and the child is gone for good
void focused(const Key& node);
void stateChanged(const Key& node, State state, bool on);
void nameChanged(const Key& node);
void textInserted(const Key& node, int position, const std::string& utf8);
void textRemoved(const Key& node, int position, const std::string& utf8);
void caretMoved(const Key& node, int offset);
void activated(const Key& top, bool active);
void tableChanged(const Key& table, bool rowsChanged);
// A key, before the program sees it: true when the reader took it for itself (its own
// commands), and then the program never sees it.
bool keyEvent(const KeyEvent& key);

}  // namespace w16access
