// Small real tables and data files for the tests of the dictionary's data layer.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/entry_table.h"
#include "memory.h"
#include "testroot.h"

namespace datatest {

// A stored line: the plain line scrambled by the data layer's own operation (its own inverse).
inline std::string scrambled(std::string plain) {
    descrambleLine(plain.data());
    return plain;
}

// A data file of the given plain lines, each stored scrambled with an LF end. host is the file
// under drive C, e.g. "/DICT/TARVOLEX.TVL"; returns its DOS path.
inline std::string writeDataFile(const std::string& host, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += scrambled(line) + "\n";
    w16test::writeFile(w16test::driveC() + host, bytes);
    std::string dos = "C:" + host;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

struct Row {
    std::string subject, english, chinese;
    int32_t flags = 0;
};

inline char* heapText(const std::string& text) {
    char* copy = (char*)allocHeap((WORD)(text.size() + 1), 1);
    memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// A table made as the loader makes one, with exactly these rows (texts taken as given).
inline EntryTable* makeTable(const std::vector<Row>& rows) {
    EntryTable* table = (EntryTable*)allocHeap(1, sizeof(EntryTable));
    *table = EntryTable{0, 0, nullptr};
    if (!rows.empty()) resizeEntryBlock(table, rows.size() * sizeof(Entry));
    table->count = (uint32_t)rows.size();
    for (size_t i = 0; i < rows.size(); i++) {
        Entry& e = table->entries[i];
        e.sortKey = 0;
        e.flags = rows[i].flags;
        e.texts[0] = heapText(rows[i].subject);
        e.texts[1] = heapText(rows[i].english);
        e.texts[2] = heapText(rows[i].chinese);
    }
    return table;
}

inline std::vector<std::string> column(const EntryTable* table, int col) {
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < table->count; i++) texts.push_back(table->entries[i].texts[col]);
    return texts;
}

inline std::vector<int32_t> marks(const EntryTable* table) {
    std::vector<int32_t> flags;
    for (uint32_t i = 0; i < table->count; i++) flags.push_back(table->entries[i].flags);
    return flags;
}

// Pages each followed by one that cannot be read; a text put there ends on the last byte
// before the unreadable page.
class GuardedPages {
public:
    explicit GuardedPages(size_t count)
        : page_((size_t)sysconf(_SC_PAGESIZE)), count_(count) {
        base_ = (char*)mmap(nullptr, 2 * count * page_, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        for (size_t k = 0; k < count; k++) mprotect(base_ + (2 * k + 1) * page_, page_, PROT_NONE);
    }
    ~GuardedPages() { munmap(base_, 2 * count_ * page_); }
    size_t count() const { return count_; }
    char* place(size_t k, const std::string& text) {
        char* at = base_ + (2 * k + 1) * page_ - (text.size() + 1);
        memcpy(at, text.c_str(), text.size() + 1);
        return at;
    }

private:
    size_t page_, count_;
    char* base_;
};

// English and Chinese texts of random rows moved to the ends of guarded pages; the table's own
// are put back (wherever their rows went meanwhile) before it is freed.
class MovedTexts {
public:
    MovedTexts(EntryTable* table, GuardedPages& pages, std::mt19937& random) : table_(table) {
        for (size_t k = 0; k < pages.count(); k++) {
            char*& text = table->entries[random() % table->count].texts[1 + random() % 2];
            if (std::find_if(moved_.begin(), moved_.end(),
                             [&](const auto& m) { return m.first == text; }) != moved_.end())
                continue;
            char* own = text;
            text = pages.place(k, text);
            moved_.push_back({text, own});
        }
    }
    void putBack() {
        for (uint32_t i = 0; i < table_->count; i++)
            for (char*& text : table_->entries[i].texts)
                for (auto& [placed, own] : moved_)
                    if (text == placed) text = own;
        moved_.clear();
    }

private:
    EntryTable* table_;
    std::vector<std::pair<char*, char*>> moved_;   // where a text is now, the table's own
};

}  // namespace datatest
