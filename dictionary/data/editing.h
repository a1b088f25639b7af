// Row operations of the entry table. Rows at or beyond count are ignored. insertEntry and
// deleteEntry move only the texts of the rows they shift, so a mark stays on its row number;
// deleteMarked moves whole records.
#pragma once

#include <cstdint>

#include "data/entry_table.h"

const char* entryText(EntryTable* table, uint32_t row, int column);   // null past the end
int32_t entryMarked(EntryTable* table, uint32_t row);                 // the mark, 0 past the end
int32_t setEntryMarked(EntryTable* table, uint32_t row, int32_t value);   // bit 0; returns value
uint32_t markAll(EntryTable* table);       // returns count
uint32_t invertMarks(EntryTable* table);   // returns count
// An empty entry at row (at the end for a row at or past count); returns the new count.
uint32_t insertEntry(EntryTable* table, uint32_t row);
// Returns the new count (the old one for a row past the end).
uint32_t deleteEntry(EntryTable* table, uint32_t row);
// Removes every marked entry, keeping the others in order; returns the new count.
uint32_t deleteMarked(EntryTable* table);
