// _splitpath and _makepath as the DOS C run-time has them, and the platform's own path pieces,
// Big5-aware: a backslash that is the trail byte of a double-byte character does not end a
// folder name.
#include <cstring>

#include "dosrt.h"
#include "kernel_internal.h"

namespace {

// Takes DOS paths apart and joins them, stepping over double-byte characters as pairs. The w16
// helpers rest on lastDosSeparator, which scans from the front because a byte's role depends on
// the one before it. _splitpath makes the same kind of scan and copies its pieces out through
// copyPart, which skips a null output and cuts a piece to max - 1 bytes and a NUL. _makepath
// builds the whole path before it cuts it to _MAX_PATH.
void copyPart(char* out, const char* from, size_t n, size_t max) {
    if (!out) return;
    if (n > max - 1) n = max - 1;
    memcpy(out, from, n);
    out[n] = 0;
}

}  // namespace

namespace w16 {

size_t lastDosSeparator(const std::string& path, const char* seps) {
    size_t found = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = (unsigned char)path[i];
        // In the bytes A5 5C 5C the first 5C belongs to the character and the second is the
        // separator. A lead byte at the very end has no partner and is tested like any other byte.
        if (isBig5Lead(c) && i + 1 < path.size()) ++i;
        else if (c && strchr(seps, c)) found = i;
    }
    return found;
}

std::string dosFolderOf(const std::string& path) {
    size_t slash = lastDosSeparator(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string dosFileOf(const std::string& path) {
    // The colon counts here, so C:NAME.EXE gives NAME.EXE.
    size_t slash = lastDosSeparator(path, "\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool hasDosFolder(const std::string& path) {
    return lastDosSeparator(path, "\\/:") != std::string::npos;
}

bool endsWithDosSeparator(const std::string& path) {
    return !path.empty() && lastDosSeparator(path) == path.size() - 1;
}

std::string dosJoin(const std::string& folder, const std::string& name) {
    if (folder.empty() || endsWithDosSeparator(folder)) return folder + name;
    return folder + "\\" + name;
}

}  // namespace w16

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
            // A dot seen so far was in a folder name: C:\V1.2\README has no extension.
            lastDot = nullptr;
        } else if (c == '.') {
            lastDot = q;
        }
    }
    const char* name = lastSlash ? lastSlash : p;
    // The folder part keeps its last separator. C:\DIR\NAME.TAR.GZ splits into C:, \DIR\, NAME.TAR
    // and .GZ.
    copyPart(dir, p, (size_t)(name - p), _MAX_DIR);
    const char* end = p + strlen(p);
    // Without a dot the name runs to the end and the extension comes out empty.
    const char* dot = lastDot ? lastDot : end;
    copyPart(fname, name, (size_t)(dot - name), _MAX_FNAME);
    copyPart(ext, dot, (size_t)(end - dot), _MAX_EXT);
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
    if (!path) return;
    std::string s;
    if (drive && *drive) {
        // Only the letter is taken, so C and C: give the same result.
        s += drive[0];
        s += ':';
    }
    if (dir && *dir) {
        s += dir;
        if (!w16::endsWithDosSeparator(dir)) s += '\\';
    }
    if (fname) s += fname;
    if (ext && *ext) {
        if (ext[0] != '.') s += '.';
        s += ext;
    }
    // path is first written here, so it may be the same buffer as one of the inputs.
    size_t n = s.size() < _MAX_PATH - 1 ? s.size() : _MAX_PATH - 1;
    memcpy(path, s.data(), n);
    path[n] = 0;
}
