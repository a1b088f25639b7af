// _splitpath and _makepath as the DOS C run-time has them, Big5-aware: a backslash that is the
// trail byte of a double-byte character does not end a folder name.
#include <cstring>

#include "dosrt.h"
#include "kernel_internal.h"

namespace {

void copyPart(char* out, const char* from, size_t n, size_t max) {
    if (!out) return;
    if (n > max - 1) n = max - 1;
    memcpy(out, from, n);
    out[n] = 0;
}

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    if (!path) path = "";
    const char* p = path;
    if (p[0] && p[1] == ':') {
        copyPart(drive, p, 2, _MAX_DRIVE);
        p += 2;
    } else {
        copyPart(drive, p, 0, _MAX_DRIVE);
    }
    const char* lastSlash = nullptr;   // one past the last folder separator
    const char* lastDot = nullptr;
    for (const char* q = p; *q; ++q) {
        unsigned char c = (unsigned char)*q;
        if (w16::isBig5Lead(c) && q[1]) {
            ++q;
            continue;
        }
        if (c == '\\' || c == '/') {
            lastSlash = q + 1;
            lastDot = nullptr;
        } else if (c == '.') {
            lastDot = q;
        }
    }
    const char* name = lastSlash ? lastSlash : p;
    copyPart(dir, p, (size_t)(name - p), _MAX_DIR);
    const char* end = p + strlen(p);
    const char* dot = lastDot ? lastDot : end;
    copyPart(fname, name, (size_t)(dot - name), _MAX_FNAME);
    copyPart(ext, dot, (size_t)(end - dot), _MAX_EXT);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
    if (!path) return;
    std::string s;
    if (drive && *drive) {
        s += drive[0];
        s += ':';
    }
    if (dir && *dir) {
        s += dir;
        // Ends in a separator unless its last byte is the trail of a double-byte character.
        size_t n = strlen(dir);
        bool trail = false;
        for (size_t i = 0; i < n; ++i) {
            if (w16::isBig5Lead((unsigned char)dir[i]) && i + 1 < n) {
                trail = i + 2 == n;
                ++i;
            } else {
                trail = false;
            }
        }
        char last = dir[n - 1];
        if (trail || (last != '\\' && last != '/')) s += '\\';
    }
    if (fname) s += fname;
    if (ext && *ext) {
        if (ext[0] != '.') s += '.';
        s += ext;
    }
    size_t n = s.size() < _MAX_PATH - 1 ? s.size() : _MAX_PATH - 1;
    memcpy(path, s.data(), n);
    path[n] = 0;
}
