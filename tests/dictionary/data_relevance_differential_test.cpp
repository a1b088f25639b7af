// The find's order of relevance (search, gathering, orderFound) against the order written out
// plainly: the tier of each found row by its definition (a sense that is the query, the query as
// a whole word, the rest; Chinese: the whole text, its start), then the commonness, the length of
// the text searched (counted up to 511) and the texts byte by byte, by one comparison sort. The
// random tables are full of equal tiers, commonness, lengths and long shared beginnings, with
// senses, articles and blanks, capitals and Big5 bytes, texts longer than 511 bytes and texts at
// the end of a page that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/ordering.h"
#include "data/relevance.h"
#include "data_support.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Blanks off both ends, then one leading "to ", "a " or "the " when something follows it.
std::string plainSense(std::string sense) {
    while (!sense.empty() && isBlank(sense.front())) sense.erase(0, 1);
    while (!sense.empty() && isBlank(sense.back())) sense.pop_back();
    for (const std::string article : {"to ", "a ", "the "})
        if (sense.size() > article.size() && sense.compare(0, article.size(), article) == 0)
            return sense.substr(article.size());
    return sense;
}

int plainEnglishTier(const std::string& text, const std::string& query) {
    if (query.empty()) return RELEVANCE_OTHER;
    for (size_t from = 0;;) {
        const size_t end = text.find(';', from);
        if (plainSense(text.substr(from, end - from)) == query) return RELEVANCE_EXACT;
        if (end == std::string::npos) break;
        from = end + 1;
    }
    for (size_t at = text.find(query); at != std::string::npos; at = text.find(query, at + 1)) {
        const size_t after = at + query.size();
        if ((at == 0 || !isWordByte((unsigned char)text[at - 1])) &&
            (after == text.size() || !isWordByte((unsigned char)text[after])))
            return RELEVANCE_WORD;
    }
    return RELEVANCE_OTHER;
}

int plainChineseTier(const std::string& text, const std::string& query) {
    if (text.compare(0, query.size(), query) != 0) return RELEVANCE_OTHER;
    return text.size() == query.size() ? RELEVANCE_EXACT : RELEVANCE_WORD;
}

struct Found {
    int tier;
    uint32_t rarity, length;
    Entry entry;
};

bool before(const Found& a, const Found& b) {
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.rarity != b.rarity) return a.rarity < b.rarity;
    if (a.length != b.length) return a.length < b.length;
    for (int column : {COLUMN_ENGLISH, COLUMN_CHINESE, COLUMN_SUBJECT}) {
        const int order = strcmp(a.entry.texts[column], b.entry.texts[column]);   // unsigned bytes
        if (order) return order < 0;
    }
    return false;
}

// The rows found, in the order they should end in, from the table as gathered.
std::vector<Entry> plainOrder(const EntryTable* table, const char* english, const char* chinese) {
    std::string query;
    bool byEnglish = english && *english, byChinese = !byEnglish && chinese && *chinese;
    if (byEnglish) {
        query = english;
        AnsiLower(query.data());
        query = plainSense(query);
    } else if (byChinese) {
        query = chinese;
    }
    std::vector<Found> found;
    for (uint32_t i = 0; i < table->count && (table->entries[i].flags & 1); i++) {
        const Entry& e = table->entries[i];
        const std::string searched = e.texts[byChinese ? COLUMN_CHINESE : COLUMN_ENGLISH];
        const int tier = byEnglish   ? plainEnglishTier(e.texts[COLUMN_ENGLISH], query)
                         : byChinese ? plainChineseTier(e.texts[COLUMN_CHINESE], query)
                                     : RELEVANCE_OTHER;
        found.push_back({tier, (uint32_t)(COMMONNESS_LIMIT - entryCommonness(e)),
                         (uint32_t)std::min<size_t>(searched.size(), 511), e});
    }
    std::stable_sort(found.begin(), found.end(), before);
    std::vector<Entry> rows;
    for (const Found& f : found) rows.push_back(f.entry);
    return rows;
}

// What a row shows: equal texts with equal commonness may end in either order.
std::string shown(const Entry& e) {
    return std::string(e.texts[COLUMN_SUBJECT]) + "|" + e.texts[COLUMN_ENGLISH] + "|" +
           e.texts[COLUMN_CHINESE] + "|" + std::to_string(e.flags);
}

std::vector<std::string> shownRows(const std::vector<Entry>& rows) {
    std::vector<std::string> out;
    for (const Entry& e : rows) out.push_back(shown(e));
    return out;
}

// English of words that share beginnings, senses and articles; a long text now and then.
std::string randomEnglish(std::mt19937& random) {
    static const char* const pieces[] = {
        "water", "waters", "waterfall", "love", "e", "a ", "to ", "the ", " ", " ", ";", "; ",
        "\t", "-", "E", "Water", "x", "9", "\xaa\x47" /* 果, trail byte G */, "\xc4\xab",
        "loved one", "abcdefghijklmnop", "abcdefghijklmnopq",
    };
    std::string text;
    const size_t count = random() % 12 == 0 ? 40 + random() % 160 : random() % 7;
    for (size_t i = 0; i < count; i++) text += pieces[random() % std::size(pieces)];
    return text;
}

std::string randomChinese(std::mt19937& random) {
    static const char* const characters[] = {"\xa4\xf4", "\xc4\xab", "\xaa\x47", "\xa5\x69",
                                             "\xa4\x40", "a"};
    std::string text;
    const size_t count = random() % 10 == 0 ? 20 + random() % 20 : random() % 4;
    for (size_t i = 0; i < count; i++) text += characters[random() % std::size(characters)];
    return text;
}

const char* randomQuery(std::mt19937& random, const std::vector<datatest::Row>& rows, bool chinese,
                        std::string& kept) {
    static const char* const english[] = {"water", "e", "love", "to love", " Water ", "the",
                                          "a", "waterfall", "x", ";", "abcdefghijklmnop"};
    switch (random() % 5) {
    case 0: return nullptr;
    case 1: kept.clear(); break;
    case 2: kept = chinese ? randomChinese(random) : english[random() % std::size(english)]; break;
    default: {
        const std::string& text = chinese ? rows[random() % rows.size()].chinese
                                          : rows[random() % rows.size()].english;
        const size_t from = random() % 2 || text.empty() ? 0 : random() % text.size();
        kept = text.substr(from, 1 + random() % 12);
    }
    }
    return kept.c_str();
}

TEST(OrderByRelevanceDifferential, OrdersAsThePlainDefinition) {
    w16test::freshRoot();
    std::mt19937 random(2027);
    datatest::GuardedPages guarded(48);
    for (int round = 0; round < 300; round++) {
        // Few distinct commonness values, so that most ties go on to the lengths and the texts;
        // every tenth table a single value throughout.
        std::vector<uint32_t> commonness = {0, 1, 255, 256, 0xFFFF, COMMONNESS_LIMIT};
        for (int k = 0; k < 4; k++) commonness.push_back(random() & COMMONNESS_LIMIT);
        const size_t kinds = round % 10 == 0 ? 1 : commonness.size();
        std::vector<datatest::Row> rows(1 + random() % (round % 7 == 0 ? 3000 : 200));
        for (datatest::Row& row : rows) {
            row.subject = std::string(1, (char)(1 + random() % 3));
            row.english = randomEnglish(random);
            row.chinese = randomChinese(random);
            row.flags = (int32_t)(commonness[random() % kinds] << COMMONNESS_SHIFT);
        }
        EntryTable* table = datatest::makeTable(rows);
        datatest::MovedTexts moved(table, guarded, random);
        for (int q = 0; q < 6; q++) {
            std::string keptEnglish, keptChinese;
            const char* english = randomQuery(random, rows, false, keptEnglish);
            const char* chinese = random() % 3 ? nullptr : randomQuery(random, rows, true, keptChinese);
            SCOPED_TRACE("round " + std::to_string(round) + " English '" +
                         (english ? english : "(null)") + "' Chinese '" +
                         (chinese ? chinese : "(null)") + "'");
            const uint32_t marked = searchEntries(table, english, chinese);
            gatherMarked(table);
            const std::vector<Entry> expected = plainOrder(table, english, chinese);
            const std::vector<Entry> rest(table->entries + marked, table->entries + table->count);
            ASSERT_EQ(orderFound(table), marked);
            ASSERT_EQ(shownRows(std::vector<Entry>(table->entries, table->entries + marked)),
                      shownRows(expected));
            // The rows not found stay where the gathering left them.
            ASSERT_EQ(shownRows(std::vector<Entry>(table->entries + marked,
                                                   table->entries + table->count)),
                      shownRows(rest));
        }
        moved.putBack();
        freeEntryTable(table);
    }
}

// Searches that find more rows than one thread orders alone, ordered on the caller's thread and
// shared out to four: the same order as the plain definition either way.
TEST(OrderByRelevanceDifferential, LargeSearchesOnOneThreadAndOnFour) {
    w16test::freshRoot();
    std::mt19937 random(1031);
    const std::vector<uint32_t> commonness = {0, 0, 0, 7, 7, 0xFFFF, COMMONNESS_LIMIT};
    std::vector<datatest::Row> rows(100000);
    for (datatest::Row& row : rows) {
        row.subject = std::string(1, (char)(1 + random() % 3));
        row.english = randomEnglish(random);
        row.chinese = randomChinese(random);
        row.flags = (int32_t)(commonness[random() % commonness.size()] << COMMONNESS_SHIFT);
    }
    EntryTable* table = datatest::makeTable(rows);
    for (unsigned threads : {1u, 4u}) {
        setOrderingThreads(threads);
        for (const char* english : {"", "e", "water"}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, English '" + english + "'");
            const uint32_t marked = searchEntries(table, english, nullptr);
            gatherMarked(table);
            const std::vector<Entry> expected = plainOrder(table, english, nullptr);
            ASSERT_EQ(orderFound(table), marked);
            ASSERT_EQ(shownRows(std::vector<Entry>(table->entries, table->entries + marked)),
                      shownRows(expected));
        }
    }
    setOrderingThreads(0);
    freeEntryTable(table);
}

// The tiers themselves, on the cases that decide between them.
TEST(OrderByRelevanceDifferential, TiersOfEnglishAndChineseTexts) {
    struct Case {
        const char* text;
        const char* query;
        Relevance english;
    } cases[] = {
        {"water", "water", RELEVANCE_EXACT},
        {"to love; affection", "love", RELEVANCE_EXACT},
        {"fresh water ;  the water\t", "the water", RELEVANCE_EXACT},
        {"water buffalo", "water", RELEVANCE_WORD},
        {"high-water mark", "water", RELEVANCE_WORD},
        {"waterfall", "water", RELEVANCE_OTHER},
        {"freshwater", "water", RELEVANCE_OTHER},
        {"unsteady", "tea", RELEVANCE_OTHER},
        {"steady tea", "tea", RELEVANCE_WORD},
        {"\xc4\xab" "water", "water", RELEVANCE_WORD},   // 蘋: neither byte is a letter
        {"\xaa\x47" "water", "water", RELEVANCE_OTHER},  // 果: its trail byte is G
        {"the", "the", RELEVANCE_EXACT},
        {"e", "e", RELEVANCE_EXACT},
        {"e e", "e", RELEVANCE_WORD},
        {"eee", "e", RELEVANCE_OTHER},
        {"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee e", "e", RELEVANCE_WORD},
        {"", "e", RELEVANCE_OTHER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.query);
        EXPECT_EQ(englishRelevance(c.text, c.query), c.english);
        EXPECT_EQ(plainEnglishTier(c.text, plainSense(c.query)), c.english);
    }
    EXPECT_EQ(chineseRelevance("\xc4\xab\xaa\x47", "\xc4\xab\xaa\x47"), RELEVANCE_EXACT);
    EXPECT_EQ(chineseRelevance("\xc4\xab\xaa\x47\xb9\x71", "\xc4\xab\xaa\x47"), RELEVANCE_WORD);
    EXPECT_EQ(chineseRelevance("\xa4\x40\xc4\xab\xaa\x47", "\xc4\xab\xaa\x47"), RELEVANCE_OTHER);
}

}  // namespace
