// The run-time heap. A program takes most of its blocks small and many (a dictionary three texts
// an entry), so blocks of up to 512 bytes are carved one after another from pages of 64 KiB, in
// runs of 4 MiB: an entry's texts lie together, and the next entry's behind them, which a search
// that walks the table reads as one stream. Larger blocks come from the host's heap. Every block
// is freed on its own and kept, by its page, for the next block of its size; a page whose blocks
// are all freed is carved afresh, so a table freed and loaded anew lies in order again. The heap
// belongs to the thread that first uses it, as the DOS run-time's belongs to its program: other
// threads are served from the host's heap.
#include <pthread.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
// overrun, or used after it was freed; the heap's own records are out of bounds.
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
const size_t kClasses = 512 / kGrain;   // class k holds blocks of 8 (k + 1) bytes
const size_t kPage = 64 * 1024;
const size_t kRun = 4 * 1024 * 1024;
const unsigned kSmallRuns = 2;
const uint32_t kHost = 0xFFFFFFFF;
const uint32_t kInUse = 0x48656170, kFreed = 0x66726565;

// In front of every block.
struct Header {
    uint32_t sizeClass;   // kHost for a block of the host's heap
    uint32_t state;       // kInUse or kFreed: a block freed twice is caught, not listed twice
};
static_assert(sizeof(Header) == kGrain);

struct FreeBlock {
    FreeBlock* next;
};

// At the start of every page.
struct Page {
    FreeBlock* freed[kClasses];   // its freed blocks, by size
    char* untouched;              // the part never carved yet
    uint32_t live;
    uint32_t generation;          // changes when the page is carved afresh
};
const size_t kPageRecord = (sizeof(Page) + 15) / 16 * 16;

// A page that had freed blocks of a size when it was noted; stale once its generation moved on.
struct Room {
    Page* page;
    uint32_t generation;
};

struct Heap {
    std::vector<Room> withRoom[kClasses];   // the last noted first
    std::vector<Page*> clean;               // pages without a block, to carve afresh
    Page* carving = nullptr;
    char* runNext = nullptr;
    char* runEnd = nullptr;
    unsigned runs = 0;
    pthread_t owner{};
    bool owned = false;
};
// Never destroyed: a block may still be freed while the program's statics go away.
Heap& theHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

[[noreturn]] void corrupt(const char* what) {
    fprintf(stderr, "run-time heap: %s\n", what);
    abort();
}

size_t blockBytes(uint32_t sizeClass) { return sizeof(Header) + (sizeClass + 1) * kGrain; }
Page* pageOf(void* block) { return (Page*)((uintptr_t)block & ~(uintptr_t)(kPage - 1)); }

HEAP_INTERNAL void carveAfresh(Page* p) {
    for (FreeBlock*& list : p->freed) list = nullptr;
    p->untouched = (char*)p + kPageRecord;
    p->live = 0;
    p->generation++;
}

HEAP_INTERNAL Page* newPage() {
    Heap& heap = theHeap();
    Page* p;
    if (!heap.clean.empty()) {
        p = heap.clean.back();
        heap.clean.pop_back();
    } else {
        if (heap.runNext == heap.runEnd) {
            // Huge pages once the program has shown that it takes many blocks. A run lies on a
            // 2 MiB boundary either way, so its pages come aligned.
            char* run = w16::mapPages(kRun, heap.runs >= kSmallRuns);
            if (!run) return nullptr;
            HIDE(run, kRun);
            heap.runs++;
            heap.runNext = run;
            heap.runEnd = run + kRun;
        }
        p = (Page*)heap.runNext;
        heap.runNext += kPage;
    }
    carveAfresh(p);
    return p;
}

HEAP_INTERNAL void* takeSmall(uint32_t sizeClass) {
    Heap& heap = theHeap();
    std::vector<Room>& rooms = heap.withRoom[sizeClass];
    while (!rooms.empty()) {
        Room room = rooms.back();
        Page* p = room.page;
        FreeBlock* block = p->generation == room.generation ? p->freed[sizeClass] : nullptr;
        if (!block || !block->next) rooms.pop_back();
        if (block) {
            p->freed[sizeClass] = block->next;
            p->live++;
            return block;
        }
    }
    Page* p = heap.carving;
    const size_t bytes = blockBytes(sizeClass);
    if (!p || (size_t)((char*)p + kPage - p->untouched) < bytes) {
        if (!(p = newPage())) return nullptr;
        heap.carving = p;
    }
    Header* header = (Header*)p->untouched;
    p->untouched += bytes;
    header->sizeClass = sizeClass;
    p->live++;
    return header + 1;
}

HEAP_INTERNAL void freeSmall(Header* header) {
    Heap& heap = theHeap();
    Page* p = pageOf(header);
    const uint32_t sizeClass = header->sizeClass;
    if (sizeClass >= kClasses || p->live == 0) corrupt("a block not from this heap");
    FreeBlock* block = (FreeBlock*)(header + 1);
    HIDE(block, blockBytes(sizeClass) - sizeof(Header));
    if (--p->live == 0) {
        // Nothing left in it: carved afresh, where it is if it is being carved.
        carveAfresh(p);
        if (p != heap.carving) heap.clean.push_back(p);
        return;
    }
    if (!p->freed[sizeClass]) heap.withRoom[sizeClass].push_back({p, p->generation});
    block->next = p->freed[sizeClass];
    p->freed[sizeClass] = block;
}

bool onHeapThread() {
    Heap& heap = theHeap();
    if (!heap.owned) {
        heap.owner = pthread_self();
        heap.owned = true;
    }
    return pthread_equal(heap.owner, pthread_self());
}

}  // namespace

HEAP_INTERNAL void* dos_malloc(size_t bytes) {
    if (bytes == 0) return nullptr;
    void* block;
    if (bytes <= kClasses * kGrain && onHeapThread()) {
        block = takeSmall((uint32_t)((bytes - 1) / kGrain));
        if (!block) return nullptr;
    } else {
        // Two headers' room keeps the block on a 16-byte boundary, as the host's heap gives.
        char* host = (char*)malloc(bytes + 2 * sizeof(Header));
        if (!host) return nullptr;
        block = host + 2 * sizeof(Header);
        ((Header*)block - 1)->sizeClass = kHost;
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
    if (header->sizeClass == kHost) {
        free((char*)block - 2 * sizeof(Header));
        return;
    }
    if (!onHeapThread()) corrupt("a block freed on another thread than the heap's");
    freeSmall(header);
}
