#include "data/relevance.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/in_pieces.h"
#include "data/key_sort.h"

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

// The query without blanks around it and without its article, as the senses are compared.
std::string preparedQuery(const char* query) {
    size_t length = strlen(query);
    query = withoutArticle(trimmed(query, length), length);
    return std::string(query, length);
}

struct PreparedQuery {
    const char* bytes;
    size_t length;
#if defined(__SSE2__)
    __m128i first, second;   // its first and second byte in every byte
#endif
    explicit PreparedQuery(const std::string& query) : bytes(query.c_str()), length(query.size()) {
#if defined(__SSE2__)
        first = _mm_set1_epi8(bytes[0]);
        second = _mm_set1_epi8(length > 1 ? bytes[1] : 0);
#endif
    }
};

// Whether query stands in text as a whole word: no letter or digit on either side.
bool holdsWord(const char* text, const char* query, size_t queryLength) {
    for (const char* at = strstr(text, query); at; at = strstr(at + 1, query))
        if ((at == text || !isWordByte((unsigned char)at[-1])) &&
            !isWordByte((unsigned char)at[queryLength]))
            return true;
    return false;
}

// Whether one of text's senses is the query.
bool hasSense(const char* text, const char* query, size_t queryLength) {
    for (const char* sense = text;;) {
        const char* end = strchr(sense, ';');
        const size_t length = end ? (size_t)(end - sense) : strlen(sense);
        if (sameSense(sense, length, query, queryLength)) return true;
        if (!end) return false;
        sense = end + 1;
    }
}

// A sense that is the query holds it as a word: most texts are done with by the word test.
Relevance relevanceToPrepared(const char* text, const char* query, size_t queryLength) {
    if (queryLength == 0 || !holdsWord(text, query, queryLength)) return RELEVANCE_OTHER;
    return hasSense(text, query, queryLength) ? RELEVANCE_EXACT : RELEVANCE_WORD;
}

#if defined(__SSE2__)
enum { PAGE_BYTES = 4096, LOOK_BYTES = 32 };
#endif

// A row's key: five bytes of class (relevance, rarity, the length of the text searched), then
// its texts' bytes (textBytes). A row carries its first twenty bytes, the next sixteen wait
// beside it for the rows that tie on those (read in the one look at each row, as its texts
// are), the rest are read from the texts when asked for.
enum { CLASS_BYTES = 5, HEAD_BYTES = CARRIED_KEY_BYTES + 16 - CLASS_BYTES };

#if defined(__SSE2__)

// The letters and digits among 16 bytes, one bit a byte.
inline uint32_t wordBytes(__m128i bytes) {
    const __m128i lower = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(lower, _mm_set1_epi8('z' + 1)));
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(bytes, _mm_set1_epi8('9' + 1)));
    return (uint32_t)_mm_movemask_epi8(_mm_or_si128(letter, digit));
}

inline uint32_t equalBytes(__m128i a, __m128i b) {
    return (uint32_t)_mm_movemask_epi8(_mm_cmpeq_epi8(a, b));
}

inline bool withinPage(const char* text, size_t bytes) {
    return ((uintptr_t)text & (PAGE_BYTES - 1)) <= PAGE_BYTES - bytes;
}

// Most texts are short: a text's first 32 bytes in two registers, and its length, read with no
// loop over the text. False for a longer text, or one whose 33 bytes from its start reach into
// the next page (which may not be readable).
struct ShortText {
    const char* text;
    __m128i a, b;
    size_t length;

    __attribute__((no_sanitize("address"))) bool load(const char* from) {
        text = from;
        if (!withinPage(text, LOOK_BYTES + 1)) return false;
        a = _mm_loadu_si128((const __m128i*)text);
        b = _mm_loadu_si128((const __m128i*)(text + 16));
        const __m128i zero = _mm_setzero_si128();
        const uint32_t ends = equalBytes(a, zero) | equalBytes(b, zero) << 16;
        length = (size_t)__builtin_ctz(ends | 1u << 31);
        return ends != 0;
    }

    // Whether the query stands in the text as a whole word.
    __attribute__((no_sanitize("address"))) bool holdsWord(const PreparedQuery& query) const {
        if (query.length > length) return false;
        uint32_t starts = equalBytes(a, query.first) | equalBytes(b, query.first) << 16;
        if (query.length > 1)
            starts &= equalBytes(_mm_loadu_si128((const __m128i*)(text + 1)), query.second) |
                      equalBytes(_mm_loadu_si128((const __m128i*)(text + 17)), query.second) << 16;
        // Places where the query would end before the NUL, with no word byte on either side.
        const uint64_t words = wordBytes(a) | (uint64_t)wordBytes(b) << 16;
        uint64_t places = starts & ((2ull << (length - query.length)) - 1) & ~(words << 1) &
                          ~(words >> query.length);
        if (query.length <= 2) return places != 0;
        for (; places; places &= places - 1)
            if (memcmp(text + __builtin_ctzll(places) + 2, query.bytes + 2, query.length - 2) == 0)
                return true;
        return false;
    }
};

// The texts' key bytes (textBytes) from the start, at least HEAD_BYTES of them, for a row whose
// English is short: its bytes from the registers, the Chinese and the subject behind, read 32
// and 16 bytes at a time where their page allows. bytes has room for 96.
__attribute__((no_sanitize("address"))) void shortTextHead(const ShortText& english,
                                                          const Entry& entry,
                                                          unsigned char* bytes) {
    _mm_storeu_si128((__m128i*)bytes, english.a);
    _mm_storeu_si128((__m128i*)(bytes + 16), english.b);
    size_t n = english.length + 1;   // the English's NUL is among its bytes
    const __m128i zero = _mm_setzero_si128();
    for (int column : {COLUMN_CHINESE, COLUMN_SUBJECT}) {
        if (n >= HEAD_BYTES) break;
        const char* text = entry.texts[column];
        if (!withinPage(text, 32)) {
            while ((bytes[n++] = (unsigned char)*text++) && n < HEAD_BYTES) {}
            continue;
        }
        const __m128i a = _mm_loadu_si128((const __m128i*)text);
        const __m128i b = _mm_loadu_si128((const __m128i*)(text + 16));
        _mm_storeu_si128((__m128i*)(bytes + n), a);
        _mm_storeu_si128((__m128i*)(bytes + n + 16), b);
        const uint32_t ends = equalBytes(a, zero) | equalBytes(b, zero) << 16;
        n += ends ? (size_t)__builtin_ctz(ends) + 1 : 32;
    }
    if (n < HEAD_BYTES) {   // behind the subject's NUL
        _mm_storeu_si128((__m128i*)(bytes + n), zero);
        _mm_storeu_si128((__m128i*)(bytes + n + 16), zero);
    }
}
#endif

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

namespace {

// The order of rows of equal relevance, commonness and length is that of their texts: English,
// Chinese, subject. As bytes of a key: the three texts one after the other, each with its NUL
// (a text that is the start of another is the smaller), zeros behind.
void textBytes(const Entry& entry, size_t offset, unsigned char* bytes, size_t count) {
    memset(bytes, 0, count);
    size_t n = 0;
    for (int column : {COLUMN_ENGLISH, COLUMN_CHINESE, COLUMN_SUBJECT})
        for (const char* text = entry.texts[column];; text++) {
            if (offset) {
                offset--;
            } else {
                bytes[n++] = (unsigned char)*text;
                if (n == count) return;
            }
            if (!*text) break;
        }
}

inline uint64_t bigEndian(const unsigned char* bytes) {
    uint64_t word;
    memcpy(&word, bytes, 8);
    return __builtin_bswap64(word);
}

int compareTexts(const Entry& a, const Entry& b) {
    for (int column : {COLUMN_ENGLISH, COLUMN_CHINESE, COLUMN_SUBJECT}) {
        const int order = strcmp(a.texts[column], b.texts[column]);   // unsigned bytes
        if (order) return order;
    }
    return 0;
}

struct Keys {
    const Entry* entries;
    const uint64_t* next;   // the sixteen key bytes after the carried ones, two words a row
};

void moreKeyBytes(const void* context, uint32_t row, size_t offset, uint64_t& high,
                  uint64_t& low) {
    const Keys& keys = *(const Keys*)context;
    if (offset == CARRIED_KEY_BYTES) {
        high = keys.next[2 * (size_t)row];
        low = keys.next[2 * (size_t)row + 1];
        return;
    }
    unsigned char bytes[16];
    textBytes(keys.entries[row], offset - CLASS_BYTES, bytes, 16);
    high = bigEndian(bytes);
    low = bigEndian(bytes + 8);
}

void prefetchKeyBytes(const void* context, uint32_t row, size_t offset) {
    const Keys& keys = *(const Keys*)context;
    if (offset == CARRIED_KEY_BYTES) __builtin_prefetch(&keys.next[2 * (size_t)row]);
    else __builtin_prefetch(&keys.entries[row]);
}

int compareRows(const void* context, uint32_t a, uint32_t b) {
    const Keys& keys = *(const Keys*)context;
    return compareTexts(keys.entries[a], keys.entries[b]);
}

// The ordering's working memory, kept from one search to the next: fresh pages for a large
// table's search (about 64 bytes a row) cost as much as the ordering itself.
struct Scratch {
    std::unique_ptr<unsigned char[]> block;
    size_t rows = 0;
    // Each row's place in the sort, a place as long for its passes, and the next sixteen bytes
    // of its key; once sorted, the records in order take the place of the last two.
    KeyedRow* sorted;
    KeyedRow* spare;
    uint64_t* next;
    Entry* ordered;

    void reserve(size_t count) {
        static_assert(2 * sizeof(KeyedRow) + 2 * sizeof(uint64_t) >=
                          sizeof(KeyedRow) + sizeof(Entry), "records fit where the sort was");
        if (count > rows) {
            block.reset();
            block.reset(new unsigned char[count * (2 * sizeof(KeyedRow) + 2 * sizeof(uint64_t))]);
            rows = count;
        }
        sorted = (KeyedRow*)block.get();
        spare = sorted + rows;
        next = (uint64_t*)(spare + rows);
        ordered = (Entry*)spare;
    }
};

// A large search's rows are shared out to this many threads, the caller's one of them: up to
// four, as the machine has cores, unless set.
unsigned orderingThreads = 0;
constexpr uint32_t sharedFrom = 65536;   // rows

unsigned threadsFor(uint32_t rows) {
    if (rows < sharedFrom) return 1;
    if (orderingThreads) return orderingThreads;
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// One look at each row for its class and its texts' first bytes; the sort then reads the texts
// again only where those agree.
struct KeyMaker {
    const Entry* entries;
    const char* englishQuery;
    const char* chineseQuery;
    bool byChinese;
    const PreparedQuery& query;
    KeyedRow* rows;
    uint64_t* next;

    KeySpread make(uint32_t begin, uint32_t end) const {
        KeySpread spread;
        for (uint32_t i = begin; i < end; i++) {
            const Entry& entry = entries[i];
            if (i + 8 < end) {   // the texts of the rows ahead, so that their reads overlap
                const Entry& ahead = entries[i + 8];
                __builtin_prefetch(ahead.texts[COLUMN_ENGLISH]);
                __builtin_prefetch(ahead.texts[COLUMN_CHINESE]);
                __builtin_prefetch(ahead.texts[COLUMN_SUBJECT]);
            }
            makeRow(entry, i);
            spread.add(rows[i]);
        }
        return spread;
    }

    __attribute__((always_inline)) void makeRow(const Entry& entry, uint32_t i) const {
        const char* english = entry.texts[COLUMN_ENGLISH];
        size_t englishLength;
        Relevance relevance = RELEVANCE_OTHER;
        unsigned char head[96];
        const unsigned char* bytes = (const unsigned char*)english;
#if defined(__SSE2__)
        ShortText shortText;
        if (shortText.load(english)) {
            englishLength = shortText.length;
            if (englishQuery) {
                if (query.length && shortText.holdsWord(query))
                    relevance = hasSense(english, query.bytes, query.length) ? RELEVANCE_EXACT
                                                                             : RELEVANCE_WORD;
            } else if (byChinese) {
                relevance = chineseRelevance(entry.texts[COLUMN_CHINESE], chineseQuery);
            }
            if (englishLength < HEAD_BYTES) {
                shortTextHead(shortText, entry, head);
                bytes = head;
            }
        } else
#endif
        {
            englishLength = strlen(english);
            relevance = englishQuery ? relevanceToPrepared(english, query.bytes, query.length)
                        : byChinese  ? chineseRelevance(entry.texts[COLUMN_CHINESE], chineseQuery)
                                     : RELEVANCE_OTHER;
            if (englishLength < HEAD_BYTES) {
                textBytes(entry, 0, head, HEAD_BYTES);
                bytes = head;
            }
        }
        const uint64_t rarity =
            COMMONNESS_LIMIT - std::min<uint32_t>(entryCommonness(entry), COMMONNESS_LIMIT);
        const uint64_t length = std::min<size_t>(
            byChinese ? strlen(entry.texts[COLUMN_CHINESE]) : englishLength, 511);
        const uint64_t keyClass = (uint64_t)relevance << 33 | rarity << 9 | length;   // 40 bits
        KeyedRow& row = rows[i];
        row.head = (uint32_t)(keyClass >> 8);
        row.high = keyClass << 56 | bigEndian(bytes) >> 8;
        row.low = bigEndian(bytes + 7);
        next[2 * (size_t)i] = bigEndian(bytes + 15);
        next[2 * (size_t)i + 1] = bigEndian(bytes + 23);
        row.row = i;
    }
};

}  // namespace

void setOrderingThreads(unsigned threads) { orderingThreads = threads; }

void orderByRelevance(EntryTable* table, uint32_t found, const char* englishQuery,
                      const char* chineseQuery) {
    if (found < 2) return;
    if (englishQuery && !*englishQuery) englishQuery = nullptr;
    if (chineseQuery && !*chineseQuery) chineseQuery = nullptr;
    const std::string prepared = englishQuery ? preparedQuery(englishQuery) : "";
    const PreparedQuery query(prepared);
    Entry* entries = table->entries;
    static Scratch scratch;
    scratch.reserve(found);
    KeyedRow* const rows = scratch.sorted;
    const unsigned threads = threadsFor(found);
    const KeyMaker maker{entries, englishQuery, chineseQuery, !englishQuery && chineseQuery, query,
                         rows, scratch.next};
    std::vector<KeySpread> spreads(threads);
    inPieces(threads, found, [&](uint32_t begin, uint32_t end, unsigned t) {
        spreads[t] = maker.make(begin, end);
    });
    KeySpread spread;
    for (const KeySpread& s : spreads) spread.add(s);
    const Keys keys{entries, scratch.next};
    sortByKeyBytes(rows, scratch.spare, found, spread,
                   KeyTail{moreKeyBytes, prefetchKeyBytes, compareRows, &keys}, threads);
    // The records into their order, those already in place left as they are.
    uint32_t first = 0, last = found;
    while (first < found && rows[first].row == first) first++;
    while (last > first && rows[last - 1].row == last - 1) last--;
    if (first == last) return;
    Entry* const ordered = scratch.ordered;
    inPieces(threads, last - first, [=](uint32_t begin, uint32_t end, unsigned) {
        constexpr uint32_t ahead = 16;   // records asked for ahead, so that their reads overlap
        const KeyedRow* from = rows + first;
        for (uint32_t i = begin; i < end; i++) {
            if (i + ahead < end) __builtin_prefetch(&entries[from[i + ahead].row]);
            ordered[i] = entries[from[i].row];
        }
    });
    inPieces(threads, last - first, [=](uint32_t begin, uint32_t end, unsigned) {
        memcpy(entries + first + begin, ordered + begin, (end - begin) * sizeof(Entry));
    });
}
