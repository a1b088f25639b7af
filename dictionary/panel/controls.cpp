/*
 * Derives three window classes from the system's edit and button: registration copies the base
 * class's description, saves its procedure and puts our own in place. Each procedure hands on what
 * it does not handle to the saved one. A class must therefore be registered before a window of it
 * is created.
 */
#include "panel/controls.h"

#include "app/globals.h"
#include "panel/tool_panel.h"

namespace {

WNDPROC baseEditProc = nullptr;
WNDPROC baseButtonProc = nullptr;
WNDPROC baseCrossProc = nullptr;

// The base class's own description with our procedure, instance and name (and brush).
void registerSuperclass(const char* base, WNDPROC& saved, WNDPROC proc, HINSTANCE instance,
                        const char* name, bool lightGray) {
    WNDCLASS wc{};
    // Without the base class nothing is registered and saved keeps its value.
    if (!GetClassInfo(0, base, &wc)) return;
    saved = wc.lpfnWndProc;
    wc.hInstance = instance;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    if (lightGray) wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    RegisterClass(&wc);
}

}  // namespace

void registerEditClass(HINSTANCE instance) {
    registerSuperclass("edit", baseEditProc, SEDITPROC, instance, TVEDIT_CLASS, false);
}

void registerButtonClass(HINSTANCE instance) {
    registerSuperclass("button", baseButtonProc, BUTTONPROC, instance, TVBUTTON_CLASS, true);
}

void registerCrossClass(HINSTANCE instance) {
    registerSuperclass("button", baseCrossProc, CROSSPROC, instance, TVCROSS_CLASS, true);
}

LRESULT SEDITPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR && wParam == 13) {
        // SendMessage returns only once the panel has handled the command; the base edit control
        // never gets the Enter.
        SendMessage(toolPanel, WM_COMMAND, PANEL_FIND, 0);
        return 0;
    }
    return CallWindowProc(baseEditProc, window, message, wParam, lParam);
}

LRESULT BUTTONPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProc(baseButtonProc, window, message, wParam, lParam);
}

LRESULT CROSSPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(window, &client);
        FillRect((HDC)wParam, &client, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
        // Nonzero tells Windows the background is already erased.
        return 1;
    }
    return CallWindowProc(baseCrossProc, window, message, wParam, lParam);
}
