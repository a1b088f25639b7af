// The platform root folder, its runtime folder for sockets and locks, and host file locks.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kernel_internal.h"

namespace fs = std::filesystem;

namespace w16 {

// Chooses the root folder, sets up the runtime folder that goes with it, and locks host files
// between processes. setupRootFolders fills the two strings below; platformRoot and runtimeDir
// start the platform before reading them, while the NoInit getters return them as they are and so
// can be used during the start itself. Lock files lie in the runtime folder under a hash of the
// path they guard, so processes with the same runtime folder meet at the same file.
static std::string g_root;
static std::string g_runtime;

// An empty variable counts as unset. With only HOME=/home/u the root is /home/u/.local/share/w16.
// initPlatform compares the result with the stored root as text, hence the tidying at the end.
std::string rootFromEnvironment() {
    const char* env = getenv("W16_ROOT");
    std::string root;
    if (env && *env) {
        root = env;
    } else if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg) {
        root = std::string(xdg) + "/w16";
    } else {
        const char* home = getenv("HOME");
        root = std::string(home && *home ? home : "/tmp") + "/.local/share/w16";
    }
    std::error_code ec;
    fs::path p = fs::absolute(root, ec);
    if (!ec) root = p.lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::string hashHex(const std::string& text) {
    uint64_t h = 1469598103934665603ull;   // FNV-1a
    // The bytes are taken unsigned, since a sign-extended byte from 0x80 up would change the upper
    // bits of the hash too.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    snprintf(buf, sizeof buf, "%016llx", (unsigned long long)h);
    return buf;
}

// An existing folder will do if it belongs to this user; its mode is then narrowed to 0700. lstat
// does not follow a symbolic link, so a link at this path fails the folder test.
static bool ownedPrivateDir(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
    if ((st.st_mode & 0777) != 0700) chmod(path.c_str(), 0700);
    return true;
}

void setupRootFolders(const std::string& root) {
    g_root = root;
    std::error_code ec;
    fs::create_directories(root, ec);
    std::error_code ec2;
    // Links are resolved before hashing, so two spellings of one root share a runtime folder.
    fs::path canon = fs::weakly_canonical(root, ec2);
    std::string key = ec2 ? root : canon.string();
    // One folder a root, all of them in one folder of their own, which a program's start looks
    // through for folders that no program holds any more.
    std::string user = "/tmp/w16-" + std::to_string(getuid());
    std::string base = user + "/r";
    std::string dir = base + "/" + hashHex(key);
    // The order matters: mkdir makes one level at a time, so each parent has to be there before
    // its child.
    if (ownedPrivateDir(user) && ownedPrivateDir(base) && ownedPrivateDir(dir) && holdRuntimeFolder(dir)) {
        g_runtime = dir;
    } else {
        // Someone else holds the shared name: keep to the root itself.
        g_runtime = root + "/run";
        ownedPrivateDir(g_runtime);
        holdRuntimeFolder(g_runtime);
    }
}

const std::string& platformRoot() {
    ensurePlatform();
    return g_root;
}

const std::string& runtimeDir() {
    ensurePlatform();
    return g_runtime;
}

const std::string& rootFolderNoInit() { return g_root; }
const std::string& runtimeFolderNoInit() { return g_runtime; }

std::string lockPathFor(const std::string& hostPath) {
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(hostPath, ec);
    std::string key = ec ? hostPath : canon.string();
    std::string dir = runtimeFolderNoInit();
    // Before setupRootFolders has run there is no runtime folder, and the lock goes to /tmp.
    if (dir.empty()) dir = "/tmp";
    return dir + "/lock-" + hashHex(key);
}

HostLock::HostLock(const std::string& lockPath) {
    // With O_CLOEXEC a program started through exec does not inherit the descriptor, which would
    // keep the lock held after this process closed its own.
    fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

// The file itself stays: if it were deleted, one process could hold the old file and another a new
// one of the same name.
HostLock::~HostLock() {
    if (fd_ >= 0) {
        flock(fd_, LOCK_UN);
        close(fd_);
    }
}

}  // namespace w16
