// Sorting rows by a key of bytes of any length, of which each row carries the first sixteen.
#pragma once

#include <cstddef>
#include <cstdint>

struct KeyedRow {
    uint64_t high, low;   // sixteen bytes of the key, the first in the top byte of high
    uint32_t row;
};

// How rows are told apart beyond the bytes they carry. more gives the sixteen bytes of row's key
// from byte offset on (offset 16, 32, 48), for rows whose bytes before it are equal; rows whose
// further bytes are all zero are equal (their keys have ended). prefetch is told of a row whose
// bytes more will be asked for soon. compare orders two rows whose first 64 bytes are equal, as
// their keys' bytes do (less than, equal to or above 0).
struct KeyTail {
    void (*more)(const void* context, uint32_t row, size_t offset, uint64_t& high, uint64_t& low);
    void (*prefetch)(const void* context, uint32_t row, size_t offset);
    int (*compare)(const void* context, uint32_t a, uint32_t b);
    const void* context;
};

// Orders rows[0..count-1] by their keys, rows of equal keys in no particular order, with
// spare[0..count-1] for its passes. Of the sixteen bytes the rows carry, only those flagged in
// varying (bit b for byte b) differ.
void sortByKeyBytes(KeyedRow* rows, KeyedRow* spare, uint32_t count, uint32_t varying,
                    const KeyTail& tail);
