// The installer's progress counter, which its flavour of the file wrappers feeds. Defined by the
// installer; the dictionary's flavour never calls it.
#pragma once

#include "windows.h"

void advanceProgress(DWORD bytes);
