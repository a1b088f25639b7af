// The host's spelling of a DOS name: programs name files in Big5, the host's file managers show
// UTF-8. A name converts whole or not at all, so that a Big5 name with no Unicode form keeps
// its bytes instead of losing characters to '?'.
#include <iconv.h>

#include <mutex>

#include "kernel_internal.h"

namespace w16 {

namespace {

bool allAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// All of `in` through a converter from `from` to `to`; false when any of it has no equivalent
// or is not well formed.
bool convertWhole(const char* to, const char* from, const std::string& in, std::string& out) {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    iconv_t h = iconv_open(to, from);
    if (h == (iconv_t)-1) return false;
    // A name is at most a few hundred bytes; four bytes of UTF-8 per Big5 byte is plenty.
    std::string buf(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char* dst = buf.data();
    size_t room = buf.size();
    bool ok = iconv(h, &src, &left, &dst, &room) != (size_t)-1 && left == 0 &&
              iconv(h, nullptr, nullptr, &dst, &room) != (size_t)-1;
    iconv_close(h);
    if (ok) out.assign(buf.data(), dst - buf.data());
    return ok;
}

}  // namespace

std::string hostNameOf(const std::string& dosName) {
    std::string utf8;
    if (allAscii(dosName) || !convertWhole("UTF-8", "CP950", dosName, utf8)) return dosName;
    return utf8;
}

std::string dosNameOf(const std::string& hostName) {
    std::string big5;
    // A UTF-8 name whose characters all have a Big5 form; anything else is Big5 bytes already
    // (an earlier version's name) or a host name the programs see as it is.
    if (allAscii(hostName) || !convertWhole("CP950", "UTF-8", hostName, big5)) return hostName;
    return big5;
}

}  // namespace w16
