// Memory blocks of both programs, each failure reported at once (askContinue) so that the caller
// only tests the result.
#pragma once

#include "windows.h"

// count x size bytes from the run-time heap, contents not cleared; null (after a report) for a
// request of zero bytes, of more than 65,535 bytes, or when the heap has nothing left.
void* allocHeap(WORD count, WORD size);
// Releases a heap block (null is ignored); always returns null.
void* freeHeap(void* block);

// Movable, zero-filled global blocks; 0 (after a report) when the kernel gives none.
HGLOBAL allocGlobal(DWORD count, DWORD size);
HGLOBAL reallocGlobal(HGLOBAL block, DWORD count, DWORD size);
// 0 when freed; the handle back (after a report) when the block is still locked.
HGLOBAL freeGlobal(HGLOBAL block);
void* lockGlobal(HGLOBAL block);
// Unlocks once; the block's address when it stays locked by someone else, else null.
void* unlockGlobal(HGLOBAL block);
