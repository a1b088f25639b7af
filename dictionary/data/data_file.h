// The dictionary data files: text files of scrambled lines, each plain line English#Chinese.
#pragma once

#include <cstddef>

// One fixed key for every line of every file. No byte of real text (printable ASCII, TAB, Big5
// bytes 0x40-0x7E and 0x81-0xFE) XORs with it to 0x00, 0x0A, 0x0D or 0x1A, the bytes a text
// stream would lose or stop at.
constexpr unsigned char scrambleKey = 0x15;

// The loader reads a line into a buffer of this size: a stored line longer than 299 bytes comes
// in pieces of 299, each descrambled and parsed as a line of its own.
enum { DATA_LINE_SIZE = 300 };

// Reverses the line (without a trailing LF) and XORs each byte with the key, in place; the LF,
// if any, stays at the end. Scrambling is the same operation. Returns the length (unchanged).
int descrambleLine(char* line);

// The two fields of a descrambled line, as pointers into it with their lengths, and the number
// a third field may hold: how common the Chinese word is (a count of its uses in a large body
// of text; 0 without the field, and at most COMMONNESS_LIMIT).
struct DataLine {
    const char* english;
    size_t englishLength;
    const char* chinese;
    size_t chineseLength;
    unsigned long commonness;
};
enum : unsigned long { COMMONNESS_LIMIT = 0xFFFFFF };
// False for a line that gives no entry: one that starts with white space, or has no second field.
bool parseDataLine(const char* line, DataLine& out);

// The loader's one pass over a line as read from a file: descrambles only as far as the two
// fields reach, finds them and lower-cases the English field as AnsiLower would (a trail byte of
// a double-byte character stays), all into plain. The result is what descrambleLine,
// parseDataLine and AnsiLower on the English copy give, but the fields are not terminated: use
// their lengths. length is strlen(line), which dos_fgetline gives. line needs 16 readable bytes
// in front of it (a run is read across its start) and plain room for DATA_LINE_SIZE + 16 bytes.
bool readStoredLine(const char* line, size_t length, char* plain, DataLine& out);
