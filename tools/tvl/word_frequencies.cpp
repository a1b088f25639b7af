/*
 * Loads a word list into memory once and then answers lookups from a hash map whose keys are
 * slices of the loaded text, so no word is copied. That text must stay unchanged while lookups go
 * on.
 */
#include "word_frequencies.h"

#include <algorithm>

#include "data/data_file.h"
#include "tvl_file.h"

bool WordFrequencies::read(const std::string& path, std::string& why) {
    if (!readWholeFile(path, text_, why)) return false;
    counts_.clear();
    counts_.reserve(text_.size() / 12);
    const std::string_view text = text_;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string_view::npos) continue;
        unsigned long count = 0;
        size_t k = tab + 1;
        // Capping after each digit keeps a long run of digits at COMMONNESS_LIMIT. Parsing stops
        // at the first non-digit, so "12\r" or "12.5" gives 12.
        for (; k < line.size() && line[k] >= '0' && line[k] <= '9'; k++)
            count = std::min<unsigned long>(count * 10 + (unsigned long)(line[k] - '0'),
                                            COMMONNESS_LIMIT);
        if (k == tab + 1) continue;   // no count
        // A new word starts at 0 here, so max also works for its first count, and a listed 0 reads
        // like an unlisted word.
        unsigned long& kept = counts_[line.substr(0, tab)];
        kept = std::max(kept, count);
    }
    return true;
}

unsigned long WordFrequencies::of(std::string_view word) const {
    const auto found = counts_.find(word);
    return found == counts_.end() ? 0 : found->second;
}
