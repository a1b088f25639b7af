// The run-time heap. A program takes most of its blocks small and many (a dictionary three texts
// an entry), so blocks of up to 512 bytes come from pages of 64 KiB that each hold blocks of one
// size, carved one after another, and no block carries a header: a two-byte text takes two bytes,
// not sixteen. Fresh memory is what a large start-up spends most on, so the least memory is the
// fastest. The pages lie in one reserved range, in runs of 4 MiB, so a block is known as one of
// them by its address; larger blocks, and small ones once the range is full, come from the host's
// heap. Every block is freed on its own and kept, by its page, for the next block of its size; a
// page whose blocks are all freed is carved afresh, perhaps for another size, so a table freed and
// loaded anew lies in order again. The heap belongs to the thread that first uses it, as the DOS
// run-time's belongs to its program: other threads are served from the host's heap.
#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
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

const size_t kLargest = 512;
const size_t kPage = 64 * 1024;
const size_t kRun = 4 * 1024 * 1024;
const size_t kRange = (size_t)1 << 30;
const size_t kQuietPages = 8;        // a start of ten entries carves five
const size_t kAhead = 1024 * 1024;   // made present at once: a fraction of a run, little waste
const uint16_t kNone = 0xFFFF;

// Block sizes 2, 4, 8, then every multiple of 8 up to 512. A block is on a boundary of its size
// up to 8 (16 for the host's), enough for anything it can hold, as the host's heap gives.
const unsigned kClasses = 3 + kLargest / 8 - 1;
constexpr unsigned classOfBytes(size_t bytes) {
    return bytes <= 2 ? 0 : bytes <= 4 ? 1 : bytes <= 8 ? 2 : (unsigned)((bytes + 7) / 8 + 1);
}
// By (bytes + 1) / 2: a load instead of a test a size.
constexpr struct ClassTable {
    uint8_t of[kLargest / 2 + 1];
    constexpr ClassTable() : of() {
        for (size_t half = 0; half <= kLargest / 2; half++) of[half] = (uint8_t)classOfBytes(2 * half);
    }
} classTable;
unsigned classOf(size_t bytes) { return classTable.of[(bytes + 1) / 2]; }
size_t classBytes(unsigned sizeClass) { return sizeClass < 3 ? (size_t)2 << sizeClass : 8 * (sizeClass - 1); }

// At the start of every page, followed by one bit a block (set while it is taken: a block freed
// twice is caught, not listed twice), then the blocks.
struct Page {
    uint32_t sizeClass;
    uint32_t live;
    uint32_t generation;   // changes when the page is carved afresh
    uint16_t untouched;    // the first block never taken yet
    uint16_t freed;        // the last freed block, kNone for none; each holds the one before
    uint8_t taken[];
};

struct Shape {
    uint16_t first;    // offset of block 0 in the page, 16-byte aligned
    uint16_t blocks;
    uint16_t bytes;    // a block's
};
Shape shapeOf(unsigned sizeClass) {
    size_t bitmap = (kPage / classBytes(sizeClass) + 7) / 8;
    size_t first = (sizeof(Page) + bitmap + 15) / 16 * 16;
    return {(uint16_t)first, (uint16_t)((kPage - first) / classBytes(sizeClass)),
            (uint16_t)classBytes(sizeClass)};
}

// A page that had freed blocks of a size when it was noted; stale once its generation moved on.
struct Room {
    Page* page;
    uint32_t generation;
};

struct Heap {
    Shape shapes[kClasses];
    std::vector<Room> withRoom[kClasses];   // the last noted first
    Page* carving[kClasses] = {};
    // While no page holds a freed block of a size, dos_malloc carves the page being carved from
    // next up to end without touching the page: its records count the blocks before next only
    // once settled. Null while carving is left to the slower way.
    char* next[kClasses] = {};
    char* end[kClasses] = {};
    std::vector<Page*> clean;               // pages without a block, to carve afresh
    char* range = nullptr;                  // null when the host would not reserve it
    char* runNext = nullptr;
    char* runEnd = nullptr;
    char* rangeEnd = nullptr;
    char* present = nullptr;                // the end of the pages made present ahead
    pthread_t owner{};
    bool owned = false;
};

Heap* makeHeap() {
    Heap* heap = new Heap;
    for (unsigned c = 0; c < kClasses; c++) heap->shapes[c] = shapeOf(c);
    // Address room only; a run is made usable when it is needed.
    void* p = mmap(nullptr, kRange + kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
    if (p != MAP_FAILED) {
        heap->range = (char*)(((uintptr_t)p + kPage - 1) & ~(uintptr_t)(kPage - 1));
        heap->runNext = heap->runEnd = heap->range;
        heap->rangeEnd = heap->range + kRange;
    }
    return heap;
}
// Never destroyed: a block may still be freed while the program's statics go away.
Heap* heapMade = nullptr;
inline Heap& theHeap() {
    if (__builtin_expect(!heapMade, 0)) heapMade = makeHeap();
    return *heapMade;
}

[[noreturn]] void corrupt(const char* what) {
    fprintf(stderr, "run-time heap: %s\n", what);
    abort();
}

bool inRange(const Heap& heap, const void* block) {
    return (const char*)block >= heap.range && (const char*)block < heap.rangeEnd;
}
Page* pageOf(const void* block) { return (Page*)((uintptr_t)block & ~(uintptr_t)(kPage - 1)); }
HEAP_INTERNAL char* blockAt(Page* p, const Shape& shape, unsigned i) {
    return (char*)p + shape.first + i * shape.bytes;
}

// A page is handed on only with no block taken, so its bits are all clear already.
HEAP_INTERNAL void carveAfresh(Page* p, unsigned sizeClass) {
    p->sizeClass = sizeClass;
    p->live = 0;
    p->generation++;
    p->untouched = 0;
    p->freed = kNone;
}

HEAP_INTERNAL Page* newPage(unsigned sizeClass) {
    Heap& heap = theHeap();
    Page* p;
    if (!heap.clean.empty()) {
        p = heap.clean.back();
        heap.clean.pop_back();
    } else {
        if (heap.runNext == heap.runEnd) {
            if (heap.runEnd == heap.rangeEnd) return nullptr;
            char* run = heap.runEnd;
            if (mprotect(run, kRun, PROT_READ | PROT_WRITE) != 0) return nullptr;
            // Small pages: huge ones measured slower for the texts of a million entries, and
            // now and then very much slower, when the host has none ready.
            HIDE(run, kRun);
            heap.runEnd = run + kRun;
        }
        // A program that has carved a few pages is filling a table: the pages ahead are made
        // present a stretch at a time, at a fraction of a fault a page. The first few come as
        // they are touched, so that a small program pays only for what it uses.
        if (heap.runNext >= heap.range + kQuietPages * kPage && heap.runNext >= heap.present) {
            const size_t ahead = std::min(kAhead, (size_t)(heap.runEnd - heap.runNext));
            w16::populatePages(heap.runNext, ahead);
            heap.present = heap.runNext + ahead;
        }
        p = (Page*)heap.runNext;
        heap.runNext += kPage;
    }
    carveAfresh(p, sizeClass);
    return p;
}

HEAP_INTERNAL void markTaken(Page* p, unsigned i) {
    p->taken[i / 8] |= (uint8_t)(1 << (i % 8));
    p->live++;
}

// The page headers lie 64 KiB apart, all in the same few cache sets: carving a block by the
// page's own records was a cache miss a block. The blocks carved from next are counted into
// the page's records here, before anything else reads or changes them.
HEAP_INTERNAL void settle(Heap& heap, unsigned sizeClass) {
    if (!heap.next[sizeClass]) return;
    Page* p = heap.carving[sizeClass];
    const Shape& shape = heap.shapes[sizeClass];
    const unsigned upTo = (unsigned)((heap.next[sizeClass] - blockAt(p, shape, 0)) / shape.bytes);
    for (unsigned i = p->untouched; i < upTo; i++) markTaken(p, i);
    p->untouched = (uint16_t)upTo;
}

// Lets dos_malloc carve on, where no page holds a freed block of the size; the records settled.
HEAP_INTERNAL void carveQuickly(Heap& heap, unsigned sizeClass) {
    Page* p = heap.carving[sizeClass];
    const Shape& shape = heap.shapes[sizeClass];
    if (p && heap.withRoom[sizeClass].empty() && p->untouched < shape.blocks) {
        heap.next[sizeClass] = blockAt(p, shape, p->untouched);
        heap.end[sizeClass] = blockAt(p, shape, shape.blocks);
    } else {
        heap.next[sizeClass] = heap.end[sizeClass] = nullptr;
    }
}

// A small block where dos_malloc has none at hand: of a page that has one freed, else carved.
HEAP_INTERNAL __attribute__((noinline)) void* takeSmallSlowly(Heap& heap, unsigned sizeClass) {
    settle(heap, sizeClass);
    const Shape& shape = heap.shapes[sizeClass];
    unsigned i = kNone;
    Page* p = nullptr;
    std::vector<Room>& rooms = heap.withRoom[sizeClass];
    while (!rooms.empty() && i == kNone) {
        Room room = rooms.back();
        p = room.page;
        bool current = p->generation == room.generation && p->freed != kNone;
        if (current) {
            i = p->freed;
            p->freed = *(uint16_t*)blockAt(p, shape, i);
        }
        if (!current || p->freed == kNone) rooms.pop_back();
    }
    if (i == kNone) {
        p = heap.carving[sizeClass];
        if (!p || p->untouched == shape.blocks) {
            if (!(p = newPage(sizeClass))) return nullptr;
            heap.carving[sizeClass] = p;
        }
        i = p->untouched++;
    }
    markTaken(p, i);
    carveQuickly(heap, sizeClass);
    return blockAt(p, shape, i);
}

HEAP_INTERNAL void freeSmall(char* block) {
    Heap& heap = theHeap();
    Page* p = pageOf(block);
    const unsigned sizeClass = p->sizeClass;
    if ((char*)block >= heap.runNext) corrupt("a block freed twice, or not from this heap");
    const Shape& shape = heap.shapes[sizeClass < kClasses ? sizeClass : 0];
    if (sizeClass < kClasses) settle(heap, sizeClass);
    size_t offset = (size_t)(block - (char*)p) - shape.first;
    size_t i = offset / classBytes(sizeClass);
    if (sizeClass >= kClasses || block < (char*)p + shape.first || offset % classBytes(sizeClass) ||
        i >= p->untouched || !(p->taken[i / 8] & (1 << (i % 8))))
        corrupt("a block freed twice, or not from this heap");
    p->taken[i / 8] &= (uint8_t)~(1 << (i % 8));
    HIDE(block, classBytes(sizeClass));
    if (--p->live == 0) {
        // Nothing left in it: carved afresh, where it is if it is being carved.
        if (p == heap.carving[sizeClass]) {
            carveAfresh(p, sizeClass);
            carveQuickly(heap, sizeClass);
        } else {
            carveAfresh(p, kClasses);
            heap.clean.push_back(p);
        }
        return;
    }
    if (p->freed == kNone) {
        heap.withRoom[sizeClass].push_back({p, p->generation});
        heap.next[sizeClass] = heap.end[sizeClass] = nullptr;
    }
    *(uint16_t*)block = p->freed;
    p->freed = (uint16_t)i;
}

thread_local signed char mine = -1;   // on the heap's thread: asked once a thread

bool onHeapThread(Heap& heap) {
    if (mine < 0) {
        if (!heap.owned) {
            heap.owner = pthread_self();
            heap.owned = true;
        }
        mine = pthread_equal(heap.owner, pthread_self()) ? 1 : 0;
    }
    return mine;
}

// In front of a block of the host's heap, two of them to keep it on a 16-byte boundary.
const uint64_t kInUse = 0x48656170, kFreed = 0x66726565;
const size_t kHostHeader = 16;

}  // namespace

namespace {

// What dos_malloc does but for its first case.
HEAP_INTERNAL __attribute__((noinline)) void* takeSlowly(size_t bytes) {
    if (bytes == 0) return nullptr;
    Heap& heap = theHeap();
    if (bytes <= kLargest && onHeapThread(heap)) {
        void* block = takeSmallSlowly(heap, classOf(bytes));
        if (block) {
            SHOW(block, bytes);
            return block;
        }
    }
    char* host = (char*)malloc(bytes + kHostHeader);
    if (!host) return nullptr;
    char* block = host + kHostHeader;
    ((uint64_t*)block)[-1] = kInUse;
    HIDE(host, kHostHeader);
    return block;
}

}  // namespace

// While no page holds a freed block of the size, as while a table is read, a small block is the
// next one of the page being carved: that case costs a few instructions, no call and no look at
// the page's records.
HEAP_INTERNAL void* dos_malloc(size_t bytes) {
    if (__builtin_expect(bytes - 1 < kLargest && mine > 0, 1)) {
        const unsigned sizeClass = classOf(bytes);
        char* block = heapMade->next[sizeClass];
        if (block < heapMade->end[sizeClass]) {
            heapMade->next[sizeClass] = block + heapMade->shapes[sizeClass].bytes;
            SHOW(block, bytes);
            return block;
        }
    }
    return takeSlowly(bytes);
}

HEAP_INTERNAL void dos_free(void* block) {
    if (!block) return;
    Heap& heap = theHeap();
    if (inRange(heap, block)) {
        if (!onHeapThread(heap)) corrupt("a block freed on another thread than the heap's");
        freeSmall((char*)block);
        return;
    }
    uint64_t& state = ((uint64_t*)block)[-1];
    if (state != kInUse) corrupt("a block freed twice, or not from this heap");
    state = kFreed;
    free((char*)block - kHostHeader);
}
