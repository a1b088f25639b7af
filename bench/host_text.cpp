// Text from the host's clipboard as the platform takes it (hostTextToBig5): a large Simplified
// clipboard converted only up to its bound (what "from clipboard" and a paste do), against the
// same clipboard converted whole (what they did), in the same run. Run by hand
// (build/bin/bench_host_text); never part of the test run.
#include <benchmark/benchmark.h>

#include <string>

#include "host/host.h"
#include "testroot.h"

namespace {

// Simplified text of about the size asked for, as a web page copied whole gives it.
const std::string& clipboard(size_t bytes) {
    static std::string text;
    if (text.size() < bytes) {
        const std::string sentence = "我们以后在里面说话，然后头发和苹果都发现了软件的问题。";
        text.clear();
        while (text.size() < bytes) text += sentence;
    }
    return text;
}

void Bounded(benchmark::State& state) {
    w16test::freshRoot();
    const std::string& text = clipboard(10 << 20);
    for (auto _ : state) benchmark::DoNotOptimize(w16host::hostTextToBig5(w16host::hostTextPrefix(text)));
    state.SetLabel("10 MB clipboard, " + std::to_string(w16host::kHostTextMax / 1024) + " KiB converted");
}

void Whole(benchmark::State& state) {
    w16test::freshRoot();
    const std::string& text = clipboard(10 << 20);
    for (auto _ : state) benchmark::DoNotOptimize(w16host::hostTextToBig5(text));
    state.SetLabel("10 MB clipboard converted whole");
}

}  // namespace

BENCHMARK(Bounded)->Unit(benchmark::kMillisecond);
BENCHMARK(Whole)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
