#include "app/startup.h"

#include <cstring>

#include "app/globals.h"
#include "app/table_window.h"
#include "data/entry_table.h"
#include "dosrt.h"
#include "memory.h"
#include "report.h"

char programFolder[PROGRAM_FOLDER_SIZE];
char dataPath[DATA_PATH_SIZE];

namespace {

const char kProgramFile[] = "tarvolex.exe";
const int kProgramFileCompared = 10;   // "tarvolex.e": the extension may be cut short

const char kGeneralName[] = "\xa4\x40\xaf\xeb" /* 一般 */;

bool sameIgnoringCase(const char* a, const char* b, int n) {
    for (int i = 0; i < n; i++) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return false;
        if (!x) return true;
    }
    return true;
}

// A subject's file is read from the program's folder and the folders below it only: a drive
// (D:x), a leading separator (\WINDOWS\x) or a ".." step (..\..\WINDOWS\secret) would reach
// anywhere on the drives. The trail byte of a double-byte character may be a backslash (許 is
// B3 5C) and separates nothing.
bool staysInFolder(const char* name) {
    if (*name == '\\' || *name == '/') return false;
    const char* step = name;   // the start of the path step being read
    for (const char* p = name;; p = AnsiNext(p)) {
        if (*p == ':') return false;
        if (*p == '\\' || *p == '/' || !*p) {
            if (p - step == 2 && step[0] == '.' && step[1] == '.') return false;
            if (!*p) return true;
            step = p + 1;
        }
    }
}

}  // namespace

void cutProgramFolder(char* path) {
    for (char* p = path; *p; p++) {
        if (*p == '\\' && sameIgnoringCase(p + 1, kProgramFile, kProgramFileCompared)) {
            p[1] = 0;
            return;
        }
    }
}

void findProgramFolder() {
    GetModuleFileName(appInstance, programFolder, PROGRAM_FOLDER_SIZE);
    cutProgramFolder(programFolder);
}

BOOL buildDataPath(const char* name, const char* extension) {
    size_t folder = strlen(programFolder), n = strlen(name), ext = strlen(extension);
    if (folder + n + ext + 1 > sizeof dataPath) {
        dataPath[0] = 0;
        return FALSE;
    }
    memcpy(dataPath, programFolder, folder);
    memcpy(dataPath + folder, name, n);
    memcpy(dataPath + folder + n, extension, ext + 1);
    return TRUE;
}

int reportResourceError(UINT number, const char* text) {
    char format[100];
    LoadString(appInstance, number, format, sizeof format);
    errorIf(1, format, text);
    return 1;
}

void resetSubjects() {
    for (int k = 0; k < SUBJECT_SLOTS; k++) {
        subjects.names[k] = nullptr;
        subjects.shown[k] = 1;
    }
    subjects.names[0] = (char*)allocHeap(10, 1);
    if (subjects.names[0]) strcpy(subjects.names[0], kGeneralName);
}

int loadSubjectIndex(HWND window) {
    if (!buildDataPath("index", ".txt")) return -1;
    DOSFILE* index = dos_fopen(dataPath, "rt");
    if (!index) return -1;
    int count = 0;
    char line[INDEX_LINE_SIZE];
    while (dos_fgets(line, sizeof line, index)) {
        char* hash = strchr(line, '#');
        if (!hash) continue;   // an empty line or a comment
        // Slots run to SUBJECT_SLOTS - 1; subjects beyond them are left out.
        if (count + 1 >= SUBJECT_SLOTS) continue;
        *hash = 0;
        char* title = hash + 1;
        if (char* lf = strchr(title, '\n')) *lf = 0;
        // A name too long for the path buffer, or one that leaves the folder, keeps its slot
        // and menu item but loads nothing, like a subject whose file is missing.
        BOOL fits = staysInFolder(line) && buildDataPath(line, ".tvl");
        int k = ++count;
        currentSubject = (int16_t)k;
        subjects.names[k] = (char*)allocHeap((WORD)(strlen(title) + 1), 1);
        if (subjects.names[k]) strcpy(subjects.names[k], title);
        AppendMenu(subjectMenu, MF_STRING, CMD_SUBJECT_FIRST + k, title);
        CheckMenuItem(subjectMenu, k, MF_BYPOSITION | MF_CHECKED);
        if (fits)
            if (EntryTable* table = loadEntryFile(entryTable, dataPath)) entryTable = table;
    }
    PostMessage(window, WM_COMMAND, 501, 0);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    dos_fclose(index);
    return count;
}

void freeSubjects() {
    for (int k = 0; k < SUBJECT_SLOTS; k++) subjects.names[k] = (char*)freeHeap(subjects.names[k]);
}
