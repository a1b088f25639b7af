// The C run-time's DOS folder services: current drive and folder, making and removing folders
// and files, renaming and replacing, access tests, true names.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "dosrt.h"
#include "kernel_internal.h"

namespace {

// Follows symbolic links, and a path that stat cannot read counts as no folder.
bool isDirectory(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Changes the folder remembered for the drive the path resolves to, which need not be the current
// drive; dos_setdrive is what switches drives.
int dos_chdir(const char* dosPath) {
    w16::ResolvedPath r;
    if (!w16::resolveDosPath(dosPath, r) || !r.exists || !isDirectory(r.host)) return -1;
    w16::setCurrentFolderOf(r.drive, r.parts);
    return 0;
}

int dos_mkdir(const char* dosPath) {
    w16::ResolvedPath r;
    // Empty parts mean the drive's root, which can be neither made nor, in dos_rmdir, removed.
    if (!w16::resolveDosPath(dosPath, r) || r.exists || !r.parentExists || r.parts.empty()) return -1;
    return mkdir(r.host.c_str(), 0777) == 0 ? 0 : -1;
}

int dos_rmdir(const char* dosPath) {
    w16::ResolvedPath r;
    if (!w16::resolveDosPath(dosPath, r) || !r.exists || r.parts.empty()) return -1;
    // DOS refuses to remove a folder that is some drive's current folder.
    std::vector<std::string> cur = w16::currentFolderOf(r.drive);
    // Refuses the current folder and every folder above it: with A\B current, A and A\B both
    // match, while A\B\C is longer and goes on to rmdir. The size test must come first, since
    // std::equal reads as many parts from cur as r.parts has.
    if (cur.size() >= r.parts.size() &&
        std::equal(r.parts.begin(), r.parts.end(), cur.begin(), w16::dosNameEqual))
        return -1;
    return rmdir(r.host.c_str()) == 0 ? 0 : -1;
}

int dos_remove(const char* dosPath) {
    w16::ResolvedPath r;
    if (!w16::resolveDosPath(dosPath, r) || !r.exists || isDirectory(r.host)) return -1;
    return unlink(r.host.c_str()) == 0 ? 0 : -1;
}

int dos_rename(const char* from, const char* to) {
    w16::ResolvedPath a, b;
    if (!w16::resolveDosPath(from, a) || !w16::resolveDosPath(to, b)) return -1;
    // The host's rename would silently replace an existing target file, so b must not exist.
    if (!a.exists || b.exists || !b.parentExists) return -1;
    return rename(a.host.c_str(), b.host.c_str()) == 0 ? 0 : -1;
}

int dos_replace(const char* dosPath, const void* bytes, size_t size) {
    std::string host;
    if (!w16::dosToHost(dosPath, host)) return -1;
    return w16::replaceHostFile(host, bytes, size, true) ? 0 : -1;
}

int dos_access(const char* dosPath, int mode) {
    w16::ResolvedPath r;
    if (!w16::resolveDosPath(dosPath, r) || !r.exists) return -1;
    struct stat st;
    if (stat(r.host.c_str(), &st) != 0) return -1;
    // Mode is a bit mask: 2 asks for writing, 4 for reading, 6 for both, and 0 only whether the
    // path exists. The permission bits are tested besides access(), which grants root writing even
    // to a file marked 0444.
    if ((mode & 2) && ((st.st_mode & 0222) == 0 || access(r.host.c_str(), W_OK) != 0)) return -1;
    if ((mode & 4) && access(r.host.c_str(), R_OK) != 0) return -1;
    return 0;
}

// With a null buffer the result is malloc'd, grown past size if need be, and the caller frees it.
// A caller's own buffer needs room for the terminator: a path of 10 characters fails with size 10
// and fits with 11.
char* dos_getcwd(char* buffer, int size) {
    char drive = w16::currentDriveLetter();
    std::string cwd = w16::joinDos(drive, w16::currentFolderOf(drive));
    if (!buffer) {
        size_t n = size > (int)cwd.size() ? (size_t)size : cwd.size() + 1;
        buffer = (char*)malloc(n);
        if (!buffer) return nullptr;
    } else if (size <= (int)cwd.size()) {
        return nullptr;
    }
    memcpy(buffer, cwd.c_str(), cwd.size() + 1);
    return buffer;
}

int dos_getdrive() { return w16::currentDriveLetter() - 'A' + 1; }

int dos_setdrive(int drive) {
    if (drive < 1 || drive > 26) return -1;
    char letter = (char)('A' + drive - 1);
    if (w16::driveHostRoot(letter).empty()) return -1;
    w16::setCurrentDriveLetter(letter);
    return 0;
}

// As DOS's TRUENAME, which sees through SUBST: the host file's own path back on the drive map,
// so that two letters for one host folder, ".", "..", links and any spelling give one name.
int dos_truename(const char* dosPath, char* buffer, int size) {
    w16::ResolvedPath r;
    if (!buffer || size <= 0 || !w16::resolveDosPath(dosPath, r) || !r.exists) return -1;
    std::error_code ec;
    std::string real = std::filesystem::canonical(r.host, ec).string();
    std::string name = ec ? std::string() : w16::hostToDos(real);
    // The name is empty when canonical fails or no DOS name comes back for the real path; buffer
    // is then left untouched.
    if (name.empty() || (int)name.size() >= size) return -1;
    memcpy(buffer, name.c_str(), name.size() + 1);
    return 0;
}
