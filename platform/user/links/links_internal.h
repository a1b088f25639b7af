// The window system's links to what lies outside the program: the clipboard's host side, other
// programs (their windows through their instance sockets, the second start) and the automation
// channel. They build on the core, and join it at start (registerLinks) through its seams.
#pragma once

#include <string>
#include <vector>

#include "w16hooks.h"
#include "windows.h"

namespace w16user {

// Fills the core's seam for the windows of other programs and gives the host the automation's
// hooks; nothing starts yet (the instance socket opens when the window system starts).
void registerLinks();

// ---- clipboard -----------------------------------------------------------------------------
// Puts UTF-8 text on the platform's own clipboard, as another program would: what the
// automation script's clipboard step needs when there is no host clipboard
// (AutomationHooks.setClipboard).
void putClipboardText(const std::string& utf8);

// ---- other programs ------------------------------------------------------------------------
bool isRemote(HWND hwnd);
void startInstanceSocket();
// FindWindow among the other programs' top-level windows: a proxy for the first found, or 0.
HWND findRemoteOrLocal(LPCSTR className, LPCSTR windowName);
bool remoteSetWindowPos(HWND proxy, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL remoteShowWindow(HWND proxy, int cmd);
BOOL remoteBringToTop(HWND proxy);
HWND remoteLastActivePopup(HWND proxy);
BOOL remoteIsWindow(HWND proxy);
int remoteGetText(HWND proxy, LPSTR out, int size);
BOOL remotePostMessage(HWND proxy, UINT msg, WPARAM wParam, LPARAM lParam);
// The windows of the other programs that a Task List offers, as proxies; and the switch to one.
std::vector<HWND> remoteSwitchable();
BOOL remoteSwitchTo(HWND proxy);

// ---- automation ----------------------------------------------------------------------------
void registerAutomation();
struct Window;
// The text as the window itself gives it (WM_GETTEXT): an edit holds what was typed into it.
std::string shownText(Window* window);
std::string dumpTreeJson();

// ---- assistive technology (access_tree.cpp, access_watch.cpp) ----------------------------------
// Starts the accessibility bridge when the desktop's accessibility bus is on, and then watches
// what the window system does.
void registerAccess();

}  // namespace w16user
