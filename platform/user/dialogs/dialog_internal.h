// What the dialog manager keeps per dialog, shared by its files and by MessageBox.
#pragma once

#include <vector>

#include "w16res.h"
#include "windows.h"

namespace w16dlg {

struct Modal {
    bool ended = false;
    int result = 0;
    std::vector<HWND> toDisable;  // the windows to disable once the dialog shows
    std::vector<HWND> disabled;   // the windows disabled for the dialog's run
    HWND returnTo = 0;            // activated again when it ends
};
// Enables the disabled windows again and activates returnTo, once.
void releaseOwners(Modal& modal);

struct Info {
    DLGPROC proc = nullptr;
    bool procActive = false;     // the DLGPROC hears messages once the window exists
    HWND focus = 0;              // the control that had the focus when the dialog last lost it
    UINT defId = 0;              // DM_GETDEFID, from the template's default push button
    HWND shownDefault = 0;       // the push button drawn as default right now
    Modal* modal = nullptr;
};

Info* infoOf(HWND dlg);

// A dialog from a template; owner is its owner (or parent, for WS_CHILD templates). The dialog
// stays hidden when modal is given: the modal loop shows it.
HWND create(HINSTANCE hInstance, const w16res::Dialog& t, HWND owner, DLGPROC proc,
            LPARAM init, Modal* modal);
// Shows the dialog, disables modal.toDisable (after the showing, so that a dialog among them
// saves its focus as it loses the activation), runs a modal loop until EndDialog or WM_QUIT
// (re-posted), and destroys the dialog.
int runModal(HWND dlg, Modal& modal);

// Keyboard and focus helpers of the dialog manager (dialog_keys.cpp).
UINT dlgCode(HWND ctl, const MSG* msg = nullptr);
void setFocusTo(HWND dlg, HWND ctl);     // the focus, edit text selected, default button kept
void syncDefaultButton(HWND dlg);        // a focused push button is drawn as the default
void restoreFocus(HWND dlg);
bool isMessageBox(HWND dlg);             // a MessageBox's box (from WM_INITDIALOG on)

// Where the platform centres a window of its own for owner (a message box, the Task List): the
// work area of the display owner is on, else the active window's, else the primary display's;
// centred on the seam between two monitors it would lie half on each.
RECT ownerWorkArea(HWND owner);
void centreIn(HWND hwnd, const RECT& area);

// The Task List ("Switch To..." of the system menu, Ctrl+Esc), over the frame window of from.
void showTaskList(HWND from);

// Dialog units of the system font: 8x16 pixel cells, a unit a quarter wide and an eighth high.
int unitsToX(int units);
int unitsToY(int units);

}  // namespace w16dlg
