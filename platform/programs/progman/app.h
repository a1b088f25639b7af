// Program Manager's program-wide state: its groups, its main window, its DDE service.
#pragma once

#include "groups.h"
#include "windows.h"

namespace progman {

struct App {
    Groups groups;
    HWND mainWindow = 0;
};
App& app();

// The DDE service "PROGMAN" (topic "PROGMAN"): its execute strings change the groups, which
// are saved and shown again.
bool startServer();
void stopServer();
// What the server does with one execute string: DDE_FACK when it was run, else
// DDE_FNOTPROCESSED (malformed, a command refused, or the groups could not be saved).
unsigned executeString(const std::string& text);

}  // namespace progman
