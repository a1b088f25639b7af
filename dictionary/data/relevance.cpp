#include "data/relevance.h"

#include <algorithm>
#include <cstring>
#include <string>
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
    uint64_t key;    // relevance, rarity, length, the English's first bytes
    uint64_t more;   // its next eight bytes
    uint32_t row;
};

// Bytes from..from+n-1 of a text (NULs past its end) as a number that orders as they do.
uint64_t textBytes(const char* text, size_t length, size_t from, int n) {
    uint64_t bytes = 0;
    for (int i = 0; i < n; i++)
        bytes = bytes << 8 | (from + i < length ? (unsigned char)text[from + i] : 0);
    return bytes;
}

// Radix sort by key, a byte at a time from the lowest, stable; a byte every row shares (the
// relevance and the rarity of most results) costs one counting pass and no move.
void sortByKey(std::vector<Ranked>& rows) {
    std::vector<Ranked> other(rows.size());
    uint32_t counts[8][256] = {};
    for (const Ranked& row : rows)
        for (int b = 0; b < 8; b++) counts[b][(row.key >> (8 * b)) & 0xFF]++;
    for (int b = 0; b < 8; b++) {
        uint32_t* count = counts[b];
        if (count[(rows[0].key >> (8 * b)) & 0xFF] == rows.size()) continue;
        uint32_t at = 0;
        for (int v = 0; v < 256; v++) {
            const uint32_t n = count[v];
            count[v] = at;
            at += n;
        }
        for (const Ranked& row : rows) other[count[(row.key >> (8 * b)) & 0xFF]++] = row;
        rows.swap(other);
    }
}

// The query without blanks around it and without its article, as the senses are compared.
std::string preparedQuery(const char* query) {
    size_t length = strlen(query);
    query = withoutArticle(trimmed(query, length), length);
    return std::string(query, length);
}

Relevance relevanceToPrepared(const char* text, const char* query, size_t queryLength) {
    if (queryLength == 0) return RELEVANCE_OTHER;
    // A sense that is the query holds it as a word: most texts are done with by the search.
    bool word = false;
    for (const char* at = strstr(text, query); at && !word; at = strstr(at + 1, query))
        word = (at == text || !isWordByte((unsigned char)at[-1])) &&
               !isWordByte((unsigned char)at[queryLength]);
    if (!word) return RELEVANCE_OTHER;
    for (const char* sense = text;;) {
        const char* end = strchr(sense, ';');
        const size_t length = end ? (size_t)(end - sense) : strlen(sense);
        if (sameSense(sense, length, query, queryLength)) return RELEVANCE_EXACT;
        if (!end) break;
        sense = end + 1;
    }
    return RELEVANCE_WORD;
}

}  // namespace

Relevance englishRelevance(const char* text, const char* query) {
    const std::string prepared = preparedQuery(query);
    return relevanceToPrepared(text, prepared.c_str(), prepared.size());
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
    const std::string prepared = englishQuery ? preparedQuery(englishQuery) : "";
    const char* query = prepared.c_str();
    const size_t queryLength = prepared.size();
    Entry* entries = table->entries;
    // One key a row, computed once: the sort then compares numbers, and texts only where the
    // numbers are equal.
    std::vector<Ranked> ranked(found);
    for (uint32_t i = 0; i < found; i++) {
        const Entry& entry = entries[i];
        const Relevance relevance =
            englishQuery ? relevanceToPrepared(entry.texts[COLUMN_ENGLISH], query, queryLength)
            : chineseQuery ? chineseRelevance(entry.texts[COLUMN_CHINESE], chineseQuery)
                           : RELEVANCE_OTHER;
        const uint64_t rarity = COMMONNESS_LIMIT - std::min<uint32_t>(entryCommonness(entry),
                                                                      COMMONNESS_LIMIT);
        const char* english = entry.texts[COLUMN_ENGLISH];
        const size_t englishLength = strlen(english);
        const uint64_t length = std::min<size_t>(
            searched == COLUMN_ENGLISH ? englishLength : strlen(entry.texts[searched]), 511);
        ranked[i] = {(uint64_t)relevance << 62 | rarity << 38 | length << 29 |
                         textBytes(english, englishLength, 0, 3) << 5,
                     textBytes(english, englishLength, 3, 8), i};
    }
    sortByKey(ranked);
    // Rows of one key: by the English's next bytes, and by the texts where those agree too.
    for (uint32_t start = 0, end; start < found; start = end) {
        for (end = start + 1; end < found && ranked[end].key == ranked[start].key;) end++;
        if (end - start < 2) continue;
        std::sort(ranked.begin() + start, ranked.begin() + end,
                  [entries](const Ranked& a, const Ranked& b) {
                      if (a.more != b.more) return a.more < b.more;
                      return compareTexts(entries[a.row], entries[b.row]) < 0;
                  });
    }
    std::vector<Entry> ordered(found);
    for (uint32_t i = 0; i < found; i++) ordered[i] = entries[ranked[i].row];
    memcpy(entries, ordered.data(), found * sizeof(Entry));
}
