#include "fuzz_root.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "w16hooks.h"

namespace fs = std::filesystem;

namespace w16fuzz {

namespace {

std::string g_root;
pid_t g_owner = 0;

void removeRoot() {
    if (g_root.empty() || getpid() != g_owner || getenv("W16_KEEP_ROOT")) return;
    std::error_code ignored;
    fs::remove_all(g_root, ignored);
}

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

const std::string& root() {
    if (!g_root.empty()) return g_root;
    std::string tmpl = (fs::temp_directory_path() / "w16f-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    g_root = tmpl;
    g_owner = getpid();
    atexit(removeRoot);
    setenv("W16_ROOT", g_root.c_str(), 1);
    setenv("W16_PRESENTER", "headless", 1);
    w16::initPlatform("/proc/self/exe");
    w16::setMessageBoxAnswerer(answer);
    return g_root;
}

std::string driveC() { return root() + "/c"; }

void writeFile(const std::string& hostPath, const std::string& bytes) {
    fs::create_directories(fs::path(hostPath).parent_path());
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    if (!out) fail("cannot write", hostPath);
}

std::string readFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void fail(const char* what, const std::string& detail) {
    fprintf(stderr, "fuzz check failed: %s %s\n", what, detail.c_str());
    abort();
}

}  // namespace w16fuzz
