// Big5 (code page 950) bytes, for every room of the platform: a double-byte character is a lead
// byte 0x81..0xFE and the byte after it, whatever that byte is (0x5C and letters included), so
// no byte-wise test of a separator, a letter or a cut may fall on a trail byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace w16 {

inline bool isBig5Lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// A byte that Big5 allows after a lead byte.
inline bool isBig5Trail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE); }
// Bytes of the character at p, 2 for a lead byte with a byte after it within available, else 1.
inline size_t big5CharLength(const char* p, size_t available) {
    return available >= 2 && isBig5Lead((unsigned char)p[0]) ? 2 : 1;
}
// Upper-cases ASCII letters only, stepping over the trail byte of every double-byte character.
std::string dosUpper(const std::string& s);
// Case-insensitive comparison of two names in Big5 bytes (trail bytes compared exactly).
bool dosNameEqual(const std::string& a, const std::string& b);

// Big5 <-> UTF-8 at the platform's edges (glibc's iconv "CP950": it has the euro at A3E1, and
// bytes ending in 0x5C such as 許 B35C round-trip). What has no equivalent is counted in
// unconvertible: a character with no Big5 form is left out, a Big5 byte or pair with no Unicode
// one becomes U+FFFD. Neither is ever replaced by an ASCII letter that could be read as typed.
std::string big5ToUtf8(std::string_view big5, int* unconvertible = nullptr);
std::string utf8ToBig5(std::string_view utf8, int* unconvertible = nullptr);

}  // namespace w16
