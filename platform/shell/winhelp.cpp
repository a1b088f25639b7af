// WinHelp: the help file's text in a viewer window of ours, or a message when there is no such
// file. HELP_QUIT closes the help windows.
#include <string>

#include "shell/shell_internal.h"

using namespace w16shell;

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data) {
    if (command == HELP_QUIT) {
        closeHelpViewers();
        return TRUE;
    }
    std::string name = helpFile ? helpFile : "";
    std::string dosPath, hostPath;
    if (!findFile(name, dosPath, hostPath)) {
        std::string text = "Cannot find the help file " + name + ".";
        MessageBox(hwnd, text.c_str(), "Windows Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Every other command (index, contents, a context, a key word) opens the file at its start.
    return openViewer(ViewerKind::Help, dosPath, hostPath) != 0;
}
