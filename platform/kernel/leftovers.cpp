// What a program leaves in the host's folders goes with it: its sockets and temporary files are
// removed when it ends, also when SIGTERM, SIGINT or SIGHUP ends it, and the runtime folder of
// its root goes with the last program that used it. What a program killed outright left behind
// is removed by the next one that starts: files named after a process that is gone, and
// runtime folders that no program holds.
//
// Every program holds a shared lock on its runtime folder for its whole life, and marks the
// folder as one so held ("held"); whoever can take the lock exclusively is the last one. A
// program that opened the folder while the last one removed it finds it gone once it has its
// lock, and makes it again. Only marked folders are ever removed by another program: those of
// programs built before the mark are left alone.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "kernel_internal.h"

namespace w16 {

namespace {

// Kept in plain arrays, so that a signal handler can read them without taking a lock.
constexpr char kMark[] = "held";
constexpr int kSlots = 64;
constexpr size_t kPathMax = 512;
char g_files[kSlots][kPathMax];
std::mutex g_filesMutex;

int g_folderFd = -1;
char g_folder[kPathMax];
pid_t g_owner = 0;   // a child forked from the program leaves the program's files alone

// Removes every entry of an open folder; only calls that are safe in a signal handler.
void emptyFolder(int fd) {
    alignas(8) char buffer[4096];
    for (;;) {
        long n = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (n <= 0) return;
        bool removed = false;
        for (long at = 0; at < n;) {
            struct Entry {
                uint64_t inode;
                int64_t offset;
                unsigned short length;
                unsigned char type;
                char name[1];
            };
            const Entry* e = reinterpret_cast<const Entry*>(buffer + at);
            at += e->length;
            if (e->name[0] == '.' && (!e->name[1] || (e->name[1] == '.' && !e->name[2]))) continue;
            removed |= unlinkat(fd, e->name, 0) == 0;
        }
        if (removed) lseek(fd, 0, SEEK_SET);
    }
}

void releaseEverything() {
    if (getpid() != g_owner) return;
    for (char* file : g_files)
        if (file[0]) unlink(file);
    if (g_folderFd >= 0 && flock(g_folderFd, LOCK_EX | LOCK_NB) == 0) {
        emptyFolder(g_folderFd);
        rmdir(g_folder);
    }
}

void onEndingSignal(int signal) {
    releaseEverything();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(signal, &dfl, nullptr);
    raise(signal);
}

void releaseOnExit() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    atexit(releaseEverything);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler != SIG_DFL) continue;   // the program handles it itself
        struct sigaction on {};
        on.sa_handler = onEndingSignal;
        sigemptyset(&on.sa_mask);
        sigaction(signal, &on, nullptr);
    }
}

bool processGone(long pid) { return pid > 0 && kill((pid_t)pid, 0) != 0 && errno == ESRCH; }

// The process a runtime file belongs to: win-<pid>.sock, dde-<service>-<pid>-<n>.sock (and
// .sock.new); 0 for any other name.
long ownerOf(const std::string& name) {
    if (name.rfind("win-", 0) == 0) return atol(name.c_str() + 4);
    if (name.rfind("dde-", 0) != 0) return 0;
    std::string stem = name.substr(0, name.find(".sock"));
    size_t instDash = stem.rfind('-');
    if (instDash == std::string::npos || instDash < 5) return 0;
    size_t pidDash = stem.rfind('-', instDash - 1);
    if (pidDash == std::string::npos || pidDash < 4) return 0;
    return atol(stem.c_str() + pidDash + 1);
}

// A lock file that a program holds for its life is in use; so is a socket of a live process.
bool inUse(const std::string& folder, const std::string& name) {
    if (name.find(".sock") != std::string::npos) return !processGone(ownerOf(name));
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0) {
        int fd = open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
        close(fd);
        return held;
    }
    return false;
}

}  // namespace

void removeAtExit(const std::string& hostPath) {
    std::lock_guard<std::mutex> lock(g_filesMutex);
    if (hostPath.size() >= kPathMax) return;
    for (char* file : g_files)
        if (!file[0]) {
            memcpy(file, hostPath.c_str(), hostPath.size() + 1);
            break;
        }
}

void forgetAtExit(const std::string& hostPath) {
    std::lock_guard<std::mutex> lock(g_filesMutex);
    for (char* file : g_files)
        if (file[0] && hostPath == file) file[0] = 0;
}

// A runtime folder that nothing holds: its programs have all ended, or were killed. Programs
// that hold no lock on their folder still show in their sockets and lock files.
void removeAbandonedFolder(const std::string& folder) {
    struct stat st {};
    if (stat((folder + "/" + kMark).c_str(), &st) != 0) return;
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        bool used = false;
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.' && inUse(folder, e->d_name)) used = true;
            closedir(d);
        }
        if (!used) {
            emptyFolder(fd);
            rmdir(folder.c_str());
        }
    }
    close(fd);
}

bool holdRuntimeFolder(const std::string& folder) {
    if (g_folderFd >= 0) close(g_folderFd);
    g_folderFd = -1;
    if (folder.size() >= kPathMax) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
        int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        while (flock(fd, LOCK_SH) != 0 && errno == EINTR) {
        }
        struct stat held {}, there {};
        if (fstat(fd, &held) == 0 && stat(folder.c_str(), &there) == 0 &&
            held.st_ino == there.st_ino && held.st_dev == there.st_dev) {
            g_folderFd = fd;
            memcpy(g_folder, folder.c_str(), folder.size() + 1);
            int mark = openat(fd, kMark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (mark >= 0) close(mark);
            g_owner = getpid();
            releaseOnExit();
            return true;
        }
        close(fd);   // removed by the last program before we had the lock
    }
    return false;
}

void removeLeftovers(const std::string& ownFolder, const std::vector<std::string>& profileFolders) {
    size_t slash = ownFolder.rfind('/');
    std::string parent = slash == std::string::npos ? std::string() : ownFolder.substr(0, slash);
    if (DIR* d = parent.empty() ? nullptr : opendir(parent.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name[0] == '.' || parent + "/" + name == ownFolder) continue;
            removeAbandonedFolder(parent + "/" + name);
        }
        closedir(d);
    }
    if (DIR* d = opendir(ownFolder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.find(".sock") != std::string::npos && processGone(ownerOf(name)))
                unlink((ownFolder + "/" + name).c_str());
        }
        closedir(d);
    }
    // A profile write's temporary file: .<NAME>.<pid>.tmp beside the file.
    for (const std::string& folder : profileFolders) {
        DIR* d = opendir(folder.c_str());
        if (!d) continue;
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            const std::string tail = ".tmp";
            if (name[0] != '.' || name.size() < 8 ||
                name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
                continue;
            std::string stem = name.substr(0, name.size() - tail.size());
            size_t dot = stem.rfind('.');
            if (dot == std::string::npos || dot == 0) continue;
            std::string pid = stem.substr(dot + 1);
            if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
            if (processGone(atol(pid.c_str()))) unlink((folder + "/" + name).c_str());
        }
        closedir(d);
    }
}

}  // namespace w16
