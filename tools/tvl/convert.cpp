#include "convert.h"

#include <iconv.h>

#include <cerrno>

namespace {

bool convert(const char* to, const char* from, const std::string& text, std::string& out) {
    out.clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) return false;
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    bool ok = true;
    while (inLeft > 0) {
        char buffer[1024];
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, (size_t)(dst - buffer));
        if (r == (size_t)-1 && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

}  // namespace

// glibc's CP950 is the right Big5 table (it has the euro sign at A3E1; BIG5-HKSCS does not).
bool utf8ToBig5(const std::string& text, std::string& out) {
    return convert("CP950", "UTF-8", text, out);
}

bool big5ToUtf8(const std::string& text, std::string& out) {
    return convert("UTF-8", "CP950", text, out);
}
