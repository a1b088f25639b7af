// Conversions between UTF-8 and Big5 (code page 950) for the dictionary tool.
#pragma once

#include <string>

// False when text holds a character that the other side has no code for (or malformed bytes).
bool utf8ToBig5(const std::string& text, std::string& out);
bool big5ToUtf8(const std::string& text, std::string& out);
