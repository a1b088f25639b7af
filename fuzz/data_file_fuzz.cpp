// The dictionary's data file loader on any bytes: a new table from the file, then the same file
// appended as a subject. Whatever the bytes, the table holds at least one entry, every entry
// owns three texts that fit the loader's line buffer, English is lower case, and the fields never
// hold the bytes that end them.
#include <cstring>
#include <string>

#include "data/entry_table.h"
#include "fuzz_root.h"

namespace {

const char kDosPath[] = "C:\\DICT\\TARVOLEX.TVL";

// onlyRow: the entry is the table's only one, which may be the empty entry of a file that gave
// none.
void checkEntry(const Entry& e, char subjectByte, uint32_t row, bool onlyRow) {
    std::string where = "row " + std::to_string(row);
    for (char* text : e.texts) FUZZ_CHECK(text != nullptr, where);
    // Unmarked and unsorted; the flags hold only the line's commonness, above the mark.
    FUZZ_CHECK(e.sortKey == 0 && (e.flags & ((1 << COMMONNESS_SHIFT) - 1)) == 0, where);
    size_t subject = strlen(e.texts[COLUMN_SUBJECT]);
    size_t english = strlen(e.texts[COLUMN_ENGLISH]);
    size_t chinese = strlen(e.texts[COLUMN_CHINESE]);
    if (subject == 0) {
        FUZZ_CHECK(onlyRow && english == 0 && chinese == 0, where);
        return;
    }
    FUZZ_CHECK(subject == 1 && e.texts[COLUMN_SUBJECT][0] == subjectByte, where);
    FUZZ_CHECK(english + 1 + chinese < 300, where);
    for (const char* p = e.texts[COLUMN_ENGLISH]; *p; p++) {
        // a capital only as the trail byte of a double-byte character
        bool pair = IsDBCSLeadByte((BYTE)*p) && p[1];
        FUZZ_CHECK(pair || !(*p >= 'A' && *p <= 'Z'), where + " upper case");
        FUZZ_CHECK(*p != '#' && *p != '\n', where + " English");
        if (pair) {
            ++p;
            FUZZ_CHECK(*p != '#' && *p != '\n', where + " English");
        }
    }
    for (const char* p = e.texts[COLUMN_CHINESE]; *p; p++)
        FUZZ_CHECK(*p != '#' && *p != '\n', where + " Chinese");
    if (chinese > 0) FUZZ_CHECK((unsigned char)e.texts[COLUMN_CHINESE][0] > 0x20, where);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string host = w16fuzz::driveC() + "/DICT/TARVOLEX.TVL";
    w16fuzz::writeFile(host, w16fuzz::bytes(data, size));

    currentSubject = 0;
    EntryTable* table = loadEntryFile(nullptr, kDosPath);
    FUZZ_CHECK(table != nullptr, "");
    FUZZ_CHECK(table->count >= 1 && table->entries != nullptr, "");
    const uint32_t first = table->count;
    for (uint32_t i = 0; i < first; i++) checkEntry(table->entries[i], 1, i, first == 1);
    bool empty = first == 1 && table->entries[0].texts[COLUMN_SUBJECT][0] == 0;

    // The same file again as subject 7: the first file's rows stay as they were, and the file
    // adds exactly as many rows as it gave the first time.
    char* firstEnglish = table->entries[0].texts[COLUMN_ENGLISH];
    currentSubject = 7;
    FUZZ_CHECK(loadEntryFile(table, kDosPath) == table, "");
    FUZZ_CHECK(table->entries[0].texts[COLUMN_ENGLISH] == firstEnglish, "");
    FUZZ_CHECK(table->count == (empty ? first : 2 * first), std::to_string(table->count));
    for (uint32_t i = first; i < table->count; i++) {
        checkEntry(table->entries[i], 8, i, false);
        FUZZ_CHECK(strcmp(table->entries[i].texts[COLUMN_ENGLISH],
                          table->entries[i - first].texts[COLUMN_ENGLISH]) == 0, "");
        FUZZ_CHECK(strcmp(table->entries[i].texts[COLUMN_CHINESE],
                          table->entries[i - first].texts[COLUMN_CHINESE]) == 0, "");
    }
    freeEntryTable(table);
    return 0;
}
