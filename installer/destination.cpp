#include "destination.h"

#include <cctype>
#include <cstring>

#include "dosrt.h"
#include "report.h"

// True when the text's last character is a backslash: the trail byte of a double-byte character
// such as 許 (B3 5C) is no backslash.
static bool endsInBackslash(LPCSTR path) {
    size_t n = std::strlen(path);
    return n > 0 && *AnsiPrev(path, path + n) == '\\';
}

BOOL appendBackslash(LPSTR path, int size) {
    size_t n = std::strlen(path);
    if (endsInBackslash(path)) return TRUE;
    if ((int)n + 2 > size) return FALSE;
    path[n] = '\\';
    path[n + 1] = 0;
    return TRUE;
}

void stripBackslash(LPSTR path) {
    if (endsInBackslash(path)) path[std::strlen(path) - 1] = 0;
}

int createDirectoryPath(LPCSTR path) {
    char copy[260];
    std::strncpy(copy, path, sizeof copy - 2);
    copy[sizeof copy - 2] = 0;
    stripBackslash(copy);
    if (dos_chdir(copy) == 0) return 1;

    appendBackslash(copy, sizeof copy);
    char before = 0;
    for (char* p = copy; *p; before = *p, p++) {
        if (IsDBCSLeadByte((BYTE)*p) && p[1]) {   // a double-byte character is one step
            before = *++p;
            continue;
        }
        // a backslash behind a drive, or a leading one, ends no level of its own
        if (*p != '\\' || before == ':' || p == copy) continue;
        *p = 0;
        if (dos_mkdir(copy) != 0 && dos_chdir(copy) != 0) {
            errorIf(1, "\xa4\xa3\xaf\xe0\xab\xd8\xa5\xdf\xa5\xd8\xbf\xfd%s" /* 不能建立目錄 */, copy);
            return 0;
        }
        *p = '\\';
    }
    return 1;
}

// Free space is taken in 64 bits, so a large drive never wraps into a small one. When the drive
// can't tell, the installation is not started: nothing is known to fit.
int checkFreeSpace(LPCSTR path) {
    unsigned drive = std::isalpha((unsigned char)path[0]) && path[1] == ':'
                         ? (unsigned)(std::toupper((unsigned char)path[0]) - 64)
                         : (unsigned)dos_getdrive();
    long long freeBytes = dos_freebytes(drive);
    if (freeBytes < 0) return 1;
    return (unsigned long long)freeBytes / 1024 >= REQUIRED_FREE_KB ? 0 : 1;
}
