// File wrappers: the platform's result comes back unchanged and every failure is reported at once
// (askContinue), naming the file or its handle. The count that each fileRead and fileWrite was
// asked for also goes to an observer, where one is set: the installer's progress bar.
#pragma once

#include "windows.h"

enum { FILE_READ = 0, FILE_READWRITE = 1, FILE_CREATE = 2 };   // modes of fileOpen

HFILE fileOpen(const char* name, int mode);       // handle, or -1
HFILE fileDelete(const char* name);               // -1 on failure
UINT fileRead(HFILE file, void* buffer, UINT count);          // _lread's result
UINT fileWrite(HFILE file, const void* buffer, UINT count);   // _lwrite's result
LONG fileSeek(HFILE file, LONG offset, int origin);            // new position, or -1
LONG fileSize(HFILE file);    // length; leaves the file pointer at the end
int fileClose(HFILE file);    // always 0

// Every transfer, whatever it achieved, is counted by the observer set last; none is counted
// before one is set (the dictionary never sets one).
using TransferObserver = void (*)(DWORD bytes);
void setTransferObserver(TransferObserver observer);
