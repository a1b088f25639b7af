// wsprintf and wvsprintf with the 16-bit semantics of the real platform: plain %d %u %x are
// 16-bit values, the l forms 32-bit; output is bounded to 1024 bytes, terminator included.
// MulDiv as well, which rounds as Windows rounds.
#include <cstdint>
#include <cstring>

#include "windows.h"

namespace {

// Turns a format string and its arguments into text in the caller's buffer, and scales integers
// through a 64-bit product. wsprintf only wraps its arguments for wvsprintf, which reads one
// conversion at a time. Numbers pass through number into a local digit buffer, then emit adds the
// padding, and every character reaches the output through Out::put, which holds the one length
// limit.
const int kLimit = 1024;

struct Out {
    char* buf;
    int n = 0;
    // Characters past the limit are dropped silently and n stops at 1023, which leaves room for
    // the terminator that wvsprintf writes at buf[n].
    void put(char c) {
        if (n < kLimit - 1) buf[n++] = c;
    }
};

// The fill is worked out before the sign is split off, so -5 with width 5 and zero padding has a
// fill of 3 and gives "-0005".
void emit(Out& out, const char* text, int len, bool left, char pad, int width) {
    int fill = width > len ? width - len : 0;
    // Zero padding goes after the sign.
    if (!left && pad == '0' && len > 0 && text[0] == '-') {
        out.put('-');
        ++text;
        --len;
    }
    if (!left)
        for (int i = 0; i < fill; ++i) out.put(pad);
    for (int i = 0; i < len; ++i) out.put(text[i]);
    if (left)
        for (int i = 0; i < fill; ++i) out.put(' ');
}

int number(char* digits, uint32_t value, unsigned base, bool upper, int precision) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char rev[16];
    int n = 0;
    // Digits come out lowest first and are reversed below. The test sits at the end so that 0
    // still yields one digit.
    do {
        rev[n++] = set[value % base];
        value /= base;
    } while (value);
    int len = 0;
    for (int i = n; i < precision && len < 40; ++i) digits[len++] = '0';
    while (n) digits[len++] = rev[--n];
    return len;
}

}  // namespace

int wvsprintf(LPSTR outBuf, LPCSTR format, va_list args) {
    if (!outBuf) return 0;
    Out out{outBuf};
    va_list ap;
    // Reading from a copy leaves the caller's own list to be ended by the caller, as wsprintf
    // does.
    va_copy(ap, args);
    for (const char* f = format ? format : ""; *f; ++f) {
        if (*f != '%') {
            out.put(*f);
            continue;
        }
        ++f;
        bool left = false, alt = false;
        char pad = ' ';
        for (;; ++f) {
            if (*f == '-') left = true;
            else if (*f == '0') pad = '0';
            else if (*f == '#') alt = true;
            else break;
        }
        int width = 0;
        while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
        int precision = -1;
        if (*f == '.') {
            precision = 0;
            ++f;
            while (*f >= '0' && *f <= '9') precision = precision * 10 + (*f++ - '0');
        }
        bool isLong = false;
        if (*f == 'l' || *f == 'L') isLong = true, ++f;
        else if (*f == 'h') ++f;
        if (left) pad = ' ';
        char digits[48];
        switch (*f) {
            case 's': {
                const char* s = va_arg(ap, const char*);
                if (!s) s = "(null)";
                int len = (int)strlen(s);
                // Precision can only shorten a string: "%.3s" of "shell" gives "she". The length
                // is measured first, so the argument needs its terminator even then.
                if (precision >= 0 && precision < len) len = precision;
                emit(out, s, len, left, pad, width);
                break;
            }
            case 'c': {
                char c = (char)va_arg(ap, int);
                emit(out, &c, 1, left, pad, width);
                break;
            }
            case 'd':
            case 'i': {
                // The plain form keeps the low 16 bits and extends their sign, so 40000 prints as
                // -25536; %u below prints -1 as 65535.
                int32_t v = isLong ? (int32_t)(uint32_t)(unsigned long)va_arg(ap, long)
                                   : (int32_t)(int16_t)va_arg(ap, int);
                // Negating as unsigned keeps the lowest value valid: -2147483648 becomes
                // 2147483648, which an int32_t can't hold.
                uint32_t mag = v < 0 ? (uint32_t)0 - (uint32_t)v : (uint32_t)v;
                int len = 0;
                if (v < 0) digits[len++] = '-';
                len += number(digits + len, mag, 10, false, precision);
                emit(out, digits, len, left, pad, width);
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                uint32_t v = isLong ? (uint32_t)(unsigned long)va_arg(ap, long)
                                    : (uint32_t)(uint16_t)va_arg(ap, int);
                int len = 0;
                if (alt && *f != 'u' && v) {
                    digits[len++] = '0';
                    digits[len++] = *f;
                }
                len += number(digits + len, v, *f == 'u' ? 10 : 16, *f == 'X', precision);
                emit(out, digits, len, left, pad, width);
                break;
            }
            case '\0':
                // Steps back so that the loop's own ++f lands on the terminator and ends the loop
                // instead of passing it.
                --f;   // a lone % at the end
                break;
            default:
                // No argument is consumed here, so the next conversion gets the one still waiting.
                out.put(*f);   // not a conversion: the character itself, so "%%" gives "%"
                break;
        }
    }
    va_end(ap);
    out.buf[out.n] = 0;
    return out.n;
}

int wsprintf(LPSTR out, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintf(out, format, args);
    va_end(args);
    return n;
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    // Two 32-bit factors always fit in 64 bits, so only the final quotient can be out of range.
    int64_t product = (int64_t)number * numerator;
    bool negative = (product < 0) != (denominator < 0);
    uint64_t p = product < 0 ? (uint64_t)0 - (uint64_t)product : (uint64_t)product;
    uint64_t d = denominator < 0 ? (uint64_t)0 - (uint64_t)(int64_t)denominator : (uint64_t)denominator;
    // Works on magnitudes, with the sign put back last: 7 * 1 / 2 becomes (7 + 1) / 2 = 4, and -7
    // gives -4.
    uint64_t q = (p + d / 2) / d;   // halves round away from zero
    // A negative result may reach 2147483648, one more than a positive one. The -1 returned here
    // is also a possible true quotient, so callers can't tell them apart by value.
    if (q > (uint64_t)INT32_MAX + (negative ? 1 : 0)) return -1;
    return negative ? (int)(0 - (int64_t)q) : (int)q;
}
