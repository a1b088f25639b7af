// What the benchmarks share: the tests' own platform root (tests/support/testroot.h), removed
// when they end, with message boxes answered Yes (and shown on stderr).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "testroot.h"
#include "w16hooks.h"

namespace w16bench {

inline std::string root;

inline void startPlatform() {
    if (!root.empty()) return;
    setenv("W16_PRESENTER", "headless", 1);
    root = w16test::freshRoot();
    w16::startWindowSystem();
    w16::setMessageBoxAnswerer([](const w16::MessageBoxCall& call) {
        std::fprintf(stderr, "box: %s\n", call.text.c_str());
        return IDYES;
    });
}

using w16test::readFile;

}  // namespace w16bench
