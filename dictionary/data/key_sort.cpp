#include "data/key_sort.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A range this short is ordered by insertion: fewer steps than a pass over 256 counts.
constexpr uint32_t insertionLimit = 16;
// Bytes told apart by their values; rows equal in all of them are compared.
constexpr size_t radixBytes = 64;

inline unsigned byteOf(const KeyedRow& r, int b) {
    return b < 8 ? (unsigned)(r.high >> (56 - 8 * b)) & 0xFF
                 : (unsigned)(r.low >> (120 - 8 * b)) & 0xFF;
}

inline bool before(const KeyedRow& a, const KeyedRow& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

inline bool same(const KeyedRow& a, const KeyedRow& b) {
    return a.high == b.high && a.low == b.low;
}

void insertionSort(KeyedRow* rows, uint32_t count) {
    for (uint32_t i = 1; i < count; i++) {
        const KeyedRow r = rows[i];
        uint32_t j = i;
        for (; j > 0 && before(r, rows[j - 1]); j--) rows[j] = rows[j - 1];
        rows[j] = r;
    }
}

// The first byte from byte on in which keys with these bits in common (all) and in either (any)
// differ; 16 when they differ in none.
int firstDiffering(uint64_t anyHigh, uint64_t allHigh, uint64_t anyLow, uint64_t allLow, int byte) {
    const uint64_t high = byte < 8 ? (anyHigh ^ allHigh) << (8 * byte) : 0;
    if (high) return byte + __builtin_clzll(high) / 8;
    const uint64_t low = (anyLow ^ allLow) << (byte < 8 ? 0 : 8 * (byte - 8));
    return low ? std::max(byte, 8) + __builtin_clzll(low) / 8 : 16;
}

struct Range {
    uint32_t first, count;
};

// One round of the sort: rows told apart by the sixteen bytes they carry, those equal in all of
// them noted for the next round.
struct Sorter {
    KeyedRow* rows;             // where the rows end
    std::vector<Range>& ties;   // runs of rows equal in the bytes carried, in order

    // Rows in their final order for this round, put where the caller wants them: home, or
    // else alternate; a run of equal rows noted.
    void done(KeyedRow* at, KeyedRow* alternate, uint32_t count, bool home, bool equal) {
        if (!home) memcpy(alternate, at, count * sizeof(KeyedRow));
        if (equal && count > 1) ties.push_back({(uint32_t)((home ? at : alternate) - rows), count});
    }

    // at[0..count-1] are equal in their bytes before byte. A pass moves them to alternate (as
    // long); they end at at when home, else at alternate.
    void sort(KeyedRow* at, KeyedRow* alternate, bool home, uint32_t count, int byte,
              uint32_t varying) {
        while (count > 1) {
            if (count <= insertionLimit) {
                insertionSort(at, count);
                if (!home) memcpy(alternate, at, count * sizeof(KeyedRow));
                KeyedRow* sorted = home ? at : alternate;
                for (uint32_t i = 0, j; i < count; i = j) {
                    for (j = i + 1; j < count && same(sorted[j], sorted[i]);) j++;
                    if (j - i > 1) ties.push_back({(uint32_t)(sorted + i - rows), j - i});
                }
                return;
            }
            while (byte < 16 && !(varying >> byte & 1)) byte++;
            if (byte == 16) break;
            // The counts of this byte's values, and which bytes differ at all: a byte every
            // row shares costs this one pass.
            uint32_t counts[256] = {};
            uint64_t anyHigh = 0, allHigh = ~0ull, anyLow = 0, allLow = ~0ull;
            for (uint32_t i = 0; i < count; i++) {
                const KeyedRow& r = at[i];
                counts[byteOf(r, byte)]++;
                anyHigh |= r.high, allHigh &= r.high, anyLow |= r.low, allLow &= r.low;
            }
            const int differing = firstDiffering(anyHigh, allHigh, anyLow, allLow, byte);
            if (differing != byte) {
                byte = differing;
                continue;
            }
            // The values lie between the bits all rows have and those any has.
            const unsigned shift = byte < 8 ? 56 - 8 * byte : 120 - 8 * byte;
            const unsigned least = (unsigned)((byte < 8 ? allHigh : allLow) >> shift) & 0xFF;
            const unsigned most = (unsigned)((byte < 8 ? anyHigh : anyLow) >> shift) & 0xFF;
            uint32_t starts[256], next[256], largest = least;
            for (unsigned v = least, sum = 0; v <= most; v++) {
                starts[v] = next[v] = sum;
                sum += counts[v];
                if (counts[v] > counts[largest]) largest = v;
            }
            for (uint32_t i = 0; i < count; i++) alternate[next[byteOf(at[i], byte)]++] = at[i];
            // Every group but the largest by a call, the largest by this loop: the calls nest
            // only as deep as a group can halve.
            for (unsigned v = least; v <= most; v++) {
                if (v == largest || !counts[v]) continue;
                sort(alternate + starts[v], at + starts[v], !home, counts[v], byte + 1, varying);
            }
            KeyedRow* const was = at;
            at = alternate + starts[largest];
            alternate = was + starts[largest];
            home = !home;
            count = counts[largest];
            byte++;
        }
        done(at, alternate, count, home, count > 1);
    }
};

// The rows by their first eight bytes, a byte at a time from the last (a stable pass each): every
// pass costs the same whatever the bytes hold, and a byte all rows share costs none.
void sortByHigh(KeyedRow* rows, KeyedRow* spare, uint32_t count, uint32_t varying) {
    uint32_t counts[8][256] = {};
    for (uint32_t i = 0; i < count; i++)
        for (int b = 0; b < 8; b++)
            if (varying >> b & 1) counts[b][byteOf(rows[i], b)]++;
    KeyedRow* from = rows;
    KeyedRow* to = spare;
    for (int b = 7; b >= 0; b--) {
        if (!(varying >> b & 1)) continue;
        uint32_t* next = counts[b];
        if (next[byteOf(rows[0], b)] == count) continue;
        for (uint32_t v = 0, sum = 0; v < 256; v++) {
            const uint32_t n = next[v];
            next[v] = sum;
            sum += n;
        }
        for (uint32_t i = 0; i < count; i++) to[next[byteOf(from[i], b)]++] = from[i];
        std::swap(from, to);
    }
    if (from != rows) memcpy(rows, from, count * sizeof(KeyedRow));
}

}  // namespace

void sortByKeyBytes(KeyedRow* rows, KeyedRow* spare, uint32_t count, uint32_t varying,
                    const KeyTail& tail) {
    if (count < 2) return;
    std::vector<Range> ties, nextTies;
    sortByHigh(rows, spare, count, varying);
    // Rows of equal first eight bytes by the next eight.
    Sorter sorter{rows, ties};
    for (uint32_t first = 0, end; first < count; first = end) {
        for (end = first + 1; end < count && rows[end].high == rows[first].high;) end++;
        if (end - first > 1) sorter.sort(rows + first, spare + first, true, end - first, 8, varying);
    }
    // Each round gives the tied rows their next sixteen bytes, all the rows of all the runs in
    // one sweep (asking ahead for the bytes of rows further on, so that the reads overlap),
    // and orders each run by them.
    constexpr uint32_t ahead = 16;
    for (size_t offset = 16; !ties.empty(); offset += 16) {
        if (offset >= radixBytes) {
            for (const Range& run : ties)
                std::sort(rows + run.first, rows + run.first + run.count,
                          [&tail](const KeyedRow& a, const KeyedRow& b) {
                              return tail.compare(tail.context, a.row, b.row) < 0;
                          });
            break;
        }
        size_t lead = 0;      // the run and place in it of the row asked ahead for
        uint32_t leadAt = 0;
        for (uint32_t k = 0; k < ahead && lead < ties.size(); k++) {
            tail.prefetch(tail.context, rows[ties[lead].first + leadAt].row, offset);
            if (++leadAt == ties[lead].count) lead++, leadAt = 0;
        }
        nextTies.clear();
        for (const Range& run : ties) {
            uint64_t any = 0;
            for (KeyedRow* r = rows + run.first; r < rows + run.first + run.count; r++) {
                if (lead < ties.size()) {
                    tail.prefetch(tail.context, rows[ties[lead].first + leadAt].row, offset);
                    if (++leadAt == ties[lead].count) lead++, leadAt = 0;
                }
                tail.more(tail.context, r->row, offset, r->high, r->low);
                any |= r->high | r->low;
            }
            if (any)   // else all their keys have ended: they are equal
                Sorter{rows, nextTies}.sort(rows + run.first, spare + run.first, true,
                                            run.count, 0, ~0u);
        }
        ties.swap(nextTies);
    }
}
