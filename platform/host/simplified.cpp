// Simplified Chinese from the host made Traditional before it becomes Big5, through OpenCC (its
// phrases first, so that 头发 is 頭髮 and 发现 發現).
//
// Which text is Simplified: one with a character Big5 lacks (说, 发), or one with a Simplified
// form that Big5 has only among its rare characters (苹, the 蘋 of 苹果, is Big5's duckweed),
// provided no character of it is Traditional alone. Text a Traditional writer types stays as
// typed: 台北 and 后 are common Big5 characters, and 蘋果后 holds 蘋.
#include <opencc.h>

#include <algorithm>
#include <mutex>

#include "host/host.h"

namespace w16host {

namespace {

std::mutex g_lock;

// A converter, opened on first use; null when OpenCC has no configuration here.
opencc_t open(const char* config) {
    opencc_t h = opencc_open(config);
    return h == (opencc_t)-1 ? nullptr : h;
}

std::string convert(opencc_t od, std::string_view utf8) {
    if (!od) return std::string(utf8);
    char* converted = opencc_convert_utf8(od, utf8.data(), utf8.size());
    if (!converted) return std::string(utf8);
    std::string out = converted;
    opencc_convert_utf8_free(converted);
    return out;
}

std::string toTraditional(std::string_view utf8) {
    static opencc_t od = open("s2tw.json");
    return convert(od, utf8);
}

std::string toSimplified(std::string_view utf8) {
    static opencc_t od = open("t2s.json");
    return convert(od, utf8);
}

size_t utf8Length(unsigned char c) { return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

// Big5 puts its less frequent characters from C9 40 on.
constexpr unsigned kRareBig5 = 0xC940;

// A character that OpenCC makes Traditional and that Big5 has only among its rare ones.
bool hasRareSimplifiedForm(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        size_t n = std::min(utf8Length((unsigned char)utf8[i]), utf8.size() - i);
        std::string_view ch = utf8.substr(i, n);
        i += n;
        if (n < 3) continue;
        std::string big5 = utf8ToBig5(ch);
        unsigned code = big5.size() == 2 ? ((unsigned char)big5[0] << 8 | (unsigned char)big5[1]) : 0;
        if (code >= kRareBig5 && toTraditional(ch) != ch) return true;
    }
    return false;
}

}  // namespace

std::string hostTextToBig5(std::string_view utf8) {
    int missing = 0;
    std::string big5 = utf8ToBig5(utf8, &missing);
    bool ascii = true;
    for (unsigned char c : utf8) ascii = ascii && c < 0x80;
    if (ascii) return big5;
    std::lock_guard<std::mutex> guard(g_lock);
    bool simplified = missing > 0 ||
                      (hasRareSimplifiedForm(utf8) && toSimplified(utf8) == utf8);
    return simplified ? utf8ToBig5(toTraditional(utf8)) : big5;
}

}  // namespace w16host
