#include "file_copy.h"

#include "fileio.h"
#include "memory.h"
#include "progress.h"
#include "report.h"

DWORD copyFile(LPCSTR destinationPath, LPCSTR sourcePath) {
    HFILE source = fileOpen(sourcePath, FILE_READ);
    if (source == HFILE_ERROR) return 0;
    LONG length = fileSize(source);
    // a destination that can't be created has been reported once; there is nothing to write to
    HFILE destination = length >= 0 ? fileOpen(destinationPath, FILE_CREATE) : HFILE_ERROR;
    if (destination == HFILE_ERROR) {
        fileClose(source);
        return 0;
    }
    copyBytes(destination, source, 0, length);
    fileClose(destination);
    fileClose(source);
    return (DWORD)length;
}

// A short read (the source ended early, or failed) has been reported by fileRead; what was read
// is written, the rest of the copy is given up, and the bar is moved on by what the copy would
// have counted, so that it stays in step with the planned total.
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
            fileWrite(destination, buffer, n);
            continue;
        }
        if (got != (UINT)HFILE_ERROR && got > 0) fileWrite(destination, buffer, got);
        DWORD unwritten = got == (UINT)HFILE_ERROR ? n : n - got;
        advanceProgress(unwritten + 2 * (DWORD)length);
        break;
    }
    freeHeap(buffer);
    return COPY_CHUNK;
}
