// The group files and PROGMAN.INI. A group file is text, one Key=Value a line (CR LF):
//
//   [Program Manager Group]
//   Name=velmora
//   Item=Tarvolex                  each Item line starts an item; the lines below belong to it
//   CommandLine=C:\HANSHELL\TARVOLEX.EXE
//   IconPath=
//   IconIndex=0
//   Position=                      "x,y", or empty for none
//   Directory=
//   HotKey=0
//   Minimize=0
//
// Values are kept byte for byte; % and control characters are written %XX. A file is written
// to a temporary name and renamed over the old one, so a reader never sees half of it.
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "dosrt.h"
#include "store.h"
#include "windows.h"

namespace progman {

namespace {

// Turns a group into text and back, and keeps the set of groups on disk as one file a group plus a
// numbered list in PROGMAN.INI. loadGroups reads the list, puts it in order and parses each file.
// saveChanges compares two states of the groups, taking the file path as a group's identity: it
// names files for new groups, writes those that differ, removes the files of groups that are gone,
// and rewrites the INI entries only when the list itself changed.
const char kHeader[] = "[Program Manager Group]";

std::string windowsFolder() {
    char buf[260];
    UINT n = GetWindowsDirectory(buf, sizeof buf);
    return std::string(buf, n);
}

std::string iniPath() { return windowsFolder() + "\\PROGMAN.INI"; }

// Escaping CR and LF keeps a value on its own line, and escaping % makes the result reversible:
// "50%" becomes "50%25". An = needs no escape, since the reader splits at the first one. The loop
// variable is unsigned so that bytes from 80 up don't compare as below 0x20.
std::string escape(const std::string& v) {
    std::string out;
    for (unsigned char c : v) {
        if (c == '%' || c < 0x20) {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += (char)c;
        }
    }
    return out;
}

// Undoes escape: "50%25" gives "50%" again. A % without two hex digits after it is kept as it
// stands.
std::string unescape(const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '%' && i + 2 < v.size() && isxdigit((unsigned char)v[i + 1]) &&
            isxdigit((unsigned char)v[i + 2])) {
            out += (char)strtol(v.substr(i + 1, 2).c_str(), nullptr, 16);
            i += 2;
        } else {
            out += v[i];
        }
    }
    return out;
}

bool readFile(const std::string& dosPath, std::string& out) {
    // Binary mode, so the bytes arrive unchanged; parseGroupFile strips the CR itself.
    DOSFILE* f = dos_fopen(dosPath.c_str(), "rb");
    if (!f) return false;
    char buf[8192];
    size_t n;
    out.clear();
    while ((n = dos_fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    dos_fclose(f);
    return true;
}

// Bytes of the character at i: 2 for a lead byte with a byte after it, else 1.
size_t charLength(const std::string& s, size_t i) {
    return i + 1 < s.size() && IsDBCSLeadByte((BYTE)s[i]) ? 2 : 1;
}

// Up to eight characters of the group's name that a file name may hold (a double-byte
// character is kept whole), upper-cased.
std::string fileStem(const std::string& name) {
    std::string stem;
    for (size_t i = 0; i < name.size();) {
        unsigned char c = (unsigned char)name[i];
        if (charLength(name, i) == 2) {
            // Stops instead of skipping, so no later, shorter character slips in after one that
            // did not fit: after seven letters a double-byte character ends the stem at seven
            // bytes.
            if (stem.size() + 2 > 8) break;
            stem += name.substr(i, 2);
            i += 2;
            continue;
        }
        // Other characters are dropped: "My Games 2000" gives MYGAMES2.
        if (isalnum(c) || c == '_' || c == '-') {
            if (stem.size() + 1 > 8) break;
            stem += (char)c;
        }
        ++i;
    }
    // A name with no usable character still needs a file name.
    return stem.empty() ? "GROUP" : upperName(stem);
}

// Tries the plain stem, then the stem with 1 to 999 at its end. A path must be free both on disk
// and among the groups in memory, whose files may not be written yet. Returns "" when none is
// free, which saveChanges counts as a failure.
std::string newGroupFile(const Group& g, const Groups& all) {
    std::set<std::string> taken;
    for (const Group& other : all.list)
        if (!other.file.empty()) taken.insert(upperName(other.file));
    std::string stem = fileStem(g.name);
    for (int n = 0; n < 1000; ++n) {
        std::string s = stem;
        if (n > 0) {
            std::string digits = std::to_string(n);
            // Shortened to make room, never inside a double-byte character.
            size_t keep = 0;
            // Keeps as many whole characters as leave room for the digits in eight bytes. MYGAMES2
            // becomes MYGAMES1, then MYGAME10 for n = 10; four double-byte characters keep three,
            // since 6 + 2 + 1 would be nine.
            while (keep < s.size() && keep + digits.size() < 8) {
                size_t step = charLength(s, keep);
                if (keep + step + digits.size() > 8) break;
                keep += step;
            }
            s = s.substr(0, keep) + digits;
        }
        std::string path = windowsFolder() + "\\" + s + ".GRP";
        if (!taken.count(upperName(path)) && dos_access(path.c_str(), 0) != 0) return path;
    }
    return "";
}

}  // namespace

// The Item line must come first in each item's block, because parseGroupFile gives the lines after
// it to the latest item. The file's own path is not written.
std::string formatGroupFile(const Group& g) {
    std::string out = std::string(kHeader) + "\r\n";
    auto line = [&](const char* key, const std::string& value) {
        out += key;
        out += '=';
        out += escape(value);
        out += "\r\n";
    };
    line("Name", g.name);
    for (const Item& it : g.items) {
        line("Item", it.name);
        line("CommandLine", it.commandLine);
        line("IconPath", it.iconPath);
        line("IconIndex", std::to_string(it.iconIndex));
        line("Position", it.hasPosition ? std::to_string(it.x) + "," + std::to_string(it.y) : "");
        line("Directory", it.directory);
        line("HotKey", std::to_string(it.hotKey));
        line("Minimize", it.minimize ? "1" : "0");
    }
    return out;
}

// Fills g only on success, and then keeps the g.file the caller set. The header and a Name line
// are required; unknown keys and lines without = are passed over.
bool parseGroupFile(const std::string& text, Group& g) {
    Group parsed;
    bool header = false, named = false;
    Item* item = nullptr;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(pos, end - pos);
        pos = end + 1;
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (!header) {
            // Only blank lines may come before the header; any other text means this is not a
            // group file.
            if (l == kHeader) header = true;
            else if (!l.empty()) return false;
            continue;
        }
        size_t eq = l.find('=');
        if (eq == std::string::npos) continue;
        // The value is unescaped after the split, so an escaped byte can't be taken for syntax.
        std::string key = l.substr(0, eq), value = unescape(l.substr(eq + 1));
        if (key == "Name") {
            parsed.name = value;
            named = true;
        } else if (key == "Item") {
            parsed.items.push_back(Item{});
            // push_back may move the items, so the pointer is taken afresh for each new one.
            item = &parsed.items.back();
            item->name = value;
        } else if (!item) {
            continue;
        } else if (key == "CommandLine") {
            item->commandLine = value;
        } else if (key == "IconPath") {
            item->iconPath = value;
        } else if (key == "IconIndex") {
            item->iconIndex = atoi(value.c_str());
        } else if (key == "Position") {
            size_t comma = value.find(',');
            item->hasPosition = comma != std::string::npos;
            if (item->hasPosition) {
                // For "10,20" atoi stops at the comma and gives 10; y is read from just after it.
                item->x = atoi(value.c_str());
                item->y = atoi(value.c_str() + comma + 1);
            }
        } else if (key == "Directory") {
            item->directory = value;
        } else if (key == "HotKey") {
            item->hotKey = atoi(value.c_str());
        } else if (key == "Minimize") {
            item->minimize = atoi(value.c_str()) != 0;
        }
    }
    if (!header || !named) return false;
    parsed.file = g.file;
    g = std::move(parsed);
    return true;
}

// A group whose file can't be read or parsed, or whose name is already loaded, is left out. The
// result has current at -1, so no group is chosen yet.
Groups loadGroups() {
    Groups groups;
    const std::string ini = iniPath();
    char keys[4096];
    // A null key name asks for all the key names of the section, each ended by a zero, which is
    // how the loop walks them.
    int n = GetPrivateProfileString("Groups", nullptr, "", keys, sizeof keys, ini.c_str());
    std::vector<std::pair<int, std::string>> entries;   // number, file
    for (const char* k = keys; k < keys + n && *k; k += strlen(k) + 1) {
        std::string key = upperName(k);
        if (key.rfind("GROUP", 0) != 0) continue;
        // "Group3" gives 3; a key with no number after GROUP gives 0 and is ignored below.
        int number = atoi(key.c_str() + 5);
        char file[260];
        GetPrivateProfileString("Groups", k, "", file, sizeof file, ini.c_str());
        if (number > 0 && *file) entries.push_back({number, file});
    }
    // Shown in the order [Settings] Order gives; groups it leaves out come after, by number.
    char order[512];
    GetPrivateProfileString("Settings", "Order", "", order, sizeof order, ini.c_str());
    std::vector<int> sequence;
    for (char* p = order; *p;) {
        char* end;
        long v = strtol(p, &end, 10);
        if (end == p) {
            // Steps over a character that starts no number; without this the loop would never end.
            ++p;
            continue;
        }
        sequence.push_back((int)v);
        p = end;
    }
    // Sorted by number, for the groups that Order does not mention.
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> files;
    for (int number : sequence)
        for (auto& e : entries)
            if (e.first == number && !e.second.empty()) {
                files.push_back(e.second);
                // An emptied name marks the entry as used, so a number repeated in Order adds its
                // group once. With groups 1, 2, 3 and Order "3 1" the result is 3, 1, 2.
                e.second.clear();
            }
    for (auto& e : entries)
        if (!e.second.empty()) files.push_back(e.second);

    for (const std::string& file : files) {
        std::string text;
        Group g;
        g.file = file;
        if (readFile(file, text) && parseGroupFile(text, g) && groups.find(g.name) < 0)
            groups.list.push_back(std::move(g));
    }
    return groups;
}

// Fills in the file of each new group in after, so the caller should keep after as the new state.
// A failed write makes the result false but does not stop the rest.
bool saveChanges(const Groups& before, Groups& after) {
    bool ok = true;
    bool listChanged = before.list.size() != after.list.size();
    for (size_t i = 0; i < after.list.size(); ++i) {
        Group& g = after.list[i];
        if (g.file.empty()) {
            // Files given earlier in this loop already count as taken, so two new groups with the
            // same stem get different ones. Files of deleted groups are still on disk at this
            // point and are avoided too.
            g.file = newGroupFile(g, after);
            listChanged = true;
        }
        // The INI entries are numbered by position, so a changed order also means rewriting them.
        if (i >= before.list.size() || before.list[i].file != g.file) listChanged = true;
        const Group* old = nullptr;
        for (const Group& b : before.list)
            if (b.file == g.file) old = &b;
        if (old && *old == g) continue;
        std::string bytes = formatGroupFile(g);
        // ok comes last in the chain, so dos_replace is still tried after an earlier group has
        // failed.
        ok = !g.file.empty() && dos_replace(g.file.c_str(), bytes.data(), bytes.size()) == 0 && ok;
    }
    for (const Group& b : before.list) {
        bool kept = false;
        for (const Group& g : after.list) kept = kept || g.file == b.file;
        // Old files go only after the new ones were written; a failed removal does not affect the
        // result.
        if (!kept && !b.file.empty()) dos_remove(b.file.c_str());
    }
    if (!listChanged) return ok;
    const std::string ini = iniPath();
    std::string order;
    for (size_t i = 0; i < after.list.size(); ++i) {
        std::string key = "Group" + std::to_string(i + 1);
        // Renumbers from 1 in list order, so Order always comes out as 1, 2, 3 and so on.
        ok = WritePrivateProfileString("Groups", key.c_str(), after.list[i].file.c_str(), ini.c_str()) && ok;
        order += " " + std::to_string(i + 1);
    }
    // Entries past the end are of groups that have gone.
    char keys[4096];
    int n = GetPrivateProfileString("Groups", nullptr, "", keys, sizeof keys, ini.c_str());
    for (const char* k = keys; k < keys + n && *k; k += strlen(k) + 1) {
        std::string key = upperName(k);
        int number = key.rfind("GROUP", 0) == 0 ? atoi(key.c_str() + 5) : 0;
        // Going from three groups to two rewrites Group1 and Group2 and deletes Group3. Keys that
        // are not a numbered Group entry are deleted as well; a null value is what removes a key.
        if (number <= 0 || number > (int)after.list.size())
            WritePrivateProfileString("Groups", k, nullptr, ini.c_str());
    }
    ok = WritePrivateProfileString("Settings", "Order", order.c_str(), ini.c_str()) && ok;
    return ok;
}

}  // namespace progman
