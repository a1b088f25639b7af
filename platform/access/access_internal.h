// Between the files of the accessibility room: the ATK objects standing for the window
// system's nodes, made when a reader first asks for one and kept until the node goes.
#pragma once

#include <atk/atk.h>

#include <string>

#include "access/access.h"

namespace w16access {

const Hooks& hooks();

// The object of a node, made on first use (null when the window system says it is gone); the
// room keeps one reference. find does not make one.
AtkObject* objectFor(const Key& key);
AtkObject* findObject(const Key& key);
AtkObject* rootObject();
// Drops the room's objects of a node (and, for a window, of its parts): they become defunct.
void forget(const Key& key);
void forgetCellsOf(uint32_t table);
Key keyOf(AtkObject* object);
bool describe(AtkObject* object, Info& info);

// The interfaces (interfaces.cpp) of the node types (nodes.cpp).
void componentInit(AtkComponentIface* iface);
void actionInit(AtkActionIface* iface);
void textInit(AtkTextIface* iface);
void editableInit(AtkEditableTextIface* iface);
void tableInit(AtkTableIface* iface);
void valueInit(AtkValueIface* iface);

bool running();

// What changed, said as ATK signals (events.cpp): the module's Events.
Events bridgeEvents();
// Is this the node the bridge last said has the focus? (A menu item has no window whose focus
// the window system would tell.)
bool saidFocused(const Key& key);
// The active window and the focus said again, as new (a reader has begun to listen).
void sayCurrent();
// The keys, given to the bridge's key listeners (bridge.cpp): true when one took the key.
bool keyToListeners(const KeyEvent& key);

}  // namespace w16access
