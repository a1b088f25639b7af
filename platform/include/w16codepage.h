// Big5 (code page 950) and UTF-8, converted as the platform converts at its edges (host file
// names, the host's clipboard and input), for the tools on the host that read and write the
// programs' text.
#pragma once

#include <string>
#include <string_view>

namespace w16 {

// The text converted; every character that has no equivalent is counted in *unconvertible.
std::string big5ToUtf8(std::string_view big5, int* unconvertible);
std::string utf8ToBig5(std::string_view utf8, int* unconvertible);

}  // namespace w16
