// Program-wide handles and values of the dictionary.
#pragma once

#include "windows.h"

struct EntryTable;

extern HINSTANCE appInstance;
extern HWND mainWindow;
extern HWND toolPanel;       // 0 while there is no tool panel
extern HMENU subjectMenu;
extern int orderColumn;      // column code of the last ordering
extern EntryTable* entryTable;   // the one table, from the first load until shutdown
