// Hooks for in-process tests and tools: where a person's answer is needed, a test gives it.
#pragma once

#include <functional>
#include <string>

#include "windows.h"

namespace w16 {

struct MessageBoxCall {
    HWND owner;
    std::string text;      // Big5 bytes, as passed
    std::string caption;   // as shown: "Error" when the caller passed null
    UINT style;
};
// While an answerer is set, MessageBox asks it instead of showing a box, and returns its answer.
using MessageBoxAnswerer = std::function<int(const MessageBoxCall&)>;
void setMessageBoxAnswerer(MessageBoxAnswerer answerer);

// While an observer is set, DispatchMessage tells it each message it is about to hand to a
// window procedure: what a message-sequence test needs to tell posted messages from sent ones.
using DispatchObserver = std::function<void(const MSG&)>;
void setDispatchObserver(DispatchObserver observer);

// Starts the platform for this process as the program entry does: the root folder (W16_ROOT),
// the module path and the instance. Tests call it with their own root; idempotent per root.
void initPlatform(const char* argv0);
// What startWindowSystem does first, and all that an in-process test needs before its first
// window: the system control classes, the menus, the links to other programs and the automation
// joined to the window system. Nothing starts, so the root may still be chosen. Idempotent.
void registerWindowSystem();
// Starts the window system as the program entry does before WinMain: registerWindowSystem, then
// the desktop and the instance socket. Idempotent.
void startWindowSystem();

}  // namespace w16
