#include "fuzz_root.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <stdexcept>

#include "testroot.h"
#include "w16hooks.h"

namespace w16fuzz {

namespace {

int answer(const w16::MessageBoxCall& call) {
    switch (call.style & 0x0F) {
    case MB_OKCANCEL: return IDOK;
    case MB_ABORTRETRYIGNORE: return IDIGNORE;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

}  // namespace

// The tests' root, made the same way; a fuzz run is always headless, whatever it was started in.
const std::string& root() {
    static const std::string made = [] {
        setenv("W16_PRESENTER", "headless", 1);
        std::string r = w16test::freshRoot();
        w16::startWindowSystem();
        w16::setMessageBoxAnswerer(answer);
        return r;
    }();
    return made;
}

std::string driveC() { return root() + "/c"; }

void writeFile(const std::string& hostPath, const std::string& bytes) {
    try {
        w16test::writeFile(hostPath, bytes);
    } catch (const std::runtime_error&) {
        fail("cannot write", hostPath);
    }
}

std::string readFile(const std::string& hostPath) { return w16test::readFile(hostPath); }

void fail(const char* what, const std::string& detail) {
    // errno as the failed call left it: a write that fails says why
    int error = errno;
    fprintf(stderr, "fuzz check failed: %s %s (errno %d: %s)\n", what, detail.c_str(), error,
            strerror(error));
    abort();
}

}  // namespace w16fuzz
