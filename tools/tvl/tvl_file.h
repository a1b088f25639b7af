// Plain dictionary text to scrambled data-file lines and back, through the data layer's own
// line scrambling.
#pragma once

#include <string>
#include <vector>

// Text split into lines: LF or CR LF ends, a last line without an end, a leading UTF-8 BOM
// dropped. Lines hold no line end.
std::vector<std::string> splitLines(const std::string& text);

// The scrambled form of one Big5 line, without line end. Empty and an explanation in why when
// the loader could not read it back as this line.
bool scrambleLine(const std::string& plain, std::string& scrambled, std::string& why);

// Why the dictionary would not take the Big5 line as an entry; empty when it would. An empty
// line is let through: the dictionary passes over it, as its writer meant.
std::string entryLineProblem(const std::string& plain);

// Why the line is not Big5 text as the dictionary shows it (naming the first byte out of
// place); empty when it is.
std::string big5Problem(const std::string& line);

// One line of a data file and what the dictionary reads of it: the line descrambled, or, for a
// line longer than 299 bytes, the pieces it comes in, each descrambled on its own.
struct StoredLine {
    size_t number;   // from 1
    size_t length;   // stored bytes
    std::vector<std::string> read;
};
// The lines of a data file as the dictionary reads them (CR dropped, 0x1A ends it).
std::vector<StoredLine> readDataLines(const std::string& bytes);

// Reads the whole file at path into bytes. False with an explanation in why.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& why);

// Writes bytes to path whole or not at all: into a temporary file beside it, then renamed over
// it, so that a failed run never leaves half a file. False with an explanation in why.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& why);
