// CC-CEDICT, in either of its forms (cedict_forms.h), to the dictionary's data files. The general
// file starts with the data's about entry; then each gloss becomes one entry
// "english#traditional". A gloss that begins with a subject tag such as "(chemistry)" goes,
// without its tag, to that subject's file; every other gloss goes to the general file. Glosses
// that only name a classifier ("CL:...") or point to another entry ("see ...", "variant of ...")
// are left out: they translate nothing.
#include "import_cedict.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "cedict_forms.h"
#include "convert.h"
#include "tvl_file.h"
#include "word_frequencies.h"

namespace fs = std::filesystem;

namespace {

struct Subject {
    const char* name;    // the data file NAME.tvl: at most 8 characters
    const char* title;   // Big5, shown in the Subject menu
};

const Subject kSubjects[] = {
    {"chem", "\xa4\xc6\xbe\xc7" /* 化學 */},
    {"medicine", "\xc2\xe5\xbe\xc7" /* 醫學 */},
    {"computer", "\xb9\x71\xb8\xa3" /* 電腦 */},
    {"physics", "\xaa\xab\xb2\x7a" /* 物理 */},
    {"math", "\xbc\xc6\xbe\xc7" /* 數學 */},
    {"biology", "\xa5\xcd\xaa\xab\xbe\xc7" /* 生物學 */},
    {"botany", "\xb4\xd3\xaa\xab\xbe\xc7" /* 植物學 */},
    {"zoology", "\xb0\xca\xaa\xab\xbe\xc7" /* 動物學 */},
    {"law", "\xaa\x6b\xab\xdf" /* 法律 */},
    {"music", "\xad\xb5\xbc\xd6" /* 音樂 */},
    {"economy", "\xb8\x67\xc0\xd9" /* 經濟 */},
    {"astro", "\xa4\xd1\xa4\xe5\xbe\xc7" /* 天文學 */},
    {"geology", "\xa6\x61\xbd\xe8\xbe\xc7" /* 地質學 */},
    {"religion", "\xa9\x76\xb1\xd0" /* 宗教 */},
    {"military", "\xad\x78\xa8\xc6" /* 軍事 */},
    {"sports", "\xc5\xe9\xa8\x7c" /* 體育 */},
    {"language", "\xbb\x79\xa8\xa5\xbe\xc7" /* 語言學 */},
};
constexpr int kSubjectCount = sizeof kSubjects / sizeof kSubjects[0];

// Tags as CC-CEDICT writes them (compared ignoring case), and the subject each stands for.
const struct {
    const char* tag;
    int subject;
} kTags[] = {
    {"chemistry", 0},   {"medicine", 1},   {"TCM", 1},          {"anatomy", 1},
    {"computing", 2},   {"physics", 3},    {"math.", 4},        {"mathematics", 4},
    {"math", 4},        {"biology", 5},    {"botany", 6},       {"zoology", 7},
    {"law", 8},         {"music", 9},      {"economics", 10},   {"finance", 10},
    {"astronomy", 11},  {"geology", 12},   {"Buddhism", 13},    {"Christianity", 13},
    {"Islam", 13},      {"Taoism", 13},    {"military", 14},    {"sports", 15},
    {"linguistics", 16}, {"grammar", 16},
};

constexpr int GENERAL = -1;

// The data's own about, the general file's first entry and so the table's first row at start:
// CC-CEDICT's licence asks that whoever sees the data sees whose it is and under which terms.
const char kAbout[] =
    "cc-cedict (mdbg), cc by-sa 4.0: creative commons attribution-sharealike 4.0, the licence"
    " of this dictionary's data"
    "#CC-CEDICT "
    "\xba\x7e\xad\x5e\xb5\xfc\xa8\xe5" /* 漢英詞典 */ "\xa1\x41" /* ， */ "MDBG"
    "\xa1\x41" /* ， */ "\xb3\xd0\xa5\xce" /* 創用 */ "CC "
    "\xa9\x6d\xa6\x57\xbc\xd0\xa5\xdc" /* 姓名標示 */ "-"
    "\xac\xdb\xa6\x50\xa4\xe8\xa6\xa1\xa4\xc0\xa8\xc9" /* 相同方式分享 */ " 4.0";

bool sameIgnoringCase(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; i++)
        if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i])) return false;
    return i == a.size() && !b[i];
}

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string_view::npos ? std::string_view() : s.substr(b, e - b + 1);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// "CL:個|个[ge4]", "see 蘋果|苹果[ping2 guo3]", "old variant of 吉[ji2]"
bool onlyReference(std::string_view gloss) {
    if (startsWith(gloss, "CL:") || startsWith(gloss, "see ")) return true;
    // "variant of" at the start, or behind one word ("old", "erhua", "Japanese" ...)
    size_t variant = gloss.find("variant of ");
    if (variant == std::string_view::npos) return false;
    std::string_view before = gloss.substr(0, variant);
    return before.empty() || before.find(' ') == before.size() - 1;
}

// The subject of a gloss's leading tag, taking the tag off; GENERAL (gloss unchanged) else.
int takeSubjectTag(std::string_view& gloss) {
    if (gloss.empty() || gloss[0] != '(') return GENERAL;
    size_t close = gloss.find(')');
    if (close == std::string_view::npos) return GENERAL;
    std::string_view tag = gloss.substr(1, close - 1);
    for (const auto& t : kTags) {
        if (!sameIgnoringCase(tag, t.tag)) continue;
        gloss = trim(gloss.substr(close + 1));
        return t.subject;
    }
    return GENERAL;
}

// A reference "傳統|传统[chuan2 tong3]" inside a gloss keeps its traditional form only.
std::string traditionalReferences(std::string_view text) {
    std::string gloss(text);
    for (size_t bar = gloss.find('|'); bar != std::string::npos; bar = gloss.find('|', bar + 1)) {
        size_t end = bar + 1;
        while (end < gloss.size() && (unsigned char)gloss[end] >= 0x80) end++;
        bool chineseBefore = bar > 0 && (unsigned char)gloss[bar - 1] >= 0x80;
        if (chineseBefore && end > bar + 1) gloss.erase(bar, end - bar);
    }
    return gloss;
}

struct Counts {
    size_t read = 0, malformed = 0, senseless = 0;   // entries
    size_t glosses = 0, written = 0, references = 0, notBig5 = 0, unstorable = 0, tagOnly = 0;
};

// A gloss as a message shows it whole: a control byte (a NUL among them) as \xNN, a backslash
// doubled.
std::string escaped(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            char hex[5];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += (char)c;
        }
    }
    return out;
}

// One line of a data file: where its bytes are, and what orders it. A file lists its most
// common words first, then its shortest senses, then CC-CEDICT's order, so that a look-up
// gathers "apple" before the idioms and longer phrases that hold the word.
struct Line {
    unsigned long commonness;
    size_t englishLength;
    size_t start, length;   // in the file's bytes
};

struct File {
    std::string bytes;
    std::vector<Line> lines;
};

bool writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    out.close();
    if (!out) fprintf(stderr, "tvl: cannot write %s\n", path.string().c_str());
    return (bool)out;
}

}  // namespace

bool importCedict(const std::string& cedictPath, const std::string& outDir,
                  const std::string& frequenciesPath) {
    std::string text, why;
    if (!readWholeFile(cedictPath, text, why)) {
        fprintf(stderr, "tvl: %s\n", why.c_str());
        return false;
    }
    WordFrequencies frequencies;
    if (!frequenciesPath.empty() && !frequencies.read(frequenciesPath, why)) {
        fprintf(stderr, "tvl: %s\n", why.c_str());
        return false;
    }
    const bool json = looksLikeCedictJson(text);
    const char* place = json ? "entry" : "line";
    const char* places = json ? "entries" : "lines";

    // Scrambled lines by file: the general file first, then one file per subject.
    std::vector<File> files(1 + kSubjectCount);
    Counts counts;
    std::string chinese, english, plain, scrambled;
    if (!scrambleLine(kAbout, scrambled, why)) return false;   // fixed text: never
    const std::string about = scrambled + '\n';
    auto visit = [&](size_t number, std::string_view traditional,
                     const std::vector<std::string_view>& glosses) {
        counts.read++;
        if (glosses.empty()) counts.senseless++;
        counts.glosses += glosses.size();
        // '#' parts the fields of a stored line
        bool hash = traditional.find('#') != std::string_view::npos;
        bool big5 = utf8ToBig5(std::string(traditional), chinese);
        const unsigned long commonness = frequencies.of(traditional);
        const std::string count = commonness ? "#" + std::to_string(commonness) : "";
        for (std::string_view gloss : glosses) {
            int subject = takeSubjectTag(gloss);
            if (gloss.empty()) {   // a tag alone names no sense
                counts.tagOnly++;
                continue;
            }
            if (onlyReference(gloss)) {
                counts.references++;
                continue;
            }
            if (!big5 || !utf8ToBig5(traditionalReferences(gloss), english)) {
                counts.notBig5++;
                continue;
            }
            std::string why;
            if (hash || gloss.find('#') != std::string_view::npos) why = "a '#' in the entry";
            plain = english + '#' + chinese;
            // The count rides behind the entry where the line has room for it.
            bool stored = why.empty() && ((!count.empty() && scrambleLine(plain + count, scrambled, why)) ||
                                          scrambleLine(plain, scrambled, why));
            if (!stored) {
                fprintf(stderr, "tvl: %s %s %zu: %s: %s\n", cedictPath.c_str(), place, number,
                        why.c_str(), escaped(gloss).c_str());
                counts.unstorable++;
                continue;
            }
            File& file = files[subject + 1];
            file.lines.push_back({scrambled.size() > plain.size() ? commonness : 0, english.size(),
                                  file.bytes.size(), scrambled.size() + 1});
            file.bytes += scrambled;
            file.bytes += '\n';
            counts.written++;
        }
    };
    bool read = json ? readCedictJson(text, cedictPath, visit, counts.malformed, why)
                     : readCedictText(text, cedictPath, visit, counts.malformed, why);
    if (!read) {
        fprintf(stderr, "tvl: %s\n", why.c_str());
        return false;
    }

    std::vector<std::string> output(files.size());
    output[0] = about;   // the data's attribution stays the first row
    for (size_t k = 0; k < files.size(); k++) {
        std::vector<Line>& lines = files[k].lines;
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            if (a.commonness != b.commonness) return a.commonness > b.commonness;
            return a.englishLength < b.englishLength;
        });
        output[k].reserve(output[k].size() + files[k].bytes.size());
        for (const Line& line : lines) output[k].append(files[k].bytes, line.start, line.length);
    }
    std::vector<size_t> entries(files.size());
    for (size_t k = 0; k < files.size(); k++) entries[k] = files[k].lines.size();

    std::error_code ec;
    fs::create_directories(outDir, ec);
    bool ok = writeBytes(fs::path(outDir) / "tarvolex.tvl", output[0]);
    fprintf(stderr, "tvl: tarvolex.tvl: %zu %s, after the data's about entry\n", entries[0],
            entries[0] == 1 ? "entry" : "entries");
    std::string index;
    size_t written = entries[0], subjectCount = 0;
    for (int k = 0; k < kSubjectCount; k++) {
        if (entries[k + 1] == 0) continue;
        std::string name = std::string(kSubjects[k].name) + ".tvl";
        ok = writeBytes(fs::path(outDir) / name, output[k + 1]) && ok;
        index += std::string(kSubjects[k].name) + "#" + kSubjects[k].title + "\r\n";
        fprintf(stderr, "tvl: %s: %zu %s\n", name.c_str(), entries[k + 1],
                entries[k + 1] == 1 ? "entry" : "entries");
        written += entries[k + 1];
        subjectCount++;
    }
    ok = writeBytes(fs::path(outDir) / "index.txt", index) && ok;

    if (counts.malformed)
        fprintf(stderr, "tvl: %zu %s skipped: not in CC-CEDICT's format\n", counts.malformed,
                places);
    if (counts.senseless)
        fprintf(stderr, "tvl: %zu entries skipped: no English sense\n", counts.senseless);
    if (counts.references)
        fprintf(stderr, "tvl: %zu glosses skipped: classifiers and references to other entries\n",
                counts.references);
    if (counts.unstorable)
        fprintf(stderr, "tvl: %zu entries skipped: cannot be stored\n", counts.unstorable);
    if (counts.tagOnly)
        fprintf(stderr, "tvl: %zu glosses skipped: a subject tag and no sense\n", counts.tagOnly);
    fprintf(stderr, "tvl: %zu entries written, %zu subjects\n", written, subjectCount);
    fprintf(stderr, "tvl: %zu entries skipped: not in Big5\n", counts.notBig5);
    // Every entry read and every gloss is counted once.
    fprintf(stderr,
            "tvl: %zu %s read: %zu not in the format, %zu with no English sense, %zu with "
            "%zu glosses: %zu written, %zu references, %zu not in Big5, %zu cannot be stored, "
            "%zu a tag alone\n",
            counts.read + counts.malformed, places, counts.malformed, counts.senseless,
            counts.read - counts.senseless, counts.glosses, counts.written, counts.references,
            counts.notBig5, counts.unstorable, counts.tagOnly);
    if (frequenciesPath.empty())
        fprintf(stderr, "tvl: no word frequencies: each file in CC-CEDICT's order\n");
    else
        fprintf(stderr, "tvl: %zu word frequencies from %s\n", frequencies.size(),
                frequenciesPath.c_str());
    return ok;
}
