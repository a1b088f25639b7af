#include "data/relevance.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// "to love", "a dog", "the sun": the sense without its article or particle.
const char* withoutArticle(const char* text, size_t& length) {
    for (const char* article : {"to ", "a ", "the "}) {
        const size_t n = strlen(article);
        if (length > n && memcmp(text, article, n) == 0) {
            length -= n;
            return text + n;
        }
    }
    return text;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The bytes from..from+length without the blanks around them.
const char* trimmed(const char* from, size_t& length) {
    while (length && isBlank(*from)) from++, length--;
    while (length && isBlank(from[length - 1])) length--;
    return from;
}

bool isWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool sameSense(const char* sense, size_t senseLength, const char* query, size_t queryLength) {
    sense = withoutArticle(trimmed(sense, senseLength), senseLength);
    return senseLength == queryLength && memcmp(sense, query, queryLength) == 0;
}

// The fixed order of equal keys: the texts, so that it is the data's and not the table's.
int compareTexts(const Entry& a, const Entry& b) {
    for (int column : {COLUMN_ENGLISH, COLUMN_CHINESE, COLUMN_SUBJECT}) {
        const int order = strcmp(a.texts[column], b.texts[column]);
        if (order) return order;
    }
    return 0;
}

struct Ranked {
    uint64_t key;   // relevance, rarity, length, the first bytes of the English
    uint32_t row;
};

// The first three bytes of a text as a number that orders as they do.
uint32_t leadingBytes(const char* text) {
    uint32_t bytes = 0;
    for (int i = 0; i < 3; i++) {
        bytes = bytes << 8 | (unsigned char)*text;
        if (*text) text++;
    }
    return bytes;
}

}  // namespace

Relevance englishRelevance(const char* text, const char* query) {
    size_t queryLength = strlen(query);
    query = withoutArticle(trimmed(query, queryLength), queryLength);
    if (queryLength == 0) return RELEVANCE_OTHER;
    for (const char* sense = text;;) {
        const char* end = strchr(sense, ';');
        const size_t length = end ? (size_t)(end - sense) : strlen(sense);
        if (sameSense(sense, length, query, queryLength)) return RELEVANCE_EXACT;
        if (!end) break;
        sense = end + 1;
    }
    for (const char* at = strstr(text, query); at; at = strstr(at + 1, query)) {
        const bool startsWord = at == text || !isWordByte((unsigned char)at[-1]);
        if (startsWord && !isWordByte((unsigned char)at[queryLength])) return RELEVANCE_WORD;
    }
    return RELEVANCE_OTHER;
}

Relevance chineseRelevance(const char* text, const char* query) {
    const size_t length = strlen(query);
    if (strncmp(text, query, length) != 0) return RELEVANCE_OTHER;
    return text[length] == 0 ? RELEVANCE_EXACT : RELEVANCE_WORD;
}

void orderByRelevance(EntryTable* table, uint32_t found, const char* englishQuery,
                      const char* chineseQuery) {
    if (found < 2) return;
    if (englishQuery && !*englishQuery) englishQuery = nullptr;
    if (chineseQuery && !*chineseQuery) chineseQuery = nullptr;
    const int searched = englishQuery || !chineseQuery ? COLUMN_ENGLISH : COLUMN_CHINESE;
    Entry* entries = table->entries;
    // One key a row, computed once: the sort then compares numbers, and texts only where the
    // numbers are equal.
    std::vector<Ranked> ranked(found);
    for (uint32_t i = 0; i < found; i++) {
        const Entry& entry = entries[i];
        const Relevance relevance =
            englishQuery ? englishRelevance(entry.texts[COLUMN_ENGLISH], englishQuery)
            : chineseQuery ? chineseRelevance(entry.texts[COLUMN_CHINESE], chineseQuery)
                           : RELEVANCE_OTHER;
        const uint64_t rarity = COMMONNESS_LIMIT - std::min<uint32_t>(entryCommonness(entry),
                                                                      COMMONNESS_LIMIT);
        const uint64_t length = std::min<size_t>(strlen(entry.texts[searched]), 511);
        ranked[i] = {(uint64_t)relevance << 62 | rarity << 38 | length << 29 |
                         leadingBytes(entry.texts[COLUMN_ENGLISH]),
                     i};
    }
    std::sort(ranked.begin(), ranked.end(), [entries](const Ranked& a, const Ranked& b) {
        if (a.key != b.key) return a.key < b.key;
        return compareTexts(entries[a.row], entries[b.row]) < 0;
    });
    std::vector<Entry> ordered(found);
    for (uint32_t i = 0; i < found; i++) ordered[i] = entries[ranked[i].row];
    memcpy(entries, ordered.data(), found * sizeof(Entry));
}
