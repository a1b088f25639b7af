// Finding the file a program or document name stands for, as WinExec and WinHelp look for it.
#include <sys/stat.h>

#include <vector>

#include "dosrt.h"
#include "kernel/kernel.h"
#include "shell/shell_internal.h"

namespace w16shell {

namespace {

bool regularFile(const std::string& dosPath, std::string& hostPath) {
    if (!w16::dosToHost(dosPath.c_str(), hostPath)) return false;
    struct stat st;
    return stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool findFile(const std::string& name, std::string& dosPath, std::string& hostPath) {
    if (name.empty()) return false;
    if (w16::hasDosFolder(name)) {
        dosPath = name;
        return regularFile(name, hostPath);
    }
    char buf[260];
    std::vector<std::string> folders;
    if (dos_getcwd(buf, sizeof buf)) folders.push_back(buf);
    if (GetWindowsDirectory(buf, sizeof buf)) folders.push_back(buf);
    if (GetSystemDirectory(buf, sizeof buf)) folders.push_back(buf);
    folders.push_back(w16::dosFolderOf(w16::moduleDosPath()));
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::string candidate = w16::dosJoin(folder, name);
        if (regularFile(candidate, hostPath)) {
            dosPath = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace w16shell
