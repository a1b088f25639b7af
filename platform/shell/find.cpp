// Finding the file a program or document name stands for, as WinExec and WinHelp look for it.
#include <sys/stat.h>

#include <vector>

#include "dosrt.h"
#include "kernel/kernel.h"
#include "shell/shell_internal.h"

namespace w16shell {

namespace {

// False for a folder or a device as well as for a missing file. hostPath may have been changed
// even then, so callers use it only on true.
bool regularFile(const std::string& dosPath, std::string& hostPath) {
    if (!w16::dosToHost(dosPath.c_str(), hostPath)) return false;
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Drops the separator too: C:\WINDOWS\A.EXE gives C:\WINDOWS. A path without one gives an empty
// string, which findFile skips.
std::string folderOf(const std::string& dosPath) {
    size_t slash = lastSeparator(dosPath);
    return slash == std::string::npos ? std::string() : dosPath.substr(0, slash);
}

std::string joined(std::string folder, const std::string& name) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + name;
}

}  // namespace

size_t lastSeparator(const std::string& dosPath) {
    size_t last = std::string::npos;
    for (size_t i = 0; i < dosPath.size(); ++i) {
        unsigned char c = (unsigned char)dosPath[i];
        // The second byte of a double-byte character can be 0x5C, the code of the backslash.
        // Stepping over the pair keeps a name with the bytes A5 5C from being split inside that
        // character.
        if (c >= 0x81 && c <= 0xFE && i + 1 < dosPath.size()) {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/' || c == ':') last = i;
    }
    return last;
}

bool findFile(const std::string& name, std::string& dosPath, std::string& hostPath) {
    if (name.empty()) return false;
    // A name with a folder or drive is tried just as given, never in the search folders; dosPath
    // is set even when the file is missing.
    if (lastSeparator(name) != std::string::npos) {
        dosPath = name;
        return regularFile(name, hostPath);
    }
    char buf[260];
    std::vector<std::string> folders;
    if (dos_getcwd(buf, sizeof buf)) folders.push_back(buf);
    if (GetWindowsDirectory(buf, sizeof buf)) folders.push_back(buf);
    if (GetSystemDirectory(buf, sizeof buf)) folders.push_back(buf);
    folders.push_back(folderOf(w16::moduleDosPath()));
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::string candidate = joined(folder, name);
        if (regularFile(candidate, hostPath)) {
            dosPath = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace w16shell
