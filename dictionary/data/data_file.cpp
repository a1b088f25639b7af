#include "data/data_file.h"

#include <cstdint>
#include <cstring>

namespace {

// A run read from one end lands reversed at the other.
template <typename Word>
Word load(const char* p) {
    Word v;
    memcpy(&v, p, sizeof v);
    return v;
}
template <typename Word>
void store(char* p, Word v) { memcpy(p, &v, sizeof v); }
uint64_t reversed(uint64_t v) { return __builtin_bswap64(v); }
uint32_t reversed(uint32_t v) { return __builtin_bswap32(v); }
uint16_t reversed(uint16_t v) { return __builtin_bswap16(v); }

// Reverses and XORs the bytes from i to j (j - i + 1 of them, at least one and at most twice the
// word) with one word from each end. Where the two words overlap, both put the same bytes there.
template <typename Word>
void turnEnds(char* line, int i, int j) {
    const Word key = (Word)(0x0101010101010101ull * scrambleKey);
    Word front = load<Word>(line + i), back = load<Word>(line + j + 1 - (int)sizeof(Word));
    store<Word>(line + i, reversed(back) ^ key);
    store<Word>(line + j + 1 - (int)sizeof(Word), reversed(front) ^ key);
}

}  // namespace

int descrambleLine(char* line) {
    int length = (int)strlen(line);
    int body = (length > 0 && line[length - 1] == '\n') ? length - 1 : length;
    // Reversed and XORed in one pass, eight bytes from each end at a time while sixteen are left
    // between them, then the rest with one pair of words as wide as it allows (no byte loop).
    int i = 0, j = body - 1;
    for (; j - i + 1 >= 16; i += 8, j -= 8) turnEnds<uint64_t>(line, i, j);
    const int left = j - i + 1;
    if (left >= 8) turnEnds<uint64_t>(line, i, j);
    else if (left >= 4) turnEnds<uint32_t>(line, i, j);
    else if (left >= 2) turnEnds<uint16_t>(line, i, j);
    else if (left == 1) line[i] = (char)(line[i] ^ scrambleKey);
    return length;
}

namespace {

bool isBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// The end of the field from p on: its '#', LF or the end of the text.
const char* fieldEnd(const char* p) { return p + strcspn(p, "#\n"); }

}  // namespace

bool parseDataLine(const char* line, DataLine& out) {
    if (isBlank((unsigned char)line[0])) return false;
    const char* p = fieldEnd(line);
    out.english = line;
    out.englishLength = (size_t)(p - line);
    if (*p != '#') return false;
    p++;
    // Blanks after the '#' are passed over; the Big5 bytes never fall at or below 0x20.
    while (*p && *p != '\n' && (unsigned char)*p <= 0x20) p++;
    if (*p == 0 || *p == '\n') return false;
    const char* chinese = p;
    p = fieldEnd(p);
    out.chinese = chinese;
    out.chineseLength = (size_t)(p - chinese);
    return true;
}
