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

// The lines of a data file as the dictionary reads them (CR dropped, 0x1A ends it),
// descrambled. Unlike the loader, a line is never cut into pieces.
std::vector<std::string> readDataLines(const std::string& bytes);

// Reads the whole file at path into bytes. False with an explanation in why.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& why);

// Writes bytes to path whole or not at all: into a temporary file beside it, then renamed over
// it, so that a failed run never leaves half a file. False with an explanation in why.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& why);
