// Text from the host made Big5: Simplified Chinese made Traditional first, through OpenCC's
// Simplified-to-Traditional (Taiwan) conversion, phrase by phrase (以后 以後, 头发 頭髮, 里面
// 裡面). s2tw and not s2twp: s2twp also swaps words for the ones Taiwan uses (鼠标 滑鼠, 内存
// 記憶體, 信息 資訊), and the person looks up the word typed, whose entry holds that word.
//
// Which text reads as Simplified, and so is converted (tests/host/simplified_test.cpp has the
// table of cases, each with its reason):
// - one with a character Big5 lacks (头, 说): as typed it cannot be kept whole;
// - otherwise, none that holds a character only Traditional writing uses (蘋, 後): a
//   Traditional writer typed it (蘋果后, 後來);
// - otherwise, one that OpenCC's phrase table alone changes (以后, 然后, 最后, 里面, 苹果):
//   the characters are Big5's too, but the phrase is written so only in Simplified; or one
//   with a character OpenCC changes that Big5 has only among its rare ones (苹, Big5's
//   duckweed, typed alone). A change by the character table of a common character is not
//   enough: 后 and 里 are Traditional characters of their own (皇后, a lone 后). 台 never
//   counts: Traditional writing uses it as much as 臺 (台北 stays as typed).
#include <opencc.h>
#include <opencc/Config.hpp>
#include <opencc/Converter.hpp>

#include <algorithm>
#include <memory>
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

// OpenCC's Simplified-to-Traditional phrases alone, without its table of single characters.
std::string byPhrases(std::string_view utf8) {
    static opencc::ConverterPtr phrases = []() -> opencc::ConverterPtr {
        try {
            opencc::Config config;
            return config.NewFromString(
                R"({"name": "phrases", "segmentation": {"type": "mmseg",
                     "dict": {"type": "ocd2", "file": "STPhrases.ocd2"}},
                    "conversion_chain": [{"dict": {"type": "ocd2", "file": "STPhrases.ocd2"}}]})",
                "");
        } catch (...) {
            return nullptr;
        }
    }();
    if (!phrases) return std::string(utf8);
    try {
        return phrases->Convert(std::string(utf8));
    } catch (...) {
        return std::string(utf8);
    }
}

size_t utf8Length(unsigned char c) { return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

// Characters that Traditional writing uses as they are, though OpenCC's tables change them.
bool traditionalAsWell(std::string_view ch) { return ch == "台"; }

// Calls changed(a, b) for each character a of typed that stands as b in converted; false when
// the two do not line up character for character. True as soon as changed is.
template <class Changed>
bool anyChanged(std::string_view typed, std::string_view converted, Changed changed) {
    size_t i = 0, j = 0;
    while (i < typed.size() && j < converted.size()) {
        size_t n = std::min(utf8Length((unsigned char)typed[i]), typed.size() - i);
        size_t m = std::min(utf8Length((unsigned char)converted[j]), converted.size() - j);
        std::string_view a = typed.substr(i, n), b = converted.substr(j, m);
        if (a != b && !traditionalAsWell(a) && changed(a)) return true;
        i += n;
        j += m;
    }
    return false;
}

// Big5 puts its less frequent characters from C9 40 on.
constexpr unsigned kRareBig5 = 0xC940;

bool rareInBig5(std::string_view ch) {
    std::string big5 = utf8ToBig5(ch);
    unsigned code = big5.size() == 2 ? ((unsigned char)big5[0] << 8 | (unsigned char)big5[1]) : 0;
    return code >= kRareBig5;
}

// typed as OpenCC's s2tw gives it (traditional), or as typed when it does not read as
// Simplified.
bool readsAsSimplified(std::string_view typed, int missing, const std::string& traditional) {
    if (missing > 0) return true;
    if (traditional == typed || toSimplified(typed) != typed) return false;
    std::string phrases = byPhrases(typed);
    return anyChanged(typed, phrases, [](std::string_view) { return true; }) ||
           anyChanged(typed, traditional, rareInBig5);
}

}  // namespace

std::string_view hostTextPrefix(std::string_view utf8, size_t max) {
    if (utf8.size() <= max) return utf8;
    size_t cut = max;
    // Back to the first byte of the character the cut falls in.
    while (cut > 0 && ((unsigned char)utf8[cut] & 0xC0) == 0x80) --cut;
    return utf8.substr(0, cut);
}

std::string hostTextToBig5(std::string_view utf8, int* dropped) {
    int missing = 0;
    std::string big5 = utf8ToBig5(utf8, &missing);
    if (dropped) *dropped = missing;
    bool ascii = true;
    for (unsigned char c : utf8) ascii = ascii && c < 0x80;
    if (ascii) return big5;
    std::lock_guard<std::mutex> guard(g_lock);
    std::string traditional = toTraditional(utf8);
    if (!readsAsSimplified(utf8, missing, traditional)) return big5;
    return utf8ToBig5(traditional, dropped);
}

}  // namespace w16host
