// The drive map: <root>/drives.ini, [drives] C=c (relative to the root, or an absolute host
// path), [free] E=1999 (a reported free size in KiB) and [used] D=7 (letters given to program
// folders, with the number of their last use). It is read again whenever the file
// changes, so a drive that another program maps becomes visible here too.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "kernel_internal.h"

namespace fs = std::filesystem;

namespace w16 {

namespace {

struct DriveTable {
    std::map<char, std::string> host;       // letter -> absolute host folder
    std::map<char, long long> freeKiB;
    struct stat seen {};
    bool loaded = false;
};

// Built on first use, so callers from other start-up code find it ready.
DriveTable& drives() {
    static DriveTable table;
    return table;
}

std::string mapFile() { return rootFolderNoInit() + "/drives.ini"; }

bool sameStat(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::string absoluteUnderRoot(const std::string& value) {
    if (!value.empty() && value[0] == '/') return value;
    return rootFolderNoInit() + "/" + value;
}

void readMap() {
    std::vector<std::string> lines = iniReadLines(mapFile());
    drives().host.clear();
    drives().freeKiB.clear();
    for (const std::string& key : iniKeys(lines, "drives")) {
        if (key.size() != 1 || !isalpha((unsigned char)key[0])) continue;
        std::string value;
        if (iniLookup(lines, "drives", key, value) && !value.empty())
            drives().host[(char)toupper((unsigned char)key[0])] = absoluteUnderRoot(value);
    }
    for (const std::string& key : iniKeys(lines, "free")) {
        if (key.size() != 1 || !isalpha((unsigned char)key[0])) continue;
        std::string value;
        if (iniLookup(lines, "free", key, value) && !value.empty())
            drives().freeKiB[(char)toupper((unsigned char)key[0])] = atoll(value.c_str());
    }
    if (stat(mapFile().c_str(), &drives().seen) != 0) drives().seen = {};
    drives().loaded = true;
}

void refreshIfChanged() {
    struct stat st {};
    if (stat(mapFile().c_str(), &st) != 0) st = {};
    if (!drives().loaded || !sameStat(st, drives().seen)) readMap();
}

}  // namespace

void loadDriveMap() {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    readMap();
    if (!drives().host.count('C')) {
        iniWrite(mapFile(), "drives", "C", "c");
        readMap();
    }
}

std::string driveHostRoot(char letter) {
    ensurePlatform();
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    refreshIfChanged();
    auto it = drives().host.find((char)toupper((unsigned char)letter));
    return it == drives().host.end() ? std::string() : it->second;
}

bool driveMappedFreeKiB(char letter, long long& kib) {
    ensurePlatform();
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    refreshIfChanged();
    auto it = drives().freeKiB.find((char)toupper((unsigned char)letter));
    if (it == drives().freeKiB.end()) return false;
    kib = it->second;
    return true;
}

bool mapDrive(char letter, const std::string& hostPath) {
    ensurePlatform();
    if (!isalpha((unsigned char)letter) || hostPath.empty()) return false;
    std::error_code ec;
    if (!fs::is_directory(absoluteUnderRoot(hostPath), ec)) return false;
    char key[2] = {(char)toupper((unsigned char)letter), 0};
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    HostLock fileLock(lockPathFor(mapFile()));
    std::vector<std::string> lines = iniReadLines(mapFile());
    iniSet(lines, "drives", key, hostPath.c_str());
    iniSet(lines, "used", key, nullptr);   // chosen, not given to a program folder
    bool ok = iniReplaceFile(mapFile(), lines);
    readMap();
    return ok;
}

bool setDriveFreeKiB(char letter, long long kib) {
    ensurePlatform();
    if (!isalpha((unsigned char)letter)) return false;
    char key[2] = {(char)toupper((unsigned char)letter), 0};
    std::string value = std::to_string(kib);
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    bool ok = iniWrite(mapFile(), "free", key, kib < 0 ? nullptr : value.c_str());
    readMap();
    return ok;
}

// Letters given to program folders are listed in [used] with the number of their last use, so
// that they can be given back: letter -> use.
std::map<char, long long> lettersInUse(const std::vector<std::string>& lines) {
    std::map<char, long long> used;
    for (const std::string& key : iniKeys(lines, "used")) {
        std::string value;
        if (key.size() == 1 && isalpha((unsigned char)key[0]) && iniLookup(lines, "used", key, value))
            used[(char)toupper((unsigned char)key[0])] = atoll(value.c_str());
    }
    return used;
}

long long latestUse(const std::map<char, long long>& used) {
    long long latest = 0;
    for (const auto& [letter, use] : used) latest = std::max(latest, use);
    return latest;
}

namespace {

// A running program holds a shared lock on its folder's letter (drive-<L>.lock in the runtime
// folder) for its whole life; the kernel lets it go when the process dies, however it dies.
std::string letterLock(char letter) { return runtimeFolderNoInit() + "/drive-" + std::string(1, letter) + ".lock"; }

bool heldByAProgram(char letter) {
    if (runtimeFolderNoInit().empty()) return false;
    int fd = open(letterLock(letter).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

void holdLetter(char letter) {
    static int held[26];
    static bool first = true;
    if (first) {
        for (int& fd : held) fd = -1;
        first = false;
    }
    int& fd = held[letter - 'A'];
    if (fd >= 0 || runtimeFolderNoInit().empty()) return;
    fd = open(letterLock(letter).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        while (flock(fd, LOCK_SH) != 0 && errno == EINTR) {
        }
    }
}

// The letter a new program folder gets: a free one from D:, else one given to a program folder
// that is gone, else the one given to a program folder used least recently. A letter the user
// mapped is never given, nor one that a running program holds. 0 when none is left.
char letterToGive(const std::map<char, long long>& used) {
    for (char c = 'D'; c <= 'Z'; ++c)
        if (!drives().host.count(c)) return c;
    std::error_code ec;
    for (const auto& [letter, use] : used)
        if (letter >= 'D' && drives().host.count(letter) && !fs::is_directory(drives().host[letter], ec) &&
            !heldByAProgram(letter))
            return letter;
    char oldest = 0;
    for (const auto& [letter, use] : used)
        if (letter >= 'D' && drives().host.count(letter) && (!oldest || use < used.at(oldest)) &&
            !heldByAProgram(letter))
            oldest = letter;
    return oldest;
}

}  // namespace

// Done under the map's lock, the letter's lock taken before the map's is let go, so that two
// programs starting together never get one letter, and a letter is never given away between
// being chosen and being held.
char holdLetterOfProgramFolder(const std::string& hostFolder) {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    HostLock fileLock(lockPathFor(mapFile()));
    readMap();
    std::vector<std::string> lines = iniReadLines(mapFile());
    std::map<char, long long> used = lettersInUse(lines);
    long long latest = latestUse(used);
    std::string dos = hostToDos(hostFolder);
    char c = dos.empty() ? letterToGive(used) : (char)toupper((unsigned char)dos[0]);
    if (!c) return 0;
    char key[2] = {c, 0};
    std::string use = std::to_string(latest + 1);
    if (dos.empty()) {
        iniSet(lines, "drives", key, hostFolder.c_str());
        iniSet(lines, "free", key, nullptr);   // a size given to the folder it stood for before
        iniSet(lines, "used", key, use.c_str());
        iniReplaceFile(mapFile(), lines);
        readMap();
    } else if (used.count(c) && used[c] != latest) {
        iniSet(lines, "used", key, use.c_str());   // now the most recently used
        iniReplaceFile(mapFile(), lines);
        readMap();
    }
    holdLetter(c);
    return c;
}

std::vector<std::pair<char, std::string>> mappedDrives() {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    refreshIfChanged();
    return {drives().host.begin(), drives().host.end()};
}

}  // namespace w16
