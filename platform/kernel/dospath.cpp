// DOS paths over host folders: drive letters, a current folder per drive and a current drive,
// names matched without regard to case, Big5 names whose trail byte is a backslash kept whole
// and kept on the host in UTF-8.
#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "kernel_internal.h"

namespace fs = std::filesystem;

namespace w16 {

namespace {

// Shared with the folder map below. The functions outside this unnamed namespace take
// kernelMutex() before touching either one, and splitDos relies on its caller to hold it.
char g_currentDrive = 'C';
// A drive with no entry yet gets an empty list from operator[], which means its root folder.
std::map<char, std::vector<std::string>>& currentFolders() {
    static std::map<char, std::vector<std::string>> folders;
    return folders;
}

bool isDir(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Splits on backslashes that are not the trail byte of a double-byte character.
std::vector<std::string> splitComponents(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = (unsigned char)s[i];
        // The pair is copied whole, so the bytes 41 5C B3 5C 42 split into 41 and B3 5C 42: the
        // second 5C belongs to the character. A lead byte that ends the string is kept as a single
        // byte.
        if (isBig5Lead(c) && i + 1 < s.size()) {
            cur += s[i];
            cur += s[++i];
        } else if (c == '\\') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += s[i];
        }
    }
    out.push_back(cur);
    return out;
}

// Makes a component list counted from the drive's root, without looking at the disk. With C:\A\B
// current, "..\X" gives {A, X} and "\X" gives {X}; "D:X" starts from D's own current folder. Fails
// only on a null or empty path.
bool splitDos(const char* path, char& drive, std::vector<std::string>& parts) {
    if (!path || !*path) return false;
    std::string p(path);
    for (char& c : p)
        if (c == '/') c = '\\';   // '/' is never a Big5 trail byte
    std::string rest = p;
    drive = g_currentDrive;
    if (p.size() >= 2 && p[1] == ':' && isalpha((unsigned char)p[0])) {
        drive = (char)toupper((unsigned char)p[0]);
        rest = p.substr(2);
    }
    if (!rest.empty() && rest[0] == '\\') {
        parts.clear();
    } else {
        parts = currentFolders()[drive];
    }
    for (const std::string& comp : splitComponents(rest)) {
        // Leading, doubled and trailing backslashes leave empty components, which are dropped
        // here.
        if (comp.empty() || comp == ".") continue;
        if (comp == "..") {
            // At the root ".." has nothing to remove and stays there, so a path cannot climb above
            // the drive.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(comp);
    }
    return true;
}

// The host name in folder `dir` that DOS would take for `name`: its UTF-8 form, else its Big5
// bytes as earlier versions made them, else one that differs only in case; "" when none.
std::string matchName(const std::string& dir, const std::string& name) {
    struct stat st;
    std::string host = hostNameOf(name);
    // lstat does not follow links, so a link whose target is gone still counts as a name that is
    // present.
    if (lstat((dir + "/" + host).c_str(), &st) == 0) return host;
    if (host != name && lstat((dir + "/" + name).c_str(), &st) == 0) return name;
    DIR* d = opendir(dir.c_str());
    if (!d) return "";
    std::string found;
    while (struct dirent* e = readdir(d)) {
        // An entry may be in UTF-8 or in raw Big5 bytes, so it is compared both ways. If several
        // differ only in case, the first that readdir returns wins.
        if (dosNameEqual(dosNameOf(e->d_name), name) || dosNameEqual(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

bool hasDot(const std::string& name) { return name.find('.') != std::string::npos; }

}  // namespace

// Only the root ends in a backslash: {} gives "C:\", {A, B} gives "C:\A\B".
std::string joinDos(char drive, const std::vector<std::string>& parts) {
    std::string s(1, drive);
    s += ":";
    if (parts.empty()) return s + "\\";
    for (const std::string& p : parts) s += "\\" + p;
    return s;
}

char currentDriveLetter() {
    ensurePlatform();
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    return g_currentDrive;
}

std::vector<std::string> currentFolderOf(char drive) {
    ensurePlatform();
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    return currentFolders()[(char)toupper((unsigned char)drive)];
}

void setCurrentFolderOf(char drive, const std::vector<std::string>& parts) {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    currentFolders()[(char)toupper((unsigned char)drive)] = parts;
}

void setCurrentDriveLetter(char drive) {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    g_currentDrive = (char)toupper((unsigned char)drive);
}

// The letter is stored as given, while the lookups above use upper case, so pass it in upper case.
void resetCurrentFolders(char drive, const std::vector<std::string>& parts) {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    currentFolders().clear();
    g_currentDrive = drive;
    currentFolders()[drive] = parts;
}

// Walks the components down from the drive's host root, swapping each for the name found on disk.
// True means the path could be mapped, not that it exists: callers must test exists and
// parentExists. dosPath must not point into out, which is cleared before the path is read.
bool resolveDosPath(const char* dosPath, ResolvedPath& out) {
    ensurePlatform();
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    out = ResolvedPath();
    std::vector<std::string> given;
    if (!splitDos(dosPath, out.drive, given)) return false;
    std::string root = driveHostRoot(out.drive);
    if (root.empty()) {
        // Even on failure the caller gets the full DOS path, spelled as typed.
        out.parts = given;
        out.dos = joinDos(out.drive, given);
        return false;
    }
    std::string host = root;
    // Stays true while everything so far was found; once false, the remaining names are appended
    // without searching the disk.
    bool present = isDir(root);
    for (size_t i = 0; i < given.size(); ++i) {
        const std::string& name = given[i];
        bool last = i + 1 == given.size();
        // Read before the last name is looked up, so a new file in an existing folder has
        // parentExists true and exists false.
        if (last) out.parentExists = present;
        std::string actual;
        if (present) {
            actual = matchName(host, name);
            // An executable without extension is NAME.EXE to DOS, as the module path says.
            if (actual.empty() && last && name.size() > 4 &&
                dosNameEqual(name.substr(name.size() - 4), ".EXE")) {
                std::string base = matchName(host, name.substr(0, name.size() - 4));
                // For RUN.EXE with only a regular file "run" on the host, host ends in "run" while
                // parts gets "run.EXE". A folder or a name with a dot does not qualify.
                if (!base.empty() && !hasDot(base) && isFile(host + "/" + base)) {
                    host += "/" + base;
                    out.parts.push_back(dosNameOf(base) + name.substr(name.size() - 4));
                    continue;
                }
            }
        }
        if (actual.empty()) {
            present = false;
            actual = hostNameOf(name);
        }
        host += "/" + actual;
        out.parts.push_back(dosNameOf(actual));
        // A file in the middle of a path ends the search, so for C:\F.TXT\X parentExists is false.
        if (present && !last && !isDir(host)) present = false;
    }
    if (given.empty()) out.parentExists = present;
    struct stat st;
    // stat follows links, so a dangling link matched above is reported as not existing.
    out.exists = present && stat(host.c_str(), &st) == 0;
    out.host = host;
    out.dos = joinDos(out.drive, out.parts);
    return true;
}

bool dosToHost(const char* dosPath, std::string& hostPath) {
    ResolvedPath r;
    if (!resolveDosPath(dosPath, r)) return false;
    hostPath = r.host;
    return true;
}

// Picks the mapped drive whose root is the longest one containing the path: with C on /d and D on
// /d/games, /d/games/x becomes D:\x. Returns "" when no drive covers it.
std::string hostToDos(const std::string& hostPath) {
    std::error_code ec;
    fs::path target = fs::weakly_canonical(fs::absolute(hostPath, ec), ec);
    if (ec) return "";
    std::string t = target.string();
    char best = 0;
    size_t bestLen = 0;
    std::string bestRoot;
    for (const auto& [letter, host] : mappedDrives()) {
        std::error_code ec2;
        std::string r = fs::weakly_canonical(host, ec2).string();
        if (ec2) continue;
        while (r.size() > 1 && r.back() == '/') r.pop_back();
        // The character after the root must be a slash, or /data would claim /database. The root
        // "/" already ends in one and is let through separately.
        bool under = t == r || (t.size() > r.size() && t.compare(0, r.size(), r) == 0 &&
                                (t[r.size()] == '/' || r == "/"));
        // Strictly longer, so of two letters on the same folder the first in mappedDrives() order
        // is kept.
        if (under && (best == 0 || r.size() > bestLen)) {
            best = letter;
            bestLen = r.size();
            bestRoot = r;
        }
    }
    if (!best) return "";
    std::string rest = t.substr(bestLen);
    std::vector<std::string> parts;
    std::string cur;
    for (char c : rest) {
        if (c == '/') {
            if (!cur.empty()) parts.push_back(dosNameOf(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(dosNameOf(cur));
    return joinDos(best, parts);
}

}  // namespace w16
