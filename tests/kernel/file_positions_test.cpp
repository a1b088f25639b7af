// The _l calls at the end of their 32-bit positions, on sparse files of 2 GiB and more: a
// position past 2 GiB less a byte is refused, never cut to its low bits, and reads and writes
// stop at the last position.
#include <gtest/gtest.h>

#include <filesystem>

#include "testroot.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

constexpr uintmax_t kGiB = 1ull << 30;
constexpr LONG kLast = 0x7FFFFFFF;

HFILE openSparse(const std::string& name, uintmax_t size) {
    std::string host = w16test::driveC() + "/" + name;
    w16test::writeFile(host, "");
    fs::resize_file(host, size);
    return _lopen(("C:\\" + name).c_str(), OF_READWRITE);
}

}  // namespace

TEST(FilePositions, AnEndPastTheLastPositionIsRefusedAndThePointerStays) {
    struct Case {
        uintmax_t size;
        LONG end;   // what _llseek(0, 2) gives
    } cases[] = {
        {2 * kGiB - 1, kLast},
        {2 * kGiB, HFILE_ERROR},
        {2500000000ull, HFILE_ERROR},
        {4 * kGiB + 5000, HFILE_ERROR},   // never 5000
        {8 * kGiB, HFILE_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        HFILE h = openSparse("SPARSE.BIN", c.size);
        ASSERT_NE(h, HFILE_ERROR);
        EXPECT_EQ(_llseek(h, 1000, 0), 1000);
        EXPECT_EQ(_llseek(h, 0, 2), c.end);
        EXPECT_EQ(_llseek(h, 0, 1), c.end == HFILE_ERROR ? 1000 : c.end) << "where the pointer stands";
        EXPECT_EQ(_llseek(h, kLast, 0), kLast);
        EXPECT_EQ(_llseek(h, 1, 1), HFILE_ERROR);
        EXPECT_EQ(_llseek(h, 0, 1), kLast);
        _lclose(h);
    }
}

TEST(FilePositions, TransfersStopAtTheLastPosition) {
    HFILE h = openSparse("BIG.BIN", 4 * kGiB + 5000);
    ASSERT_NE(h, HFILE_ERROR);
    char buffer[16];
    ASSERT_EQ(_llseek(h, kLast - 3, 0), kLast - 3);
    EXPECT_EQ(_lread(h, buffer, sizeof buffer), 3u) << "only the bytes below the last position";
    EXPECT_EQ(_lread(h, buffer, sizeof buffer), 0u);
    ASSERT_EQ(_llseek(h, kLast - 2, 0), kLast - 2);
    EXPECT_EQ(_lwrite(h, "abcdef", 6), 2u);
    EXPECT_EQ(_lwrite(h, "abcdef", 6), (UINT)HFILE_ERROR);
    _lclose(h);
    EXPECT_EQ(fs::file_size(w16test::driveC() + "/BIG.BIN"), 4 * kGiB + 5000) << "nothing cut";
}
