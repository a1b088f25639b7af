// Program Manager items, put in place through DDE (service and topic "PROGMAN"), one
// conversation per item: the group is created or opened and shown, an item of the same name is
// replaced, and the new one added.
#pragma once

#include "ddeml.h"
#include "windows.h"

constexpr int DDE_COMMAND_SIZE = 256;
constexpr DWORD DDE_TIMEOUT_MS = 1000;

// Adds the item to the group. A command line that begins with a digit gives that digit as the
// icon index. Every name and command line goes to Program Manager in double quotes (a " inside
// doubled), so a folder typed with commas, brackets or quotes stays one argument; a text that
// can't be quoted (control characters, a double-byte character cut short, or a command longer
// than 255 bytes) is refused before any conversation. 1 when Program Manager took the item,
// else 0; *unanswered, when given, tells a 0 because no Program Manager answered (none runs)
// from one it refused. The owner gets the focus back.
int addProgramItem(HWND owner, LPCSTR group, LPCSTR item, LPCSTR commandLine,
                   bool* unanswered = nullptr);

HDDEDATA ddeCallback(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2,
                     HDDEDATA data, DWORD data1, DWORD data2);
