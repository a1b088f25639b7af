#include "data/ordering.h"

#include <cstring>
#include <string>

#include "data/exchange_order.h"

namespace {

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

// Whether query occurs in text starting on a character boundary: 囿 (AB AA) is not in 蘋果
// (C4 AB AA 47), where its bytes are the tail of one character and the head of the next. The
// byte search finds the candidates; the walk over the characters goes once through the text.
bool holdsCharacters(const char* text, const char* query) {
    const char* boundary = text;
    for (const char* at = strstr(text, query); at; at = strstr(at + 1, query)) {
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
    // English is stored in lower case, so the query is lowered too: a copy, ASCII capitals
    // only, stepping over double-byte characters so that no trail byte changes.
    std::string lowered;
    if (englishQuery) {
        lowered = englishQuery;
        AnsiLower(lowered.data());
        englishQuery = lowered.c_str();
    }
    uint32_t marked = 0;
    for (uint32_t i = 0; i < table->count; i++) {
        Entry& entry = table->entries[i];
        unsigned subject = (unsigned char)entry.texts[COLUMN_SUBJECT][0];
        bool match = (!englishQuery || strstr(entry.texts[COLUMN_ENGLISH], englishQuery)) &&
                     (!chineseQuery || holdsCharacters(entry.texts[COLUMN_CHINESE], chineseQuery)) &&
                     subject >= 1 && subject <= SUBJECT_SLOTS && subjects.shown[subject - 1] == 1;
        if (match) {
            entry.flags |= 1;
            marked++;
        } else {
            entry.flags &= ~1;
        }
    }
    return marked;
}

uint32_t gatherMarked(EntryTable* table) {
    Entry* entries = table->entries;
    // Each unmarked row takes the first marked row after it. The rows between it and the marked
    // row taken last are all unmarked (the one it swapped away stands there now), so the search
    // goes on from behind that row: the same swaps in one pass instead of one pass per swap.
    uint32_t next = 0;
    for (uint32_t k = 0; k < table->count; k++) {
        if (isMarked(entries[k])) continue;
        uint32_t m = next > k + 1 ? next : k + 1;
        while (m < table->count && !isMarked(entries[m])) m++;
        if (m >= table->count) break;
        swapEntries(entries, k, m);
        next = m + 1;
    }
    return table->count;
}
