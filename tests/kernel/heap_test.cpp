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
// into it whole, none overlaps another, each is on a boundary fit for anything it can hold (its
// size's, up to 8; 16 from the host's heap).
TEST(RunTimeHeap, BlocksKeepTheirBytesWhileOthersComeAndGo) {
    std::mt19937 rnd(31);
    std::map<char*, Live> live;
    for (int step = 0; step < 60000; step++) {
        if (live.empty() || rnd() % 5 < 3) {
            size_t bytes = rnd() % 8 == 0 ? 1 + rnd() % 65535 : 1 + rnd() % 600;
            char* block = (char*)dos_malloc(bytes);
            ASSERT_NE(block, nullptr) << bytes;
            size_t boundary = bytes > 512 ? 16 : bytes >= 8 ? 8 : bytes >= 4 ? 4 : bytes >= 2 ? 2 : 1;
            ASSERT_EQ((uintptr_t)block % boundary, 0u) << bytes;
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

// A block freed is the next one taken of its size, before any is carved anew, the last freed
// first, even while blocks of that size are being carved one after another (a table's texts
// taken, one deleted, another added); blocks of other sizes taken between do not take it.
TEST(RunTimeHeap, AFreedBlockIsTakenBeforeMoreAreCarved) {
    for (size_t bytes : {1, 2, 8, 24, 300, 512}) {
        SCOPED_TRACE(bytes);
        std::vector<void*> taken;
        for (int i = 0; i < 10; i++) taken.push_back(dos_malloc(bytes));
        dos_free(taken[4]);
        void* other = dos_malloc(bytes == 24 ? 40 : 24);
        EXPECT_EQ(dos_malloc(bytes), taken[4]);
        dos_free(taken[2]);
        dos_free(taken[6]);
        EXPECT_EQ(dos_malloc(bytes), taken[6]);
        EXPECT_EQ(dos_malloc(bytes), taken[2]);
        void* carved = dos_malloc(bytes);
        EXPECT_EQ(std::find(taken.begin(), taken.end(), carved), taken.end()) << "none left freed";
        for (void* block : taken) dos_free(block);
        dos_free(carved);
        dos_free(other);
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
// freed. A block takes no more room than its size rounded up (a two-byte text two bytes): no
// header beside it.
TEST(RunTimeHeap, BlocksTakenAfterAllWereFreedFollowEachOther) {
    struct Case {
        size_t bytes, apart;
    } cases[] = {{1, 2}, {2, 2}, {3, 4}, {8, 8}, {9, 16}, {16, 16}, {300, 304}, {512, 512}};
    for (const Case& k : cases) {
        std::vector<void*> first;
        for (int i = 0; i < 30000; i++) first.push_back(dos_malloc(k.bytes));
        for (void* block : first) dos_free(block);
        std::vector<char*> again;
        for (int i = 0; i < 30000; i++) again.push_back((char*)dos_malloc(k.bytes));
        int following = 0;
        for (size_t i = 1; i < again.size(); i++) following += again[i] - again[i - 1] == (ptrdiff_t)k.apart;
        // Only from one page of 64 KiB to the next may they not follow.
        EXPECT_GT(following, 30000 - 1 - 30000 * (int)k.apart / 60000 - 2) << k.bytes;
        for (void* block : again) dos_free(block);
    }
}

// A block freed twice, at once or after its page was given to blocks of another size, an
// address inside a block or of a block not yet carved, stops the program with a message instead of handing the room out twice.
TEST(RunTimeHeapDeathTest, ABlockFreedTwiceStopsTheProgram) {
    for (size_t bytes : {1, 2, 24, 512, 513}) {
        void* block = dos_malloc(bytes);
        dos_free(block);
        EXPECT_DEATH(dos_free(block), "freed twice") << bytes;
    }
    std::vector<void*> page;
    for (int i = 0; i < 40000; i++) page.push_back(dos_malloc(2));
    void* stale = page[35000];
    for (void* block : page) dos_free(block);
    std::vector<void*> other;
    for (int i = 0; i < 40000; i++) other.push_back(dos_malloc(40));
    EXPECT_DEATH(dos_free(stale), "freed twice");
    char* inside = (char*)other[0] + 8;
    EXPECT_DEATH(dos_free(inside), "not from this heap");
    // The block behind the last one carved was never handed out, though blocks are carved on
    // without the page's records being looked at.
    EXPECT_DEATH(dos_free((char*)other.back() + 40), "not from this heap");
    for (void* block : other) dos_free(block);
}

}  // namespace
