#include "file_copy.h"

#include "dosrt.h"
#include "fileio.h"
#include "globals.h"
#include "memory.h"
#include "progress.h"
#include "report.h"

DWORD copyFile(LPCSTR destinationPath, LPCSTR sourcePath) {
    HFILE source = fileOpen(sourcePath, FILE_READ);
    if (source == HFILE_ERROR) return 0;
    // The file calls count in 32 bits: a file of 2 GB or more has no length they can give, and
    // copying what they can reach would install a cut file.
    LONG length = _llseek(source, 0, 2);
    if (length < 0) {
        askContinue("can't copy file %s: it is 2 GB or larger", sourcePath);
        fileClose(source);
        return 0;
    }
    // Creating the destination empties it: when it is the source itself (a link, another name
    // for it), that would empty the source.
    char sourceName[PATH_SIZE], destinationName[PATH_SIZE];
    if (dos_truename(sourcePath, sourceName, sizeof sourceName) == 0 &&
        dos_truename(destinationPath, destinationName, sizeof destinationName) == 0 &&
        lstrcmpi(sourceName, destinationName) == 0) {
        askContinue("can't copy file %s onto itself", sourcePath);
        fileClose(source);
        return 0;
    }
    // a destination that can't be created has been reported once; there is nothing to write to
    HFILE destination = fileOpen(destinationPath, FILE_CREATE);
    if (destination == HFILE_ERROR) {
        fileClose(source);
        return 0;
    }
    copyBytes(destination, source, 0, length);
    fileClose(destination);
    fileClose(source);
    return (DWORD)length;
}

// A short read (the source ended early, or failed) has been reported by fileRead, and a short
// write by fileWrite: what was read is written, the rest of the copy is given up after that one
// report, and the bar is moved on by what the copy would have counted, so that it stays in step
// with the planned total.
UINT copyBytes(HFILE destination, HFILE source, LONG start, LONG length) {
    BYTE* buffer = (BYTE*)allocHeap(COPY_CHUNK, 1);
    if (!buffer) {
        askContinue("can't alloc %ld", (LONG)COPY_CHUNK);
        return 0;
    }
    fileSeek(source, start, 0);
    while (length > 0) {
        UINT n = length < (LONG)COPY_CHUNK ? (UINT)length : COPY_CHUNK;
        UINT got = fileRead(source, buffer, n);
        length -= n;
        if (got == n) {
            if (fileWrite(destination, buffer, n) == n) continue;
            advanceProgress(2 * (DWORD)length);
            break;
        }
        if (got != (UINT)HFILE_ERROR && got > 0) fileWrite(destination, buffer, got);
        DWORD unwritten = got == (UINT)HFILE_ERROR ? n : n - got;
        advanceProgress(unwritten + 2 * (DWORD)length);
        break;
    }
    freeHeap(buffer);
    return COPY_CHUNK;
}
