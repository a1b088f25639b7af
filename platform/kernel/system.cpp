// Version, the Windows folders, the tick count, fatal exit.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel_internal.h"

namespace {

UINT copyFolderName(const char* name, LPSTR out, UINT size) {
    UINT len = (UINT)strlen(name);
    if (!out || size < len + 1) return len + 1;   // too small: the size it needs
    memcpy(out, name, len + 1);
    return len;
}

}  // namespace

// Windows 3.10 on MS-DOS 5.00: LOWORD major 3 / minor 10, HIWORD DOS major / minor.
DWORD GetVersion() { return ((DWORD)0x0500 << 16) | (10u << 8) | 3u; }

UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize) {
    return copyFolderName("C:\\WINDOWS", lpBuffer, uSize);
}

UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize) {
    return copyFolderName("C:\\WINDOWS\\SYSTEM", lpBuffer, uSize);
}

DWORD GetTickCount() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (DWORD)((unsigned long long)ts.tv_sec * 1000ull + (unsigned long long)ts.tv_nsec / 1000000ull);
}

DWORD GetCurrentTime() { return GetTickCount(); }

void FatalExit(int code) {
    fprintf(stderr, "FatalExit(%d)\n", code);
    fflush(nullptr);
    std::_Exit(code);
}
