// What the dictionary's table operations cost on a large table: the four orderings (the table
// window's commands 305-308: subject, English, Chinese, Chinese length) and a search with the
// gathering that follows it, on 1,000 to 120,000 synthetic entries. No menu item or key orders
// the table, so the ordering is measured here, in the process; bench/perf_programs.py measures
// what a person can trigger from outside. Run by hand (bin/bench_perf_table); never part of the
// test run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/entry_table.h"
#include "data/ordering.h"

namespace {

// Synthetic entries, as perf_programs.py makes its data files: English of one to three words
// from 2,000 made-up words (one entry in a hundred holds "apple"), Chinese of two to five
// characters from the Big5 range of frequent characters (A440-C67E). All in the general subject.
struct SyntheticTable {
    std::vector<std::string> texts;   // three per entry
    std::vector<Entry> original;
    EntryTable table{};

    explicit SyntheticTable(int count) {
        std::mt19937 random(20240601);
        std::vector<std::string> words;
        for (int i = 0; i < 2000; i++) {
            std::string w;
            for (int n = 3 + (int)(random() % 6); n > 0; n--) w += (char)('a' + random() % 26);
            words.push_back(w);
        }
        texts.reserve((size_t)count * 3);
        for (int i = 0; i < count; i++) {
            std::string english;
            for (int n = 1 + (int)(random() % 3); n > 0; n--)
                english += (english.empty() ? "" : " ") + words[random() % words.size()];
            if (random() % 100 == 0) english += " apple";
            std::string chinese;
            for (int n = 2 + (int)(random() % 4); n > 0; n--) {
                int lead = 0xA4 + (int)(random() % (0xC6 - 0xA4 + 1));
                int trail = (int)(random() % 157);
                trail = trail < 63 ? 0x40 + trail : 0xA1 + (trail - 63);
                if (lead == 0xC6 && trail > 0x7E) continue;   // past the frequent ones
                chinese += (char)lead;
                chinese += (char)trail;
            }
            texts.push_back(std::string(1, '\x01'));
            texts.push_back(english);
            texts.push_back(chinese);
        }
        original.resize(count);
        for (int i = 0; i < count; i++) {
            original[i] = Entry{0, 0, {texts[3 * i].data(), texts[3 * i + 1].data(), texts[3 * i + 2].data()}};
        }
        table.count = (uint32_t)count;
        table.entries = new Entry[count];
        restore();
    }
    ~SyntheticTable() { delete[] table.entries; }
    void restore() { std::copy(original.begin(), original.end(), table.entries); }
};

SyntheticTable& tableOf(int count) {
    static std::vector<std::unique_ptr<SyntheticTable>> made;
    for (auto& t : made)
        if ((int)t->table.count == count) return *t;
    made.push_back(std::make_unique<SyntheticTable>(count));
    return *made.back();
}

// state.range(0): entries; state.range(1): the column code (0 subject, 1 English, 2 Chinese,
// 4 Chinese length).
void OrderByColumn(benchmark::State& state) {
    SyntheticTable& t = tableOf((int)state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        t.restore();
        state.ResumeTiming();
        benchmark::DoNotOptimize(orderByColumn(&t.table, (int)state.range(1), nullptr));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

const std::vector<int64_t> kSizes = {1000, 4000, 16000, 32767, 64000, 120000};

void orderArguments(benchmark::internal::Benchmark* b) {
    for (int64_t column : {0, 1, 2, 4})
        for (int64_t n : kSizes) b->Args({n, column});
    b->ArgNames({"entries", "column"});
}
BENCHMARK(OrderByColumn)->Apply(orderArguments)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The find command's share of a search: marking the entries that hold "apple", then gathering
// them at the top (the table window's command 210), from the table's first order each time.
void SearchAndGather(benchmark::State& state) {
    SyntheticTable& t = tableOf((int)state.range(0));
    uint32_t marked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        t.restore();
        state.ResumeTiming();
        marked = searchEntries(&t.table, "apple", nullptr);
        gatherMarked(&t.table);
    }
    state.counters["marked"] = marked;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SearchAndGather)->ArgName("entries")->Apply([](benchmark::internal::Benchmark* b) {
    for (int64_t n : kSizes) b->Arg(n);
})->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
