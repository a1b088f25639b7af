// Sorting rows by a key of bytes of any length, of which each row carries the first twenty.
#pragma once

#include <cstddef>
#include <cstdint>

// 24 bytes: the key's first four bytes in head (the first in its top byte), the next sixteen in
// high and low.
struct KeyedRow {
    uint64_t high, low;
    uint32_t head, row;
};

enum { CARRIED_KEY_BYTES = 20 };

// The bits a set of rows' carried bytes all have and those any of them has: where they differ.
struct KeySpread {
    uint64_t anyHigh = 0, allHigh = ~0ull, anyLow = 0, allLow = ~0ull;
    uint32_t anyHead = 0, allHead = ~0u;
    void add(const KeyedRow& r) {
        anyHigh |= r.high, allHigh &= r.high, anyLow |= r.low, allLow &= r.low;
        anyHead |= r.head, allHead &= r.head;
    }
    void add(const KeySpread& s) {
        anyHigh |= s.anyHigh, allHigh &= s.allHigh, anyLow |= s.anyLow, allLow &= s.allLow;
        anyHead |= s.anyHead, allHead &= s.allHead;
    }
};

// How rows are told apart beyond the bytes they carry. more gives the sixteen bytes of row's key
// from byte offset on (offset 20, 36, 52), for rows whose bytes before it are equal; rows whose
// further bytes are all zero are equal (their keys have ended). prefetch is told of a row whose
// bytes more will be asked for soon. compare orders two rows whose first 68 bytes are equal, as
// their keys' bytes do (less than, equal to or above 0).
struct KeyTail {
    void (*more)(const void* context, uint32_t row, size_t offset, uint64_t& high, uint64_t& low);
    void (*prefetch)(const void* context, uint32_t row, size_t offset);
    int (*compare)(const void* context, uint32_t a, uint32_t b);
    const void* context;
};

// Orders rows[0..count-1] by their keys, rows of equal keys in no particular order, with
// spare[0..count-1] for its passes. spread is that of the rows' carried bytes. Up to threads
// threads (the caller's one of them) share a large sort; tail is called from each.
void sortByKeyBytes(KeyedRow* rows, KeyedRow* spare, uint32_t count, const KeySpread& spread,
                    const KeyTail& tail, unsigned threads);
