// What the installer's tests share: a fresh platform root with the boxes answered and recorded,
// byte streams in memory for the decoder, and the lzhuf tool.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lzhuf.h"
#include "testroot.h"
#include "w16hooks.h"

namespace insttest {

// Every box shown is recorded and answered: Yes for a question, OK otherwise; the file wrappers'
// transfers are counted on the progress bar, as the installer sets them up.
class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override;
    std::vector<w16::MessageBoxCall> boxes;
    int yesNoAnswer = IDYES;
};

// Hands out its bytes in pieces of at most `piece`, as a pipe or a short read might.
struct MemoryInput : LzhufInput {
    const std::string& bytes;
    size_t at = 0, piece;
    explicit MemoryInput(const std::string& b, size_t p = 4096) : bytes(b), piece(p) {}
    size_t read(BYTE* buffer, size_t size) override {
        size_t n = std::min({size, piece, bytes.size() - at});
        std::copy(bytes.begin() + (long)at, bytes.begin() + (long)(at + n), buffer);
        at += n;
        return n;
    }
};
struct MemoryOutput : LzhufOutput {
    std::string bytes;
    uint64_t progressed = 0;   // what the decoder reported
    void write(const BYTE* b, size_t count) override { bytes.append((const char*)b, count); }
    void progress(DWORD n) override { progressed += n; }
};

// Expands a compressed stream held in memory.
std::string expandBytes(const std::string& compressed);

// Runs the lzhuf tool with these arguments; gives its exit status.
int runLzhufTool(const std::vector<std::string>& args);
// Compresses with the lzhuf tool, through files in a scratch folder of the root.
std::string compressWithTool(const std::string& bytes);

std::string testdata(const std::string& name);   // a file of the independent LZHUF streams
std::string sampleText(size_t size);            // English text, from the licence texts
std::string sampleBinary(size_t size, unsigned seed);   // bytes of a mixed, partly repetitive kind

}  // namespace insttest
