// The largest global block, 16 MiB unless W16_GLOBAL_LIMIT_MB says otherwise. The setting is read
// once, so each case sets it before the platform starts (each TEST runs in its own process).
#include <gtest/gtest.h>

#include <cstdlib>

#include "testroot.h"
#include "windows.h"

namespace {

const DWORD MiB = 1024 * 1024;

// Whether a block of bytes can be had, and whether one of 1 MiB grows to bytes.
void expectLimit(DWORD limit) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, limit);
    ASSERT_NE(h, 0) << limit;
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, limit + 1), 0);
    EXPECT_EQ(GlobalFree(h), 0);
    HGLOBAL grown = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, MiB);
    ASSERT_NE(grown, 0);
    EXPECT_EQ(GlobalReAlloc(grown, limit + 1, GMEM_MOVEABLE), 0);
    grown = GlobalReAlloc(grown, limit, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(grown, 0);
    unsigned char* p = (unsigned char*)GlobalLock(grown);
    EXPECT_EQ(p[limit - 1], 0);
    GlobalUnlock(grown);
    EXPECT_EQ(GlobalFree(grown), 0);
}

TEST(KernelGlobalMemoryLimit, SixteenMiBWithoutTheSetting) {
    unsetenv("W16_GLOBAL_LIMIT_MB");
    w16test::freshRoot();
    expectLimit(16 * MiB);
}

TEST(KernelGlobalMemoryLimit, TheSettingGivesLargerBlocks) {
    setenv("W16_GLOBAL_LIMIT_MB", "40", 1);
    w16test::freshRoot();
    expectLimit(40 * MiB);
}

TEST(KernelGlobalMemoryLimit, AndSmallerOnes) {
    setenv("W16_GLOBAL_LIMIT_MB", "1", 1);
    w16test::freshRoot();
    expectLimit(MiB);
}

TEST(KernelGlobalMemoryLimit, AValueThatIsNoSizeLeavesSixteen) {
    setenv("W16_GLOBAL_LIMIT_MB", "32MB", 1);
    w16test::freshRoot();
    expectLimit(16 * MiB);
}

}  // namespace
