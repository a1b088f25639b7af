// The dialog item calls: texts, numbers, buttons by id, and dialog units.
#include <cstdio>
#include <cstdlib>

#include "dialog_internal.h"

// Reaches the controls of a dialog by id instead of by handle. Each call looks the control up with
// GetDlgItem; if it is missing, reads give 0 or empty text and writes do nothing. Numbers travel
// as text, through GetDlgItemText and SetDlgItemText, and the button calls are messages sent by
// SendDlgItemMessage.
int GetDlgItemText(HWND dialog, int id, LPSTR out, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (out && size > 0) out[0] = 0;
        return 0;
    }
    return GetWindowText(item, out, size);
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    if (HWND item = GetDlgItem(dialog, id)) SetWindowText(item, text);
}

// Blanks around the number are allowed, anything else makes it no number.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char text[64];
    if (!GetDlgItemText(dialog, id, text, sizeof text)) return 0;
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Checked at each digit, so a long row of digits cannot overflow value: it never gets past
        // 655359.
        if (value > 65535) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    if (negative) value = -value;
    // Both ranges are those of 16 bits: "40000" is a number when unsigned but fails when signed,
    // while "-32768" passes.
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated) *translated = TRUE;
    return (UINT)value;
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[16];
    // Only the low 16 bits count when signed, so 65535 is written as "-1".
    if (isSigned) snprintf(text, sizeof text, "%d", (int)(int16_t)value);
    else snprintf(text, sizeof text, "%u", (unsigned)value);
    SetDlgItemText(dialog, id, text);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return (UINT)SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0);
}

void CheckRadioButton(HWND dialog, int first, int last, int check) {
    // The range includes last; the comparison gives 1 for the chosen button and 0 for the others.
    for (int id = first; id <= last; ++id) CheckDlgButton(dialog, id, id == check);
}

void MapDialogRect(HWND dialog, RECT* rect) {
    if (!rect) return;
    rect->left = w16dlg::unitsToX(rect->left);
    rect->right = w16dlg::unitsToX(rect->right);
    rect->top = w16dlg::unitsToY(rect->top);
    rect->bottom = w16dlg::unitsToY(rect->bottom);
}

// The system font's cell: 8 pixels wide, 16 high.
DWORD GetDialogBaseUnits() { return MAKELONG(8, 16); }
