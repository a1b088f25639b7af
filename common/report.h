// Failure reports of both programs: a message box with the text formatted into one shared buffer.
#pragma once

#include "windows.h"

// The text of the most recent report, NUL-terminated; each report overwrites it from the start.
extern char messageBuffer[300];

// "[continue?]" and the message, Yes/No; No asks the program to quit with exit code 123.
// The caller always gets control back and goes on with its own failure path.
void askContinue(const char* format, ...);
// Shows the message with OK only when condition is non-zero; returns condition unchanged.
int errorIf(int condition, const char* format, ...);
// A "Question" box, No the default button; 1 for Yes, else 0.
int askYesNo(const char* format, ...);
// How many failures askContinue and errorIf have reported so far: a step that reported none has
// met none, since every failure is reported where it happens.
DWORD failuresReported();
