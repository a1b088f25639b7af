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

// Installs every entry of sourceDir + "setup.ini"; gives the number of entries installed, 0 when
// the script can't be opened. Both folders end in a backslash.
int runInstallScript(LPCSTR destDir, LPCSTR sourceDir);
// Installs one entry: a copy when second is the very text first (a one-name entry), else an
// expansion of sourceDir + second into target + first. Gives the length installed, or 0.
DWORD installEntry(LPCSTR target, LPCSTR first, LPCSTR sourceDir, LPCSTR second);
