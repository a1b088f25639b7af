/*
 * Fills in the date when the box opens; any command, Escape included, closes it.
 */
#include "about_dialog.h"

BOOL aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, ABOUT_DATE_CONTROL, ABOUT_DATE);
        return TRUE;
    case WM_COMMAND:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}
