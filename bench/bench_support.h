// What the benchmarks share: a platform root of their own, removed when they end, with message
// boxes answered Yes (and shown on stderr), and reading a host file whole.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "w16hooks.h"

namespace w16bench {

inline std::string root;

inline void startPlatform() {
    if (!root.empty()) return;
    std::string tmpl = (std::filesystem::temp_directory_path() / "w16bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    root = tmpl;
    std::atexit([] { std::filesystem::remove_all(root); });   // the sample files are large
    setenv("W16_ROOT", root.c_str(), 1);
    setenv("W16_PRESENTER", "headless", 1);
    w16::initPlatform("/proc/self/exe");
    w16::startWindowSystem();
    w16::setMessageBoxAnswerer([](const w16::MessageBoxCall& call) {
        std::fprintf(stderr, "box: %s\n", call.text.c_str());
        return IDYES;
    });
}

inline std::string readHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace w16bench
