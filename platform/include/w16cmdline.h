// A command line as WinExec and Program Manager read it: one rule for both, so that what an
// item shows is what runs.
#pragma once

#include <string>

namespace w16 {

// The program is the line's first word, or the whole of a quoted first part without its quotes
// ("C:\MY DICT\TARVOLEX.EXE" args); the rest is what follows, without the blanks around it.
// DOS names never hold a quote, so a quote may only open the line and close its program before
// a blank or the line's end: a line with a quote anywhere else in its program, or one never
// closed, can't be read and gives false (program and rest empty).
bool splitCommandLine(const std::string& line, std::string& program, std::string& rest);

}  // namespace w16
