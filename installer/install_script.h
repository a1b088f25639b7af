// The install script "setup.ini" in the source folder: one file a line, copied as it is or
// expanded from its compressed form, into the destination or, after a marker line, into the
// destination's "system" subfolder.
//
//   readme.wri                 copy readme.wri
//   tarvolex.exe tarvolex.ex_  expand tarvolex.ex_ into tarvolex.exe
//   !hanshell.exe              the "!" is dropped
//   ; a comment                (also any line beginning with white space)
//    \                         white space then a backslash: later entries go to system\ .
#pragma once

#include "windows.h"

// The destination's subfolder that the entries after a marker line go to.
constexpr char SYSTEM_FOLDER[] = "system\\";

// What the script will ask of the destination, read before anything is made there.
struct ScriptPlan {
    bool opened = false;        // setup.ini could be read
    bool systemMarker = false;  // some entries go to the destination's "system" subfolder
    int longestPath = 0;        // characters of the longest destination path of an entry
    char longestName[96] = "";  // its name from the destination on ("system\" included)
    // What the installation will count on the bar: 2 x L for a copy of L bytes (read and
    // written), 16384 for each block of an expansion begun; 0 for a file that can't be sized.
    DWORD progressTotal = 0;
};
// Reads sourceDir + "setup.ini" without installing anything and without reporting anything.
ScriptPlan planInstallScript(LPCSTR destDir, LPCSTR sourceDir);

// What a run of the script achieved.
struct ScriptOutcome {
    int notInstalled = 0;        // entries that reported a failure, or were refused
    int installed = 0;           // entries installed without one
    char installedNames[640] = "";   // their names, ", " between; "..." when they don't fit
};
// Installs every entry of sourceDir + "setup.ini"; gives the number of entries processed, 0 when
// the script can't be opened. Both folders end in a backslash. After a "[continue?]" box answered
// No no further entry is tried.
int runInstallScript(LPCSTR destDir, LPCSTR sourceDir, ScriptOutcome* outcome = nullptr);
// True once the program has been asked to quit (a "[continue?]" box answered No): the
// installation must not go on.
bool quitRequested();
// Installs one entry: a copy when second is the very text first (a one-name entry), else an
// expansion of sourceDir + second into target + first. Gives the length installed, or 0.
DWORD installEntry(LPCSTR target, LPCSTR first, LPCSTR sourceDir, LPCSTR second);
