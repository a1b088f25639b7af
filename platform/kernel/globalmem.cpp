// Global memory: 16-bit handles, lock counts, movable blocks. A movable block that is resized
// while unlocked always moves to a new address, so a caller that kept a stale address is caught.
// A large block has a mapping of its own, and moves by moving its pages (mremap): growing it
// costs what the new part costs, not a copy of the whole block.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "kernel_internal.h"

namespace {

// The largest block: 16 MiB, as the 386 enhanced mode kernel allows, unless W16_GLOBAL_LIMIT_MB
// names another size in MiB (1 to 4095), read once.
DWORD maxBlock() {
    static const DWORD limit = [] {
        unsigned long mb = 16;
        if (const char* env = getenv("W16_GLOBAL_LIMIT_MB"); env && *env) {
            char* end = nullptr;
            unsigned long value = strtoul(env, &end, 10);
            if (*end == 0 && value >= 1 && value <= 4095) mb = value;
        }
        return (DWORD)(mb * 1024 * 1024);
    }();
    return limit;
}
const UINT kFirstHandle = 0x0106;

// From this size on a block is mapped: its length a whole number of pages, zero when new.
const DWORD kMapFrom = 64 * 1024;

struct Block {
    char* data = nullptr;
    DWORD size = 0;
    size_t capacity = 0;   // bytes at data: the mapping's length for a mapped block
    UINT flags = 0;
    unsigned locks = 0;
    bool mapped = false;
};

std::map<HGLOBAL, Block>& blocks() {
    static std::map<HGLOBAL, Block> table;
    return table;
}
UINT g_nextHandle = kFirstHandle;
std::mutex g_mutex;   // constant-initialised

HGLOBAL newHandle() {
    for (int tries = 0; tries < 0x8000; ++tries) {
        UINT h = g_nextHandle;
        g_nextHandle = (UINT)(g_nextHandle + 4);
        if (g_nextHandle < kFirstHandle) g_nextHandle = kFirstHandle;
        if (!blocks().count(h)) return h;
    }
    return 0;
}

size_t mappedLength(DWORD bytes) {
    static const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    return ((size_t)bytes + page - 1) / page * page;
}

// New storage for a block of bytes (zero-filled when zero, which a fresh mapping is already).
bool newStorage(Block& b, DWORD bytes, bool zero) {
    b.mapped = bytes >= kMapFrom;
    b.capacity = b.mapped ? mappedLength(bytes) : bytes;
    b.data = b.mapped ? w16::mapPages(b.capacity, true) : (char*)malloc(bytes ? bytes : 1);
    if (b.data && zero && !b.mapped) memset(b.data, 0, bytes);
    return b.data != nullptr;
}

void releaseStorage(const Block& b) {
    if (b.mapped) munmap(b.data, b.capacity);
    else free(b.data);
}

// Resizes a block that may move: always to a new address. Bytes gained are zero when zero.
bool moveBlock(Block& b, DWORD bytes, bool zero) {
    const size_t kept = std::min(b.size, bytes);
    if (b.mapped && bytes >= kMapFrom) {
        const size_t length = mappedLength(bytes);
        char* moved = w16::movePages(b.data, b.capacity, length);
        if (!moved) return false;
        // Pages past the old length come new and zero; the old last page may hold bytes of a
        // larger size the block had before.
        if (zero && bytes > b.size) memset(moved + b.size, 0, std::min((size_t)bytes, b.capacity) - b.size);
        b.data = moved;
        b.capacity = length;
        return true;
    }
    Block fresh = b;
    if (!newStorage(fresh, bytes, false)) return false;
    memcpy(fresh.data, b.data, kept);
    if (zero && bytes > kept && !fresh.mapped) memset(fresh.data + kept, 0, bytes - kept);
    releaseStorage(b);
    b = fresh;
    return true;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (bytes > maxBlock()) return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    HGLOBAL h = newHandle();
    if (!h) return 0;
    Block b;
    if (!newStorage(b, bytes, flags & GMEM_ZEROINIT)) return 0;
    b.size = bytes;
    b.flags = flags;
    blocks()[h] = b;
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = blocks().find(h);
    if (it == blocks().end()) return 0;
    Block& b = it->second;
    if (flags & GMEM_MODIFY) {
        const UINT kept = GMEM_MOVEABLE | GMEM_DISCARDABLE;
        b.flags = (b.flags & ~kept) | (flags & kept);
        return h;
    }
    if (bytes > maxBlock()) return 0;
    bool canMove = b.locks == 0 && ((b.flags & GMEM_MOVEABLE) || (flags & GMEM_MOVEABLE));
    if (canMove) {
        if (!moveBlock(b, bytes, flags & GMEM_ZEROINIT)) return 0;
    } else if (bytes > b.capacity) {
        return 0;   // locked or fixed: it may not move, and there is no room where it is
    } else if (bytes > b.size && (flags & GMEM_ZEROINIT)) {
        memset(b.data + b.size, 0, bytes - b.size);
    }
    b.size = bytes;
    return h;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = blocks().find(h);
    if (it == blocks().end() || it->second.locks > 0) return h;
    releaseStorage(it->second);
    blocks().erase(it);
    return 0;
}

void* GlobalLock(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = blocks().find(h);
    if (it == blocks().end()) return nullptr;
    if (it->second.locks < 0xFF) ++it->second.locks;
    return it->second.data;
}

BOOL GlobalUnlock(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = blocks().find(h);
    if (it == blocks().end() || it->second.locks == 0) return FALSE;
    return --it->second.locks != 0;
}

DWORD GlobalSize(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = blocks().find(h);
    return it == blocks().end() ? 0 : it->second.size;
}

UINT GlobalFlags(HGLOBAL h) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = blocks().find(h);
    if (it == blocks().end()) return 0;
    return (UINT)((it->second.locks & 0xFF) | (it->second.flags & GMEM_DISCARDABLE));
}
