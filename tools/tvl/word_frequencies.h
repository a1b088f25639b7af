// How common Chinese words are: the counts of rime-essay (Debian's rime-essay, a list of
// Traditional words, each with the number of times it was met in a large body of text; LGPL-3),
// read when a dictionary is imported and stored with each entry.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

class WordFrequencies {
public:
    // Reads "word<TAB>count" lines (UTF-8); a line of another form is passed over. False (with
    // why) when the file cannot be read.
    bool read(const std::string& path, std::string& why);
    // The word's count, 0 for a word not listed (the largest where a word is listed twice).
    unsigned long of(std::string_view word) const;
    size_t size() const { return counts_.size(); }

private:
    std::string text_;   // the file, which the keys point into
    std::unordered_map<std::string_view, unsigned long> counts_;
};
