// The run-time heap. A program takes most of its blocks small and many (a dictionary three texts
// an entry), so blocks of up to 512 bytes are carved from large runs of pages, each size class
// keeping the blocks freed for the next request of its size; larger ones come from the host's
// heap. Every block can be freed on its own. The heap belongs to the program's thread, as the
// DOS run-time's does: each thread carves and keeps blocks of its own, without locks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "dosrt.h"
#include "kernel_internal.h"

#if defined(__SANITIZE_ADDRESS__)
#define W16_HEAP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define W16_HEAP_ASAN 1
#endif
#endif

#ifdef W16_HEAP_ASAN
#include <sanitizer/asan_interface.h>
// Only the bytes asked for can be touched, so that a sanitized build still catches a block
// overrun, or used after it was freed; the heap's own headers and links are out of bounds.
#define HIDE(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define SHOW(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#define HEAP_INTERNAL __attribute__((no_sanitize_address))
#else
#define HIDE(p, n) ((void)0)
#define SHOW(p, n) ((void)0)
#define HEAP_INTERNAL
#endif

namespace {

const size_t kGrain = 8;
const size_t kSmallest = 512 / kGrain;   // classes 0..63 hold 8..512 bytes
const size_t kRun = 4 * 1024 * 1024;
const uint32_t kLarge = 0xFFFFFFFF;
const uint32_t kInUse = 0x48656170, kFreed = 0x66726565;

// In front of every block.
struct Header {
    uint32_t sizeClass;   // kLarge for a block of the host's heap
    uint32_t state;       // kInUse or kFreed: a block freed twice is caught, not linked twice
};
static_assert(sizeof(Header) == kGrain);

struct FreeBlock {
    FreeBlock* next;
};

struct Arena {
    FreeBlock* freed[kSmallest] = {};
    char* next = nullptr;   // the untouched rest of the current run
    char* end = nullptr;
};
thread_local Arena arena;

[[noreturn]] void corrupt(const char* what) {
    fprintf(stderr, "run-time heap: %s\n", what);
    abort();
}

HEAP_INTERNAL void* carve(size_t sizeClass) {
    const size_t bytes = sizeof(Header) + (sizeClass + 1) * kGrain;
    if ((size_t)(arena.end - arena.next) < bytes) {
        char* run = w16::mapPages(kRun);
        if (!run) return nullptr;
        HIDE(run, kRun);
        arena.next = run;
        arena.end = run + kRun;
    }
    Header* header = (Header*)arena.next;
    arena.next += bytes;
    header->sizeClass = (uint32_t)sizeClass;
    return header + 1;
}

}  // namespace

HEAP_INTERNAL void* dos_malloc(size_t bytes) {
    if (bytes == 0) return nullptr;
    void* block;
    if (bytes <= kSmallest * kGrain) {
        const size_t sizeClass = (bytes - 1) / kGrain;
        FreeBlock* reused = arena.freed[sizeClass];
        if (reused) {
            arena.freed[sizeClass] = reused->next;
            block = reused;
        } else {
            block = carve(sizeClass);
            if (!block) return nullptr;
        }
    } else {
        // Two headers' room keeps the block on a 16-byte boundary, as the host's heap gives.
        char* host = (char*)malloc(bytes + 2 * sizeof(Header));
        if (!host) return nullptr;
        block = host + 2 * sizeof(Header);
        ((Header*)block - 1)->sizeClass = kLarge;
        HIDE(host, 2 * sizeof(Header));
    }
    ((Header*)block - 1)->state = kInUse;
    SHOW(block, bytes);
    return block;
}

HEAP_INTERNAL void dos_free(void* block) {
    if (!block) return;
    Header* header = (Header*)block - 1;
    if (header->state != kInUse) corrupt("a block freed twice, or not from this heap");
    header->state = kFreed;
    if (header->sizeClass == kLarge) {
        free((char*)block - 2 * sizeof(Header));
        return;
    }
    if (header->sizeClass >= kSmallest) corrupt("a block not from this heap");
    HIDE(block, (header->sizeClass + 1) * kGrain);
    FreeBlock* freed = (FreeBlock*)block;
    freed->next = arena.freed[header->sizeClass];
    arena.freed[header->sizeClass] = freed;
}
