// The execute strings Program Manager serves: parsed into commands before any is run.
#pragma once

#include <string>
#include <vector>

namespace progman {

struct Command {
    std::string name;                 // as written; matched without case
    std::vector<std::string> args;    // an empty one was not given
};

// The commands of an execute string; false (and nothing in out) when the string is malformed.
bool parseCommands(const std::string& text, std::vector<Command>& out);

}  // namespace progman
