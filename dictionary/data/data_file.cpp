#include "data/data_file.h"

#include <cstdint>
#include <cstring>

namespace {

// Eight bytes at once: a run read from one end lands reversed at the other.
uint64_t load8(const char* p) {
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}
void store8(char* p, uint64_t v) { memcpy(p, &v, 8); }

}  // namespace

int descrambleLine(char* line) {
    int length = (int)strlen(line);
    int body = (length > 0 && line[length - 1] == '\n') ? length - 1 : length;
    // Reversed and XORed in one pass, eight bytes from each end at a time while sixteen are left
    // between them, then a byte from each end; the middle byte of an odd length only XORed.
    const uint64_t key8 = 0x0101010101010101ull * scrambleKey;
    int i = 0, j = body - 1;
    for (; j - i + 1 >= 16; i += 8, j -= 8) {
        uint64_t front = load8(line + i), back = load8(line + j - 7);
        store8(line + i, __builtin_bswap64(back) ^ key8);
        store8(line + j - 7, __builtin_bswap64(front) ^ key8);
    }
    for (; i < j; i++, j--) {
        char c = line[i];
        line[i] = (char)(line[j] ^ scrambleKey);
        line[j] = (char)(c ^ scrambleKey);
    }
    if (i == j) line[i] = (char)(line[i] ^ scrambleKey);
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
