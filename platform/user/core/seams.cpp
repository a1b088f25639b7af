// The seams the rooms above the core fill at start: the links speak for the windows of other
// programs, the menus for the menu bar. The core asks them and knows nothing else of either.
#include "core_internal.h"

namespace w16user {

namespace {

RemoteWindows g_remote;
FrameExtras g_extras;

}  // namespace

void setRemoteWindows(const RemoteWindows& remote) { g_remote = remote; }

const RemoteWindows& remoteWindows() { return g_remote; }

Named lookup(HWND hwnd) {
    if (Window* w = win(hwnd)) return {w, nullptr};
    if (hwnd && g_remote.names(hwnd)) return {nullptr, &g_remote};
    return {};
}

void setFrameExtras(const FrameExtras& extras) { g_extras = extras; }

const FrameExtras& frameExtras() { return g_extras; }

}  // namespace w16user
