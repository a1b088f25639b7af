#include "tvl_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/data_file.h"

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool scrambleLine(const std::string& plain, std::string& scrambled, std::string& why) {
    // The loader reads 299 bytes at a time; a longer line would come back in pieces.
    if (plain.size() > 299) {
        why = "longer than 299 bytes (" + std::to_string(plain.size()) + ")";
        return false;
    }
    if (plain.find('\0') != std::string::npos) {
        why = "holds a NUL byte";
        return false;
    }
    std::string line = plain;
    descrambleLine(line.data());   // scrambling and descrambling are one operation
    for (size_t i = 0; i < line.size(); i++) {
        unsigned char c = (unsigned char)line[i];
        if (c == 0x00 || c == 0x0A || c == 0x0D || c == 0x1A) {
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

std::vector<std::string> readDataLines(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        if (c == 0x1A) break;
        if (c != '\r') text += c;
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        line.resize(line.find('\0') == std::string::npos ? line.size() : line.find('\0'));
        descrambleLine(line.data());
        lines.push_back(line);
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
    out.close();
    std::error_code ec;
    if (!out) {
        fs::remove(temporary, ec);
        why = "cannot write " + path;
        return false;
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        why = "cannot write " + path + " (" + ec.message() + ")";
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}
