// Ordering of the entry table by a column, search marks, and gathering the marked entries.
// Texts compare as plain bytes.
#pragma once

#include <cstdint>

#include "data/entry_table.h"

enum { ORDER_CHINESE_LENGTH = 4 };   // column code: byte length of the Chinese text

// Told how far an ordering has come: done of total key values (done 0 first, to clear).
typedef void (*OrderProgress)(int16_t done, int16_t total);

// Orders by column 0, 1, 2 (ascending bytes of that text) or 4 (ascending Chinese length),
// telling progress (when not null) as it goes. Returns count, or 0 for any other code
// (nothing changes, nothing is told).
uint32_t orderByColumn(EntryTable* table, int column, OrderProgress progress);
// Marks the entries of shown subjects whose English text contains englishQuery (its ASCII
// capitals lowered, as the stored English is) and whose Chinese text contains chineseQuery
// starting on one of its character boundaries (null or empty: no condition); unmarks the rest.
// Returns the number marked.
uint32_t searchEntries(EntryTable* table, const char* englishQuery, const char* chineseQuery);
// Moves the marked entries to the top, in their order; returns count.
uint32_t gatherMarked(EntryTable* table);
// After gatherMarked: the marked rows at the top put in order of relevance to the last search's
// query (relevance.h). Returns how many rows are marked.
uint32_t orderFound(EntryTable* table);
// The last search's query as it was given (the English one, else the Chinese); empty before any.
const char* lastQuery();

// Exchange sort of rows first..last by the text of the column being ordered (a long range gets
// the order the exchanges would give, equal texts included, computed without them).
void sortRange(EntryTable* table, uint32_t first, uint32_t last);
