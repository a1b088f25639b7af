// Global memory: 16-bit handles, lock counts, movable blocks. A movable block that is resized
// while unlocked always moves to a new buffer, so a caller that kept a stale address is caught.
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

struct Block {
    char* data = nullptr;
    DWORD size = 0;
    DWORD capacity = 0;
    UINT flags = 0;
    unsigned locks = 0;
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

char* newBuffer(DWORD bytes) { return (char*)malloc(bytes ? bytes : 1); }

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (bytes > maxBlock()) return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    HGLOBAL h = newHandle();
    if (!h) return 0;
    Block b;
    b.data = newBuffer(bytes);
    if (!b.data) return 0;
    b.size = b.capacity = bytes;
    b.flags = flags;
    if (flags & GMEM_ZEROINIT) memset(b.data, 0, bytes);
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
        char* fresh = newBuffer(bytes);
        if (!fresh) return 0;
        memcpy(fresh, b.data, b.size < bytes ? b.size : bytes);
        if (bytes > b.size) {
            if (flags & GMEM_ZEROINIT)
                memset(fresh + b.size, 0, bytes - b.size);
        }
        free(b.data);
        b.data = fresh;
        b.capacity = bytes;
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
    free(it->second.data);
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
