// Lookups in the registered resource sets, for the rooms that build objects from them.
#pragma once

#include <functional>

#include "w16res.h"

namespace w16res {

void forEachSet(const std::function<bool(const Resources&)>& visit);
const Menu* findMenu(LPCSTR name);
const Dialog* findDialog(LPCSTR name);
const Accelerators* findAccelerators(LPCSTR name);
const Image* findImage(LPCSTR name, Image::Kind kind);
const char* findString(UINT id);   // null when the table has no such string

}  // namespace w16res
