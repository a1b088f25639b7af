// The run-time heap: small blocks carved from large runs, larger ones from the host's heap; each
// block freed on its own and its room used again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "dosrt.h"

namespace {

struct Live {
    size_t bytes;
    unsigned char fill;
};

bool holds(const void* block, const Live& live) {
    const unsigned char* p = (const unsigned char*)block;
    for (size_t i = 0; i < live.bytes; i++)
        if (p[i] != live.fill) return false;
    return true;
}

// Random takes and frees of every size class and beyond: every live block keeps what was written
// into it whole, none overlaps another, each is on an 8-byte boundary (16 from the host's heap).
TEST(RunTimeHeap, BlocksKeepTheirBytesWhileOthersComeAndGo) {
    std::mt19937 rnd(31);
    std::map<char*, Live> live;
    for (int step = 0; step < 60000; step++) {
        if (live.empty() || rnd() % 5 < 3) {
            size_t bytes = rnd() % 8 == 0 ? 1 + rnd() % 65535 : 1 + rnd() % 600;
            char* block = (char*)dos_malloc(bytes);
            ASSERT_NE(block, nullptr) << bytes;
            ASSERT_EQ((uintptr_t)block % (bytes > 512 ? 16 : 8), 0u) << bytes;
            Live l{bytes, (unsigned char)rnd()};
            memset(block, l.fill, bytes);
            live[block] = l;
        } else {
            auto it = live.begin();
            std::advance(it, rnd() % live.size());
            ASSERT_TRUE(holds(it->first, it->second)) << "a block of " << it->second.bytes;
            dos_free(it->first);
            live.erase(it);
        }
    }
    char* end = nullptr;
    for (const auto& [block, l] : live) {
        EXPECT_GE(block, end) << "blocks overlap";
        EXPECT_TRUE(holds(block, l)) << "a block of " << l.bytes;
        end = block + l.bytes;
    }
    for (const auto& [block, l] : live) dos_free(block);
}

TEST(RunTimeHeap, ZeroBytesGiveNoBlockAndNullIsIgnored) {
    EXPECT_EQ(dos_malloc(0), nullptr);
    dos_free(nullptr);
}

// A program that frees its texts and takes as many again (a dictionary loaded twice) gets the
// same room back instead of growing, whatever sizes the second takes (within the last page of
// 64 KiB the first one used).
TEST(RunTimeHeap, FreedRoomIsUsedAgain) {
    const size_t sizes[] = {2, 15, 9, 300, 8, 16, 1, 512};
    std::vector<char*> first;
    for (int i = 0; i < 20000; i++) first.push_back((char*)dos_malloc(sizes[i % 8]));
    char* low = *std::min_element(first.begin(), first.end());
    char* high = *std::max_element(first.begin(), first.end());
    for (char* block : first) dos_free(block);
    for (int round = 0; round < 2; round++) {
        std::vector<char*> again;
        for (int i = 0; i < 20000; i++) again.push_back((char*)dos_malloc(sizes[(i + 3 * round) % 8]));
        for (char* block : again) {
            EXPECT_GE(block, low);
            EXPECT_LT(block, high + 65536) << "past the pages the first took";
        }
        for (char* block : again) dos_free(block);
    }
}

// The heap is its first thread's; another thread is served from the host's heap, and its blocks
// can be freed anywhere.
TEST(RunTimeHeap, AnotherThreadIsServedToo) {
    void* mine = dos_malloc(24);
    std::vector<char*> blocks(2000);
    std::thread([&] {
        for (size_t i = 0; i < blocks.size(); i++) {
            blocks[i] = (char*)dos_malloc(1 + i % 700);
            memset(blocks[i], 0x3C, 1 + i % 700);
        }
        for (size_t i = 0; i < blocks.size(); i += 2) dos_free(blocks[i]);
    }).join();
    for (size_t i = 1; i < blocks.size(); i += 2) {
        ASSERT_TRUE(holds(blocks[i], Live{1 + i % 700, 0x3C})) << i;
        dos_free(blocks[i]);
    }
    dos_free(mine);
}

// A table freed and loaded again lies in memory in its order again: the texts taken one after
// another stand one after another, as in fresh memory, instead of wherever the last ones were
// freed.
TEST(RunTimeHeap, BlocksTakenAfterAllWereFreedFollowEachOther) {
    std::vector<void*> first;
    for (int i = 0; i < 30000; i++) first.push_back(dos_malloc(16));
    for (void* block : first) dos_free(block);
    std::vector<char*> again;
    for (int i = 0; i < 30000; i++) again.push_back((char*)dos_malloc(16));
    int following = 0;
    for (size_t i = 1; i < again.size(); i++) following += again[i] - again[i - 1] == 24;
    EXPECT_GT(following, 29000);
    for (void* block : again) dos_free(block);
}

TEST(RunTimeHeapDeathTest, ABlockFreedTwiceStopsTheProgram) {
    for (size_t bytes : {1, 512}) {
        void* block = dos_malloc(bytes);
        dos_free(block);
        EXPECT_DEATH(dos_free(block), "freed twice") << bytes;
    }
}

}  // namespace
