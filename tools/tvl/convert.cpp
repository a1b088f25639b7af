#include "convert.h"

#include "w16codepage.h"

// The platform's own conversion at its edges; the tool refuses what it would have to replace.
bool utf8ToBig5(const std::string& text, std::string& out) {
    int unconvertible = 0;
    out = w16::utf8ToBig5(text, &unconvertible);
    return unconvertible == 0;
}

bool big5ToUtf8(const std::string& text, std::string& out) {
    int unconvertible = 0;
    out = w16::big5ToUtf8(text, &unconvertible);
    return unconvertible == 0;
}
