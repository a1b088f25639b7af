// The LZHUF encoder that makes the installation disk's compressed files: the same parameters and
// model as the installer's decoder, with a binary search tree over the ring for the longest match.
#pragma once

#include <cstddef>
#include <vector>

// Appends the compressed form of data[0..size) to out: the 4-byte little-endian length, then
// the bit stream (most significant bit first, the last byte padded with zero bits). False, and
// nothing appended, when the length does not fit in 32 bits.
bool compressBytes(const unsigned char* data, size_t size, std::vector<unsigned char>& out);
