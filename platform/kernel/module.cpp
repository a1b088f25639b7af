// The running program as a module: its DOS path, name and instance handle.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "kernel_internal.h"

namespace fs = std::filesystem;

namespace w16 {

namespace {

const HINSTANCE kInstance = 0x1F06;
std::string g_modulePath;   // C:\DIR\NAME.EXE
std::string g_moduleName;   // NAME

// Asks the kernel for the running binary's path first; argv0, made absolute, serves only when that
// link can't be read, and a fixed path when argv0 is null or empty too.
std::string executableHostPath(const char* argv0) {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink writes no terminating NUL, so the length has to come from n.
    if (n > 0) return std::string(buf, (size_t)n);
    std::error_code ec;
    if (argv0 && *argv0) return fs::weakly_canonical(fs::absolute(argv0, ec), ec).string();
    return "/W16.EXE";
}

}  // namespace

// Sets the module path and name, and hands back the program's folder as the starting drive and
// directory; both outputs keep the caller's values if that folder doesn't resolve.
void setupModule(const char* argv0, char& drive, std::vector<std::string>& folder) {
    fs::path exe = executableHostPath(argv0);
    std::string dir = exe.parent_path().string();
    std::string file = exe.filename().string();
    // The folder is translated only once a drive letter is held for it; an empty result from
    // either step ends the program below.
    std::string dosDir = holdLetterOfProgramFolder(dir) ? hostToDos(dir) : "";
    if (dosDir.empty()) {
        // Going on would make the program look for its files in some other folder.
        fprintf(stderr,
                "%s: no drive letter is left for its folder %s: D: to Z: all stand for folders "
                "the user mapped or running programs hold (%s/drives.ini); remove one from "
                "[drives] there\n",
                file.c_str(), dir.c_str(), rootFolderNoInit().c_str());
        exit(1);
    }
    // A host file "calc" becomes "calc.EXE" and gives the module name "CALC"; with a dot always
    // present, rfind below cuts just the last extension, so "a.b.exe" gives "A.B".
    std::string dosFile = file.find('.') == std::string::npos ? file + ".EXE" : file;
    g_modulePath = dosJoin(dosDir, dosFile);
    std::string stem = dosFile.substr(0, dosFile.rfind('.'));
    g_moduleName = dosUpper(stem);

    ResolvedPath r;
    if (resolveDosPath(dosDir.c_str(), r)) {
        drive = r.drive;
        folder = r.parts;
    }
}

HINSTANCE programInstance() { return kInstance; }

const std::string& moduleDosPath() {
    ensurePlatform();
    return g_modulePath;
}

const std::string& moduleName() {
    ensurePlatform();
    return g_moduleName;
}

}  // namespace w16

int GetModuleFileName(HINSTANCE hInstance, LPSTR lpFilename, int nSize) {
    if (!lpFilename || nSize <= 0) return 0;
    // Zero also means this program; any other foreign handle yields an empty string and 0.
    if (hInstance != 0 && hInstance != w16::programInstance()) {
        lpFilename[0] = 0;
        return 0;
    }
    const std::string& path = w16::moduleDosPath();
    // A longer path is cut to leave room for the NUL: with nSize 8, a 14-character path gives 7
    // characters and returns 7.
    size_t n = path.size() < (size_t)(nSize - 1) ? path.size() : (size_t)(nSize - 1);
    memcpy(lpFilename, path.data(), n);
    lpFilename[n] = 0;
    return (int)n;
}

// Knows just this program: null gives its handle, and a name is compared without its last
// extension, as setupModule stored it; any other name gives 0.
HINSTANCE GetModuleHandle(LPCSTR lpModuleName) {
    if (!lpModuleName) return w16::programInstance();
    std::string name = w16::dosFileOf(lpModuleName);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(0, dot);
    return w16::dosNameEqual(name, w16::moduleName()) ? w16::programInstance() : 0;
}
