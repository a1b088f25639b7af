// The kernel's string helpers, aware of Big5 double-byte characters (lead bytes 0x81-0xFE):
// case changes touch ASCII letters only and never a trail byte.
#include <cstdint>
#include <cstring>

#include "kernel_internal.h"

namespace {

int foldAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
    if (!dst) return nullptr;
    strcpy(dst, src ? src : "");
    return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
    if (!dst) return nullptr;
    strcat(dst, src ? src : "");
    return dst;
}

int lstrlen(LPCSTR s) { return s ? (int)strlen(s) : 0; }

int lstrcmp(LPCSTR a, LPCSTR b) {
    int r = strcmp(a ? a : "", b ? b : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    const unsigned char* p = (const unsigned char*)(a ? a : "");
    const unsigned char* q = (const unsigned char*)(b ? b : "");
    for (;;) {
        bool dbcs = w16::isBig5Lead(*p) && p[1] && *p == *q;
        int x = dbcs ? *p : foldAscii(*p), y = dbcs ? *q : foldAscii(*q);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
        if (dbcs) {
            // The trail bytes compare exactly.
            ++p, ++q;
            if (*p != *q) return *p < *q ? -1 : 1;
            if (!*p) return 0;
        }
        ++p, ++q;
    }
}

namespace {

// Turns every ASCII letter from first to first + 25 into the other case, passing over double-byte
// characters whole. Eight bytes at a time while they are all below 0x80 (a byte at a time around
// any other): a byte of the range gets its 0x20 bit turned, found with no carry between bytes.
// The last few bytes behind such a word go with the eight that end the text, which it overlaps:
// its bytes are turned already and out of the range.
void turnLetters(unsigned char* s, unsigned char first) {
    const size_t n = strlen((const char*)s);
    const uint64_t ones = 0x0101010101010101ull, highs = 0x80 * ones;
    const uint64_t fromFirst = (0x80 - first) * ones, pastLast = (0x80 - first - 26) * ones;
    auto plainWord = [&](size_t at) {
        uint64_t w;
        memcpy(&w, s + at, 8);
        if (w & highs) return false;
        w ^= ((w + fromFirst) & ~(w + pastLast) & highs) >> 2;
        memcpy(s + at, &w, 8);
        return true;
    };
    size_t i = 0;
    bool afterWord = false;
    while (i < n) {
        if (i + 8 <= n && plainWord(i)) {
            i += 8;
            afterWord = true;
            continue;
        }
        if (afterWord && i + 8 > n && plainWord(n - 8)) return;
        afterWord = false;
        if (w16::isBig5Lead(s[i]) && s[i + 1]) {
            i += 2;
        } else {
            if (s[i] >= first && s[i] < first + 26) s[i] ^= 0x20;
            i++;
        }
    }
}

}  // namespace

// A pointer whose high part is zero carries one character in its low byte, as on the real
// platform: the converted character comes back the same way.
LPSTR AnsiUpper(LPSTR s) {
    if ((uintptr_t)s <= 0xFFFF) {
        unsigned char c = (unsigned char)(uintptr_t)s;
        return (LPSTR)(uintptr_t)(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    turnLetters((unsigned char*)s, 'a');
    return s;
}

LPSTR AnsiLower(LPSTR s) {
    if ((uintptr_t)s <= 0xFFFF) {
        unsigned char c = (unsigned char)(uintptr_t)s;
        return (LPSTR)(uintptr_t)(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    turnLetters((unsigned char*)s, 'A');
    return s;
}

BOOL IsDBCSLeadByte(BYTE b) { return w16::isBig5Lead(b); }

LPSTR AnsiNext(LPCSTR p) {
    if (!p || !*p) return (LPSTR)p;
    if (w16::isBig5Lead((unsigned char)*p) && p[1]) return (LPSTR)(p + 2);
    return (LPSTR)(p + 1);
}

// Walks from the start, since a trail byte may look like a lead byte.
LPSTR AnsiPrev(LPCSTR start, LPCSTR p) {
    if (!start || !p || p <= start) return (LPSTR)start;
    LPCSTR q = start;
    for (;;) {
        LPCSTR next = AnsiNext(q);
        if (next >= p || next == q) return (LPSTR)q;
        q = next;
    }
}
