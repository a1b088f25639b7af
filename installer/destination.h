// The destination checks made before anything is installed: folder paths with or without their
// trailing backslash, making every missing level of a folder, and the free space of its drive.
#pragma once

#include "windows.h"

constexpr DWORD REQUIRED_FREE_KB = 2000;

// Adds "\" unless the text already ends in one (an empty text becomes "\"). A text that has no
// room left in its size bytes is not changed. TRUE when the text ends in a backslash afterwards.
BOOL appendBackslash(LPSTR path, int size = 80);
// Removes one trailing backslash, if there is one.
void stripBackslash(LPSTR path);
// Makes the folder and each missing level above it. 1 when it exists afterwards, 0 after an
// error box naming the level that could neither be made nor entered. The current folder of the
// path's drive may be left changed.
int createDirectoryPath(LPCSTR path);
// 0 when the drive the path names (its first character, or the current drive when the path has
// no drive letter) has at least 2000 KiB free, else 1; also 1 when the free space can't be read.
int checkFreeSpace(LPCSTR path);
