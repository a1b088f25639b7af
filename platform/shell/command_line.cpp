// The one reading of a command line (w16cmdline.h). A quote (0x22) and a blank are never the
// trail byte of a Big5 character, so the line is read byte by byte.
#include "w16cmdline.h"

namespace w16 {

bool splitCommandLine(const std::string& line, std::string& program, std::string& rest) {
    program.clear();
    rest.clear();
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos) return true;
    size_t end;
    if (line[i] == '"') {
        size_t close = line.find('"', i + 1);
        end = close + 1;
        if (close == std::string::npos || (end < line.size() && line[end] != ' ' && line[end] != '\t'))
            return false;
        program = line.substr(i + 1, close - i - 1);
    } else {
        end = line.find_first_of(" \t", i);
        if (end == std::string::npos) end = line.size();
        program = line.substr(i, end - i);
        if (program.find('"') != std::string::npos) {
            program.clear();
            return false;
        }
    }
    size_t r = line.find_first_not_of(" \t", end);
    if (r != std::string::npos) {
        rest = line.substr(r);
        rest.erase(rest.find_last_not_of(" \t\r\n") + 1);
    }
    return true;
}

}  // namespace w16
