#include "data/key_sort.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "data/in_pieces.h"

namespace {

// A part this short is ordered by insertion: fewer steps than a pass over its counts.
constexpr uint32_t insertionLimit = 16;
// Key bytes told apart by their values (the carried ones, then three rounds of sixteen); rows
// equal in all of them are compared.
constexpr size_t radixBytes = CARRIED_KEY_BYTES + 48;
// A split takes the next bits in which its rows differ (bits they all share say nothing), as
// many as give about this many rows a value, between 4 and 16 of them, in at most four runs of
// neighbouring bits.
constexpr uint32_t rowsPerValue = 2;
constexpr int fewestBits = 4, mostBits = 16, mostRuns = 4;
// Up to this many values, each part a split makes gets its spread as its rows move.
constexpr uint32_t spreadValues = 1024;
// Rows that threads share out from this many on.
constexpr uint32_t sharedFrom = 16384;

// The carried bytes as three words, bit 0 the top bit of the first: the head, then high and low.
enum { KEY_WORDS = 3, KEY_BITS = 64 * KEY_WORDS };

inline bool before(const KeyedRow& a, const KeyedRow& b) {
    if (a.head != b.head) return a.head < b.head;
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

inline bool same(const KeyedRow& a, const KeyedRow& b) {
    return a.head == b.head && a.high == b.high && a.low == b.low;
}

// from[0..count-1] into to[0..count-1] in order (from may be to); whether two rows are equal.
bool insertionSort(const KeyedRow* from, KeyedRow* to, uint32_t count) {
    bool equal = false;
    to[0] = from[0];
    for (uint32_t i = 1; i < count; i++) {
        const KeyedRow r = from[i];
        uint32_t j = i;
        for (; j > 0 && before(r, to[j - 1]); j--) to[j] = to[j - 1];
        equal |= j > 0 && same(r, to[j - 1]);
        to[j] = r;
    }
    return equal;
}

// The bits of the carried bytes in which rows of a spread differ, from bit from on.
struct Differing {
    uint64_t words[KEY_WORDS];

    Differing(const KeySpread& s, int from) {
        words[0] = (uint64_t)(s.anyHead ^ s.allHead) << 32;
        words[1] = s.anyHigh ^ s.allHigh;
        words[2] = s.anyLow ^ s.allLow;
        for (int w = 0; w < KEY_WORDS; w++) {
            const int before = from - 64 * w;
            if (before >= 64) words[w] = 0;
            else if (before > 0) words[w] &= ~0ull >> before;
        }
    }
    bool none() const { return !(words[0] | words[1] | words[2]); }
    // The first such bit from bit on; KEY_BITS when there is none.
    int next(int bit) const {
        for (int w = bit >> 6; w < KEY_WORDS; w++, bit = 64 * w) {
            const uint64_t left = words[w] & (~0ull >> (bit & 63));
            if (left) return 64 * w + __builtin_clzll(left);
        }
        return KEY_BITS;
    }
    // The first bit from bit on that is not such a bit, within bit's word.
    int runEnd(int bit) const {
        const uint64_t left = ~words[bit >> 6] & (~0ull >> (bit & 63));
        return left ? (bit & ~63) + __builtin_clzll(left) : (bit & ~63) + 64;
    }
};

// A digit: the next bits in which the rows differ, as runs of neighbouring bits in one word each,
// side by side in their order.
struct Digit {
    struct Run {
        unsigned word, shift, length;
        uint64_t mask;
    } runs[mostRuns];
    int count = 0, bits = 0;
    int end;   // the bit after the last taken: rows of one value are equal up to there

    Digit(const Differing& differing, int from, int wanted) : end(from) {
        while (bits < wanted && count < mostRuns) {
            const int first = differing.next(end);
            if (first == KEY_BITS) break;
            const int last = std::min(differing.runEnd(first), first + wanted - bits);
            Run& run = runs[count++];
            run.word = (unsigned)first >> 6;
            run.length = (unsigned)(last - first);
            run.shift = (unsigned)(64 - (last - (first & ~63)));
            run.mask = (1ull << run.length) - 1;   // at most 16 bits
            bits += (int)run.length;
            end = last;
        }
    }
    uint32_t values() const { return 1u << bits; }
};

template <int Runs>
inline uint32_t digitOf(const Digit::Run* runs, const KeyedRow& r) {
    const uint64_t words[KEY_WORDS] = {(uint64_t)r.head << 32, r.high, r.low};
    uint32_t value = 0;
#pragma GCC unroll 8
    for (int i = 0; i < Runs; i++)
        value = value << runs[i].length |
                (uint32_t)((words[runs[i].word] >> runs[i].shift) & runs[i].mask);
    return value;
}

struct Range {
    uint32_t first, count;
};

// Rows equal in their bits before bit, to be ordered by the rest. They are in rows when home,
// else at the same places in spare.
struct Part {
    uint32_t first, count;
    int bit;
    bool home, known;   // known: spread is that of its rows
    KeySpread spread;
};

// Rows ordered by the bytes they carry, some bits at a time from the first, each part split
// into spare and back; runs of rows equal in all the carried bytes are noted.
class Sorter {
public:
    Sorter(KeyedRow* rows, KeyedRow* spare) : rows_(rows), spare_(spare) {}

    // rows[first..first+count-1] are equal before bit; spread is theirs when not null.
    void sort(uint32_t first, uint32_t count, int bit, const KeySpread* spread,
              std::vector<Range>& ties) {
        if (count < 2) return;
        const Part all{first, count, bit, true, spread != nullptr, spread ? *spread : KeySpread()};
        if (count <= insertionLimit) {
            ties_ = &ties;
            return sortFew(all);
        }
        sort(all, ties);
    }
    void sort(const Part& part, std::vector<Range>& ties) {
        ties_ = &ties;
        if (part.count <= insertionLimit) return sortFew(part);
        parts_.push_back(part);
        while (!parts_.empty()) {
            Part next = parts_.back();
            parts_.pop_back();
            split(next);
        }
    }
    // The first split of all the rows, shared out to threads, each counting and then moving a
    // piece of them: the parts it leaves, in spare, to be sorted by sort. All equal: a tie.
    std::vector<Part> splitFirst(uint32_t count, const KeySpread& spread, unsigned threads,
                                 std::vector<Range>& ties) {
        const Differing differing(spread, 0);
        if (differing.none()) {
            ties.push_back({0, count});
            return {};
        }
        const Digit digit(differing, 0, mostBits);
        switch (digit.count) {
        case 1: return splitShared<1>(count, digit, threads);
        case 2: return splitShared<2>(count, digit, threads);
        case 3: return splitShared<3>(count, digit, threads);
        default: return splitShared<4>(count, digit, threads);
        }
    }

private:
    KeyedRow* rows_;
    KeyedRow* spare_;
    std::vector<Range>* ties_ = nullptr;
    std::vector<Part> parts_;          // waiting, the next at the back
    std::vector<uint32_t> counts_;     // of a split's values, then where each value's rows end
    std::vector<KeySpread> spreads_;   // of a split's values

    KeyedRow* at(const Part& p) const { return (p.home ? rows_ : spare_) + p.first; }
    KeyedRow* other(const Part& p) const { return (p.home ? spare_ : rows_) + p.first; }

    // The part's rows are in their order: home with them, and noted when all are equal.
    void settle(const Part& p, bool equal) {
        if (!p.home) memcpy(rows_ + p.first, spare_ + p.first, p.count * sizeof(KeyedRow));
        if (equal && p.count > 1) ties_->push_back({p.first, p.count});
    }

    void sortFew(const Part& p) {
        const KeyedRow* sorted = rows_ + p.first;
        if (!insertionSort(at(p), rows_ + p.first, p.count)) return;
        for (uint32_t i = 0, j; i < p.count; i = j) {
            for (j = i + 1; j < p.count && same(sorted[j], sorted[i]);) j++;
            if (j - i > 1) ties_->push_back({p.first + i, j - i});
        }
    }

    void split(Part& p) {
        if (!p.known) {
            KeySpread s;
            const KeyedRow* from = at(p);
            for (uint32_t i = 0; i < p.count; i++) s.add(from[i]);
            p.spread = s;
        }
        const Differing differing(p.spread, p.bit);
        if (differing.none()) return settle(p, true);
        const int wanted =
            std::clamp(31 - __builtin_clz(p.count / rowsPerValue), fewestBits, mostBits);
        const Digit digit(differing, p.bit, wanted);
        switch (digit.count) {
        case 1: return splitBy<1>(p, digit);
        case 2: return splitBy<2>(p, digit);
        case 3: return splitBy<3>(p, digit);
        default: return splitBy<4>(p, digit);
        }
    }

    template <int Runs>
    std::vector<Part> splitShared(uint32_t count, const Digit& digit, unsigned threads) {
        Digit::Run runs[Runs];
        std::copy(digit.runs, digit.runs + Runs, runs);
        const uint32_t values = digit.values();
        std::vector<uint32_t> counts((size_t)threads * values);   // piece by piece
        const KeyedRow* from = rows_;
        KeyedRow* to = spare_;
        inPieces(threads, count, [&](uint32_t begin, uint32_t end, unsigned t) {
            uint32_t* own = counts.data() + (size_t)t * values;
            for (uint32_t i = begin; i < end; i++) own[digitOf<Runs>(runs, from[i])]++;
        });
        // Each value's rows in order of their pieces: piece t's start is after the earlier
        // pieces' rows of that value.
        std::vector<Part> parts;
        for (uint32_t v = 0, sum = 0; v < values; v++) {
            const uint32_t begin = sum;
            for (unsigned t = 0; t < threads; t++) {
                const uint32_t n = counts[(size_t)t * values + v];
                counts[(size_t)t * values + v] = sum;
                sum += n;
            }
            if (sum > begin) parts.push_back({begin, sum - begin, digit.end, false, false, {}});
        }
        inPieces(threads, count, [&](uint32_t begin, uint32_t end, unsigned t) {
            uint32_t* next = counts.data() + (size_t)t * values;
            for (uint32_t i = begin; i < end; i++) to[next[digitOf<Runs>(runs, from[i])]++] = from[i];
        });
        return parts;
    }

    template <int Runs>
    void splitBy(const Part& p, const Digit& digit) {
        Digit::Run runs[Runs];
        std::copy(digit.runs, digit.runs + Runs, runs);
        const uint32_t values = digit.values();
        counts_.assign(values, 0);
        uint32_t* counts = counts_.data();
        const KeyedRow* from = at(p);
        KeyedRow* to = other(p);
        for (uint32_t i = 0; i < p.count; i++) counts[digitOf<Runs>(runs, from[i])]++;
        for (uint32_t v = 0, sum = 0; v < values; v++) {
            const uint32_t n = counts[v];
            counts[v] = sum;
            sum += n;
        }
        const bool spreads = values <= spreadValues;
        if (spreads) {
            spreads_.assign(values, KeySpread());
            KeySpread* spread = spreads_.data();
            for (uint32_t i = 0; i < p.count; i++) {
                const uint32_t v = digitOf<Runs>(runs, from[i]);
                to[counts[v]++] = from[i];
                spread[v].add(from[i]);
            }
        } else {
            for (uint32_t i = 0; i < p.count; i++) to[counts[digitOf<Runs>(runs, from[i])]++] = from[i];
        }
        // counts[v] is now the end of value v's rows, and the start of the next value's. The
        // first part goes on top.
        for (uint32_t v = values; v-- > 0;) {
            const uint32_t begin = v ? counts[v - 1] : 0, end = counts[v];
            if (end == begin) continue;
            const Part c{p.first + begin, end - begin, digit.end, !p.home, spreads,
                         spreads ? spreads_[v] : KeySpread()};
            if (c.count == 1) rows_[c.first] = at(c)[0];
            else if (c.count <= insertionLimit) sortFew(c);
            else parts_.push_back(c);
        }
    }
};

// Each round gives the tied rows their next sixteen bytes and orders each run by them. The runs
// lie far apart: their rows, and then the bytes of each row, are asked for some runs ahead, so
// that the reads overlap.
void sortTies(KeyedRow* rows, Sorter& sorter, std::vector<Range>& ties, const KeyTail& tail) {
    constexpr size_t rowsAhead = 32, bytesAhead = 16;
    std::vector<Range> nextTies;
    for (size_t offset = CARRIED_KEY_BYTES; !ties.empty(); offset += 16) {
        if (offset >= radixBytes) {
            for (const Range& run : ties)
                std::sort(rows + run.first, rows + run.first + run.count,
                          [&tail](const KeyedRow& a, const KeyedRow& b) {
                              return tail.compare(tail.context, a.row, b.row) < 0;
                          });
            break;
        }
        nextTies.clear();
        for (size_t k = 0; k < ties.size(); k++) {
            if (k + rowsAhead < ties.size()) {
                const Range& far = ties[k + rowsAhead];
                __builtin_prefetch(rows + far.first);
                __builtin_prefetch(rows + far.first + far.count - 1);
            }
            if (k + bytesAhead < ties.size()) {
                const Range& near = ties[k + bytesAhead];
                for (uint32_t i = near.first; i < near.first + near.count; i++)
                    tail.prefetch(tail.context, rows[i].row, offset);
            }
            const Range run = ties[k];
            KeySpread s;
            for (KeyedRow* r = rows + run.first; r < rows + run.first + run.count; r++) {
                tail.more(tail.context, r->row, offset, r->high, r->low);
                r->head = 0;
                s.add(*r);
            }
            if (s.anyHigh | s.anyLow)   // else all their keys have ended: they are equal
                sorter.sort(run.first, run.count, 0, &s, nextTies);
        }
        ties.swap(nextTies);
    }
}

}  // namespace

void sortByKeyBytes(KeyedRow* rows, KeyedRow* spare, uint32_t count, const KeySpread& spread,
                    const KeyTail& tail, unsigned threads) {
    if (count < 2) return;
    Sorter sorter(rows, spare);
    std::vector<Range> ties;
    if (threads < 2 || count < sharedFrom) {
        sorter.sort(0, count, 0, &spread, ties);
        sortTies(rows, sorter, ties, tail);
        return;
    }
    // The parts of the first split are apart from each other: each thread takes the next one
    // left and orders it to the end, its tied rows too. The order is the same whichever thread
    // orders a part.
    const std::vector<Part> parts = sorter.splitFirst(count, spread, threads, ties);
    std::atomic<size_t> taken{0};
    auto work = [&](Sorter& own, std::vector<Range>& ownTies) {
        for (size_t k; (k = taken++) < parts.size();) own.sort(parts[k], ownTies);
        sortTies(rows, own, ownTies, tail);
    };
    std::vector<std::thread> helpers;
    try {
        for (unsigned t = 1; t < threads; t++)
            helpers.emplace_back([&] {
                Sorter own(rows, spare);
                std::vector<Range> ownTies;
                work(own, ownTies);
            });
    } catch (const std::system_error&) {   // no more threads: the others take what is left
    }
    work(sorter, ties);
    for (std::thread& helper : helpers) helper.join();
}
