// Expansion and copy throughput of the installer on text and binary files of 1, 10 and 100 MB,
// with `cat` of the same files beside the copies, and the compression ratio of the lzhuf
// encoder on text with gzip -6 beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "encoder.h"
#include "file_copy.h"
#include "fileio.h"
#include "lzhuf.h"
#include "progress.h"
#include "bench_support.h"
#include "w16hooks.h"

namespace fs = std::filesystem;

namespace {

using w16bench::readHost;
using w16bench::root;
using w16bench::startPlatform;

void writeHost(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

// English prose: the licence texts, numbered paragraph by paragraph so they do not repeat whole.
std::string makeText(size_t size) {
    std::string fixture = std::string(W16_TESTDATA_DIR) + "/lzhuf/text200k.orig";
    std::string licences = readHost(fixture);
    if (licences.empty()) {
        std::fprintf(stderr, "missing benchmark fixture %s\n", fixture.c_str());
        std::exit(1);
    }
    std::string text;
    for (int round = 0; text.size() < size; round++)
        for (size_t at = 0; at < licences.size() && text.size() < size; at += 4096)
            text += licences.substr(at, 4096) + "\n[" + std::to_string(round) + "." +
                    std::to_string(at) + "]\n";
    text.resize(size);
    return text;
}

// Bytes like a program's: noise, tables of numbers, runs and near copies.
std::string makeBinary(size_t size) {
    std::string b;
    b.reserve(size);
    unsigned x = 12345;
    auto next = [&] { return (x = x * 1103515245u + 12345u) >> 8; };
    while (b.size() < size) {
        switch (next() % 4) {
        case 0:
            for (int i = 0; i < 512; i++) b.push_back((char)next());
            break;
        case 1:
            for (unsigned i = 0, v = next(); i < 128; i++, v += 3)
                for (int k = 0; k < 4; k++) b.push_back((char)(v >> (8 * k)));
            break;
        case 2:
            b.append(1 + next() % 300, (char)next());
            break;
        default:
            if (b.size() > 5000) {
                size_t from = b.size() - 1 - next() % 4000, n = 3 + next() % 200;
                for (size_t i = 0; i < n; i++) b.push_back(b[from + i]);
            }
        }
    }
    b.resize(size);
    return b;
}

struct Sample {
    std::string plain;        // DOS name of the plain file on drive C
    std::string compressed;   // DOS name of its compressed form
    std::string hostPlain, hostCompressed;
    size_t size = 0, compressedSize = 0;
};

// Files are made once per kind and size, and kept for every benchmark that uses them.
const Sample& sample(bool text, int megabytes) {
    static std::map<std::pair<bool, int>, Sample> made;
    auto key = std::make_pair(text, megabytes);
    auto found = made.find(key);
    if (found != made.end()) return found->second;
    startPlatform();
    setTransferObserver(advanceProgress);   // as the installer counts its copies
    Sample s;
    std::string name = std::string(text ? "text" : "bin") + std::to_string(megabytes);
    std::string bytes = text ? makeText((size_t)megabytes << 20) : makeBinary((size_t)megabytes << 20);
    std::vector<unsigned char> packed;
    compressBytes((const unsigned char*)bytes.data(), bytes.size(), packed);
    s.hostPlain = root + "/c/" + name + ".dat";
    s.hostCompressed = root + "/c/" + name + ".lzf";
    writeHost(s.hostPlain, bytes);
    writeHost(s.hostCompressed, std::string(packed.begin(), packed.end()));
    s.plain = "C:\\" + name + ".DAT";
    s.compressed = "C:\\" + name + ".LZF";
    s.size = bytes.size();
    s.compressedSize = packed.size();
    return made[key] = s;
}

void Expand(benchmark::State& state, bool text) {
    const Sample& s = sample(text, (int)state.range(0));
    for (auto _ : state)
        if (expandFile("C:\\OUT.DAT", s.compressed.c_str()) != s.size) state.SkipWithError("expand");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)s.size);
}

void Copy(benchmark::State& state, bool text) {
    const Sample& s = sample(text, (int)state.range(0));
    for (auto _ : state)
        if (copyFile("C:\\OUT.DAT", s.plain.c_str()) != s.size) state.SkipWithError("copy");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)s.size);
}

void Cat(benchmark::State& state, bool text) {
    const Sample& s = sample(text, (int)state.range(0));
    std::string command = "cat '" + s.hostPlain + "' > '" + root + "/c/out.dat'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("cat");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)s.size);
}

// Compressed size over original size for the lzhuf encoder and for gzip -6, on the same text.
void CompressText(benchmark::State& state) {
    const Sample& s = sample(true, (int)state.range(0));
    std::vector<unsigned char> packed;
    std::string bytes = readHost(s.hostPlain);
    for (auto _ : state) {
        packed.clear();
        compressBytes((const unsigned char*)bytes.data(), bytes.size(), packed);
    }
    std::string gz = root + "/c/text.gz";
    std::string command = "gzip -6 -c '" + s.hostPlain + "' > '" + gz + "'";
    if (std::system(command.c_str()) != 0) state.SkipWithError("gzip");
    state.counters["lzhuf_ratio"] = (double)packed.size() / (double)bytes.size();
    state.counters["gzip6_ratio"] = (double)fs::file_size(gz) / (double)bytes.size();
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

}  // namespace

#define SIZES Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK_CAPTURE(Expand, text, true)->SIZES;
BENCHMARK_CAPTURE(Expand, binary, false)->SIZES;
BENCHMARK_CAPTURE(Copy, text, true)->SIZES;
BENCHMARK_CAPTURE(Cat, text, true)->SIZES;
BENCHMARK_CAPTURE(Copy, binary, false)->SIZES;
BENCHMARK_CAPTURE(Cat, binary, false)->SIZES;
BENCHMARK(CompressText)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
