/*
 * Turns string-table texts into status lines and warning boxes. Both share one pair of static
 * buffers, so each call overwrites the previous text.
 */
#include "status.h"

#include "globals.h"

namespace {

char statusFormat[256];
char statusText[1024];   // wvsprintf writes at most 1024 bytes

void formatString(UINT id, va_list args) {
    // An id that cannot be loaded gives an empty format and so an empty text.
    if (LoadString(installerInstance, id, statusFormat, sizeof statusFormat) <= 0)
        statusFormat[0] = 0;
    wvsprintf(statusText, statusFormat, args);
}

}  // namespace

void showStatus(int id, ...) {
    va_list args;
    va_start(args, id);
    formatString(id, args);
    va_end(args);
    SetDlgItemText(setupWindow, STATUS_CONTROL, statusText);
}

void showWarning(HWND owner, int id, ...) {
    va_list args;
    va_start(args, id);
    formatString(id, args);
    va_end(args);
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(owner, statusText, installerCaption, MB_TASKMODAL | MB_ICONEXCLAMATION);
}
