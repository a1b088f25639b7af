// The window system's links to what lies outside the program: the clipboard's host side, other
// programs (their windows through their instance sockets, the second start), the automation
// channel and the seamless presenter's host windows. The window core calls these; they build on
// the core.
#pragma once

#include <string>

#include "w16hooks.h"
#include "windows.h"

namespace w16host {
struct Event;
}

namespace w16user {

// ---- clipboard -----------------------------------------------------------------------------
// Puts UTF-8 text on the platform's own clipboard, as another program would: what the
// automation script's clipboard step needs when there is no host clipboard
// (AutomationHooks.setClipboard).
void putClipboardText(const std::string& utf8);

// ---- other programs ------------------------------------------------------------------------
bool isRemote(HWND hwnd);
void startInstanceSocket();
bool remoteSetWindowPos(HWND proxy, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL remoteShowWindow(HWND proxy, int cmd);
BOOL remoteBringToTop(HWND proxy);
HWND remoteLastActivePopup(HWND proxy);
BOOL remoteIsWindow(HWND proxy);
int remoteGetText(HWND proxy, LPSTR out, int size);
BOOL remotePostMessage(HWND proxy, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- automation ----------------------------------------------------------------------------
void registerAutomation();
struct Window;
// The text as the window itself gives it (WM_GETTEXT): an edit holds what was typed into it.
std::string shownText(Window* window);
std::string dumpTreeJson();
// One line of the message-box log: caption, text (UTF-8) and style.
std::string messageBoxJson(const w16::MessageBoxCall& call);

// ---- assistive technology (access_tree.cpp, access_watch.cpp) ----------------------------------
// Starts the accessibility bridge when the desktop's accessibility bus is on, and then watches
// what the window system does.
void registerAccess();

// ---- host windows (the seamless presenter) ---------------------------------------------------
// Gives the presenter the visible top-level windows; what its window manager does to one host
// window (w16host::Event with a window) done to that window.
void registerHostWindows();
void hostWindowEvent(const w16host::Event& e);

}  // namespace w16user
