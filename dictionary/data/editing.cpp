/*
 * Edits the table in place: reads texts, sets marks in bit 0 of flags, and inserts or removes
 * rows. Count and block size change together: insertion enlarges the block before raising count,
 * and deletion lowers count before shrinking it. Resizing can move the block, so entry addresses
 * must not be kept across it.
 */
#include "data/editing.h"

#include "memory.h"

namespace {

// The texts and how common they are move; the mark stays with the row.
void copyTexts(Entry& to, const Entry& from) {
    for (int column = 0; column < 3; column++) to.texts[column] = from.texts[column];
    // With to.flags 0x001 and from.flags 0x500 the result is 0x501.
    to.flags = (to.flags & 1) | (from.flags & ~1);
}

void releaseTexts(Entry& entry) {
    for (char*& text : entry.texts) text = (char*)freeHeap(text);
}

}  // namespace

const char* entryText(EntryTable* table, uint32_t row, int column) {
    if (row >= table->count || column < 0 || column > 2) return NULL;
    return table->entries[row].texts[column];
}

int32_t entryMarked(EntryTable* table, uint32_t row) {
    return row < table->count ? table->entries[row].flags & 1 : 0;
}

int32_t setEntryMarked(EntryTable* table, uint32_t row, int32_t value) {
    // Only bit 0 of value counts: 2 clears the mark, yet 2 is returned.
    if (row < table->count) table->entries[row].flags = (table->entries[row].flags & ~1) | (value & 1);
    return value;
}

uint32_t markAll(EntryTable* table) {
    for (uint32_t i = 0; i < table->count; i++) table->entries[i].flags |= 1;
    return table->count;
}

uint32_t invertMarks(EntryTable* table) {
    for (uint32_t i = 0; i < table->count; i++) table->entries[i].flags ^= 1;
    return table->count;
}

uint32_t insertEntry(EntryTable* table, uint32_t row) {
    if (!resizeEntryBlock(table, (table->count + 1) * (DWORD)sizeof(Entry))) return table->count;
    table->count++;
    uint32_t k = table->count - 1;
    for (; k > row; k--) copyTexts(table->entries[k], table->entries[k - 1]);
    // Row k still shares its text pointers with row k + 1 after the shift, so they are replaced
    // here without being released.
    initEmptyEntry(&table->entries[k]);
    return table->count;
}

uint32_t deleteEntry(EntryTable* table, uint32_t row) {
    if (row >= table->count) return table->count;
    Entry* entries = table->entries;
    releaseTexts(entries[row]);
    for (uint32_t k = row; k + 1 < table->count; k++) copyTexts(entries[k], entries[k + 1]);
    // The dropped last record's pointers now belong to the row before it, so they are not
    // released.
    table->count--;
    resizeEntryBlock(table, table->count * (DWORD)sizeof(Entry));
    return table->count;
}

uint32_t deleteMarked(EntryTable* table) {
    Entry* entries = table->entries;
    uint32_t kept = 0;
    for (uint32_t j = 0; j < table->count; j++) {
        if (entries[j].flags & 1) {
            releaseTexts(entries[j]);
            continue;
        }
        // kept never exceeds j, so no unread row is overwritten.
        if (kept != j) entries[kept] = entries[j];
        kept++;
    }
    table->count = kept;
    resizeEntryBlock(table, kept * (DWORD)sizeof(Entry));
    return table->count;
}
