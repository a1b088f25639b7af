#include "install_script.h"

#include <cstring>

#include "dosrt.h"
#include "file_copy.h"
#include "globals.h"
#include "lzhuf.h"
#include "report.h"
#include "status.h"

namespace {

constexpr UINT STRING_COPY_FILE = 153;   // "Copy file %s..."
constexpr int LINE_READ = 80;            // each read takes at most 79 characters
constexpr char SCRIPT_NAME[] = "setup.ini";

bool isBlank(char c) { return c && std::strchr(" \t\r\n\v\f", c) != nullptr; }

// Paths are 79 characters at most; a longer one is refused rather than cut or overrun.
bool composePath(char (&out)[PATH_SIZE], LPCSTR folder, LPCSTR name) {
    if (std::strlen(folder) + std::strlen(name) >= PATH_SIZE) {
        errorIf(1, "path too long (79 characters at most): %s%s", folder, name);
        return false;
    }
    wsprintf(out, "%s%s", folder, name);
    return true;
}

// A name is relative to its folder and stays inside it: no drive, no leading backslash, no ".."
// step (either slash separates steps).
bool staysInside(LPCSTR name) {
    if (!name[0] || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
    for (LPCSTR step = name; *step;) {
        size_t n = std::strcspn(step, "\\/");
        if (n >= 2 && std::strspn(step, ".") >= n) return false;   // "..", "..."
        step += n;
        if (*step) step++;
    }
    return true;
}

// Cuts a word out of the line in place: gives its start and leaves *rest behind its end.
char* cutWord(char* p, char** rest) {
    char* start = p;
    while (*p && !isBlank(*p)) p++;
    if (*p) *p++ = 0;
    *rest = p;
    return start;
}

// Reads the script's lines and gives each entry to onEntry(system mode, first, second) until it
// gives false. The names are cut out of the line in place; a one-name entry gives first twice.
template <class OnEntry>
void readEntries(DOSFILE* script, OnEntry onEntry) {
    bool systemMode = false;
    char line[LINE_READ];
    while (dos_fgets(line, sizeof line, script)) {
        if (!line[0] || isBlank(line[0])) {
            if (line[0] && line[1] == '\\') systemMode = true;
            continue;
        }
        if (line[0] == ';') continue;

        char* p = line[0] == '!' ? line + 1 : line;
        char* first = cutWord(p, &p);
        while (isBlank(*p)) p++;
        char* second = *p ? cutWord(p, &p) : first;
        if (!onEntry(systemMode, first, second)) return;
    }
}

DOSFILE* openScript(LPCSTR sourceDir) {
    if (lstrlen(sourceDir) + lstrlen(SCRIPT_NAME) >= PATH_SIZE) return nullptr;
    char scriptPath[PATH_SIZE];
    wsprintf(scriptPath, "%s%s", sourceDir, (LPCSTR)SCRIPT_NAME);
    return dos_fopen(scriptPath, "r");
}

}  // namespace

bool quitRequested() {
    MSG msg;
    return PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}

ScriptPlan planInstallScript(LPCSTR destDir, LPCSTR sourceDir) {
    ScriptPlan plan;
    DOSFILE* script = openScript(sourceDir);
    if (!script) return plan;
    plan.opened = true;
    readEntries(script, [&](bool systemMode, LPCSTR first, LPCSTR) {
        plan.systemMarker |= systemMode;
        int length = lstrlen(destDir) + (systemMode ? lstrlen(SYSTEM_FOLDER) : 0) + lstrlen(first);
        if (length > plan.longestPath) {
            plan.longestPath = length;
            wsprintf(plan.longestName, "%s%s", systemMode ? SYSTEM_FOLDER : "", first);
        }
        return true;
    });
    dos_fclose(script);
    return plan;
}

int runInstallScript(LPCSTR destDir, LPCSTR sourceDir, int* notInstalled) {
    char scriptPath[PATH_SIZE];
    if (!composePath(scriptPath, sourceDir, SCRIPT_NAME)) return 0;
    DOSFILE* script = dos_fopen(scriptPath, "r");
    if (!script) {
        errorIf(1, "can't open %s", scriptPath);
        return 0;
    }
    // may be longer than a path: an entry that goes there is then refused as too long
    char systemFolder[PATH_SIZE + 8];
    wsprintf(systemFolder, "%s%s", destDir, (LPCSTR)SYSTEM_FOLDER);

    int count = 0, failed = 0;
    readEntries(script, [&](bool systemMode, LPCSTR first, LPCSTR second) {
        LPCSTR refused = !staysInside(first) ? first : !staysInside(second) ? second : nullptr;
        if (refused) {
            errorIf(1, "not installed: the name \"%s\" leaves its folder", refused);
            failed++;
            return true;
        }
        DWORD reportsBefore = failuresReported();
        installEntry(systemMode ? systemFolder : destDir, first, sourceDir, second);
        count++;
        if (failuresReported() != reportsBefore) failed++;
        return !quitRequested();
    });
    dos_fclose(script);
    if (notInstalled) *notInstalled = failed;
    return count;
}

DWORD installEntry(LPCSTR target, LPCSTR first, LPCSTR sourceDir, LPCSTR second) {
    char destinationPath[PATH_SIZE], sourcePath[PATH_SIZE];
    if (!composePath(destinationPath, target, first) || !composePath(sourcePath, sourceDir, second))
        return 0;
    showStatus(STRING_COPY_FILE, first);
    if (second == first) return copyFile(destinationPath, sourcePath);
    return expandFile(destinationPath, sourcePath);
}
