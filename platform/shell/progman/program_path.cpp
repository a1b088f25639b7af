/*
 * Works on command lines as text: one function takes a line apart, the other quotes a program
 * whose path holds spaces. Quoting must come before splitting, which would otherwise stop at the
 * first space.
 */
#include "program_path.h"

#include "windows.h"

namespace progman {

void splitProgram(const std::string& commandLine, std::string& program, std::string& rest) {
    size_t start = commandLine.find_first_not_of(' ');
    program.clear();
    rest.clear();
    if (start == std::string::npos) return;
    size_t end;
    if (commandLine[start] == '"') {
        size_t close = commandLine.find('"', start + 1);
        program = commandLine.substr(start + 1, close == std::string::npos ? std::string::npos
                                                                           : close - start - 1);
        // Without a closing quote the program runs to the end of the line and rest stays empty.
        end = close == std::string::npos ? commandLine.size() : close + 1;
    } else {
        end = commandLine.find(' ', start);
        if (end == std::string::npos) end = commandLine.size();
        program = commandLine.substr(start, end - start);
    }
    size_t r = commandLine.find_first_not_of(' ', end);
    if (r != std::string::npos) rest = commandLine.substr(r);
}

std::string quoteProgramPath(const std::string& commandLine) {
    size_t firstSpace = commandLine.find(' ');
    if (commandLine.empty() || commandLine[0] == '"' || firstSpace == std::string::npos)
        return commandLine;
    // A space is never the trail byte of a double-byte character, so every space ends a part.
    for (size_t end = commandLine.size(); end > firstSpace; end = commandLine.rfind(' ', end - 1)) {
        // C:\MY APPS\A.EXE /X is tried whole, then as C:\MY APPS\A.EXE, which is quoted if it
        // exists. The part before the first space is not tried, as it needs no quotes.
        std::string part = commandLine.substr(0, end);
        OFSTRUCT of;
        if (part.back() != ' ' && OpenFile(part.c_str(), &of, OF_EXIST) != HFILE_ERROR)
            return "\"" + part + "\"" + commandLine.substr(end);
    }
    return commandLine;
}

}  // namespace progman
