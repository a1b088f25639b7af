#include "data/entry_table.h"

#include <cstring>

#include "dosrt.h"
#include "memory.h"

namespace {

constexpr SubjectTable allShown() {
    SubjectTable table{};
    for (int16_t& shown : table.shown) shown = 1;
    return table;
}

// The block grows by this many records while a file is read, and is trimmed after it.
constexpr uint32_t growthStep = 20000;

char* copyText(const char* text, size_t length) {
    char* copy = (char*)allocHeap((WORD)(length + 1), 1);
    if (!copy) return NULL;
    memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

// False when a text block could not be had (reported); the entry then owns nothing.
bool fillEntry(Entry& entry, char subjectByte, const DataLine& line) {
    entry.sortKey = 0;
    entry.flags = (int32_t)(line.commonness << COMMONNESS_SHIFT);
    entry.texts[COLUMN_SUBJECT] = copyText(&subjectByte, 1);
    entry.texts[COLUMN_ENGLISH] = copyText(line.english, line.englishLength);
    entry.texts[COLUMN_CHINESE] = copyText(line.chinese, line.chineseLength);
    if (entry.texts[0] && entry.texts[1] && entry.texts[2]) return true;
    for (char*& text : entry.texts) text = (char*)freeHeap(text);
    return false;
}

}  // namespace

constinit SubjectTable subjects = allShown();
int16_t currentSubject = 0;

Entry* resizeEntryBlock(EntryTable* table, DWORD bytes) {
    bool resized = true;
    if (!table->block) {
        if (bytes == 0) return table->entries = NULL;
        table->block = allocGlobal(1, bytes);
        if (!table->block) return table->entries = NULL;
    } else if (bytes == 0) {
        unlockGlobal(table->block);
        freeGlobal(table->block);
        table->block = 0;
        return table->entries = NULL;
    } else {
        unlockGlobal(table->block);
        HGLOBAL block = reallocGlobal(table->block, 1, bytes);
        if (block) table->block = block;
        else resized = false;   // the old block is still there: lock it again below
    }
    table->entries = (Entry*)lockGlobal(table->block);
    return resized ? table->entries : NULL;
}

void initEmptyEntry(Entry* entry) {
    for (char*& text : entry->texts) {
        text = (char*)allocHeap(1, 1);
        if (text) text[0] = 0;
    }
    entry->sortKey = 0;
    entry->flags = 0;
}

EntryTable* loadEntryFile(EntryTable* table, const char* fileName) {
    DOSFILE* file = dos_fopen(fileName, "r");
    if (!file) return NULL;
    const char subjectByte = (char)((currentSubject & 0xFF) + 1);
    const bool created = !table;
    if (created) {
        table = (EntryTable*)allocHeap(1, sizeof(EntryTable));
        if (!table) {
            dos_fclose(file);
            return NULL;
        }
        table->count = 0;
        table->block = 0;
        table->entries = NULL;
    }
    uint32_t next = table->count;
    uint32_t capacity = next + growthStep;
    if (!resizeEntryBlock(table, capacity * (DWORD)sizeof(Entry))) {
        // No room even to start: a new table is given up, an old one keeps what it had.
        dos_fclose(file);
        if (created) {
            resizeEntryBlock(table, 0);
            freeHeap(table);
            return NULL;
        }
        return table;
    }
    table->count = capacity;

    // The English comes lower case, as the search lowers its query (the trail byte of a
    // double-byte character, 果 is AA 47, is no capital and stays as it is).
    char stored[16 + DATA_LINE_SIZE] = {};   // 16 bytes in front of the line for readStoredLine
    char plain[DATA_LINE_SIZE + 16];
    int length;
    while (const char* line = dos_fgetlineat(file, stored + 16, DATA_LINE_SIZE, &length)) {
        DataLine fields;
        if (!readStoredLine(line, (size_t)length, plain, fields)) continue;
        if (next >= capacity - 1) {
            if (!resizeEntryBlock(table, (capacity + growthStep) * (DWORD)sizeof(Entry))) break;
            capacity += growthStep;
            table->count = capacity;
        }
        // Out of memory (reported): keep the entries read so far.
        if (!fillEntry(table->entries[next], subjectByte, fields)) break;
        next++;
    }
    dos_fclose(file);

    if (next == 0) {
        initEmptyEntry(&table->entries[0]);
        next = 1;
    }
    table->count = next;
    resizeEntryBlock(table, next * (DWORD)sizeof(Entry));
    return table;
}

void freeEntryTable(EntryTable* table) {
    if (!table) return;
    for (uint32_t i = 0; i < table->count; i++)
        for (char* text : table->entries[i].texts) freeHeap(text);
    resizeEntryBlock(table, 0);
    freeHeap(table);
}
