// What every fuzz target needs: a platform root of its own and nobody asked anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace w16fuzz {

// Makes a temporary platform root the first time (W16_ROOT, headless), starts the platform on it
// and answers every message box at once, as a person clicking its first safe button would.
// Returns the root's host path; the root is removed when the process ends normally.
const std::string& root();
// Host path of drive C.
std::string driveC();

void writeFile(const std::string& hostPath, const std::string& bytes);
std::string readFile(const std::string& hostPath);
inline std::string bytes(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Stops the run with a message: libFuzzer keeps the input that led here.
[[noreturn]] void fail(const char* what, const std::string& detail = "");
#define FUZZ_CHECK(cond, detail) \
    do {                         \
        if (!(cond)) ::w16fuzz::fail(#cond, detail); \
    } while (0)

}  // namespace w16fuzz
