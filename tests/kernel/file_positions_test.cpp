// The _l calls at the end of their 32-bit positions, on sparse files of 2 GiB and more: a
// position past 2 GiB less a byte is refused, never cut to its low bits, and reads and writes
// stop at the last position.
#include <gtest/gtest.h>

#include <algorithm>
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

// The pointer the calls keep for themselves agrees with the file: random reads, writes, seeks
// from each origin (some refused) and zero-byte writes on two handles of one file, against a
// model of the bytes and of each handle's pointer.
TEST(FilePositions, RandomTransfersAgreeWithAModelOfTheFile) {
    std::string host = w16test::driveC() + "/MODEL.BIN";
    w16test::writeFile(host, "");
    HFILE handles[2] = {_lopen("C:\\MODEL.BIN", OF_READWRITE), _lopen("C:\\MODEL.BIN", OF_READWRITE)};
    ASSERT_NE(handles[0], HFILE_ERROR);
    ASSERT_NE(handles[1], HFILE_ERROR);
    std::string file;
    LONG pointer[2] = {0, 0};
    unsigned x = 7;
    auto next = [&](unsigned n) {
        x = x * 1103515245u + 12345u;
        return (x >> 8) % n;
    };
    for (int step = 0; step < 4000; step++) {
        SCOPED_TRACE(step);
        int k = (int)next(2);
        HFILE h = handles[k];
        LONG& at = pointer[k];
        switch (next(5)) {
            case 0: {   // write, perhaps past the end (the gap reads as zeros)
                std::string bytes(1 + next(40), (char)('a' + next(26)));
                ASSERT_EQ(_lwrite(h, bytes.data(), (UINT)bytes.size()), bytes.size());
                if (file.size() < (size_t)at) file.resize(at, '\0');
                file.replace(at, std::min(bytes.size(), file.size() - at), bytes);
                at += (LONG)bytes.size();
                break;
            }
            case 1: {   // read
                char buffer[64];
                UINT want = next(64);
                UINT expected = (size_t)at >= file.size() ? 0 : (UINT)std::min<size_t>(want, file.size() - at);
                ASSERT_EQ(_lread(h, buffer, want), expected);
                if (expected) {
                    ASSERT_EQ(std::string(buffer, expected), file.substr(at, expected));
                }
                at += (LONG)expected;
                break;
            }
            case 2: {   // seek from the start, the pointer or the end; before the start is refused
                int origin = (int)next(3);
                LONG offset = (LONG)next(300) - 120;
                LONG base = origin == 0 ? 0 : origin == 1 ? at : (LONG)file.size();
                LONG expected = base + offset < 0 ? HFILE_ERROR : base + offset;
                ASSERT_EQ(_llseek(h, offset, origin), expected);
                if (expected != HFILE_ERROR) at = expected;
                break;
            }
            case 3:   // a write of nothing ends the file at the pointer
                if (next(4) == 0) {
                    ASSERT_EQ(_lwrite(h, "", 0), 0u);
                    file.resize(at, '\0');
                }
                break;
            default:
                ASSERT_EQ(_llseek(h, 0, 1), at);
        }
    }
    _lclose(handles[0]);
    _lclose(handles[1]);
    EXPECT_EQ(w16test::readFile(host), file);
}
