#include "data/ordering.h"

#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/exchange_order.h"
#include "data/relevance.h"

namespace {

// The last search's queries, for the order of its results.
std::string searchedEnglish, searchedChinese;

int sortColumn = COLUMN_SUBJECT;   // the column being ordered

void swapEntries(Entry* entries, uint32_t a, uint32_t b) {
    Entry kept = entries[a];
    entries[a] = entries[b];
    entries[b] = kept;
}

// Unsigned byte order; a text that is a prefix of the other is the smaller.
int compareTexts(const char* a, const char* b) {
    const unsigned char* x = (const unsigned char*)a;
    const unsigned char* y = (const unsigned char*)b;
    while (*x && *x == *y) x++, y++;
    return (int)*x - (int)*y;
}

bool isMarked(const Entry& entry) { return entry.flags & 1; }

// A query found a word (eight bytes) at a time: a text is read in aligned words, which never
// cross a page, so the bytes of a word behind the text's NUL are read but never used.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte of a word is its lowest");

constexpr uint64_t lowSevens = 0x7f7f7f7f7f7f7f7full;

// The high bit of every byte of word that is 0, and no other bit.
inline uint64_t zeroBytes(uint64_t word) {
    return ~(((word & lowSevens) + lowSevens) | word | lowSevens);
}

struct Query {
    const char* bytes;
    size_t length;          // 1 or more
    uint64_t first, second; // its first and second byte in every byte of a word
};

Query prepareQuery(const char* bytes) {
    Query query;
    query.bytes = bytes;
    query.length = strlen(bytes);
    query.first = 0x0101010101010101ull * (unsigned char)bytes[0];
    query.second = 0x0101010101010101ull * (unsigned char)bytes[1];
    return query;
}

// Where query's first two bytes stand in the eight bytes of bytes (which go on with next), as
// the high bit of those bytes.
inline uint64_t queryStarts(uint64_t bytes, uint64_t next, const Query& query) {
    uint64_t starts = zeroBytes(bytes ^ query.first);
    if (query.length > 1) starts &= zeroBytes(((bytes >> 8) | (next << 56)) ^ query.second);
    return starts;
}

// Whether query occurs from at on, given that its first two bytes stand there.
inline bool queryFrom(const char* at, const Query& query) {
    size_t k = 2;
    while (k < query.length && at[k] == query.bytes[k]) k++;
    return k >= query.length;
}

// strstr (text, query), from the word that holds text on: each word gives the places where the
// query's first two bytes stand, and only those are compared further.
__attribute__((no_sanitize("address"))) const char* findQueryByWords(const char* text,
                                                                    const Query& query) {
    const uintptr_t offset = (uintptr_t)text & 7;
    const char* word = text - offset;
    uint64_t bytes;
    memcpy(&bytes, word, 8);
    uint64_t before = ~0ull << (8 * offset);   // the bytes of the first word ahead of the text
    for (;;) {
        const uint64_t ends = zeroBytes(bytes) & before;
        uint64_t next = 0;
        if (!ends) memcpy(&next, word + 8, 8);   // the text goes on into the next word
        uint64_t starts = queryStarts(bytes, next, query) & before;
        if (ends) starts &= (ends & -ends) - 1;
        for (; starts; starts &= starts - 1) {
            const char* at = word + __builtin_ctzll(starts) / 8;
            if (queryFrom(at, query)) return at;
        }
        if (ends) return nullptr;
        word += 8;
        bytes = next;
        before = ~0ull;
    }
}

#if defined(__SSE2__)
enum { PAGE_BYTES = 4096, FIRST_BYTES = 32 };

// The query's first two bytes among the 32 bytes from at on (and the byte behind them), one
// bit a place.
__attribute__((no_sanitize("address"))) inline uint32_t startsIn32(const char* at,
                                                                  const Query& query,
                                                                  __m128i first, __m128i second) {
    const __m128i a = _mm_loadu_si128((const __m128i*)at);
    const __m128i b = _mm_loadu_si128((const __m128i*)(at + 16));
    __m128i inA = _mm_cmpeq_epi8(a, first), inB = _mm_cmpeq_epi8(b, first);
    if (query.length > 1) {
        inA = _mm_and_si128(inA, _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i*)(at + 1)), second));
        inB = _mm_and_si128(inB, _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i*)(at + 17)), second));
    }
    return (uint32_t)_mm_movemask_epi8(inA) | (uint32_t)_mm_movemask_epi8(inB) << 16;
}
#endif

// Most texts are short: one look at their first 32 bytes, without a loop whose length depends
// on the text (a branch guessed wrong an entry costs more than the reading), where those bytes
// and the one behind them lie in the text's page.
inline bool inFirstLook(const char* text) {
#if defined(__SSE2__)
    return ((uintptr_t)text & (PAGE_BYTES - 1)) <= PAGE_BYTES - FIRST_BYTES - 1;
#else
    (void)text;
    return false;
#endif
}

#if defined(__SSE2__)
// The first look: the places of the query's first two bytes in front of the text's end, and
// whether the end is among the 32 bytes.
__attribute__((no_sanitize("address"))) inline uint32_t firstLook(const char* text,
                                                                 const Query& query,
                                                                 bool& ended) {
    const __m128i zero = _mm_setzero_si128();
    const uint32_t ends =
        (uint32_t)_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128((const __m128i*)text), zero)) |
        (uint32_t)_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i*)(text + 16)), zero)) << 16;
    const uint32_t starts = startsIn32(text, query, _mm_set1_epi8((char)query.bytes[0]),
                                       _mm_set1_epi8((char)query.bytes[1]));
    ended = ends != 0;
    return ended ? starts & ((ends & -ends) - 1) : starts;
}
#endif

// strstr (text, query).
const char* findQuery(const char* text, const Query& query) {
#if defined(__SSE2__)
    if (inFirstLook(text)) {
        bool ended;
        for (uint32_t starts = firstLook(text, query, ended); starts; starts &= starts - 1) {
            const char* at = text + __builtin_ctz(starts);
            if (queryFrom(at, query)) return at;
        }
        if (ended) return nullptr;
        // A long text: its first 32 places are done with, the rest is looked at by words.
        return findQueryByWords(text + FIRST_BYTES, query);
    }
#endif
    return findQueryByWords(text, query);
}

// Whether text holds query. A query of one or two bytes is found by the first look itself,
// with no branch on what it found (a letter such as 'e' stands in most texts).
inline bool holdsQuery(const char* text, const Query& query) {
#if defined(__SSE2__)
    if (query.length <= 2 && inFirstLook(text)) {
        bool ended;
        const uint32_t starts = firstLook(text, query, ended);
        if (ended) return starts != 0;
    }
#endif
    return findQuery(text, query) != nullptr;
}

// Whether query occurs in text starting on a character boundary: 囿 (AB AA) is not in 蘋果
// (C4 AB AA 47), where its bytes are the tail of one character and the head of the next. The
// byte search finds the candidates; the walk over the characters goes once through the text.
bool holdsCharacters(const char* text, const Query& query) {
    const char* boundary = text;
    for (const char* at = findQuery(text, query); at; at = findQuery(at + 1, query)) {
        while (boundary < at) boundary = AnsiNext(boundary);
        if (boundary == at) return true;
    }
    return false;
}

}  // namespace

void sortRange(EntryTable* table, uint32_t first, uint32_t last) {
    if (last <= first) return;
    Entry* entries = table->entries;
    // The passes cost the square of the range; a long range gets their result computed, unless
    // it holds one text throughout (a subject group), which the first pass finds in order.
    if (last - first + 1 >= exchangeOrderFrom) {
        uint32_t j = first + 1;
        while (j <= last && compareTexts(entries[first].texts[sortColumn],
                                         entries[j].texts[sortColumn]) == 0)
            j++;
        if (j <= last) orderAsExchangeSort(entries, first, last, sortColumn);
        return;
    }
    for (uint32_t i = first; i <= last; i++) {
        bool changed = false;
        for (uint32_t j = i + 1; j <= last; j++) {
            int order = compareTexts(entries[i].texts[sortColumn], entries[j].texts[sortColumn]);
            if (order == 0) continue;
            changed = true;
            if (order > 0) swapEntries(entries, i, j);
        }
        // Every remaining entry equals entry i: the range is in order.
        if (!changed) break;
    }
}

uint32_t orderByColumn(EntryTable* table, int column, OrderProgress progress) {
    if (column != 0 && column != 1 && column != 2 && column != ORDER_CHINESE_LENGTH) return 0;
    sortColumn = column == ORDER_CHINESE_LENGTH ? COLUMN_CHINESE : column;
    const uint32_t count = table->count;
    Entry* entries = table->entries;
    for (uint32_t i = 0; i < count; i++) {
        const char* text = entries[i].texts[sortColumn];
        entries[i].sortKey = column == ORDER_CHINESE_LENGTH ? (uint32_t)strlen(text)
                                                             : (unsigned char)text[0];
    }
    if (progress) progress(0, 0);

    uint32_t lo = 255, hi = 0;
    for (uint32_t i = 0; i < count; i++) {
        if (entries[i].sortKey < lo) lo = entries[i].sortKey;
        if (entries[i].sortKey > hi) hi = entries[i].sortKey;
    }
    const int16_t range = (int16_t)(hi - lo);

    uint32_t start = 0;
    for (uint32_t v = lo; v <= hi; v++) {
        // Bring the entries with key v to the front of the rows not yet placed. The group keeps
        // its order; the entries moved out of its way do not.
        uint32_t next = start + 1;
        for (uint32_t k = start; k < count; k++) {
            if (next <= k) next = k + 1;
            if (entries[k].sortKey == v) continue;
            uint32_t m = next;
            while (m < count && entries[m].sortKey != v) m++;
            if (m >= count) break;
            swapEntries(entries, k, m);
            next = m + 1;
        }
        uint32_t end = start;
        while (end < count && entries[end].sortKey == v) end++;
        if (end - start >= 2 && column != ORDER_CHINESE_LENGTH) sortRange(table, start, end - 1);
        if (progress) progress((int16_t)(v - lo), range);
        start = end;
        if (start + 1 >= count) break;
    }
    if (progress) progress(range, range);
    return count;
}

uint32_t searchEntries(EntryTable* table, const char* englishQuery, const char* chineseQuery) {
    if (englishQuery && !*englishQuery) englishQuery = NULL;
    if (chineseQuery && !*chineseQuery) chineseQuery = NULL;
    searchedEnglish = englishQuery ? englishQuery : "";
    searchedChinese = chineseQuery ? chineseQuery : "";
    // English is stored in lower case, so the query is lowered too: a copy, ASCII capitals
    // only, stepping over double-byte characters so that no trail byte changes.
    std::string lowered;
    if (englishQuery) {
        lowered = englishQuery;
        AnsiLower(lowered.data());
        englishQuery = lowered.c_str();
    }
    Query english = englishQuery ? prepareQuery(englishQuery) : Query{};
    Query chinese = chineseQuery ? prepareQuery(chineseQuery) : Query{};
    bool shown[256] = {};   // by the first byte of a subject text
    for (int s = 1; s <= SUBJECT_SLOTS; s++) shown[s] = subjects.shown[s - 1] == 1;
    const uint32_t count = table->count;
    Entry* entries = table->entries;
    uint32_t marked = 0;
    // A mark that stays as it was is not written: most of a large table's records then stay
    // clean in the cache and need not go back to memory. Eight entries are tested before any
    // is written, so that whether a mark changes is no branch an entry.
    for (uint32_t from = 0; from < count; from += 8) {
        const uint32_t to = count - from < 8 ? count : from + 8;
        uint32_t changes = 0;
        for (uint32_t i = from; i < to; i++) {
            const Entry& entry = entries[i];
            bool match = shown[(unsigned char)entry.texts[COLUMN_SUBJECT][0]];
            if (englishQuery) match &= holdsQuery(entry.texts[COLUMN_ENGLISH], english);
            if (chineseQuery) match = match && holdsCharacters(entry.texts[COLUMN_CHINESE], chinese);
            marked += match;
            changes |= (uint32_t)(((unsigned)entry.flags & 1) ^ (unsigned)match) << (i - from);
        }
        if (changes)
            for (uint32_t i = from; i < to; i++) entries[i].flags ^= (int32_t)((changes >> (i - from)) & 1);
    }
    return marked;
}

uint32_t gatherMarked(EntryTable* table) {
    Entry* entries = table->entries;
    const uint32_t count = table->count;
    // Each unmarked row takes the first marked row after it. The rows between it and the marked
    // row taken last are all unmarked (the one it swapped away stands there now), so these are
    // the same swaps: every marked row in turn with the first unmarked row, in one pass.
    uint32_t k = 0;   // the first unmarked row
    while (k < count && isMarked(entries[k])) k++;
    // The marks of eight rows are read before any of them moves (a swap only touches rows in
    // front of the one it takes), so that marks in no order cost no branch guessed wrong a row.
    for (uint32_t from = k + 1; from < count; from += 8) {
        const uint32_t to = count - from < 8 ? count : from + 8;
        uint32_t found = 0;
        for (uint32_t m = from; m < to; m++) found |= (uint32_t)(entries[m].flags & 1) << (m - from);
        for (; found; found &= found - 1) swapEntries(entries, k++, from + __builtin_ctz(found));
    }
    return count;
}

uint32_t orderFound(EntryTable* table) {
    uint32_t found = 0;
    while (found < table->count && isMarked(table->entries[found])) found++;
    std::string english = searchedEnglish;
    AnsiLower(english.data());
    orderByRelevance(table, found, english.c_str(), searchedChinese.c_str());
    return found;
}

const char* lastQuery() {
    return searchedEnglish.empty() ? searchedChinese.c_str() : searchedEnglish.c_str();
}
