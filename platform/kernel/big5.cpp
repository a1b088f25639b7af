#include "kernel/big5.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace w16 {

namespace {

std::mutex g_lock;

iconv_t handle(const char* to, const char* from) {
    iconv_t h = iconv_open(to, from);
    return h;
}

iconv_t toUtf8() {
    static iconv_t h = handle("UTF-8", "CP950");
    return h;
}
iconv_t toBig5() {
    static iconv_t h = handle("CP950", "UTF-8");
    return h;
}

// One iconv step over [in, in + n): converts as much as it can into out. Returns the number of
// input bytes consumed and appends the output.
size_t step(iconv_t h, const char* in, size_t n, std::string& out, int* err) {
    char buf[1024];
    char* src = const_cast<char*>(in);
    size_t left = n;
    *err = 0;
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(h, &src, &left, &dst, &room);
        out.append(buf, dst - buf);
        if (r == (size_t)-1) {
            if (errno == E2BIG) continue;
            *err = errno;
            break;
        }
    }
    return n - left;
}


// Length of the UTF-8 sequence starting with c (1 for a stray byte).
size_t utf8Length(const unsigned char* p, size_t n) {
    unsigned char c = p[0];
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (len > n) return n;
    for (size_t i = 1; i < len; ++i)
        if ((p[i] & 0xC0) != 0x80) return i;
    return len;
}

// ASCII is the same in both encodings, and most text that crosses the edges is ASCII.
bool asciiOnly(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Converts all of in through h into out. Where iconv stops at a sequence it has no equivalent
// for, stand (which may be empty) takes its place (its length given by skipOf(at, left)) and the
// rest goes on from a reset state. Returns how many sequences were left out.
template <class SkipOf>
int convertAll(iconv_t h, std::string_view in, std::string& out, std::string_view stand,
               SkipOf skipOf) {
    int replaced = 0;
    iconv(h, nullptr, nullptr, nullptr, nullptr);
    const char* p = in.data();
    size_t n = in.size();
    while (n > 0) {
        int err = 0;
        size_t used = step(h, p, n, out, &err);
        p += used;
        n -= used;
        if (n == 0) break;
        size_t skip = skipOf(p, n);
        out.append(stand);
        ++replaced;
        p += skip;
        n -= skip;
        iconv(h, nullptr, nullptr, nullptr, nullptr);
    }
    return replaced;
}

}  // namespace

std::string big5ToUtf8(std::string_view big5, int* unconvertible) {
    if (unconvertible) *unconvertible = 0;
    if (asciiOnly(big5)) return std::string(big5);
    std::lock_guard<std::mutex> guard(g_lock);
    iconv_t h = toUtf8();
    if (h == (iconv_t)-1) return std::string(big5);
    std::string out;
    // A byte (or pair) with no equivalent shows as Unicode's replacement character.
    int bad = convertAll(h, big5, out, "\xEF\xBF\xBD", [](const char* p, size_t n) {
        return big5CharLength(p, n);
    });
    if (unconvertible) *unconvertible = bad;
    return out;
}

std::string utf8ToBig5(std::string_view utf8, int* unconvertible) {
    if (unconvertible) *unconvertible = 0;
    if (asciiOnly(utf8)) return std::string(utf8);
    std::lock_guard<std::mutex> guard(g_lock);
    iconv_t h = toBig5();
    if (h == (iconv_t)-1) {
        if (unconvertible) *unconvertible = 0;
        return std::string(utf8);
    }
    std::string out;
    // A character Big5 lacks is left out: no letter of ASCII is ever made up for it.
    int bad = convertAll(h, utf8, out, "", [](const char* p, size_t n) {
        return utf8Length((const unsigned char*)p, n);
    });
    if (unconvertible) *unconvertible = bad;
    return out;
}


std::string dosUpper(const std::string& s) {
    std::string out = s;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = (unsigned char)out[i];
        if (isBig5Lead(c) && i + 1 < out.size())
            ++i;
        else if (c >= 'a' && c <= 'z')
            out[i] = (char)(c - 'a' + 'A');
    }
    return out;
}

bool dosNameEqual(const std::string& a, const std::string& b) {
    return a.size() == b.size() && dosUpper(a) == dosUpper(b);
}

}  // namespace w16
