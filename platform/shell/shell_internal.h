// Between the files of the shell room: finding a program or document, and the text viewer that
// stands in for Windows Help, Write and Notepad.
#pragma once

#include <string>

#include "windows.h"

namespace w16shell {

// A file named by a DOS path (relative to the current folder) or, when the name holds no
// folder, looked for in the current folder, the Windows folder, the system folder and the
// module's folder, in that order. False when no such file exists.
bool findFile(const std::string& name, std::string& dosPath, std::string& hostPath);

// The text a viewer shows for a file's bytes: plain text as it is (lines ending in CR LF);
// a Write document's text part; of anything else, its runs of readable characters.
std::string viewerText(const std::string& bytes);

enum class ViewerKind { Help, Write, Notepad };
// Opens (or brings forward) a viewer window on the file; an empty dosPath opens an empty one.
// missingName, when not empty, is shown in the window as a file that could not be found.
HWND openViewer(ViewerKind kind, const std::string& dosPath, const std::string& hostPath,
                const std::string& missingName = "");
// Closes every help viewer.
void closeHelpViewers();

}  // namespace w16shell
