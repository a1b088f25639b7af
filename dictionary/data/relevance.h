// The order of a search's results: what a person most likely looked for first, the same for the
// same query whatever was searched or ordered before.
#pragma once

#include <cstdint>

#include "data/entry_table.h"

// How well an entry's text answers a query, the better first.
enum Relevance {
    RELEVANCE_EXACT = 0,   // the text (English: one of its ';' senses) is the query
    RELEVANCE_WORD = 1,    // English: the query as a whole word; Chinese: at the start
    RELEVANCE_OTHER = 2,   // the query somewhere inside
};

// English: ignoring a leading "to ", "a " or "the " on either side and the blanks around each
// sense. Chinese: the whole text, or its start. query is lower case, as English is stored.
Relevance englishRelevance(const char* text, const char* query);
Relevance chineseRelevance(const char* text, const char* query);

// Orders rows 0..found-1 by relevance to the query (the English query when it is not null or
// empty, else the Chinese one, else none), then the more common Chinese word, then the shorter
// text searched, then the texts themselves (English, Chinese, subject) byte by byte.
void orderByRelevance(EntryTable* table, uint32_t found, const char* englishQuery,
                      const char* chineseQuery);
// How many threads a large ordering shares its rows out to (the caller's one of them); 0, the
// start's value, as many as the machine has cores, up to four.
void setOrderingThreads(unsigned threads);
