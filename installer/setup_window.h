// The installer's two windows: the full-screen backdrop and the "Setup" dialog in front of it,
// which serves as the main window.
#pragma once

#include "windows.h"

constexpr char SETUP_CLASS[] = "ksetup";
constexpr char BACKDROP_CLASS[] = "kback";

// Controls and commands of the setup window (dialog 5).
enum {
    CMD_INSTALL = IDOK,       // the default button: Enter
    CMD_EXIT = IDCANCEL,      // Esc
    CMD_ABOUT = 102,          // also F1
    CONTROL_SOURCE = 204,
    CONTROL_DEST = 205,
    CONTROL_PROGRESS = 206,
};
constexpr int SETUP_DIALOG = 5;
constexpr int ABOUT_DIALOG = 1;
constexpr int TILE_BITMAP = 1;
constexpr int LOGO_BITMAP = 2;

// String-table texts.
enum {
    STRING_OLD_WINDOWS = 6,      // "can only run in windows 3.1"
    STRING_DISK_FULL = 96,       // not enough disk space
    STRING_CAPTION = 151,        // "Velmora shell"
    STRING_SELECT_DIR = 152,     // "Please select directory"
    STRING_COPY_FILE = 153,      // "Copy file %s..."
    STRING_COMPLETED = 155,      // "Install completed!"
    STRING_STOPPED = 156,        // "Installation stopped."
    STRING_NOT_INSTALLED = 157,  // "%d file(s) not installed."
    STRING_STOPPED_AFTER = 158,  // the stop's box: the folder and the files installed in it
    STRING_STOPPED_BEFORE = 159, // the stop's box when nothing was installed
};

extern HBITMAP tileBitmap;   // bitmap 1, loaded when the backdrop is created; 0 without it
extern HBITMAP logoBitmap;   // bitmap 2, loaded when the setup window is created; 0 without it

// Registers "ksetup" and "kback"; the result of the latter.
BOOL registerInstallerClasses(HINSTANCE instance);
// 1 when both windows exist; 0 when this instance must end (an earlier one was brought
// forward, or a window could not be made).
int createInstallerWindows(HINSTANCE instance, HINSTANCE previous);
// Destroys both windows and deletes both bitmaps, those that exist.
void destroyInstallerWindows();
// Puts the two folders into their fields, the focus on the destination, and asks for a folder.
void initSetupFields(HWND window);
// Copies the bitmap whole to (x, y).
void drawBitmap(HDC dc, int x, int y, HBITMAP bitmap);

LRESULT setupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT backdropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
