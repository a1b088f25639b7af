// The dictionary's resources as data: the menu TVTOOLMENU, the icon TVICON and the string table.
#pragma once

#include <cstddef>

#include "w16res.h"

enum { STRING_CANT_OPEN_FILE = 208 };

// The whole set, with the icon's BMP bytes as given (the program embeds them at build time).
w16res::Resources tarvolexResources(const unsigned char* icon, size_t iconSize);
