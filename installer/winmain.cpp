// brindle: start-up and the one message loop, which offers each message first to the
// accelerator table (F1) and then to the dialog manager (Tab, Enter, Esc in the setup window).
#include "dosrt.h"
#include "fileio.h"
#include "globals.h"
#include "progress.h"
#include "setup_window.h"
#include "status.h"

namespace {

constexpr WORD LOWEST_VERSION = 0x030A;   // Windows 3.10
constexpr char DEFAULT_DESTINATION[] = "c:\\hanshell\\";
constexpr char FALLBACK_CAPTION[] = "IME Installer";

// The installer's own drive and folder: where it finds setup.ini and everything it names.
void findSourceFolder() {
    char path[PATH_SIZE];
    int n = GetModuleFileName(installerInstance, path, sizeof path);
    path[n > 0 && n < (int)sizeof path ? n : 0] = 0;
    char drive[_MAX_DRIVE], folder[_MAX_DIR], name[_MAX_FNAME], extension[_MAX_EXT];
    _splitpath(path, drive, folder, name, extension);
    sourceDir[0] = 0;
    if (drive[0]) lstrcpy(sourceDir, drive);
    if (folder[0] && lstrlen(sourceDir) + lstrlen(folder) < PATH_SIZE) lstrcat(sourceDir, folder);
}

}  // namespace

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int cmdShow) {
    installerInstance = hInstance;
    setTransferObserver(advanceProgress);
    findSourceFolder();
    lstrcpy(destDir, DEFAULT_DESTINATION);
    if (LoadString(hInstance, STRING_CAPTION, installerCaption, sizeof installerCaption) <= 0)
        lstrcpy(installerCaption, FALLBACK_CAPTION);

    DWORD version = GetVersion();
    if (LOBYTE(LOWORD(version)) * 256 + HIBYTE(LOWORD(version)) < LOWEST_VERSION) {
        showWarning(0, STRING_OLD_WINDOWS);
        return 0;
    }
    if (!hPrevInstance && !registerInstallerClasses(hInstance)) return 0;
    if (!createInstallerWindows(hInstance, hPrevInstance)) return 0;

    HACCEL accelerators = LoadAccelerators(hInstance, SETUP_CLASS);
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) {
        if (TranslateAccelerator(setupWindow, accelerators, &msg)) continue;
        if (IsDialogMessage(setupWindow, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}
