#include "program_path.h"

#include "windows.h"

namespace progman {

std::string quoteProgramPath(const std::string& commandLine) {
    size_t firstSpace = commandLine.find(' ');
    if (commandLine.empty() || commandLine[0] == '"' || firstSpace == std::string::npos)
        return commandLine;
    // A space is never the trail byte of a double-byte character, so every space ends a part.
    for (size_t end = commandLine.size(); end > firstSpace; end = commandLine.rfind(' ', end - 1)) {
        std::string part = commandLine.substr(0, end);
        OFSTRUCT of;
        if (part.back() != ' ' && OpenFile(part.c_str(), &of, OF_EXIST) != HFILE_ERROR)
            return "\"" + part + "\"" + commandLine.substr(end);
    }
    return commandLine;
}

}  // namespace progman
