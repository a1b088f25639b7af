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

// The window class names that other parts and other copies of the program look for.
#define TABLE_CLASS "TARVOLEX"
#define TABEDIT_CLASS "TabEdit"
#define ABOUT_CLASS "tvAbout"
#define PANEL_CLASS "tvDict"

// The panel's phrase field, which the table's cells fill too (its find command: PANEL_FIND).
enum { PANEL_PHRASE_ID = 6 };
