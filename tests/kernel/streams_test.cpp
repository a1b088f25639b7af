// The C run-time's streams: text mode as DOS has it, binary mode untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dosrt.h"
#include "testroot.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const char* dos, const char* mode) {
    DOSFILE* f = dos_fopen(dos, mode);
    if (!f) return "<no file>";
    std::string s;
    int c;
    while ((c = dos_fgetc(f)) != EOF) s += (char)c;
    dos_fclose(f);
    return s;
}

}  // namespace

TEST(KernelStreams, TextReadingDropsCrAndStopsAtCtrlZ) {
    w16test::freshRoot();
    std::string raw = std::string("one\r\ntwo\rx\n\xa4\x40\r\n") + "\x1a" + "after the end";
    w16test::writeFile(w16test::driveC() + "/t.txt", raw);
    EXPECT_EQ(readAll("C:\\T.TXT", "r"), "one\ntwox\n\xa4\x40\n");
    EXPECT_EQ(readAll("C:\\T.TXT", "rt"), "one\ntwox\n\xa4\x40\n");
    EXPECT_EQ(readAll("C:\\T.TXT", "rb"), raw);

    DOSFILE* f = dos_fopen("C:\\T.TXT", "r");
    char buf[64];
    size_t n = dos_fread(buf, 1, sizeof buf, f);
    EXPECT_EQ(std::string(buf, n), "one\ntwox\n\xa4\x40\n");
    EXPECT_TRUE(dos_feof(f));
    EXPECT_EQ(dos_fgetc(f), EOF) << "stays at the end";
    EXPECT_EQ(dos_fseek(f, 0, SEEK_SET), 0);
    EXPECT_FALSE(dos_feof(f));
    EXPECT_EQ(dos_fgetc(f), 'o');
    dos_fclose(f);
}

TEST(KernelStreams, FgetsReadsAtMostSizeLessOne) {
    w16test::freshRoot();
    w16test::writeFile(w16test::driveC() + "/lines.txt", "abcdef\r\nxy\r\nlast");
    DOSFILE* f = dos_fopen("c:\\lines.txt", "r");
    ASSERT_NE(f, nullptr);
    char buf[8];
    struct Step {
        int size;
        const char* expected;
    } steps[] = {{4, "abc"}, {8, "def\n"}, {8, "xy\n"}, {2, "l"}, {8, "ast"}, {8, nullptr}};
    for (const Step& s : steps) {
        char* r = dos_fgets(buf, s.size, f);
        if (!s.expected) {
            EXPECT_EQ(r, nullptr);
        } else {
            ASSERT_EQ(r, buf);
            EXPECT_STREQ(buf, s.expected);
        }
    }
    dos_fclose(f);
}

// A line read against the same line read a byte at a time: what it gives (NUL bytes included),
// the length dos_fgetline tells, where it leaves the stream and its end, on random files of
// lines, CR, 0x1A and NUL bytes, longer than the stream's buffer so that lines cross its refills,
// in text and binary mode, with and without the stream's lock.
TEST(KernelStreams, FgetsGivesWhatReadingByteByByteGives) {
    w16test::freshRoot();
    std::mt19937 rnd(1993);
    const char alphabet[] = {'a', 'b', '#', '\n', '\r', '\x1a', '\0', '\xa4', '\x40', ' '};
    for (int file = 0; file < 40; file++) {
        // Alone in the process a line read takes no lock; once a second thread has been, it does.
        if (file == 20) std::thread([] {}).join();
        std::string raw;
        const int length = file < 4 ? file : file % 8 == 7 ? 65000 + (int)(rnd() % 140000)
                                                        : 100 + (int)(rnd() % 20000);
        const int oddOneIn = file % 3 == 0 ? 4 : 400;   // mostly text, or many stops
        for (int i = 0; i < length; i++) {
            bool plain = rnd() % oddOneIn != 0;
            raw += plain ? (char)('a' + rnd() % 26) : alphabet[rnd() % sizeof alphabet];
        }
        w16test::writeFile(w16test::driveC() + "/random.txt", raw);
        for (const char* mode : {"r", "rb"}) {
            SCOPED_TRACE(std::to_string(file) + " " + mode);
            DOSFILE* lines = dos_fopen("C:\\RANDOM.TXT", mode);
            DOSFILE* bytes = dos_fopen("C:\\RANDOM.TXT", mode);
            ASSERT_TRUE(lines && bytes);
            for (int call = 0;; call++) {
                const int size = 1 + (int)(rnd() % (call % 5 == 0 ? 3 : 300));
                std::string expected;
                int c = 0;
                while ((int)expected.size() < size - 1 && (c = dos_fgetc(bytes)) != EOF) {
                    expected += (char)c;
                    if (c == '\n') break;
                }
                std::vector<char> buffer(size + 1, '\x55');
                // Two calls of three tell the length: the text's, up to a NUL read in it. The
                // third of them may give the line where the stream holds it instead of a copy.
                const int way = call % 3;
                const bool tell = way != 0;
                int length = 0;
                const char* got = nullptr;
                if (way == 0) {
                    got = dos_fgets(buffer.data(), size, lines);
                } else if (way == 1) {
                    length = dos_fgetline(buffer.data(), size, lines);
                    got = length < 0 ? nullptr : buffer.data();
                } else {
                    got = dos_fgetlineat(lines, buffer.data(), size, &length);
                }
                if (expected.empty() && size > 1) {
                    ASSERT_EQ(got, nullptr) << "call " << call;
                    break;
                }
                ASSERT_NE(got, nullptr) << "call " << call;
                if (got != buffer.data()) {
                    // In the stream's buffer: a whole line as read, its LF last, nothing dropped.
                    ASSERT_EQ(way, 2) << "call " << call;
                    ASSERT_EQ(std::string(got, (size_t)length), expected) << "call " << call;
                    ASSERT_EQ(expected.back(), '\n') << "call " << call;
                    ASSERT_EQ(dos_ftell(lines), dos_ftell(bytes)) << "call " << call;
                    continue;
                }
                if (tell) {
                    const size_t cString = std::min(expected.find('\0'), expected.size());
                    ASSERT_EQ((size_t)length, cString) << "call " << call;
                }
                ASSERT_EQ(std::string(buffer.data(), expected.size()), expected) << "call " << call;
                ASSERT_EQ(buffer[expected.size()], 0) << "call " << call;
                ASSERT_EQ(dos_ftell(lines), dos_ftell(bytes)) << "call " << call;
                ASSERT_EQ(dos_feof(lines) != 0, dos_feof(bytes) != 0) << "call " << call;
            }
            EXPECT_EQ(dos_ftell(lines), dos_ftell(bytes));
            EXPECT_TRUE(dos_feof(lines));
            EXPECT_EQ(dos_fgetc(lines), EOF) << "stays at the end";
            dos_fclose(lines);
            dos_fclose(bytes);
        }
    }
}

TEST(KernelStreams, TextWritingTurnsLfIntoCrLfBinaryDoesNot) {
    w16test::freshRoot();
    std::string c = w16test::driveC();
    DOSFILE* f = dos_fopen("C:\\OUT.TXT", "w");
    ASSERT_NE(f, nullptr);
    dos_fputs("a\nb", f);
    dos_fputc('\n', f);
    dos_fprintf(f, "%d-%s\n", 42, "x");
    dos_fwrite("z\n", 1, 2, f);
    dos_fclose(f);
    EXPECT_EQ(w16test::readFile(c + "/OUT.TXT"), "a\r\nb\r\n42-x\r\nz\r\n");

    f = dos_fopen("C:\\OUT.BIN", "wb");
    const char bytes[] = "a\nb\r\n\x1a" "c";
    EXPECT_EQ(dos_fwrite(bytes, 1, sizeof bytes - 1, f), sizeof bytes - 1);
    dos_fclose(f);
    EXPECT_EQ(w16test::readFile(c + "/OUT.BIN"), std::string(bytes, sizeof bytes - 1));
}

TEST(KernelStreams, AppendModes) {
    w16test::freshRoot();
    std::string c = w16test::driveC();
    w16test::writeFile(c + "/log.txt", "first\r\n\x1a");
    DOSFILE* f = dos_fopen("C:\\LOG.TXT", "a");
    ASSERT_NE(f, nullptr);
    dos_fputs("second\n", f);
    dos_fclose(f);
    EXPECT_EQ(w16test::readFile(c + "/log.txt"), "first\r\nsecond\r\n") << "the end mark goes";

    w16test::writeFile(c + "/data.bin", "AB");
    f = dos_fopen("C:\\DATA.BIN", "a+b");
    dos_fseek(f, 0, SEEK_SET);
    EXPECT_EQ(dos_fgetc(f), 'A');
    dos_fseek(f, 0, SEEK_CUR);
    dos_fwrite("C", 1, 1, f);   // appends whatever the read position
    dos_fclose(f);
    EXPECT_EQ(w16test::readFile(c + "/data.bin"), "ABC");
}

TEST(KernelStreams, OpenFailuresAndNewNames) {
    w16test::freshRoot();
    EXPECT_EQ(dos_fopen("C:\\NONE.TXT", "r"), nullptr);
    EXPECT_EQ(dos_fopen("C:\\NODIR\\X.TXT", "w"), nullptr);
    EXPECT_EQ(dos_fopen("Q:\\X.TXT", "w"), nullptr);
    EXPECT_EQ(dos_fopen("C:\\X.TXT", "q"), nullptr);
    DOSFILE* f = dos_fopen("C:\\NewOne.Txt", "w+");
    ASSERT_NE(f, nullptr);
    dos_fputs("hi\n", f);
    EXPECT_EQ(dos_ftell(f), 4) << "positions count the bytes in the file";
    dos_fclose(f);
    EXPECT_TRUE(fs::exists(w16test::driveC() + "/NewOne.Txt"));
}
