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

// The bar's count of one entry, as copyBytes and the decoder will count it; read without a
// report, so a file that can't be sized counts nothing, as its installation will.
DWORD plannedCount(LPCSTR sourceDir, LPCSTR first, LPCSTR second) {
    if (!staysInside(first) || !staysInside(second)) return 0;
    if (lstrlen(sourceDir) + lstrlen(second) >= PATH_SIZE) return 0;
    char path[PATH_SIZE];
    wsprintf(path, "%s%s", sourceDir, second);
    OFSTRUCT of;
    HFILE file = OpenFile(path, &of, OF_READ);
    if (file == HFILE_ERROR) return 0;
    DWORD count = 0;
    if (second == first) {
        LONG length = _llseek(file, 0, 2);
        if (length > 0) count = 2 * (DWORD)length;
    } else {
        BYTE header[4];
        if (_lread(file, header, 4) == 4) {
            DWORD length = header[0] | (DWORD)header[1] << 8 | (DWORD)header[2] << 16 |
                           (DWORD)header[3] << 24;
            DWORD blocks = length / LzhufDecoder::PROGRESS_STEP +
                           (length % LzhufDecoder::PROGRESS_STEP != 0);
            count = blocks * LzhufDecoder::PROGRESS_STEP;
        }
    }
    _lclose(file);
    return count;
}

// Adds a name to the list of those installed, while it fits.
void noteInstalled(ScriptOutcome& outcome, LPCSTR name) {
    outcome.installed++;
    char* list = outcome.installedNames;
    int used = lstrlen(list), room = (int)sizeof outcome.installedNames;
    if (used >= 3 && lstrcmp(list + used - 3, "...") == 0) return;
    LPCSTR separator = used ? ", " : "";
    if (used + lstrlen(separator) + lstrlen(name) + 4 < room)
        wsprintf(list + used, "%s%s", separator, name);
    else
        lstrcpy(list + used, used ? ", ..." : "...");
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
    readEntries(script, [&](bool systemMode, LPCSTR first, LPCSTR second) {
        plan.systemMarker |= systemMode;
        plan.progressTotal += plannedCount(sourceDir, first, second);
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

int runInstallScript(LPCSTR destDir, LPCSTR sourceDir, ScriptOutcome* outcome) {
    ScriptOutcome scratch;
    ScriptOutcome& result = outcome ? *outcome : scratch;
    result = ScriptOutcome();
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

    int count = 0;
    readEntries(script, [&](bool systemMode, LPCSTR first, LPCSTR second) {
        LPCSTR refused = !staysInside(first) ? first : !staysInside(second) ? second : nullptr;
        if (refused) {
            errorIf(1, "not installed: the name \"%s\" leaves its folder", refused);
            result.notInstalled++;
            return true;
        }
        DWORD reportsBefore = failuresReported();
        installEntry(systemMode ? systemFolder : destDir, first, sourceDir, second);
        count++;
        if (failuresReported() != reportsBefore) result.notInstalled++;
        else noteInstalled(result, first);
        return !quitRequested();
    });
    dos_fclose(script);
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
