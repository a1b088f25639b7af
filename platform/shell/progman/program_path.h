// An item's command line: its program, which may stand in quotes, and the rest.
#pragma once

#include <string>

namespace progman {

// Splits the line at the end of its program: a quoted program is taken whole, without its
// quotes; otherwise the program runs to the first space.
void splitProgram(const std::string& commandLine, std::string& program, std::string& rest);

// A program whose path holds a space would be cut at it when the item starts. The longest part
// of the line, ended by a space or by the line's end, that names an existing file is taken as
// the program and put in quotes; a line without such a part, or already quoted, is kept.
std::string quoteProgramPath(const std::string& commandLine);

}  // namespace progman
