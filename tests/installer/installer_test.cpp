/*
 * Gives the installer's tests their shared setup, stream expansion, access to the separate lzhuf
 * program, and sample data. The fixture collects message boxes instead of showing them, so a test
 * can check what was reported and choose the Yes/No answer. Compression goes through files and a
 * child process, while expansion runs inside the test itself. The samples depend on their
 * arguments and the fixture text alone, so a test can generate the expected bytes a second time to
 * compare.
 */
#include "installer_test.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "fileio.h"
#include "progress.h"

namespace insttest {

void InstallerTest::SetUp() {
    w16test::freshRoot();
    // a box answered No in an earlier test left its quit request in this process's queue
    MSG quit;
    while (PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    setTransferObserver(advanceProgress);
    // Capturing this rather than a copy lets a test change yesNoAnswer after SetUp and have the
    // next box use it.
    w16::setMessageBoxAnswerer([this](const w16::MessageBoxCall& call) {
        boxes.push_back(call);
        return (call.style & MB_TYPEMASK) == MB_YESNO ? yesNoAnswer : IDOK;
    });
}

std::string expandBytes(const std::string& compressed) {
    MemoryInput in(compressed);
    MemoryOutput out;
    decodeStream(in, out);
    return out.bytes;
}

int runLzhufTool(const std::vector<std::string>& args) {
    std::string tool = std::string(W16_BIN_DIR) + "/lzhuf";
    // These pointers refer into tool and copy, so both must stay alive and unchanged until execv.
    std::vector<char*> argv{tool.data()};
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv(tool.c_str(), argv.data());
        // Reached only when execv fails; _exit keeps the child from running the test process's
        // exit handlers or flushing its buffers twice.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string compressWithTool(const std::string& bytes) {
    std::string dir = w16test::freshRoot() + "/lzhuf-scratch";
    std::filesystem::create_directories(dir);
    w16test::writeFile(dir + "/in", bytes);
    int status = runLzhufTool({"compress", dir + "/in", dir + "/out.lzf"});
    EXPECT_EQ(status, 0) << "lzhuf compress failed";
    return w16test::readFile(dir + "/out.lzf");
}

std::string testdata(const std::string& name) {
    std::string path = std::string(W16_TESTDATA_DIR) + "/lzhuf/" + name;
    // a missing fixture must fail here, naming it, not loop later on an empty text
    if (!std::filesystem::exists(path)) throw std::runtime_error("missing test fixture " + path);
    return w16test::readFile(path);
}

std::string sampleText(size_t size) {
    std::string licences = testdata("text200k.orig");
    std::string text;
    // numbered paragraphs, so the text does not repeat whole 200 KiB blocks
    for (int round = 0; text.size() < size; round++) {
        for (size_t at = 0; at < licences.size() && text.size() < size; at += 4096) {
            text += licences.substr(at, 4096);
            text += "\n[" + std::to_string(round) + "." + std::to_string(at) + "]\n";
        }
    }
    // Whole pieces overshoot: for 5000, the first gives 4096 + 7 = 4103 characters and the second
    // passes the goal, so the excess is cut.
    text.resize(size);
    return text;
}

std::string sampleBinary(size_t size, unsigned seed) {
    std::string bytes;
    bytes.reserve(size);
    unsigned x = seed;
    // Callers shift the result down because the low bits of such a generator repeat after very few
    // steps.
    auto next = [&] { return x = x * 1103515245u + 12345u; };
    while (bytes.size() < size) {
        switch ((next() >> 16) % 4) {
        case 0:   // noise
            for (int i = 0; i < 512; i++) bytes.push_back((char)(next() >> 16));
            break;
        case 1:   // a little-endian table of growing numbers
            for (unsigned i = 0, v = next() >> 8; i < 128; i++, v += 3)
                for (int k = 0; k < 4; k++) bytes.push_back((char)(v >> (8 * k)));
            break;
        case 2:   // a run
            bytes.append(1 + (next() >> 16) % 300, (char)(next() >> 24));
            break;
        default:   // a copy of something recent
            // The distance back is at most 4000, so from can't go below zero; a shorter text adds
            // nothing this round and draws again.
            if (bytes.size() > 5000) {
                size_t from = bytes.size() - 1 - (next() >> 16) % 4000;
                size_t n = 3 + (next() >> 16) % 200;
                // The copy may overlap its own output: starting at the last byte, it repeats that
                // byte n times.
                for (size_t i = 0; i < n; i++) bytes.push_back(bytes[from + i]);
            }
        }
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace insttest
