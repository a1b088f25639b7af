// Profile strings: WIN.INI in the Windows folder, and private profiles on any DOS path (a bare
// file name means the Windows folder, as on the real platform).
#include <cstdint>
#include <cstring>
#include <string>

#include "kernel_internal.h"

namespace {

// Reads and writes INI entries for the profile calls of the platform. A call first turns its DOS
// file name into a host path here, which fails for a null or empty name or one that doesn't
// resolve, and then hands the host path to getString, getInt or iniWrite. The lines are read from
// the host file anew for each query, so nothing is cached between calls. The WIN.INI calls are the
// private ones with a fixed path.
bool profileHostPath(LPCSTR file, std::string& host) {
    std::string dos = file ? file : "";
    if (dos.empty()) return false;
    if (!w16::hasDosFolder(dos)) dos = "C:\\WINDOWS\\" + dos;
    w16::ResolvedPath r;
    if (!w16::resolveDosPath(dos.c_str(), r)) return false;
    host = r.host;
    return true;
}

// Copies a list of names, each ended by NUL, with one more NUL at the end; cut to fit.
int copyList(const std::vector<std::string>& names, LPSTR out, int size) {
    if (size < 2) {
        if (size == 1) out[0] = 0;
        return 0;
    }
    int n = 0;
    for (const std::string& name : names) {
        for (char c : name) {
            // Characters stop at size - 2, which keeps the last two bytes for the NUL of the cut
            // name and the NUL of the list. AB and C with size 5 give AB, three NULs and a result
            // of 3; with size 10 both fit and the result is 5.
            if (n >= size - 2) goto full;
            out[n++] = c;
        }
        // Only an empty name can get here with n at size - 1, after the names before it have
        // filled the buffer exactly.
        if (n >= size - 1) goto full;
        out[n++] = 0;
    }
    out[n] = 0;
    return n;
full:
    out[size - 2] = 0;
    out[size - 1] = 0;
    return size - 2;
}

int getString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, int size,
              const std::string& host) {
    if (!out || size <= 0) return 0;
    std::vector<std::string> lines = w16::iniReadLines(host);
    // A null section asks for the section names, and a null key for the keys of one section; both
    // come back as a NUL-separated list.
    if (!section) return copyList(w16::iniSections(lines), out, size);
    if (!key) return copyList(w16::iniKeys(lines, section), out, size);
    std::string value;
    if (!w16::iniLookup(lines, section, key, value)) value = defaultValue ? defaultValue : "";
    // The result leaves out the NUL: ABCDE with size 4 stores ABC and returns 3.
    size_t n = value.size() < (size_t)(size - 1) ? value.size() : (size_t)(size - 1);
    memcpy(out, value.data(), n);
    out[n] = 0;
    return (int)n;
}

UINT getInt(LPCSTR section, LPCSTR key, int defaultValue, const std::string& host) {
    if (!section || !key) return (UINT)defaultValue;
    std::string value;
    if (!w16::iniLookup(w16::iniReadLines(host), section, key, value)) return (UINT)defaultValue;
    // The leading digits count, with an optional sign; no digits at all give 0.
    size_t i = 0;
    bool negative = false;
    // The sign is stepped over whether it is plus or minus; only a minus is remembered.
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    uint32_t v = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        v = v * 10 + (uint32_t)(value[i] - '0');
    // The negation is done unsigned, where wrapping is defined: -12 gives the two's complement
    // bits of -12. Digits beyond 32 bits wrap in the same way.
    return (UINT)(negative ? 0u - v : v);
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    std::string host;
    if (!profileHostPath(file, host)) return (UINT)defaultValue;
    return getInt(section, key, defaultValue, host);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, int size,
                            LPCSTR file) {
    std::string host;
    // A bad path does not end the call, since getString still has to leave a terminated result in
    // the caller's buffer.
    if (!profileHostPath(file, host)) host.clear();
    return getString(section, key, defaultValue, out, size, host);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    std::string host;
    if (!profileHostPath(file, host)) return FALSE;
    return w16::iniWrite(host, section, key, value) ? TRUE : FALSE;
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, "C:\\WINDOWS\\WIN.INI");
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, int size) {
    return GetPrivateProfileString(section, key, defaultValue, out, size, "C:\\WINDOWS\\WIN.INI");
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, "C:\\WINDOWS\\WIN.INI");
}
