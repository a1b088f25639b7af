#include "memory.h"

#include "dosrt.h"
#include "report.h"

void* allocHeap(WORD count, WORD size) {
    DWORD bytes = (DWORD)count * (DWORD)size;
    if (bytes > 65535) {
        // The run-time heap takes a 16-bit size; a smaller block would be overrun by the caller.
        askContinue("can't alloc %ld bytes (>64K data)", (LONG)bytes);
        return NULL;
    }
    void* block = bytes ? dos_malloc(bytes) : NULL;
    if (!block) askContinue("can't alloc. mem");
    return block;
}

void* freeHeap(void* block) {
    dos_free(block);
    return NULL;
}

HGLOBAL allocGlobal(DWORD count, DWORD size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, count * size);
    if (!block) askContinue("can't alloc. mem.");
    return block;
}

HGLOBAL reallocGlobal(HGLOBAL block, DWORD count, DWORD size) {
    HGLOBAL resized = GlobalReAlloc(block, count * size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!resized) askContinue("can't alloc. mem.");
    return resized;
}

HGLOBAL freeGlobal(HGLOBAL block) {
    HGLOBAL refused = GlobalFree(block);
    if (refused) askContinue("can't free. mem.(not unlock)");
    return refused;
}

void* lockGlobal(HGLOBAL block) { return GlobalLock(block); }

void* unlockGlobal(HGLOBAL block) {
    if (!GlobalUnlock(block)) return NULL;
    // Still locked elsewhere: its address stays valid; lock and unlock once to learn it.
    void* address = GlobalLock(block);
    GlobalUnlock(block);
    return address;
}
