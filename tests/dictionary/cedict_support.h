// The dictionary tool's import run as a process, as the build runs it.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "testroot.h"

namespace cedicttest {

struct ToolRun {
    int status;
    std::string errors;
};

// Without word frequencies unless told: each file then lists its shortest senses first.
inline ToolRun importCedict(const std::string& input, const std::string& outDir,
                            const std::string& options = "--no-frequencies") {
    std::string tool = std::string(W16_BIN_DIR) + "/tvl";
    if (!std::filesystem::exists(tool)) ADD_FAILURE() << "the tvl tool is not built: " << tool;
    std::string errors = w16test::freshRoot() + "/tvl-errors.txt";
    std::string command =
        tool + " import-cedict " + options + " " + input + " " + outDir + " 2>" + errors;
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, w16test::readFile(errors)};
}

}  // namespace cedicttest
