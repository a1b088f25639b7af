// The frames other programs' windows are asked about in (instances.cpp): a 4-byte
// little-endian length and a payload of fields separated by NUL bytes, and the requests they
// carry, each field checked before anything is done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows.h"

namespace w16user {

using Fields = std::vector<std::string>;

constexpr uint32_t kMaxFramePayload = 1u << 20;

std::string encodeFrame(const Fields& fields);
Fields splitPayload(const std::string& payload);

struct Request {
    enum Op { Find, Pos, Show, Top, Popup, Alive, Text, Post, Tops, Switch } op = Find;
    HWND hwnd = 0;
    bool hasClass = false, hasTitle = false;   // find
    std::string className, title;
    long args[6] = {};                         // the numbers after the window, in order
};

// The request a frame's fields make; false, with the reason, when any field is not what its
// request takes (an unknown request, a field too many or too few, a number that is no number or
// out of its type's range).
bool parseRequest(const Fields& fields, Request& request, std::string& why);

// A number field of a reply: decimal, within [low, high].
bool numberField(const std::string& text, long low, long high, long& value);

}  // namespace w16user
