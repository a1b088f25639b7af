// Start-up of the dictionary: the program folder, the subject index and the resource report.
#pragma once

#include "windows.h"

enum { PROGRAM_FOLDER_SIZE = 200, DATA_PATH_SIZE = 260, INDEX_LINE_SIZE = 200 };

extern char programFolder[PROGRAM_FOLDER_SIZE];   // ends in a backslash once found
extern char dataPath[DATA_PATH_SIZE];             // the path of the data file being read

// Keeps in path the text up to and including the first backslash followed by "tarvolex.e"
// (any case); a path without one stays whole.
void cutProgramFolder(char* path);
// programFolder from the module path of appInstance.
void findProgramFolder();
// programFolder + name + extension into dataPath; FALSE (dataPath emptied) when it does not fit.
BOOL buildDataPath(const char* name, const char* extension);

// Shows string-table text number (a format with one %s) filled with text, in an error box.
int reportResourceError(UINT number, const char* text);

// Every subject slot without a name and shown, slot 0 named as the general subject.
void resetSubjects();
// Reads index.txt beside the program: one subject per line "name#title", each a slot, an item
// of subjectMenu and a data file loaded into entryTable. window is the table window (may be 0),
// laid out again afterwards. Returns the number of subjects, or -1 when there is no index.
int loadSubjectIndex(HWND window);
// Releases the subject names.
void freeSubjects();
