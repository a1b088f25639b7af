// The INI file model behind WIN.INI, private profiles and the drive map. A file is a list of
// lines; edits touch only the lines they must, so other sections, comments, odd lines and the
// order stay as they were. Writes replace the file atomically under a lock in the runtime folder,
// keeping its permissions and writing through a symbolic link to the file it names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel_internal.h"

namespace w16 {

namespace {

// Strips spaces and tabs only. For a line of nothing else the first loop takes b up to e, so the
// second stops at once and the result is empty.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// Whatever follows the first ']' is ignored: "  [ Fonts ] x" gives "Fonts". The name is left as it
// was when the result is false.
bool sectionOf(const std::string& line, std::string& name) {
    std::string t = trim(line);
    if (t.empty() || t[0] != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    name = trim(t.substr(1, close - 1));
    return true;
}

// The split is at the first '=', so "a=b=c" gives key "a" and value "b=c". Both outputs may be
// overwritten even on false, as "=x" shows: its key is empty.
bool keyOf(const std::string& line, std::string& key, std::string& value) {
    std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;   // a corrupt line: kept, never read
    key = trim(t.substr(0, eq));
    value = trim(t.substr(eq + 1));
    return !key.empty();
}

// [first body line, end) of the first section with that name; false when there is none.
bool sectionRange(const std::vector<std::string>& lines, const std::string& section, size_t& header,
                  size_t& begin, size_t& end) {
    std::string name;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!sectionOf(lines[i], name) || !dosNameEqual(name, section)) continue;
        header = i;
        begin = i + 1;
        // The body runs to the next header or the end of the file; a header directly followed by
        // another gives begin == end.
        end = begin;
        while (end < lines.size() && !sectionOf(lines[end], name)) ++end;
        return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> iniReadLines(const std::string& hostPath) {
    std::vector<std::string> lines;
    FILE* f = fopen(hostPath.c_str(), "rb");
    if (!f) return lines;
    std::string all;
    char buf[8192];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
    fclose(f);
    size_t start = 0;
    while (start < all.size()) {
        size_t nl = all.find('\n', start);
        std::string line = all.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Dropping one '\r' lets files with LF and with CR LF ends give the same lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // Text without a final newline still counts as a line, while a final newline adds no empty
        // one: "a\nb" and "a\nb\n" both give two lines.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// The first match wins. "key=" is found with an empty value, which differs from a missing key:
// that returns false and leaves value alone.
bool iniLookup(const std::vector<std::string>& lines, const std::string& section,
               const std::string& key, std::string& value) {
    size_t header, begin, end;
    if (!sectionRange(lines, section, header, begin, end)) return false;
    std::string k, v;
    for (size_t i = begin; i < end; ++i) {
        if (keyOf(lines[i], k, v) && dosNameEqual(k, key)) {
            value = v;
            return true;
        }
    }
    return false;
}

std::vector<std::string> iniKeys(const std::vector<std::string>& lines, const std::string& section) {
    std::vector<std::string> keys;
    size_t header, begin, end;
    if (!sectionRange(lines, section, header, begin, end)) return keys;
    std::string k, v;
    for (size_t i = begin; i < end; ++i) {
        if (!keyOf(lines[i], k, v)) continue;
        bool seen = false;
        for (const std::string& have : keys) seen = seen || dosNameEqual(have, k);
        if (!seen) keys.push_back(k);
    }
    return keys;
}

std::vector<std::string> iniSections(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    std::string name;
    for (const std::string& line : lines) {
        if (!sectionOf(line, name)) continue;
        bool seen = false;
        for (const std::string& have : names) seen = seen || dosNameEqual(have, name);
        if (!seen) names.push_back(name);
    }
    return names;
}

void iniSet(std::vector<std::string>& lines, const char* section, const char* key,
            const char* value) {
    if (!section) return;
    size_t header, begin, end;
    // header, begin and end are set only when found is true, so every use of them below depends on
    // it.
    bool found = sectionRange(lines, section, header, begin, end);
    if (!key) {
        // Takes the header and all lines up to the next header, comments and blanks included.
        if (found) lines.erase(lines.begin() + header, lines.begin() + end);
        return;
    }
    if (!found) {
        if (!value) return;
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!lines.empty() && !trim(lines.back()).empty()) lines.push_back("");
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(std::string(key) + "=" + value);
        return;
    }
    std::string k, v;
    for (size_t i = begin; i < end; ++i) {
        if (!keyOf(lines[i], k, v) || !dosNameEqual(k, key)) continue;
        // The whole line is rebuilt with the caller's spelling of the key, so spaces around '='
        // go. Either edit shifts or changes lines, hence the return right after it.
        if (value)
            lines[i] = std::string(key) + "=" + value;
        else
            lines.erase(lines.begin() + i);
        return;
    }
    if (!value) return;
    // A new key goes behind the last non-blank line of its section.
    size_t at = end;
    while (at > begin && trim(lines[at - 1]).empty()) --at;
    // With "[A]", "x=1", "", "[B]", begin is 1 and end is 3; at steps back to 2, so the key lands
    // before the blank line. In a section without keys it lands right under the header.
    lines.insert(lines.begin() + at, std::string(key) + "=" + value);
}

bool iniReplaceFile(const std::string& hostPath, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return replaceHostFile(hostPath, text.data(), text.size(), false);
}

bool iniWrite(const std::string& hostPath, const char* section, const char* key,
              const char* value) {
    // Taken before the read and held until return, so that two programs' edits can't overwrite
    // each other. The lock is a separate file because the rename replaces the INI file itself.
    HostLock lock(lockPathFor(hostPath));
    if (!section) return true;
    std::vector<std::string> lines = iniReadLines(hostPath);
    std::vector<std::string> before = lines;
    iniSet(lines, section, key, value);
    // Setting the value already there, or deleting a missing key, leaves the file untouched. Line
    // ends aren't compared, so they alone cause no write.
    if (lines == before) return true;
    return iniReplaceFile(hostPath, lines);
}

}  // namespace w16
