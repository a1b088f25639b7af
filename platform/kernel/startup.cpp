// Starting the platform for a process: the root folder, drive C with its Windows folders and a
// default WIN.INI, the drive map, the module path, and the current folder.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "kernel_internal.h"
#include "w16hooks.h"

namespace w16 {

namespace {

// Brings the platform up when it is first needed. initPlatform runs the steps in a fixed order
// under the kernel mutex: root folders, drive map, the folders of drive C, module path, current
// folders, and last the removal of leftovers. ensurePlatform is the way in for accessors, and it
// returns at once while g_starting is set, so a step may use such an accessor without starting the
// platform again.
bool g_started = false;
bool g_starting = false;

const char kDefaultWinIni[] =
    "[windows]\r\n"
    "load=\r\n"
    "run=\r\n"
    "Beep=yes\r\n"
    "NullPort=None\r\n"
    "BorderWidth=3\r\n"
    "KeyboardSpeed=31\r\n"
    "DoubleClickSpeed=452\r\n"
    "Programs=com exe bat pif\r\n"
    "\r\n"
    "[fonts]\r\n"
    "MS Sans Serif 8,10,12,14,18,24 (VGA res)=SSERIFE.FON\r\n"
    "Courier 10,12,15 (VGA res)=COURE.FON\r\n";

// The existing entry of `dir` that matches `name` without case, or `name` made anew.
std::string findOrMake(const std::string& dir, const std::string& name, bool folder) {
    if (DIR* d = opendir(dir.c_str())) {
        while (struct dirent* e = readdir(d)) {
            // An entry named windows serves for WINDOWS and is returned in its own spelling, which
            // matters on a host that tells case apart. An existing WIN.INI is found here and so is
            // not overwritten.
            if (dosNameEqual(e->d_name, name)) {
                std::string found = dir + "/" + e->d_name;
                closedir(d);
                return found;
            }
        }
        closedir(d);
    }
    std::string path = dir + "/" + name;
    if (folder) {
        mkdir(path.c_str(), 0777);
    } else if (FILE* f = fopen(path.c_str(), "wb")) {
        // The array's closing NUL is left out of the file.
        fwrite(kDefaultWinIni, 1, sizeof kDefaultWinIni - 1, f);
        fclose(f);
    }
    return path;
}

void layOutDriveC() {
    std::string c = driveHostRoot('C');
    if (c.empty()) return;
    mkdir(c.c_str(), 0777);
    std::string windows = findOrMake(c, "WINDOWS", true);
    findOrMake(windows, "SYSTEM", true);
    findOrMake(windows, "WIN.INI", false);
}

}  // namespace

std::recursive_mutex& kernelMutex() {
    // It is recursive so that a thread holding it can lock it again, and local so that it exists
    // by the first call, even one from a static initializer.
    static std::recursive_mutex m;
    return m;
}

void setupModule(const char* argv0, char& drive, std::vector<std::string>& folder);

void ensurePlatform() {
    if (g_started || g_starting) return;
    initPlatform(nullptr);
}

void initPlatform(const char* argv0) {
    std::lock_guard<std::recursive_mutex> lock(kernelMutex());
    std::string root = rootFromEnvironment();
    // A repeated call with the same root changes nothing, and its argv0 is ignored; another root
    // runs all the steps again.
    if (g_started && root == rootFolderNoInit()) return;
    g_starting = true;
    setupRootFolders(root);
    loadDriveMap();
    layOutDriveC();
    // Drive C and an empty folder list stand if setupModule can't resolve the program's folder.
    char drive = 'C';
    std::vector<std::string> folder;
    setupModule(argv0, drive, folder);
    resetCurrentFolders(drive, folder);
    std::string windows;
    dosToHost("C:\\WINDOWS", windows);
    removeLeftovers(runtimeFolderNoInit(), {windows, root});
    g_starting = false;
    g_started = true;
}

}  // namespace w16
