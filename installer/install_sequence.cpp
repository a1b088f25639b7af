#include "install_sequence.h"

#include "destination.h"
#include "font_install.h"
#include "globals.h"
#include "install_script.h"
#include "program_items.h"
#include "progress.h"
#include "report.h"
#include "setup_window.h"
#include "status.h"

namespace {

constexpr int FONT_PATH_SIZE = 100;
constexpr int ITEM_COMMAND_SIZE = 128;   // a folder of 79 characters and the longest tail

struct ProgramItem {
    const char* name;
    const char* format;   // %s is the destination folder
};
const ProgramItem programItems[] = {
    {"Tarvolex", "%starvolex.exe"},
    {"Chinese Shell", "%shanshell.exe"},
    {"Read Me", "write.exe %sreadme.wri"},
    {"Velmora", "write.exe %svelmora.wri"},
    {"Input method", "write.exe %sime.wri"},
    {"Korimo", "%skorimo4.hlp"},
};

// True while an installation runs. Its message boxes and DDE waits dispatch messages, and a
// second Install there would rewrite the two folders under the run that is using them and take
// over its DDE conversation; that press is ignored.
bool installing;

// A field of 79 characters has no room for the closing backslash: said, and the field chosen.
bool closeFolder(HWND window, int control, char* folder) {
    if (appendBackslash(folder, PATH_SIZE)) return true;
    errorIf(1, "The folder %s is too long: at most %d characters before its closing backslash.",
            folder, PATH_SIZE - 2);
    SetFocus(GetDlgItem(window, control));
    return false;
}

void install(HWND window) {
    GetDlgItemText(window, CONTROL_SOURCE, sourceDir, PATH_SIZE);
    GetDlgItemText(window, CONTROL_DEST, destDir, PATH_SIZE);
    if (!closeFolder(window, CONTROL_SOURCE, sourceDir) ||
        !closeFolder(window, CONTROL_DEST, destDir))
        return;
    if (!createDirectoryPath(destDir)) return;
    if (checkFreeSpace(destDir)) {
        showStatus(STRING_DISK_FULL);
        return;
    }
    setProgressDone(0);
    setProgressTotal(INSTALL_TOTAL);
    runInstallScript(destDir, sourceDir);
    showStatus(STRING_COMPLETED);
    setProgressDone(getProgressTotal());
    paintProgress();

    for (const ProgramItem& item : programItems) {
        char commandLine[ITEM_COMMAND_SIZE];
        wsprintf(commandLine, item.format, (LPCSTR)destDir);
        addProgramItem(window, PROGRAM_GROUP, item.name, commandLine);
    }

    char fotPath[FONT_PATH_SIZE], ttfPath[FONT_PATH_SIZE];
    prepareFontInstall(destDir, fotPath, ttfPath, FONT_NAME);
    installFont(fotPath, ttfPath, FONT_NAME);
    SetFocus(GetDlgItem(window, CMD_EXIT));
}

}  // namespace

void runInstallation(HWND window) {
    if (installing) {
        MessageBeep(0);
        return;
    }
    installing = true;
    install(window);
    installing = false;
}
