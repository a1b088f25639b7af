// What another X client may send a program's host window that no tool sends, spoken with Xlib
// here so that its names stay out of the tests.
#pragma once

#include <string>

namespace xpeer {

// A request for the CLIPBOARD selection as a peer sends it to the selection's owner, from a
// window of the peer's that is already gone by the time it arrives. False when the display
// could not be opened or the clipboard had no owner within timeoutMs.
bool askClipboardForAGoneWindow(const std::string& display, int timeoutMs = 5000);

}  // namespace xpeer
