/*
 * Splits, checks, scrambles and reads back dictionary lines, and moves whole files between disk
 * and memory. When packing, text goes through splitLines, then scrambleLine and entryLineProblem
 * per line, and the joined result to writeWholeFile; readDataLines goes the other way from the raw
 * bytes of a data file. The functions share no state and print nothing: problems come back as
 * text, so the caller can add file name and line number.
 */
#include "tvl_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "convert.h"
#include "data/data_file.h"

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // One CR is dropped, so a CR before that one stays in the line. "a\r\n\r\nb" gives "a", ""
        // and "b": empty lines are kept, so an index plus 1 is the line number in the file.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool scrambleLine(const std::string& plain, std::string& scrambled, std::string& why) {
    // The loader reads 299 bytes at a time; a longer line would come back in pieces.
    if (plain.size() > DATA_LINE_SIZE - 1) {
        why = "longer than " + std::to_string(DATA_LINE_SIZE - 1) + " bytes (" +
              std::to_string(plain.size()) + ")";
        return false;
    }
    // Must come before descrambleLine, which gets only a pointer and so relies on the terminating
    // NUL to find the end of the line.
    if (plain.find('\0') != std::string::npos) {
        why = "holds a NUL byte";
        return false;
    }
    std::string line = plain;
    descrambleLine(line.data());   // scrambling and descrambling are one operation
    // Checks the scrambled bytes, since these are what the file will hold: a NUL, LF, CR or 0x1A
    // there would cut, split, shorten or end the data on reading.
    for (size_t i = 0; i < line.size(); i++) {
        unsigned char c = (unsigned char)line[i];
        if (c == 0x00 || c == 0x0A || c == 0x0D || c == 0x1A) {
            // Scrambling also reverses the line, so the byte to name is the mirrored one: in a
            // 5-byte line, i = 0 points to plain[4], column 5.
            char text[80];
            snprintf(text, sizeof text, "byte 0x%02X at column %zu cannot be stored",
                     (unsigned char)plain[line.size() - 1 - i], line.size() - i);
            why = text;
            return false;
        }
    }
    scrambled = line;
    return true;
}

std::string entryLineProblem(const std::string& plain) {
    if (plain.empty()) return "";
    DataLine fields;
    // The dictionary's own parser decides; the tests below only find words for its refusal.
    if (parseDataLine(plain.c_str(), fields)) return "";
    unsigned char first = (unsigned char)plain[0];
    if (first == ' ' || (first >= '\t' && first <= '\r'))
        return "starts with a blank: the dictionary skips it";
    if (plain.find('#') == std::string::npos)
        return "no '#' between English and Chinese: the dictionary skips it";
    return "no Chinese after '#': the dictionary skips it";
}

std::string big5Problem(const std::string& line) {
    char text[80] = "";
    for (size_t i = 0; i < line.size() && !text[0]; i++) {
        unsigned char c = (unsigned char)line[i];
        if (c < 0x80) continue;
        if (c == 0x80 || c == 0xFF) {
            snprintf(text, sizeof text, "byte 0x%02X at column %zu is not Big5 text", c, i + 1);
        } else if (i + 1 == line.size()) {
            snprintf(text, sizeof text, "byte 0x%02X at column %zu is half a character", c, i + 1);
        } else {
            unsigned char trail = (unsigned char)line[++i];
            // The trail byte must be 0x40-0x7E or 0xA1-0xFE. As i has already moved on to it, i is
            // also the lead byte's column counted from 1.
            if ((trail < 0x40 || trail > 0x7E) && (trail < 0xA1 || trail == 0xFF))
                snprintf(text, sizeof text, "bytes 0x%02X 0x%02X at column %zu are no Big5 character",
                         c, trail, i);
        }
    }
    if (text[0]) return text;
    std::string shown;
    // Well-formed pairs can still be unassigned, which only the conversion finds out; its text is
    // dropped.
    if (!big5ToUtf8(line, shown)) return "a character that Big5 has no code for";
    return "";
}

std::vector<StoredLine> readDataLines(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        if (c == 0x1A) break;
        if (c != '\r') text += c;
    }
    const size_t piece = DATA_LINE_SIZE - 1;
    std::vector<StoredLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        StoredLine stored{lines.size() + 1, end - start, {}};
        // A piece that would hold the line end alone reads as an empty line: nothing.
        size_t at = start;
        // Runs once even for an empty line, which gives one empty piece. With pieces of 299 bytes,
        // 299 bytes give one piece and 300 give two, of 299 and 1.
        do {
            std::string part = text.substr(at, std::min(piece, end - at));
            // Cut before descrambling, because the reversal depends on where the string ends. The
            // rest of the piece after a NUL is lost, but the next piece still starts at its usual
            // place.
            part.resize(part.find('\0') == std::string::npos ? part.size() : part.find('\0'));
            descrambleLine(part.data());
            stored.read.push_back(part);
            at += piece;
        } while (at < end);
        lines.push_back(stored);
        start = end + 1;
    }
    return lines;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return true;
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& why) {
    namespace fs = std::filesystem;
    const std::string temporary = path + ".tvl-" + std::to_string(getpid()) + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
    // Closed before the test, so that an error in flushing the last bytes counts too.
    out.close();
    std::error_code ec;
    if (!out) {
        fs::remove(temporary, ec);
        why = "cannot write " + path;
        return false;
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        // The message is built first, as the remove below overwrites ec.
        why = "cannot write " + path + " (" + ec.message() + ")";
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}
