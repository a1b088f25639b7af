/*
 * Defines the program's shared state, zero until other code sets it.
 */
#include "app/globals.h"

HINSTANCE appInstance = 0;
HWND mainWindow = 0;
HWND toolPanel = 0;
HMENU subjectMenu = 0;
int orderColumn = 0;
EntryTable* entryTable = nullptr;
