// The Install command: checks the folders, runs the install script with the bar growing, puts
// the "velmora" group into Program Manager and installs the shell's TrueType font.
#pragma once

#include "windows.h"

constexpr char PROGRAM_GROUP[] = "velmora";
constexpr char FONT_NAME[] = "hansh";

// Runs the whole installation from the setup window's two fields, synchronously.
void runInstallation(HWND window);
// True while runInstallation runs (its boxes and DDE waits serve the windows meanwhile).
bool installationRunning();
