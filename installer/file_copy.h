// Plain copies of the installer's files, 16 KiB at a time through the reporting file wrappers.
#pragma once

#include "windows.h"

constexpr UINT COPY_CHUNK = 16384;

// Copies the source file byte for byte to the destination (created, or emptied). Gives the
// source's length, or 0 when the source can't be opened or the destination can't be created.
DWORD copyFile(LPCSTR destinationPath, LPCSTR sourcePath);
// Copies length bytes from start in the source to the destination's current position. Gives
// 16384 when a buffer was obtained, else 0. Every chunk counts twice on the progress bar (read
// and write), so a copy of L bytes adds 2 x L, also when it stops early at a short read.
UINT copyBytes(HFILE destination, HFILE source, LONG start, LONG length);
