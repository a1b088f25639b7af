// The dictionary's subject index "index.txt" on any bytes, read by start-up's own reader beside
// a general file and two subject files. Whatever the bytes: at most 49 subjects, each with a
// name slot, a menu item of the same text and no line end in it; no slot beyond them is touched;
// every entry belongs to the general subject or to one of the subjects read.
#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/startup.h"
#include "data/entry_table.h"
#include "fuzz_root.h"

namespace {

std::string scrambled(std::string plain) {
    descrambleLine(plain.data());
    return plain;
}

void writeDataFile(const std::string& host, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += scrambled(line) + "\r\n";
    w16fuzz::writeFile(host, bytes);
}

const std::string& appFolder() {
    static const std::string folder = [] {
        std::string host = w16fuzz::driveC() + "/APP";
        writeDataFile(host + "/tarvolex.tvl", {"apple#\xc4\xab\xaa\x47" /* 蘋果 */, "tree#\xbe\xf0" /* 樹 */});
        writeDataFile(host + "/chem.tvl", {"acid#\xbb\xc4" /* 酸 */, "salt#\xc6\x51" /* 鹽 */});
        writeDataFile(host + "/med.tvl", {"fever#\xb5\x6f\xbf\x4e" /* 發燒 */});
        return host;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    w16fuzz::writeFile(appFolder() + "/index.txt", w16fuzz::bytes(data, size));
    strcpy(programFolder, "C:\\APP\\");

    currentSubject = 0;
    FUZZ_CHECK(buildDataPath("tarvolex", ".tvl"), "");
    entryTable = loadEntryFile(nullptr, dataPath);
    FUZZ_CHECK(entryTable && entryTable->count == 2, "");
    resetSubjects();
    subjectMenu = CreatePopupMenu();
    FUZZ_CHECK(subjectMenu != 0, "");

    int count = loadSubjectIndex(0);
    FUZZ_CHECK(count >= 0 && count < SUBJECT_SLOTS, std::to_string(count));
    FUZZ_CHECK(GetMenuItemCount(subjectMenu) == count, std::to_string(count));
    if (count > 0) FUZZ_CHECK(currentSubject == count, "");
    for (int k = 1; k < SUBJECT_SLOTS; k++) {
        std::string slot = "slot " + std::to_string(k);
        if (k > count) {
            FUZZ_CHECK(subjects.names[k] == nullptr, slot);
            continue;
        }
        const char* name = subjects.names[k];
        FUZZ_CHECK(name != nullptr, slot);
        FUZZ_CHECK(strlen(name) < INDEX_LINE_SIZE && !strchr(name, '\n'), slot);
        char item[INDEX_LINE_SIZE + 8];
        GetMenuString(subjectMenu, k - 1, item, sizeof item, MF_BYPOSITION);
        FUZZ_CHECK(strcmp(item, name) == 0, slot);
    }
    for (uint32_t i = 0; i < entryTable->count; i++) {
        const char* subject = entryTable->entries[i].texts[COLUMN_SUBJECT];
        FUZZ_CHECK(strlen(subject) == 1 && subject[0] >= 1 && subject[0] <= count + 1,
                   "row " + std::to_string(i));
    }

    freeEntryTable(entryTable);
    entryTable = nullptr;
    freeSubjects();
    DestroyMenu(subjectMenu);
    subjectMenu = 0;
    // The reader posts a relayout to its window; with none, it waits in the queue.
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    return 0;
}
