#include "convert.h"

#include <iconv.h>

#include <cerrno>

namespace {

bool asciiOnly(const std::string& text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

bool convert(iconv_t cd, const std::string& text, std::string& out) {
    out.clear();
    // ASCII is the same in both encodings, and most of a dictionary's English is ASCII.
    if (asciiOnly(text)) {
        out = text;
        return true;
    }
    if (cd == (iconv_t)-1) return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);   // back to the initial state
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char buffer[1024];
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, (size_t)(dst - buffer));
        if (r == (size_t)-1 && errno != E2BIG) return false;
    }
    return true;
}

}  // namespace

// glibc's CP950 is the right Big5 table (it has the euro sign at A3E1; BIG5-HKSCS does not).
// One descriptor for each direction, opened at the first use and kept: opening one costs more
// than converting a short line.
bool utf8ToBig5(const std::string& text, std::string& out) {
    static const iconv_t cd = iconv_open("CP950", "UTF-8");
    return convert(cd, text, out);
}

bool big5ToUtf8(const std::string& text, std::string& out) {
    static const iconv_t cd = iconv_open("UTF-8", "CP950");
    return convert(cd, text, out);
}
