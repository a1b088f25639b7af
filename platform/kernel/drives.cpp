// The drive map: <root>/drives.ini, [drives] C=c (relative to the root, or an absolute host
// path) and [free] E=1999 (a reported free size in KiB). It is read again whenever the file
// changes, so a drive that another program maps becomes visible here too.
#include <sys/stat.h>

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
    bool ok = iniWrite(mapFile(), "drives", key, hostPath.c_str());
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

// Gives the folder the first free letter from D:, unless a drive already holds it; done under
// the map's lock so two programs starting together agree on the letter.
char mapFolderToFreeLetter(const std::string& hostFolder) {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    HostLock fileLock(lockPathFor(mapFile()));
    readMap();
    if (!hostToDos(hostFolder).empty()) return 0;
    for (char c = 'D'; c <= 'Z'; ++c) {
        if (drives().host.count(c)) continue;
        std::vector<std::string> lines = iniReadLines(mapFile());
        char key[2] = {c, 0};
        iniSet(lines, "drives", key, hostFolder.c_str());
        iniReplaceFile(mapFile(), lines);
        readMap();
        return c;
    }
    return 0;
}

std::vector<std::pair<char, std::string>> mappedDrives() {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    refreshIfChanged();
    return {drives().host.begin(), drives().host.end()};
}

}  // namespace w16
