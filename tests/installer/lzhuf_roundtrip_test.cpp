// The lzhuf tool's encoder against the installer's expansion of real files, and the tool's own
// expand command on the independent streams.
#include <filesystem>

#include "installer_test.h"
#include "lzhuf_model.h"
#include "progress.h"

using namespace insttest;

namespace {

class LzhufRoundTrip : public InstallerTest {};

TEST_F(LzhufRoundTrip, ExpandFileGivesBackExactlyWhatWasCompressed) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"two bytes", std::string("\x00\xff", 2)},
        {"below a match", "abab"},
        {"one byte repeated", std::string(300000, 'z')},
        {"a repeated phrase", [] {
             std::string s;
             while (s.size() < 250000) s += "the quick brown fox ";
             return s;
         }()},
        {"text of 3 MB", sampleText(3 << 20)},
        {"binary of 4 MB", sampleBinary(4 << 20, 99)},
        {"every byte value", [] {
             std::string s;
             for (int round = 0; round < 300; round++)
                 for (int b = 0; b < 256; b++) s.push_back((char)((b * 7 + round) & 0xFF));
             return s;
         }()},
    };
    std::string c = w16test::driveC();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        w16test::writeFile(c + "/src/file.lz", compressWithTool(k.bytes));
        std::filesystem::remove(c + "/dst.bin");
        EXPECT_EQ(expandFile("C:\\dst.bin", "C:\\SRC\\FILE.LZ"), k.bytes.size());
        EXPECT_TRUE(w16test::readFile(c + "/dst.bin") == k.bytes) << "expanded bytes differ";
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LzhufRoundTrip, CompressedFileHasTheLengthHeaderAndShrinksRepetition) {
    std::string compressed = compressWithTool(std::string(70000, '\0'));
    ASSERT_GE(compressed.size(), 4u);
    EXPECT_EQ(compressed.substr(0, 4), std::string("\x70\x11\x01\x00", 4));
    EXPECT_LT(compressed.size(), 2000u);
    EXPECT_EQ(compressWithTool(""), std::string(4, '\0'));   // a header and no stream
}

// The ring starts as 4036 spaces: a file of spaces is a match of them from its first byte.
TEST_F(LzhufRoundTrip, SpacesAtTheStartAreCopiedFromTheRingsFill) {
    std::string spaces(lzhuf::F, ' ');
    std::string compressed = compressWithTool(spaces);
    // one match symbol and one position: far less than 60 literals of at least a bit each
    EXPECT_LE(compressed.size(), 4u + 4u);
    EXPECT_EQ(expandBytes(compressed), spaces);
    std::string mixed = "   x" + std::string(200, ' ') + "y  ";
    EXPECT_EQ(expandBytes(compressWithTool(mixed)), mixed);
}

// Enough symbols for the root's frequency to reach 0x8000 many times over: encoder and decoder
// must halve and rebuild their trees in step.
TEST_F(LzhufRoundTrip, StaysInStepThroughManyTreeRebuilds) {
    std::string bytes = sampleBinary(1 << 20, 5) + sampleText(1 << 20) + sampleBinary(1 << 20, 6);
    EXPECT_TRUE(expandBytes(compressWithTool(bytes)) == bytes);
}

TEST_F(LzhufRoundTrip, ToolExpandsTheIndependentStreams) {
    std::string dir = w16test::freshRoot() + "/tool-out";
    std::filesystem::create_directories(dir);
    for (const char* name : {"a100", "gpl2", "text200k", "zeros64k"}) {
        SCOPED_TRACE(name);
        std::string in = std::string(W16_TESTDATA_DIR) + "/lzhuf/" + name + ".lzf";
        EXPECT_EQ(runLzhufTool({"expand", in, dir + "/" + name}), 0);
        EXPECT_TRUE(w16test::readFile(dir + "/" + name) == testdata(std::string(name) + ".orig"));
    }
    w16test::writeFile(dir + "/short.lzf", "\x01\x02");
    EXPECT_NE(runLzhufTool({"expand", dir + "/short.lzf", dir + "/short"}), 0);
    // a stream cut short, and a header claiming a mebibyte over 400 bytes
    std::string gpl2 = testdata("gpl2.lzf");
    w16test::writeFile(dir + "/cut.lzf", gpl2.substr(0, gpl2.size() - 1));
    EXPECT_EQ(runLzhufTool({"expand", dir + "/cut.lzf", dir + "/cut"}), 1);
    w16test::writeFile(dir + "/claims.lzf", std::string("\x00\x00\x10\x00", 4) + gpl2.substr(4, 396));
    EXPECT_EQ(runLzhufTool({"expand", dir + "/claims.lzf", dir + "/claims"}), 1);
    EXPECT_NE(runLzhufTool({"compress", dir + "/missing", dir + "/x"}), 0);
    EXPECT_EQ(runLzhufTool({"squeeze"}), 2);
}

}  // namespace
