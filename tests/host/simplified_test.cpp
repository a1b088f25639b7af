// Text from the host as the programs take it: which text reads as Simplified and is made
// Traditional by phrase, which stays as typed, and what is left out because Big5 lacks it. The
// table of cases of the rule in platform/host/simplified.cpp, each with its reason.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "testroot.h"

namespace {

class HostText : public ::testing::Test {
protected:
    void SetUp() override { w16test::freshRoot(); }
};

TEST_F(HostText, SimplifiedIsMadeTraditionalByPhraseAndTraditionalStaysAsTyped) {
    struct Case {
        const char* typed;
        const char* taken;   // UTF-8 of the Big5 the program gets
        int dropped;
        const char* why;
    } cases[] = {
        {"以后", "以後", 0, "Big5 has both characters, but the phrase is written so only in Simplified"},
        {"然后", "然後", 0, "the same"},
        {"最后", "最後", 0, "the same"},
        {"里面", "裡面", 0, "the phrase; Taiwan's form of 裏"},
        {"后来", "後來", 0, "the phrase"},
        {"头发", "頭髮", 0, "头 has no Big5 form; 发 becomes 髮 by the phrase, not 發"},
        {"发现", "發現", 0, "the same character by another phrase"},
        {"苹果", "蘋果", 0, "苹 is Big5's rare duckweed; the phrase is the apple"},
        {"苹", "蘋", 0, "typed alone (a key of its own): Big5 has 苹 only among its rare characters"},
        {"苹果后", "蘋果後", 0, "Simplified throughout: the phrase decides, then 后 after it"},
        {"我以后去台北", "我以後去臺北", 0, "a Simplified sentence is converted whole"},
        {"软件", "軟件", 0, "characters only: s2twp would give another word (軟體)"},
        {"鼠标", "鼠標", 0, "the same (s2twp: 滑鼠)"},
        {"台北", "台北", 0, "台 is Traditional writing's as much as 臺"},
        {"皇后", "皇后", 0, "the empress: the phrase table keeps it"},
        {"后", "后", 0, "a common Traditional character alone: only a phrase says it is Simplified"},
        {"蘋果后", "蘋果后", 0, "蘋 is Traditional only: a Traditional writer typed it"},
        {"後來", "後來", 0, "already Traditional"},
        {"蘋果", "蘋果", 0, "already Traditional"},
        {"apple", "apple", 0, "ASCII"},
        {"\xf0\xa0\x80\x80", "", 1, "𠀀 has no Big5 form, in no conversion: left out"},
        {"\xf0\xa0\x80\x80蘋果", "蘋果", 1, "the rest is kept"},
        {"\xe3\x81\x82", "", 1, "あ: no Traditional form either"},
        {"头\xf0\x9f\x98\x80", "頭", 1, "converted, and the emoji left out"},
    };
    for (const Case& c : cases) {
        int dropped = -1;
        std::string big5 = w16host::hostTextToBig5(c.typed, &dropped);
        EXPECT_EQ(w16host::big5ToUtf8(big5), c.taken) << c.typed << ": " << c.why;
        EXPECT_EQ(dropped, c.dropped) << c.typed << ": " << c.why;
    }
}

TEST_F(HostText, APrefixEndsOnACharacterBoundary) {
    struct Case {
        std::string text;
        size_t max;
        size_t kept;
    } cases[] = {
        {"abc", 10, 3},
        {"abc", 3, 3},
        {"ab蘋", 4, 2},   // 蘋 is three bytes: not cut in two
        {"ab蘋", 5, 5},
        {"蘋蘋", 4, 3},
        {"\xf0\xa0\x80\x80x", 3, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w16host::hostTextPrefix(c.text, c.max).size(), c.kept) << c.text << " " << c.max;
    // A clipboard larger than the bound: only its start is converted, and the start is whole.
    std::string large;
    while (large.size() < 3 * w16host::kHostTextMax) large += "以后头发";
    std::string_view start = w16host::hostTextPrefix(large);
    EXPECT_LE(start.size(), w16host::kHostTextMax);
    EXPECT_GT(start.size(), w16host::kHostTextMax - 4);
    int dropped = -1;
    EXPECT_EQ(w16host::big5ToUtf8(w16host::hostTextToBig5(start, &dropped)).substr(0, 12), "以後頭髮");
    EXPECT_EQ(dropped, 0);
}

}  // namespace
