// What the installer's tests share: a fresh platform root with the boxes answered and recorded,
// byte streams in memory for the decoder, and the lzhuf tool.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lzhuf.h"
#include "testroot.h"
#include "w16hooks.h"

namespace insttest {

// Every box shown is recorded and answered: Yes for a question, OK otherwise.
class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override;
    std::vector<w16::MessageBoxCall> boxes;
    int yesNoAnswer = IDYES;
};

struct MemoryInput : LzhufInput {
    const std::string& bytes;
    size_t at = 0;
    explicit MemoryInput(const std::string& b) : bytes(b) {}
    int next() override { return at < bytes.size() ? (unsigned char)bytes[at++] : -1; }
};
struct MemoryOutput : LzhufOutput {
    std::string bytes;
    void put(BYTE b) override { bytes.push_back((char)b); }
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
