/*
 * Checks the two families of memory wrappers: heap blocks, sized by count times size and limited
 * to below 64K, and global blocks, which may be larger and are reached through a handle. A global
 * block is locked to get its address and must be fully unlocked before it is freed. Refusals are
 * read from the boxes that BoxRecorder keeps.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "box_recorder.h"
#include "memory.h"
#include "testroot.h"

namespace {

// The low byte of GlobalFlags holds the lock count; the higher bits are flags and are masked off.
int lockCount(HGLOBAL block) { return GlobalFlags(block) & 0xFF; }

// The limit is on the product: 255 x 257 = 65535 is served, 256 x 256 = 65536 is not. In 16 bits
// that product would wrap to 0, so the reported number also shows that it is computed wider. A
// zero count or size has its own text.
TEST(AllocHeap, ServesUpTo64KAndReportsTheRest) {
    w16test::freshRoot();
    BoxRecorder rec;
    struct Case { WORD count, size; bool served; const char* report; };
    const Case cases[] = {
        {16000, 1, true, nullptr},
        {1, 65535, true, nullptr},
        {255, 257, true, nullptr},   // 65,535
        {0, 8, false, "[continue?]can't alloc. mem"},
        {8, 0, false, "[continue?]can't alloc. mem"},
        {300, 300, false, "[continue?]can't alloc 90000 bytes (>64K data)"},
        {256, 256, false, "[continue?]can't alloc 65536 bytes (>64K data)"},
    };
    for (const Case& c : cases) {
        rec.boxes.clear();
        void* block = allocHeap(c.count, c.size);
        SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.size));
        if (c.served) {
            ASSERT_NE(block, nullptr);
            memset(block, 0xAB, (size_t)c.count * c.size);   // the whole block is usable
            EXPECT_TRUE(rec.boxes.empty());
        } else {
            EXPECT_EQ(block, nullptr);
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, c.report);
            EXPECT_EQ(rec.boxes[0].style, MB_YESNO | MB_ICONHAND);
        }
        // Refused cases pass null here, which freeHeap accepts; the result is null either way.
        EXPECT_EQ(freeHeap(block), nullptr);
    }
}

TEST(FreeHeap, IgnoresNull) {
    w16test::freshRoot();
    EXPECT_EQ(freeHeap(nullptr), nullptr);
}

TEST(GlobalBlocks, AreZeroFilledAndStayZeroFilledWhenTheyGrow) {
    w16test::freshRoot();
    BoxRecorder rec;
    HGLOBAL block = allocGlobal(20000, 32);
    ASSERT_NE(block, 0);
    EXPECT_GE(GlobalSize(block), 640000u);
    unsigned char* p = (unsigned char*)lockGlobal(block);
    ASSERT_NE(p, nullptr);
    for (size_t i = 0; i < 640000; i += 997) ASSERT_EQ(p[i], 0) << i;
    // A nonzero fill lets the checks after growing tell kept bytes from newly added ones.
    memset(p, 0x5A, 640000);
    unlockGlobal(block);

    // The old handle isn't used after this; the block goes on under the one returned.
    HGLOBAL grown = reallocGlobal(block, 40000, 32);
    ASSERT_NE(grown, 0);
    EXPECT_GE(GlobalSize(grown), 1280000u);
    p = (unsigned char*)lockGlobal(grown);
    EXPECT_EQ(p[0], 0x5A);
    // Byte 639999 is the last of the old 20000 x 32, and the zeros must begin right after it.
    EXPECT_EQ(p[639999], 0x5A);
    for (size_t i = 640000; i < 1280000; i += 991) ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(unlockGlobal(grown), nullptr);
    EXPECT_EQ(freeGlobal(grown), 0);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST(GlobalBlocks, ALockedBlockIsNotFreed) {
    w16test::freshRoot();
    BoxRecorder rec;
    HGLOBAL block = allocGlobal(1, 100);
    ASSERT_NE(lockGlobal(block), nullptr);
    // Failure hands the same handle back and success gives 0, so the caller can store the result
    // over its handle.
    EXPECT_EQ(freeGlobal(block), block);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "[continue?]can't free. mem.(not unlock)");
    EXPECT_EQ(lockCount(block), 1);   // the block survives
    unlockGlobal(block);
    EXPECT_EQ(freeGlobal(block), 0);
}

// Two locks give the same address. The first unlock takes the count from 2 to 1 and returns that
// address, the second reaches 0 and returns null.
TEST(GlobalBlocks, UnlockGivesTheAddressOnlyWhileAnotherLockRemains) {
    w16test::freshRoot();
    HGLOBAL block = allocGlobal(4, 1000);
    void* first = lockGlobal(block);
    void* second = lockGlobal(block);
    EXPECT_EQ(first, second);
    EXPECT_EQ(unlockGlobal(block), first);
    EXPECT_EQ(lockCount(block), 1);
    EXPECT_EQ(unlockGlobal(block), nullptr);
    EXPECT_EQ(lockCount(block), 0);
    EXPECT_EQ(freeGlobal(block), 0);
}

TEST(GlobalBlocks, FailuresAreReported) {
    w16test::freshRoot();
    BoxRecorder rec;
    EXPECT_EQ(lockGlobal(0), nullptr);
    // A handle the kernel never gave cannot be resized.
    EXPECT_EQ(reallocGlobal(0x7777, 1, 10), 0);
    // One box for two failures: locking handle 0 just returns null, and only the resize is
    // reported.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "[continue?]can't alloc. mem.");
}

}  // namespace
