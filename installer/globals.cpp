/*
 * Storage for the shared state: handles start at 0, strings empty.
 */
#include "globals.h"

HINSTANCE installerInstance;
char sourceDir[PATH_SIZE];
char destDir[PATH_SIZE];
char installerCaption[256];
HWND setupWindow;
HWND backdropWindow;
HWND progressControl;
