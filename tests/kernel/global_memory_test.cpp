// Global memory: handles, lock counts, moving blocks, zero fill.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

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
