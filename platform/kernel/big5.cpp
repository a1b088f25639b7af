#include "kernel/big5.h"

namespace w16 {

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
