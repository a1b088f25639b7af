// WIN.INI on any bytes, through the kernel's INI model and the profile calls programs use.
// Whatever the file holds: writing the parsed lines out and parsing them again gives the same
// lines and values; GetProfileString gives what the model reads, and fills only the buffer it
// is given; a WriteProfileString changes the one value it names and no other.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_root.h"
#include "kernel/kernel_internal.h"

namespace {

using Values = std::map<std::pair<std::string, std::string>, std::string>;

struct Named {
    std::string section, key;
};

bool usable(const std::string& name) { return name.find('\0') == std::string::npos; }

// Every value the file gives (the first section of a name, the first line of a key), keyed by
// the names in upper case, and the names as spelled, in file order.
Values valuesOf(const std::vector<std::string>& lines, std::vector<Named>* names = nullptr) {
    Values values;
    for (const std::string& section : w16::iniSections(lines))
        for (const std::string& key : w16::iniKeys(lines, section)) {
            std::string value;
            FUZZ_CHECK(w16::iniLookup(lines, section, key, value), section + "/" + key);
            values[{w16::dosUpper(section), w16::dosUpper(key)}] = value;
            if (names) names->push_back({section, key});
        }
    return values;
}

std::string profile(const char* section, const char* key, int size = 8192) {
    std::unique_ptr<char[]> out(new char[size]);
    int n = GetProfileString(section, key, "\x01", out.get(), size);
    FUZZ_CHECK(n >= 0 && n < size, std::to_string(n));
    return std::string(out.get(), n);
}

std::vector<std::string> readWinIni(const std::string& host) { return w16::iniReadLines(host); }

// After a write that concerned only the named section (and key, when given), every other value
// is what it was.
void othersUnchanged(const Values& before, const Values& after, const std::string& section,
                     const std::string* key) {
    std::string s = w16::dosUpper(section), k = key ? w16::dosUpper(*key) : "";
    auto concerned = [&](const std::pair<std::string, std::string>& at) {
        return at.first == s && (!key || at.second == k);
    };
    for (const auto& [at, value] : before) {
        if (concerned(at)) continue;
        auto now = after.find(at);
        FUZZ_CHECK(now != after.end(), "lost " + at.first + "/" + at.second);
        FUZZ_CHECK(now->second == value, "changed " + at.first + "/" + at.second);
    }
    for (const auto& [at, value] : after)
        FUZZ_CHECK(concerned(at) || before.count(at), "appeared " + at.first + "/" + at.second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string host = [] {
        w16fuzz::root();
        std::string path;
        FUZZ_CHECK(w16::dosToHost("C:\\WINDOWS\\WIN.INI", path), "");
        return path;
    }();
    w16fuzz::writeFile(host, w16fuzz::bytes(data, size));

    // parse, write, parse
    std::vector<std::string> lines = readWinIni(host);
    std::vector<Named> names;
    Values values = valuesOf(lines, &names);
    FUZZ_CHECK(w16::iniReplaceFile(host, lines), "");
    FUZZ_CHECK(readWinIni(host) == lines, "lines differ after writing");

    // the calls programs make read what the model reads
    size_t asked = 0;
    for (const Named& n : names) {
        if (!usable(n.section) || !usable(n.key)) continue;
        if (++asked > 16) break;
        const std::string& expected = values[{w16::dosUpper(n.section), w16::dosUpper(n.key)}];
        FUZZ_CHECK(profile(n.section.c_str(), n.key.c_str()) == expected, n.section + "/" + n.key);
    }
    // name lists in buffers of every small size: cut, yet always ended by two NULs
    for (int small = 1; small <= 8; small++) {
        std::unique_ptr<char[]> out(new char[small]);   // exactly: the sanitizer sees overruns
        int n = GetProfileString(nullptr, nullptr, "", out.get(), small);
        FUZZ_CHECK(n >= 0 && n < small && out[n] == 0, std::to_string(small));
        // a list that fits ends "name\0\0"; a cut one is given as size - 2 bytes and two NULs
        bool fits = n == 0 || out[n - 1] == 0;
        bool cut = n == small - 2 && out[small - 1] == 0;
        FUZZ_CHECK(fits || cut, std::to_string(small));
    }

    // one value written: it reads back, nothing else moves
    Named target = {"FuzzSection", "FuzzKey"};
    for (const Named& n : names)
        if (usable(n.section) && usable(n.key)) {
            target = n;
            break;
        }
    FUZZ_CHECK(WriteProfileString(target.section.c_str(), target.key.c_str(), "written value"), "");
    FUZZ_CHECK(profile(target.section.c_str(), target.key.c_str()) == "written value", "");
    Values afterWrite = valuesOf(readWinIni(host));
    othersUnchanged(values, afterWrite, target.section, &target.key);

    // a new key in that section, then the key deleted again, then the whole section
    FUZZ_CHECK(WriteProfileString(target.section.c_str(), "Fuzz.Added", "1"), "");
    FUZZ_CHECK(profile(target.section.c_str(), "Fuzz.Added") == "1", "");
    const std::string added = "Fuzz.Added";
    othersUnchanged(afterWrite, valuesOf(readWinIni(host)), target.section, &added);
    FUZZ_CHECK(WriteProfileString(target.section.c_str(), "Fuzz.Added", nullptr), "");
    othersUnchanged(afterWrite, valuesOf(readWinIni(host)), target.section, &added);
    FUZZ_CHECK(WriteProfileString(target.section.c_str(), nullptr, nullptr), "");
    othersUnchanged(afterWrite, valuesOf(readWinIni(host)), target.section, nullptr);
    return 0;
}
