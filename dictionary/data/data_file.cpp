#include "data/data_file.h"

#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "windows.h"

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

namespace {

// The decimal digits of a third field, from its first byte on (byte(k) gives plain byte k, up
// to end); anything else in the field counts as no number.
template <typename Byte>
unsigned long readCommonness(Byte byte, size_t k, size_t end) {
    unsigned long n = 0;
    for (; k < end; k++) {
        const unsigned char c = byte(k);
        if (c == '#' || c == '\n' || c == 0) break;
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
        if (n > COMMONNESS_LIMIT) n = COMMONNESS_LIMIT;
    }
    return n;
}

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
    out.commonness = *p == '#' ? readCommonness([p](size_t k) { return (unsigned char)p[1 + k]; },
                                                0, strlen(p + 1))
                               : 0;
    return true;
}

namespace {

#ifndef __SSE2__
constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x80 * ones;

// The high bit of each byte of w that is zero. Borrows can mark bytes above the lowest zero
// byte too, never one below it, so the lowest mark is exact.
uint64_t zeroBytes(uint64_t w) { return (w - ones) & ~w & highs; }
uint64_t fieldStops(uint64_t w) {
    return zeroBytes(w) | zeroBytes(w ^ ('#' * ones)) | zeroBytes(w ^ ('\n' * ones));
}
#endif

// A stored line body seen from its end: plain byte k is end[-1 - k] turned with the key.
struct StoredBody {
    const char* end;
    size_t length;
    unsigned char byte(size_t k) const { return (unsigned char)(end[-1 - (ptrdiff_t)k] ^ scrambleKey); }
#ifdef __SSE2__
    // Plain bytes k to k + 15; those past the body come from in front of the line. Reversed as
    // four words, their halves and their bytes.
    __m128i block(size_t k) const {
        __m128i v = _mm_loadu_si128((const __m128i*)(end - k - 16));
        v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
        v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        return _mm_xor_si128(v, _mm_set1_epi8((char)scrambleKey));
    }
#else
    // Plain bytes k to k + 7, the same way.
    uint64_t word(size_t k) const {
        return reversed(load<uint64_t>(end - k - 8)) ^ (scrambleKey * ones);
    }
#endif
};

bool endsField(unsigned char c) { return c == '#' || c == '\n' || c == 0; }

// Descrambles into plain the field that starts at from and returns its end (its '#', LF, NUL or
// the end of the body). With lower, its letters become small sixteen at a time (eight where the
// processor has no such instructions) while the bytes are ASCII; from a run with any other byte
// on, a character at a time. Bytes behind the field's end may be written too.
size_t scanField(const StoredBody& body, size_t from, char* plain, bool lower) {
    size_t k = from;
#ifdef __SSE2__
    const __m128i hash = _mm_set1_epi8('#'), lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    const __m128i belowA = _mm_set1_epi8('A' - 1), pastZ = _mm_set1_epi8('Z' + 1);
    const __m128i small = _mm_set1_epi8(0x20);
    for (; k < body.length; k += 16) {
        __m128i v = body.block(k);
        unsigned stops = (unsigned)_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, hash), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, zero)));
        if (body.length - k < 16) stops |= 1u << (body.length - k);
        const unsigned before = stops ? (stops & (0 - stops)) - 1 : 0xFFFF;
        if (lower) {
            // A byte of 0x80 or above: the careful way below. Compared as signed, such a byte is
            // never a capital.
            if ((unsigned)_mm_movemask_epi8(v) & before) break;
            const __m128i capitals = _mm_and_si128(_mm_cmpgt_epi8(v, belowA), _mm_cmplt_epi8(v, pastZ));
            v = _mm_xor_si128(v, _mm_and_si128(capitals, small));
        }
        _mm_storeu_si128((__m128i*)(plain + k), v);
        if (stops) return k + (size_t)__builtin_ctz(stops);
    }
#else
    const uint64_t fromA = (0x80 - 'A') * ones, pastZ = (0x80 - 'Z' - 1) * ones;
    for (; k < body.length; k += 8) {
        uint64_t w = body.word(k);
        uint64_t stops = fieldStops(w);
        if (body.length - k < 8) stops |= highs << (8 * (body.length - k));
        const uint64_t before = stops ? ((stops & (0 - stops)) - 1) & highs : highs;
        if (lower) {
            if (w & before) break;   // a byte of 0x80 or above: the careful way below
            w ^= ((w + fromA) & ~(w + pastZ) & before) >> 2;
        }
        store<uint64_t>(plain + k, w);
        if (stops) return k + (size_t)(__builtin_ctzll(stops) >> 3);
    }
#endif
    if (k >= body.length) return body.length;
    // k is a character boundary: every byte before it is ASCII.
    size_t last = k;
    for (unsigned char c; last < body.length && !endsField(c = body.byte(last)); last++)
        plain[last] = (char)c;
    while (k < last) {
        const unsigned char c = (unsigned char)plain[k];
        if (IsDBCSLeadByte(c)) {   // a lead byte last in the field has nothing to pass over
            k += 2;
            continue;
        }
        if (c >= 'A' && c <= 'Z') plain[k] = (char)(c ^ 0x20);
        k++;
    }
    return last;
}

}  // namespace

bool readStoredLine(const char* line, size_t length, char* plain, DataLine& out) {
    if (length > 0 && line[length - 1] == '\n') length--;
    const StoredBody body{line + length, length};
    if (length == 0 || isBlank(body.byte(0))) return false;
    const size_t englishEnd = scanField(body, 0, plain, true);
    if (englishEnd == length || body.byte(englishEnd) != '#') return false;
    size_t chinese = englishEnd + 1;
    unsigned char c = 0;
    while (chinese < length && !endsField(c = body.byte(chinese)) && c <= 0x20) chinese++;
    if (chinese == length || c == 0 || c == '\n') return false;
    out.english = plain;
    out.englishLength = englishEnd;
    out.chinese = plain + chinese;
    const size_t chineseEnd = scanField(body, chinese, plain, false);
    out.chineseLength = chineseEnd - chinese;
    out.commonness = chineseEnd < length && body.byte(chineseEnd) == '#'
                         ? readCommonness([&body](size_t k) { return body.byte(k); },
                                          chineseEnd + 1, length)
                         : 0;
    return true;
}
