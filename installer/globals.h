// The installer's program-wide state: its instance, its two folders, the caption of its
// warnings and its windows.
#pragma once

#include "windows.h"

constexpr int PATH_SIZE = 80;   // a folder or file path: 79 characters and the terminator

extern HINSTANCE installerInstance;
extern char sourceDir[PATH_SIZE];      // where the installer and its files are
extern char destDir[PATH_SIZE];        // where they go (start-up sets "c:\hanshell\")
extern char installerCaption[256];     // caption of warning boxes
extern HWND setupWindow;               // the "Setup" dialog; 0 until created
extern HWND backdropWindow;            // the full-screen backdrop; 0 until created
extern HWND progressControl;           // control 206 of the setup window, the bar; 0 until then
