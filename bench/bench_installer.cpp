// Expansion and copy throughput of the installer on text and binary files of 1 to 200 MB: the
// installer's own expansion and the lzhuf tool's beside lhasa on the same -lh1- bits, the
// installer's copies beside `cat` and `cp` of the same files, and the compression ratio of the
// lzhuf encoder on text with gzip -6 beside it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

using w16bench::readFile;
using w16bench::root;
using w16bench::startPlatform;

// English prose: the licence texts, numbered paragraph by paragraph so they do not repeat whole.
std::string makeText(size_t size) {
    std::string fixture = std::string(W16_TESTDATA_DIR) + "/lzhuf/text200k.orig";
    std::string licences = readFile(fixture);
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

// An LZH archive holding one member in the -lh1- method: the same bit stream as the installer's
// compressed form, behind a level-0 header instead of the 4-byte length.
std::string lh1Archive(const std::string& plain, const std::vector<unsigned char>& packed) {
    unsigned crc = 0;   // CRC-16 of the plain bytes, as LHA keeps it (polynomial 0xA001, reflected)
    for (unsigned char b : plain) {
        crc ^= b;
        for (int k = 0; k < 8; k++) crc = crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; i++) s.push_back((char)(v >> (8 * i)));
    };
    std::string name = "out.dat", h = "-lh1-";
    le(h, (uint32_t)(packed.size() - 4), 4);
    le(h, (uint32_t)plain.size(), 4);
    le(h, 0x5A210000, 4);   // a DOS date and time
    h += '\x20';            // attributes
    h += '\0';              // header level
    h += (char)name.size();
    h += name;
    le(h, crc, 2);
    unsigned sum = 0;
    for (unsigned char b : h) sum += b;
    return std::string(1, (char)h.size()) + (char)sum + h +
           std::string(packed.begin() + 4, packed.end()) + '\0';
}

struct Sample {
    std::string plain;        // DOS name of the plain file on drive C
    std::string compressed;   // DOS name of its compressed form
    std::string hostPlain, hostCompressed, hostArchive;
    size_t size = 0, compressedSize = 0;
};

constexpr int MAX_EXPANDED_MB = 100;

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
    s.hostPlain = root + "/c/" + name + ".dat";
    w16test::writeFile(s.hostPlain, bytes);
    s.plain = "C:\\" + name + ".DAT";
    s.size = bytes.size();
    // only the copies go up to 200 MB; compressing that much would take half a minute
    if (megabytes <= MAX_EXPANDED_MB) {
        std::vector<unsigned char> packed;
        compressBytes((const unsigned char*)bytes.data(), bytes.size(), packed);
        s.hostCompressed = root + "/c/" + name + ".lzf";
        w16test::writeFile(s.hostCompressed, std::string(packed.begin(), packed.end()));
        s.hostArchive = root + "/c/" + name + ".lzh";
        w16test::writeFile(s.hostArchive, lh1Archive(bytes, packed));
        s.compressed = "C:\\" + name + ".LZF";
        s.compressedSize = packed.size();
    }
    sync();   // the samples' own writeback is not charged to the first benchmark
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

// The host's own read and write in the copy's 16 KiB chunks: what the chunks cost without the
// platform and the reporting wrappers.
bool hostChunks(const std::string& from, const std::string& to) {
    static std::vector<char> chunk(COPY_CHUNK);
    int in = open(from.c_str(), O_RDONLY), out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    bool ok = in >= 0 && out >= 0;
    ssize_t n;
    while (ok && (n = read(in, chunk.data(), chunk.size())) > 0) ok = write(out, chunk.data(), (size_t)n) == n;
    if (out >= 0) close(out);
    if (in >= 0) close(in);
    return ok;
}

void HostChunks(benchmark::State& state, bool text) {
    const Sample& s = sample(text, (int)state.range(0));
    for (auto _ : state)
        if (!hostChunks(s.hostPlain, root + "/c/out.dat")) state.SkipWithError("write");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)s.size);
}

// A command of the host on a sample, started through the shell as a person would start it; what
// it leaves in out.dat must be the sample (lhasa says nothing in its exit status of a bad CRC).
void Command(benchmark::State& state, const std::string& command, const Sample& s) {
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError(command.c_str());
    if (readFile(root + "/c/out.dat") != readFile(s.hostPlain)) state.SkipWithError("output differs");
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)s.size);
}

void Cat(benchmark::State& state, bool text) {
    const Sample& s = sample(text, (int)state.range(0));
    Command(state, "cat '" + s.hostPlain + "' > '" + root + "/c/out.dat'", s);
}

void Cp(benchmark::State& state, bool text) {
    const Sample& s = sample(text, (int)state.range(0));
    Command(state, "cp '" + s.hostPlain + "' '" + root + "/c/out.dat'", s);
}

// A copy and `cp` of the same file in turn, the order swapped each pair, so that neither always
// meets the other's dirty pages and writeback: the copy's time, and the median of the pairs'
// ratios copy / cp, of wall time and of the CPU time the process and its children spent. Both
// write the same host file `out`, so each meets the same dirty pages: over the one before, or
// (fresh) onto no file, the old one removed untimed.
double cpuSeconds() {
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto sec = [](const timeval& t) { return (double)t.tv_sec + (double)t.tv_usec * 1e-6; };
    return sec(self.ru_utime) + sec(self.ru_stime) + sec(children.ru_utime) + sec(children.ru_stime);
}

void pairedWithCp(benchmark::State& state, const Sample& s, const std::string& out, bool fresh,
                  const std::function<bool()>& copy) {
    const std::string cp = "cp '" + s.hostPlain + "' '" + out + "'";
    double cpuTaken = 0;
    auto seconds = [&](auto&& run) {
        if (fresh) fs::remove(out);
        double cpu = cpuSeconds();
        auto start = std::chrono::steady_clock::now();
        if (!run()) state.SkipWithError("copy");
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuTaken = cpuSeconds() - cpu;
        return wall;
    };
    auto peer = [&] { return std::system(cp.c_str()) == 0; };
    std::vector<double> ratios, cpuRatios, cpTimes;
    bool copyFirst = true;
    for (auto _ : state) {
        double copyTime, cpTime, copyCpu, cpCpu;
        if (copyFirst) {
            copyTime = seconds(copy);
            copyCpu = cpuTaken;
            cpTime = seconds(peer);
            cpCpu = cpuTaken;
        } else {
            cpTime = seconds(peer);
            cpCpu = cpuTaken;
            copyTime = seconds(copy);
            copyCpu = cpuTaken;
        }
        copyFirst = !copyFirst;
        state.SetIterationTime(copyTime);
        ratios.push_back(copyTime / cpTime);
        if (cpCpu > 0) cpuRatios.push_back(copyCpu / cpCpu);
        cpTimes.push_back(cpTime);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["cp_ms"] = median(cpTimes) * 1e3;
    state.counters["x_cp"] = median(ratios);
    state.counters["x_cp_cpu"] = median(cpuRatios);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)s.size);
}

// range(0): megabytes; range(1): 1 onto no file, 0 over the last one.
void CopyAgainstCp(benchmark::State& state, bool text) {
    const Sample& s = sample(text, (int)state.range(0));
    // C:\OUT.DAT is made as OUT.DAT, beside the out.dat of the commands
    pairedWithCp(state, s, root + "/c/OUT.DAT", state.range(1) != 0,
                 [&] { return copyFile("C:\\OUT.DAT", s.plain.c_str()) == s.size; });
}

void HostChunksAgainstCp(benchmark::State& state, bool text) {
    const Sample& s = sample(text, (int)state.range(0));
    const std::string out = root + "/c/out.dat";
    pairedWithCp(state, s, out, state.range(1) != 0, [&] { return hostChunks(s.hostPlain, out); });
}

// The lzhuf tool's expand command, a process of its own as lhasa is.
void ExpandTool(benchmark::State& state, bool text) {
    const Sample& s = sample(text, (int)state.range(0));
    Command(state, std::string(W16_BIN_DIR) + "/lzhuf expand '" + s.hostCompressed + "' '" + root +
                       "/c/out.dat'", s);
}

// lhasa (Debian's lhasa package) extracting the same bits from an LZH archive.
void Lhasa(benchmark::State& state, bool text) {
    const Sample& s = sample(text, (int)state.range(0));
    Command(state, "lhasa pq '" + s.hostArchive + "' > '" + root + "/c/out.dat'", s);
}

// Compressed size over original size for the lzhuf encoder and for gzip -6, on the same text.
void CompressText(benchmark::State& state) {
    const Sample& s = sample(true, (int)state.range(0));
    std::vector<unsigned char> packed;
    std::string bytes = readFile(s.hostPlain);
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
#define COPY_SIZES Arg(1)->Arg(10)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK_CAPTURE(Expand, text, true)->SIZES;
BENCHMARK_CAPTURE(ExpandTool, text, true)->SIZES;
BENCHMARK_CAPTURE(Lhasa, text, true)->SIZES;
BENCHMARK_CAPTURE(Expand, binary, false)->SIZES;
BENCHMARK_CAPTURE(ExpandTool, binary, false)->SIZES;
BENCHMARK_CAPTURE(Lhasa, binary, false)->SIZES;
BENCHMARK_CAPTURE(Copy, text, true)->COPY_SIZES;
BENCHMARK_CAPTURE(Cat, text, true)->COPY_SIZES;
BENCHMARK_CAPTURE(Cp, text, true)->COPY_SIZES;
BENCHMARK_CAPTURE(HostChunks, text, true)->COPY_SIZES;
BENCHMARK_CAPTURE(Copy, binary, false)->COPY_SIZES;
BENCHMARK_CAPTURE(Cat, binary, false)->COPY_SIZES;
BENCHMARK_CAPTURE(Cp, binary, false)->COPY_SIZES;
BENCHMARK_CAPTURE(HostChunks, binary, false)->COPY_SIZES;
#define PAIRED ArgNames({"MB", "fresh"})->Args({200, 1})->Args({200, 0})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12)
BENCHMARK_CAPTURE(CopyAgainstCp, text, true)->PAIRED;
BENCHMARK_CAPTURE(CopyAgainstCp, binary, false)->PAIRED;
BENCHMARK_CAPTURE(HostChunksAgainstCp, text, true)->PAIRED;
BENCHMARK(CompressText)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
