// Global memory: handles, lock counts, moving blocks, zero fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "testroot.h"
#include "windows.h"

TEST(KernelGlobalMemory, LockCountsAndFreeRefusedWhileLocked) {
    w16test::freshRoot();
    HGLOBAL h = GlobalAlloc(GHND, 100);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 100u);
    EXPECT_EQ(GlobalFlags(h) & 0xFF, 0u);

    char* p = (char*)GlobalLock(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((char*)GlobalLock(h), p) << "a locked block stays put";
    EXPECT_EQ(GlobalFlags(h) & 0xFF, 2u);

    EXPECT_EQ(GlobalFree(h), h) << "locked: refused, the handle comes back";
    EXPECT_NE(GlobalUnlock(h), 0) << "still locked once";
    EXPECT_EQ(GlobalFlags(h) & 0xFF, 1u);
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalUnlock(h), 0) << "count reached zero";
    EXPECT_EQ(GlobalUnlock(h), 0) << "not locked at all";
    EXPECT_EQ(GlobalFree(h), 0);

    EXPECT_EQ(GlobalLock(h), nullptr) << "freed";
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), h) << "an invalid handle is refused";
}

TEST(KernelGlobalMemory, ZeroFillOnAllocAndOnGrowth) {
    w16test::freshRoot();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4000);
    unsigned char* p = (unsigned char*)GlobalLock(h);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(p[i], 0) << i;
    memset(p, 0xAB, 4000);
    GlobalUnlock(h);

    ASSERT_EQ(GlobalReAlloc(h, 9000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 9000u);
    p = (unsigned char*)GlobalLock(h);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(p[i], 0xAB) << "kept " << i;
    for (int i = 4000; i < 9000; ++i) ASSERT_EQ(p[i], 0) << "new " << i;
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(KernelGlobalMemory, UnlockedBlocksMoveWhenResizedLockedOnesDoNot) {
    w16test::freshRoot();
    HGLOBAL h = GlobalAlloc(GHND, 256);
    char* before = (char*)GlobalLock(h);
    strcpy(before, "entries");
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 512, GHND), h);
    char* after = (char*)GlobalLock(h);
    EXPECT_NE(after, before) << "resizing an unlocked movable block moves it";
    EXPECT_STREQ(after, "entries");

    // Locked: it may shrink where it is, but can't grow past its room.
    ASSERT_EQ(GlobalReAlloc(h, 100, GHND), h);
    EXPECT_EQ((char*)GlobalLock(h), after);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 100000, GHND), 0);
    EXPECT_EQ(GlobalSize(h), 100u);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFlags(h) & 0xFF, 0u);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(KernelGlobalMemory, BlocksAbove64KAndDistinctHandles) {
    w16test::freshRoot();
    const DWORD big = 300000;
    HGLOBAL h = GlobalAlloc(GHND, big);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), big);
    unsigned char* p = (unsigned char*)GlobalLock(h);
    p[0] = 1;
    p[65536] = 2;
    p[big - 1] = 3;
    EXPECT_EQ(p[65535], 0);
    GlobalUnlock(h);

    std::set<HGLOBAL> handles{h};
    for (int i = 0; i < 200; ++i) {
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 10);
        ASSERT_NE(g, 0);
        EXPECT_TRUE(handles.insert(g).second) << "handle reused while alive";
    }
    for (HGLOBAL g : handles) EXPECT_EQ(GlobalFree(g), 0);
    EXPECT_EQ(GlobalAlloc(GHND, 0x7FFFFFFF), 0) << "beyond what the kernel gives";
}

// A block resized across the sizes that live in a mapping of their own (64 KiB and more) and back:
// its handle stays, it moves while unlocked, what it held is kept and what it gained is zero,
// also where the last page still holds bytes of a larger size it had before.
TEST(KernelGlobalMemory, ResizesKeepContentsAndZeroTheGrownPartAcrossEverySize) {
    w16test::freshRoot();
    const DWORD sizes[] = {100, 70000, 5000000, 4999000, 5000000, 65535, 65536, 1000, 200000, 0, 300};
    HGLOBAL h = GlobalAlloc(GHND, sizes[0]);
    ASSERT_NE(h, 0);
    unsigned char* p = (unsigned char*)GlobalLock(h);
    memset(p, 0x11, sizes[0]);
    GlobalUnlock(h);
    DWORD size = sizes[0];
    for (size_t step = 1; step < sizeof sizes / sizeof sizes[0]; ++step) {
        const DWORD next = sizes[step];
        SCOPED_TRACE(std::to_string(size) + " to " + std::to_string(next));
        unsigned char* before = (unsigned char*)GlobalLock(h);
        const unsigned char fill = (unsigned char)(0x11 * step);
        memset(before, fill, size);
        EXPECT_EQ(GlobalUnlock(h), 0);
        ASSERT_EQ(GlobalReAlloc(h, next, GHND), h);
        EXPECT_EQ(GlobalSize(h), next);
        EXPECT_EQ(GlobalFlags(h) & 0xFF, 0u);
        unsigned char* after = (unsigned char*)GlobalLock(h);
        ASSERT_NE(after, nullptr);
        EXPECT_NE(after, before) << "an unlocked movable block moves";
        const DWORD kept = std::min(size, next);
        for (DWORD i = 0; i < kept; ++i)
            if (after[i] != fill) FAIL() << "byte " << i << " not kept";
        for (DWORD i = kept; i < next; ++i)
            if (after[i] != 0) FAIL() << "byte " << i << " of the grown part not zero";
        EXPECT_EQ(GlobalUnlock(h), 0);
        size = next;
    }
    EXPECT_EQ(GlobalFree(h), 0);
}

// Locked, a large block keeps its address: it shrinks where it is and grows only within the
// pages it has, zero-filled; the lock counts go on as for any block.
TEST(KernelGlobalMemory, ALockedLargeBlockStaysWhereItIs) {
    w16test::freshRoot();
    HGLOBAL h = GlobalAlloc(GHND, 300000);
    unsigned char* p = (unsigned char*)GlobalLock(h);
    ASSERT_NE(p, nullptr);
    memset(p, 0x77, 300000);
    EXPECT_EQ((unsigned char*)GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & 0xFF, 2u);
    ASSERT_EQ(GlobalReAlloc(h, 299000, GHND), h);
    EXPECT_EQ((unsigned char*)GlobalLock(h), p);
    ASSERT_EQ(GlobalReAlloc(h, 300000, GHND), h) << "within its last page";
    for (DWORD i = 299000; i < 300000; ++i) ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(p[298999], 0x77);
    EXPECT_EQ(GlobalReAlloc(h, 600000, GHND), 0) << "no room where it is";
    EXPECT_EQ(GlobalSize(h), 300000u);
    EXPECT_EQ(GlobalFree(h), h) << "locked";
    EXPECT_NE(GlobalUnlock(h), 0);
    EXPECT_NE(GlobalUnlock(h), 0);
    EXPECT_EQ(GlobalUnlock(h), 0);
    EXPECT_EQ(GlobalFree(h), 0);
}

// The old address of a large block that moved is no longer memory at all: a caller that kept it
// stops at once instead of reading entries that are gone.
TEST(KernelGlobalMemoryDeathTest, AStaleAddressOfAMovedLargeBlockFaults) {
    w16test::freshRoot();
    HGLOBAL h = GlobalAlloc(GHND, 1 << 20);
    volatile char* stale = (volatile char*)GlobalLock(h);
    stale[0] = 5;
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 2 << 20, GHND), h);
    EXPECT_EQ(((char*)GlobalLock(h))[0], 5);
    GlobalUnlock(h);
    EXPECT_DEATH(stale[0] = 1, "");
    GlobalFree(h);
}
