// The seams the rooms above the core fill at start: the links speak for the windows of other
// programs, the menus for the menu bar, the dialogs for the Task List. The core asks them and
// knows nothing else of any of them.
#include "core_internal.h"

namespace w16user {

namespace {

RemoteWindows g_remote;
FrameExtras g_extras;
void (*g_taskList)(HWND from) = [](HWND) {};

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

void setTaskList(void (*show)(HWND from)) { g_taskList = show; }

void openTaskList(HWND from) { g_taskList(from); }

}  // namespace w16user
