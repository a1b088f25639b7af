// Installs a TrueType font as Windows 3.1 expects: a font resource file (.FOT) in the system
// directory pointing at the .TTF where it lies, added to the font table and recorded in the
// [fonts] section of WIN.INI.
#pragma once

#include "windows.h"

// Builds directory\NAME.EXT (name cut to 8 characters, blanks made "_", extension cut to 3)
// into path; 1 when no file exists there, 0 when one does.
int fontFilePath(char* path, const char* directory, const char* name, const char* extension);
// Fills both paths; an older FOT file is removed after asking. 0 when the user said No.
int prepareFontInstall(const char* ttfDirectory, char* fotPath, char* ttfPath, const char* name);
// Makes and adds the font resource, writes "NAME (TrueType)" in [fonts], tells every top-level
// window. 1 when installed, 0 after a reported failure.
int installFont(const char* fotPath, const char* ttfPath, const char* name);
