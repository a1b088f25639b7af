// The decoder over bytes in memory: streams made by an independent encoder, the position code,
// damaged input and the progress it reports.
#include "installer_test.h"
#include "lzhuf_model.h"
#include "progress.h"

using namespace insttest;

namespace {

class LzhufDecoding : public InstallerTest {};

TEST_F(LzhufDecoding, ExpandsStreamsOfAnIndependentEncoder) {
    // a100: matches of the first literal; text200k: the tree is rebuilt twice; zeros64k: matches
    // of 60 at distance 1
    for (const char* name : {"a100", "gpl2", "text200k", "zeros64k"}) {
        SCOPED_TRACE(name);
        std::string compressed = testdata(std::string(name) + ".lzf");
        std::string original = testdata(std::string(name) + ".orig");
        MemoryInput in(compressed);
        MemoryOutput out;
        EXPECT_EQ(decodeStream(in, out), original.size());
        EXPECT_TRUE(out.bytes == original) << "expanded bytes differ";
    }
}

TEST_F(LzhufDecoding, DecodesEachLengthOfThePositionCode) {
    // codes in order of the upper six bits: 000, 0010, 0011, 0100, 01010 ... 11111111, then the
    // lower six bits as they are
    struct Case {
        std::string bits;
        int position;
    } cases[] = {
        {"000" "000000", 0},          {"000" "111111", 63},
        {"0010" "000000", 64},        {"0100" "000001", 3 * 64 + 1},
        {"01010" "000000", 4 * 64},   {"10001" "111111", 11 * 64 + 63},
        {"100100" "000101", 12 * 64 + 5}, {"101111" "000000", 23 * 64},
        {"1100000" "000000", 24 * 64}, {"1110111" "101010", 47 * 64 + 42},
        {"11110000" "111111", 48 * 64 + 63}, {"11111111" "111111", 4095},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        std::string bytes(4, '\0');
        for (size_t i = 0; i < c.bits.size(); i++)
            if (c.bits[i] == '1') bytes[i / 8] = (char)(bytes[i / 8] | (0x80 >> (i % 8)));
        MemoryInput in(bytes);
        LzhufDecoder decoder(in);
        EXPECT_EQ(decoder.decodePosition(), c.position);
        // exactly the code's bits were taken: a 1 put right behind them is the next bit read
        size_t after = c.bits.size();
        bytes[after / 8] = (char)(bytes[after / 8] | (0x80 >> (after % 8)));
        MemoryInput again(bytes);
        LzhufDecoder second(again);
        second.decodePosition();
        EXPECT_EQ(second.readBit(), 1);
    }
}

TEST_F(LzhufDecoding, ReadsBitsMostSignificantFirstAndZerosAfterTheEnd) {
    std::string bytes = "\xA5\x0F";
    MemoryInput in(bytes, 1);
    LzhufDecoder decoder(in);
    std::string seen;
    for (int i = 0; i < 12; i++) seen += (char)('0' + decoder.readBit());
    EXPECT_EQ(seen, "101001010000");
    EXPECT_EQ(decoder.readByte(), 0xF0);
    EXPECT_EQ(decoder.readByte(), 0);
}

TEST_F(LzhufDecoding, HeaderOfZeroGivesNothing) {
    std::string stream("\0\0\0\0", 4);
    MemoryInput in(stream);
    MemoryOutput out;
    EXPECT_EQ(decodeStream(in, out), 0u);
    EXPECT_TRUE(out.bytes.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LzhufDecoding, ShortHeaderIsReportedAndGivesNothing) {
    for (std::string stream : {std::string(), std::string("\x10\x00\x00", 3)}) {
        boxes.clear();
        MemoryInput in(stream);
        MemoryOutput out;
        EXPECT_EQ(decodeStream(in, out), 0u);
        EXPECT_TRUE(out.bytes.empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "[continue?]Unable to read");
        EXPECT_EQ(boxes[0].style, MB_YESNO | MB_ICONHAND);
    }
}

// A stream cut short reads zero bits in place of what is missing: cut by a byte or two it still
// ends after its length (a last match may run up to 59 bytes over), with the bytes before the
// cut intact.
TEST_F(LzhufDecoding, StreamMissingItsLastBytesStillEndsAfterItsLength) {
    std::string original = testdata("gpl2.orig");
    std::string compressed = testdata("gpl2.lzf");
    for (size_t cut : {1, 2, 3}) {
        SCOPED_TRACE(cut);
        std::string out = expandBytes(compressed.substr(0, compressed.size() - cut));
        EXPECT_GE(out.size(), original.size());
        EXPECT_LE(out.size(), original.size() + 59);
        EXPECT_EQ(out.substr(0, original.size() - 200), original.substr(0, original.size() - 200));
    }
}

// A length the stream can't back (a damaged header, or garbage) is not made up out of zero bits:
// the output stops a little after the input has run out.
TEST_F(LzhufDecoding, OutputStopsSoonAfterTheInputRunsOut) {
    struct Case {
        const char* what;
        std::string stream;
        size_t atMost;
    } cases[] = {
        {"4 GB claimed, no stream", std::string("\xff\xff\xff\xff", 4), 4096},
        {"4 GB claimed by half a text", std::string("\xff\xff\xff\xff", 4) +
                                            testdata("gpl2.lzf").substr(4, 3000), 3000 * 8 * 60},
        {"4 GB claimed by garbage", std::string("\xff\xff\xff\xff", 4) + sampleBinary(5000, 7),
         5000 * 8 * 60},
        {"a million claimed by 2 bytes", std::string("\x40\x42\x0f\x00\x12\x34", 6), 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out = expandBytes(c.stream);
        EXPECT_LE(out.size(), c.atMost);
    }
}

TEST_F(LzhufDecoding, GarbageOfEveryKindDecodesWithinBounds) {
    // random headers and bodies: each must end, and within what its header and input allow
    for (unsigned seed = 1; seed <= 200; seed++) {
        std::string stream = sampleBinary(4 + seed * 37 % 3000, seed);
        DWORD claimed = (BYTE)stream[0] | (BYTE)stream[1] << 8 | (BYTE)stream[2] << 16 |
                        (DWORD)(BYTE)stream[3] << 24;
        std::string out = expandBytes(stream);
        EXPECT_LE(out.size(), (size_t)claimed + 59);
        EXPECT_LE(out.size(), stream.size() * 8 * 60 + 4096);
    }
}

TEST_F(LzhufDecoding, ReportsProgressToItsOutputOncePerStartedBlockOf16384) {
    struct Case {
        size_t length;
        DWORD progress;
    } cases[] = {{1, 16384}, {16383, 16384}, {16384, 16384}, {16385, 32768}, {100000, 7 * 16384}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string compressed = compressWithTool(std::string(c.length, 'a'));
        setProgressDone(0);
        MemoryInput in(compressed);
        MemoryOutput out;
        EXPECT_EQ(decodeStream(in, out), c.length);
        EXPECT_EQ(out.bytes.size(), c.length);
        EXPECT_EQ(out.progressed, c.progress);
        EXPECT_EQ(getProgressDone(), 0u);   // the bar is the installer's files' business
    }
}

}  // namespace
