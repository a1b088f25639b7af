#include <sys/mman.h>

#include <cstdint>

#include "kernel_internal.h"

namespace w16 {

namespace {
const size_t kHugePage = 2 * 1024 * 1024;
}

char* mapPages(size_t length, bool hugePages) {
    if (length < kHugePage) {
        void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return p == MAP_FAILED ? nullptr : (char*)p;
    }
    // On a huge-page boundary, so that the pages can be huge ones and a move takes whole page
    // tables.
    void* p = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    uintptr_t start = ((uintptr_t)p + kHugePage - 1) & ~(uintptr_t)(kHugePage - 1);
    uintptr_t end = start + length;
    if (start > (uintptr_t)p) munmap(p, start - (uintptr_t)p);
    uintptr_t mappedEnd = (uintptr_t)p + length + kHugePage;
    if (mappedEnd > end) munmap((void*)end, mappedEnd - end);
    if (hugePages) madvise((void*)start, length, MADV_HUGEPAGE);
    return (char*)start;
}

char* movePages(char* data, size_t length, size_t newLength) {
    char* place = mapPages(newLength, false);
    if (!place) return nullptr;
    void* moved = mremap(data, length, newLength, MREMAP_MAYMOVE | MREMAP_FIXED, place);
    if (moved == MAP_FAILED) {
        munmap(place, newLength);
        return nullptr;
    }
    // The pages keep what they were: a block that grows from small pages stays on them (huge
    // ones measured no faster for the entry block, which starts at 640 KB).
    if (newLength > length) populatePages((char*)moved + length, newLength - length);
    return (char*)moved;
}

void populatePages(char* start, size_t length) {
#ifdef MADV_POPULATE_WRITE
    madvise(start, length, MADV_POPULATE_WRITE);
#else
    (void)start;
    (void)length;
#endif
}

}  // namespace w16
