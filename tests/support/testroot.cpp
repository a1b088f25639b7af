/*
 * Makes a temporary folder, starts the platform on it and reads and writes host files for the
 * tests. freshRoot does the work on its first call and hands back the same path afterwards; driveC
 * goes through it, so asking for drive C first also starts the platform.
 */
#include "testroot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "w16hooks.h"

namespace fs = std::filesystem;

namespace w16test {

static std::string g_root;
static pid_t g_owner = 0;

// The root goes with the process that made it; forked children leave it to their parent.
static void removeRoot() {
    if (g_root.empty() || getpid() != g_owner || getenv("W16_KEEP_ROOT")) return;
    std::error_code ignored;
    fs::remove_all(g_root, ignored);
}

std::string freshRoot() {
    if (!g_root.empty()) return g_root;
    std::string tmpl = (fs::temp_directory_path() / "w16t-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    g_root = tmpl;
    g_owner = getpid();
    atexit(removeRoot);
    // The environment is set before the platform starts; a presenter already named there is kept.
    setenv("W16_ROOT", g_root.c_str(), 1);
    if (!getenv("W16_PRESENTER")) setenv("W16_PRESENTER", "headless", 1);
    w16::initPlatform("/proc/self/exe");
    return g_root;
}

std::string driveC() { return freshRoot() + "/c"; }

void writeFile(const std::string& hostPath, const std::string& bytes) {
    fs::create_directories(fs::path(hostPath).parent_path());
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    if (!out) throw std::runtime_error("cannot write " + hostPath);
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace w16test
