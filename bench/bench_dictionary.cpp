// The dictionary's data layer on generated dictionaries of 10,000 to 1,000,000 entries: loading
// (with a plain read of the same bytes through the DOS streams and through the host beside it),
// search, gathering, the panel's find, and each ordering.
//
// Phrases are made from the words and characters of the sample dictionary: English of 1 to 4
// words, 5 to 30 bytes, now and then capitalised; Chinese of 2 to 8 Big5 characters. They are
// spread over the general file and the sample's four subject files (40 % and 15 % each).
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/entry_table.h"
#include "data/ordering.h"
#include "data/relevance.h"
#include "dosrt.h"
#include "bench_support.h"
#include "w16hooks.h"

namespace fs = std::filesystem;

namespace {

using w16bench::readFile;
using w16bench::root;
using w16bench::startPlatform;

std::string toBig5(const std::string& utf8) {
    iconv_t cd = iconv_open("CP950", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size(), outLeft = out.size();
    char* dst = out.data();
    iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// The words and the Big5 characters of the sample dictionary.
struct Pool {
    std::vector<std::string> words, characters;
};

const Pool& pool() {
    static Pool p = [] {
        Pool made;
        std::set<std::string> words, characters;
        for (const char* name : {"general", "food", "computer", "medicine", "travel"}) {
            std::istringstream lines(
                readFile(std::string(W16_SOURCE_DIR) + "/dictionary/sample/" + name + ".txt"));
            for (std::string line; std::getline(lines, line);) {
                size_t hash = line.find('#');
                if (hash == std::string::npos) continue;
                std::istringstream english(line.substr(0, hash));
                for (std::string word; english >> word;) words.insert(word);
                std::string chinese = toBig5(line.substr(hash + 1));
                for (size_t i = 0; i + 1 < chinese.size(); i++)
                    if ((unsigned char)chinese[i] >= 0xA1) {
                        characters.insert(chinese.substr(i, 2));
                        i++;
                    }
            }
        }
        made.words.assign(words.begin(), words.end());
        made.characters.assign(characters.begin(), characters.end());
        return made;
    }();
    return p;
}

std::string makeEnglish(std::mt19937& random) {
    const Pool& p = pool();
    std::uniform_int_distribution<size_t> word(0, p.words.size() - 1);
    int words = std::uniform_int_distribution<int>(1, 4)(random);
    std::string english;
    while (english.size() < 5 || words-- > 0) {
        std::string next = p.words[word(random)];
        if (english.size() + 1 + next.size() > 30) break;
        english += (english.empty() ? "" : " ") + next;
    }
    while (english.size() < 5) english += 's';
    if (random() % 10 == 0) english[0] = (char)toupper((unsigned char)english[0]);
    return english;
}

std::string makeChinese(std::mt19937& random) {
    const Pool& p = pool();
    std::uniform_int_distribution<size_t> character(0, p.characters.size() - 1);
    int length = std::uniform_int_distribution<int>(2, 8)(random);
    std::string chinese;
    for (int i = 0; i < length; i++) chinese += p.characters[character(random)];
    return chinese;
}

struct Dictionary {
    std::vector<std::string> files;   // DOS paths: the general file, then the four subjects
    std::vector<std::string> hostFiles;
    size_t bytes = 0;
};

const char* const fileNames[] = {"TARVOLEX.TVL", "FOOD.TVL", "COMPUTER.TVL", "MEDICINE.TVL",
                                 "TRAVEL.TVL"};

const Dictionary& dictionary(uint32_t entries) {
    static std::map<uint32_t, Dictionary> made;
    auto found = made.find(entries);
    if (found != made.end()) return found->second;
    startPlatform();
    Dictionary d;
    std::mt19937 random(entries);
    const std::string folder = "D" + std::to_string(entries);
    fs::create_directories(root + "/c/" + folder);
    for (int f = 0; f < 5; f++) {
        uint32_t share = f == 0 ? entries - 4 * (entries * 15 / 100) : entries * 15 / 100;
        std::string bytes;
        for (uint32_t i = 0; i < share; i++) {
            std::string line = makeEnglish(random) + "#" + makeChinese(random);
            descrambleLine(line.data());   // scrambling is the same operation
            bytes += line + "\r\n";
        }
        std::string host = root + "/c/" + folder + "/" + fileNames[f];
        std::ofstream(host, std::ios::binary) << bytes;
        d.files.push_back("C:\\" + folder + "\\" + fileNames[f]);
        d.hostFiles.push_back(host);
        d.bytes += bytes.size();
    }
    return made[entries] = d;
}

EntryTable* loadDictionary(const Dictionary& d) {
    EntryTable* table = NULL;
    for (size_t f = 0; f < d.files.size(); f++) {
        currentSubject = (int16_t)f;
        table = loadEntryFile(table, d.files[f].c_str());
    }
    currentSubject = 0;
    return table;
}

// A table loaded once per size, with its records as loaded so that each ordering starts from
// the same rows.
struct Loaded {
    EntryTable* table;
    std::vector<Entry> asLoaded;
    void restore() { memcpy(table->entries, asLoaded.data(), asLoaded.size() * sizeof(Entry)); }
};

Loaded& loaded(uint32_t entries) {
    static std::map<uint32_t, Loaded> tables;
    auto found = tables.find(entries);
    if (found != tables.end()) return found->second;
    EntryTable* table = loadDictionary(dictionary(entries));
    if (!table || table->count != entries) {
        std::fprintf(stderr, "the dictionary of %u entries did not load whole\n", entries);
        std::abort();
    }
    return tables[entries] =
               Loaded{table, std::vector<Entry>(table->entries, table->entries + table->count)};
}

void reportSize(benchmark::State& state, uint32_t entries, size_t bytes) {
    state.SetItemsProcessed((int64_t)state.iterations() * entries);
    if (bytes) state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
    state.SetComplexityN(entries);
}

void Load(benchmark::State& state) {
    const uint32_t entries = (uint32_t)state.range(0);
    const Dictionary& d = dictionary(entries);
    for (auto _ : state) {
        EntryTable* table = loadDictionary(d);
        state.PauseTiming();
        if (!table || table->count != entries) state.SkipWithError("not loaded whole");
        freeEntryTable(table);
        state.ResumeTiming();
    }
    reportSize(state, entries, d.bytes);
}

// The same files line by line through the DOS streams, as the loader reads them, and nothing else.
void ReadDosLines(benchmark::State& state) {
    const uint32_t entries = (uint32_t)state.range(0);
    const Dictionary& d = dictionary(entries);
    for (auto _ : state) {
        size_t lines = 0;
        for (const std::string& name : d.files) {
            DOSFILE* file = dos_fopen(name.c_str(), "r");
            char line[300];
            while (dos_fgetline(line, sizeof line, file) >= 0) lines++;
            dos_fclose(file);
        }
        if (lines != entries) state.SkipWithError("lines lost");
        benchmark::DoNotOptimize(lines);
    }
    reportSize(state, entries, d.bytes);
}

// The same bytes read by the host in 64 KiB pieces.
void ReadHost(benchmark::State& state) {
    const uint32_t entries = (uint32_t)state.range(0);
    const Dictionary& d = dictionary(entries);
    std::vector<char> buffer(65536);
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& host : d.hostFiles) {
            FILE* file = fopen(host.c_str(), "rb");
            for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), file)) > 0;) total += n;
            fclose(file);
        }
        if (total != d.bytes) state.SkipWithError("bytes lost");
        benchmark::DoNotOptimize(total);
    }
    reportSize(state, entries, d.bytes);
}

// The same lines through the host's own fgets, for the cost of the DOS streams' byte loop.
void ReadHostLines(benchmark::State& state) {
    const uint32_t entries = (uint32_t)state.range(0);
    const Dictionary& d = dictionary(entries);
    for (auto _ : state) {
        size_t lines = 0;
        for (const std::string& host : d.hostFiles) {
            FILE* file = fopen(host.c_str(), "rb");
            char line[300];
            while (fgets(line, sizeof line, file)) lines++;
            fclose(file);
        }
        if (lines != entries) state.SkipWithError("lines lost");
        benchmark::DoNotOptimize(lines);
    }
    reportSize(state, entries, d.bytes);
}

// An English word of the sample (lower case, found in many phrases), a letter most phrases
// hold, and a Big5 character.
const char* const englishQuery = "water";
const char* const commonQuery = "e";
const char* chineseQuery() { return pool().characters[pool().characters.size() / 2].c_str(); }

void SearchEnglish(benchmark::State& state) {
    Loaded& l = loaded((uint32_t)state.range(0));
    uint32_t marked = 0;
    for (auto _ : state) benchmark::DoNotOptimize(marked = searchEntries(l.table, englishQuery, NULL));
    state.counters["marked"] = marked;
    reportSize(state, l.table->count, 0);
}

void SearchChinese(benchmark::State& state) {
    Loaded& l = loaded((uint32_t)state.range(0));
    uint32_t marked = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(marked = searchEntries(l.table, NULL, chineseQuery()));
    state.counters["marked"] = marked;
    reportSize(state, l.table->count, 0);
}

// Gathering the matches of a search, from the rows as loaded each time.
void Gather(benchmark::State& state) {
    Loaded& l = loaded((uint32_t)state.range(0));
    uint32_t marked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.restore();
        marked = searchEntries(l.table, englishQuery, NULL);
        state.ResumeTiming();
        gatherMarked(l.table);
    }
    state.counters["marked"] = marked;
    reportSize(state, l.table->count, 0);
}

// The panel's find: the search, then the gathering, from the rows as loaded each time.
void Find(benchmark::State& state) {
    Loaded& l = loaded((uint32_t)state.range(0));
    uint32_t marked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.restore();
        state.ResumeTiming();
        marked = searchEntries(l.table, englishQuery, NULL);
        gatherMarked(l.table);
    }
    state.counters["marked"] = marked;
    reportSize(state, l.table->count, 0);
}

// The find of a letter that most entries hold, after the find of a word, as a person types one
// and then the other: most marks change, and most records move in the gathering.
void FindCommon(benchmark::State& state) {
    Loaded& l = loaded((uint32_t)state.range(0));
    uint32_t marked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.restore();
        searchEntries(l.table, englishQuery, NULL);
        gatherMarked(l.table);
        state.ResumeTiming();
        marked = searchEntries(l.table, commonQuery, NULL);
        gatherMarked(l.table);
    }
    state.counters["marked"] = marked;
    reportSize(state, l.table->count, 0);
}

// The find as the table shows its results now: the search, the gathering and the order of
// relevance, for a word and for a letter most entries hold, from the rows as loaded each time.
const char* const rankedQueries[] = {englishQuery, commonQuery};

void FindRanked(benchmark::State& state) {
    const char* query = rankedQueries[state.range(0)];
    Loaded& l = loaded((uint32_t)state.range(1));
    setOrderingThreads((unsigned)state.range(2));
    uint32_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        l.restore();
        state.ResumeTiming();
        searchEntries(l.table, query, NULL);
        gatherMarked(l.table);
        found = orderFound(l.table);
    }
    setOrderingThreads(0);
    state.counters["marked"] = found;
    reportSize(state, l.table->count, 0);
}

// grep -c -F of the same query over the same entries as plain lines (English#Chinese), a
// process of its own: the peer of the find.
void GrepCount(benchmark::State& state) {
    const char* query = rankedQueries[state.range(0)];
    Loaded& l = loaded((uint32_t)state.range(1));
    const std::string path = root + "/plain-" + std::to_string(l.table->count) + ".txt";
    if (FILE* out = fopen(path.c_str(), "wb")) {
        for (uint32_t i = 0; i < l.table->count; i++)
            fprintf(out, "%s#%s\n", l.table->entries[i].texts[COLUMN_ENGLISH],
                    l.table->entries[i].texts[COLUMN_CHINESE]);
        fclose(out);
    }
    const std::string command = "grep -c -F '" + std::string(query) + "' " + path + " >/dev/null";
    for (auto _ : state)
        if (system(command.c_str()) != 0) state.SkipWithError("grep failed");
    reportSize(state, l.table->count, 0);
}

void Order(benchmark::State& state) {
    const int code = (int)state.range(0);
    Loaded& l = loaded((uint32_t)state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        l.restore();
        state.ResumeTiming();
        if (orderByColumn(l.table, code, nullptr) != l.table->count) state.SkipWithError("refused");
    }
    l.restore();
    reportSize(state, l.table->count, 0);
}

const std::vector<int64_t> sizes = {10000, 32767, 120000, 1000000};

void registerAll() {
    for (auto [name, function] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"Load", Load}, {"ReadDosLines", ReadDosLines}, {"ReadHost", ReadHost},
             {"ReadHostLines", ReadHostLines},
             {"SearchEnglish", SearchEnglish}, {"SearchChinese", SearchChinese},
             {"Gather", Gather}, {"Find", Find}, {"FindCommon", FindCommon}}) {
        auto* b = benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond);
        for (int64_t n : sizes) b->Arg(n);
        b->Complexity();
    }
    // The ordering on the caller's thread alone (threads:1), and shared out as the program does
    // (threads:0: up to four).
    auto* ranked = benchmark::RegisterBenchmark("FindRanked", FindRanked)->Unit(benchmark::kMillisecond);
    for (int64_t query : {0, 1})
        for (int64_t n : {188768, 1000000})
            for (int64_t threads : {1, 0}) ranked->Args({query, n, threads});
    ranked->ArgNames({"query", "entries", "threads"});
    auto* grep = benchmark::RegisterBenchmark("GrepCount", GrepCount)->Unit(benchmark::kMillisecond);
    for (int64_t query : {0, 1})
        for (int64_t n : {188768, 1000000}) grep->Args({query, n});
    grep->ArgNames({"query", "entries"});
    for (int code : {0, 1, 2, 4}) {
        std::string name = "Order/code:" + std::to_string(code);
        auto* b = benchmark::RegisterBenchmark(name.c_str(), Order)->Unit(benchmark::kMillisecond);
        for (int64_t n : sizes) b->Args({code, n});
        b->Complexity();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A million entries need a 32 MB entry block, above Windows 3.1's 16 MiB (read once, at the
    // first allocation; a value already set is kept).
    setenv("W16_GLOBAL_LIMIT_MB", "64", 0);
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
