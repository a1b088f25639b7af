// The dictionary's one table of entries, its subjects, and the loader of its data files.
#pragma once

#include <cstdint>

#include "data/data_file.h"
#include "windows.h"

enum { COLUMN_SUBJECT = 0, COLUMN_ENGLISH = 1, COLUMN_CHINESE = 2 };

struct Entry {
    uint32_t sortKey;   // written by orderByColumn only
    int32_t flags;      // bit 0: the mark; bits 8-31: how common the Chinese word is
    char* texts[3];     // subject (one byte, subject number + 1), English (lower case), Chinese
};

struct EntryTable {
    uint32_t count;     // entries; the capacity while a file is being loaded
    HGLOBAL block;      // movable, zero-filled; locked for the table's whole life
    Entry* entries;     // address of the locked block
};

// The commonness a data line gave its entry (DataLine), kept in the flags above the mark.
enum { COMMONNESS_SHIFT = 8 };
inline uint32_t entryCommonness(const Entry& entry) {
    return (uint32_t)entry.flags >> COMMONNESS_SHIFT;
}

enum { SUBJECT_SLOTS = 50 };
struct SubjectTable {
    char* names[SUBJECT_SLOTS];     // heap texts; names[0] is the general subject
    int16_t shown[SUBJECT_SLOTS];   // 1 shown, 0 hidden
};

extern SubjectTable subjects;   // all shown at start
extern int16_t currentSubject;  // stamped by loadEntryFile into every entry it reads

// Appends the entries of a data file to table (a new table when null). Null when the file
// cannot be opened; a table passed in is then left as it was.
EntryTable* loadEntryFile(EntryTable* table, const char* fileName);
// Releases every text, the entry block and the table record.
void freeEntryTable(EntryTable* table);
// Gives the block exactly bytes bytes and returns its locked address; 0 bytes frees it (null).
// Null when memory ran out (reported); the table then keeps its old block.
Entry* resizeEntryBlock(EntryTable* table, DWORD bytes);
// Three new empty texts, key and flags 0. The texts it replaces are not released.
void initEmptyEntry(Entry* entry);
