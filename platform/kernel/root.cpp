// The platform root folder, its runtime folder for sockets and locks, and host file locks.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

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

// The home folder: HOME, else the password database's; "" when neither gives one.
static std::string homeFolder() {
    if (const char* home = getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return "";
}

std::string rootFromEnvironment() {
    const char* env = getenv("W16_ROOT");
    std::string root;
    if (env && *env) {
        root = env;
    } else if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg) {
        root = std::string(xdg) + "/w16";
    } else {
        // Never a folder of a fixed name that another user could make first.
        std::string home = homeFolder();
        if (home.empty()) {
            fprintf(stderr,
                    "no platform root: HOME is not set and the password database gives user %u "
                    "no home folder; set W16_ROOT (or XDG_DATA_HOME or HOME)\n",
                    (unsigned)getuid());
            exit(1);
        }
        root = home + "/.local/share/w16";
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

// The folder that holds the shared runtime folders of this user: TMPDIR's (else /tmp's)
// w16-<uid>/r, made when missing; "" when someone else holds the name.
static std::string sharedRuntimeParent() {
    const char* tmp = getenv("TMPDIR");
    std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string user = base + "/w16-" + std::to_string(getuid());
    if (!ownedPrivateDir(user) || !ownedPrivateDir(user + "/r")) return "";
    return user + "/r";
}

// The runtime folder holds the sockets every program of the root must find, so it is one for
// all of them: the shared folder, else (someone else holds its name) a folder of the root's,
// ROOT/run/rt. Once programs run on the fallback, later ones keep to it while any of them does,
// even when the shared name is free again. The choice is made under a lock on the root folder,
// so that two programs starting together make the same one.
void setupRootFolders(const std::string& root) {
    g_root = root;
    std::error_code ec;
    fs::create_directories(root, ec);
    std::error_code ec2;
    fs::path canon = fs::weakly_canonical(root, ec2);
    std::string key = ec2 ? root : canon.string();
    int rootFd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd >= 0) {
        while (flock(rootFd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    std::string fallbackParent = root + "/run";
    std::string fallback = fallbackParent + "/rt";
    struct stat st {};
    bool onFallback = false;
    if (lstat(fallback.c_str(), &st) == 0) {
        removeAbandonedFolder(fallback);   // programs killed outright hold it no longer
        onFallback = lstat(fallback.c_str(), &st) == 0;
    }
    std::string shared = onFallback ? "" : sharedRuntimeParent();
    g_runtime.clear();
    if (!shared.empty()) {
        std::string dir = shared + "/" + hashHex(key);
        if (ownedPrivateDir(dir) && holdRuntimeFolder(dir)) g_runtime = dir;
    }
    if (g_runtime.empty() && ownedPrivateDir(fallbackParent) && ownedPrivateDir(fallback) &&
        holdRuntimeFolder(fallback))
        g_runtime = fallback;
    if (rootFd >= 0) close(rootFd);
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
    // Without a runtime folder (its root can't be written) the lock lies beside the file.
    std::string dir = runtimeFolderNoInit();
    if (dir.empty()) return hostPath + ".lock";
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
