// An item's command line whose program's path holds a space.
#pragma once

#include <string>

namespace progman {

// A program whose path holds a space would be cut at it when the item starts. The longest part
// of the line, ended by a space or by the line's end, that names an existing file is taken as
// the program and put in quotes; a line without such a part, or already quoted, is kept.
std::string quoteProgramPath(const std::string& commandLine);

}  // namespace progman
