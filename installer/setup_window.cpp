/*
 * Registers the installer's two window classes, puts up a screen-sized backdrop with the setup
 * dialog over it, and turns the dialog's commands into an installation, the About box or the
 * teardown. The classes have to be registered before the windows are created from them. The window
 * handles and bitmaps are globals, so the teardown can run from a failed start as well as from
 * Exit or a close; destroying the setup window then posts the quit message.
 */
#include "setup_window.h"

#include "about_dialog.h"
#include "globals.h"
#include "install_sequence.h"
#include "status.h"

HBITMAP logoBitmap;

BOOL registerInstallerClasses(HINSTANCE instance) {
    HICON icon = LoadIcon(instance, SETUP_CLASS);
    if (!icon) icon = LoadIcon(0, IDI_APPLICATION);

    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS;
    wc.lpfnWndProc = setupWindowProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;   // the dialog manager keeps its data there
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = SETUP_CLASS;
    RegisterClass(&wc);

    // The structure is reused: instance, icon and cursor carry over from the setup class.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = backdropWindowProc;
    wc.cbWndExtra = 0;
    wc.hbrBackground = 0;   // it erases itself with the tile
    wc.lpszClassName = BACKDROP_CLASS;
    return RegisterClass(&wc) != 0;
}

// Gives 0 both when creation fails and when an earlier instance's window was found and raised.
// GetLastActivePopup picks that window's open dialog, if it has one, since the window behind a
// modal box takes no input.
int createInstallerWindows(HINSTANCE instance, HINSTANCE previous) {
    if (previous) {
        if (HWND first = FindWindow(SETUP_CLASS, NULL)) {
            BringWindowToTop(GetLastActivePopup(first));
            return 0;
        }
    }
    RECT desktop;
    GetClientRect(GetDesktopWindow(), &desktop);
    int width = desktop.right - desktop.left, height = desktop.bottom - desktop.top;

    backdropWindow = CreateWindow(BACKDROP_CLASS, "", WS_POPUP | WS_VISIBLE | WS_DISABLED,
                                  desktop.left, desktop.top, width, height, 0, 0, instance, NULL);
    // No dialog procedure is passed, because the template's class already has setupWindowProc.
    if (backdropWindow) setupWindow = CreateDialog(instance, MAKEINTRESOURCE(SETUP_DIALOG), 0, NULL);
    if (!backdropWindow || !setupWindow) {
        destroyInstallerWindows();
        return 0;
    }
    // The template lacks WS_VISIBLE, so the fields are filled and the window placed before
    // SWP_SHOWWINDOW reveals it.
    initSetupFields(setupWindow);

    RECT client;
    GetClientRect(setupWindow, &client);
    // On a 640 by 480 screen, a client area of 380 by 264 gives the position 130, 108.
    SetWindowPos(setupWindow, 0, (width - (client.right - client.left)) / 2,
                 (height - (client.bottom - client.top)) / 2, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
    UpdateWindow(setupWindow);
    return 1;
}

// Each handle is tested, so a half-finished start can be undone too. The bitmaps go last, once no
// window is left to paint with them.
void destroyInstallerWindows() {
    if (backdropWindow) DestroyWindow(backdropWindow);
    if (setupWindow) DestroyWindow(setupWindow);
    if (tileBitmap) DeleteObject(tileBitmap);
    if (logoBitmap) DeleteObject(logoBitmap);
}

void initSetupFields(HWND window) {
    SetDlgItemText(window, CONTROL_SOURCE, sourceDir);
    SetDlgItemText(window, CONTROL_DEST, destDir);
    progressControl = GetDlgItem(window, CONTROL_PROGRESS);
    SetFocus(GetDlgItem(window, CONTROL_DEST));
    showStatus(STRING_SELECT_DIR);
}

void drawBitmap(HDC dc, int x, int y, HBITMAP bitmap) {
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ old = SelectObject(memory, bitmap);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC, or a later DeleteObject on it would fail.
    SelectObject(memory, old);
    DeleteDC(memory);
}

LRESULT setupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        logoBitmap = LoadBitmap(installerInstance, MAKEINTRESOURCE(LOGO_BITMAP));
        break;
    case WM_PAINT:
        // Without a logo BeginPaint is not called, and DefDlgProc validates the window instead.
        if (logoBitmap) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            RECT client;
            GetClientRect(window, &client);
            BITMAP info{};
            GetObject(logoBitmap, sizeof info, &info);
            drawBitmap(dc, (client.left + client.right - info.bmWidth) / 2, 5, logoBitmap);
            EndPaint(window, &ps);
        }
        break;
    case WM_ACTIVATEAPP:
        // the backdrop stays directly behind the setup window
        if (wParam)
            SetWindowPos(backdropWindow, window, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
        break;
    // In 16-bit packing wParam is the bare id and the notification code is the high word of
    // lParam. F1 arrives here as CMD_ABOUT, like the button.
    case WM_COMMAND:
        switch (wParam) {
        case CMD_INSTALL:
            runInstallation(window);
            break;
        case CMD_EXIT:
            destroyInstallerWindows();
            break;
        case CMD_ABOUT:
            DialogBox(installerInstance, MAKEINTRESOURCE(ABOUT_DIALOG), window, aboutDialogProc);
            break;
        case CONTROL_SOURCE:
        case CONTROL_DEST:
            // a folder edited for another run: the last run's outcome is no longer its
            if (HIWORD(lParam) == EN_CHANGE && !installationRunning()) showStatus(STRING_SELECT_DIR);
            break;
        }
        return 0;
    case WM_CLOSE:
        destroyInstallerWindows();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    // DefDlgProc, not DefWindowProc, supplies the dialog's focus and default-button handling.
    return DefDlgProc(window, message, wParam, lParam);
}
