#include "install_sequence.h"

#include "destination.h"
#include "dosrt.h"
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

// A destination is a drive and a path from its root: a relative one would land wherever the
// current folder is, the disk's own folder as a rule.
bool fromARoot(LPCSTR folder) {
    char drive = (char)(folder[0] | 0x20);
    return drive >= 'a' && drive <= 'z' && folder[1] == ':' && folder[2] == '\\';
}

// A character no DOS name holds: " < > | and the control characters. A Big5 trail byte may be
// a | (功 is A5 7C): a double-byte character is passed over whole.
bool holdsForbiddenCharacter(LPCSTR folder) {
    for (const char* p = folder; *p; ++p) {
        BYTE c = (BYTE)*p;
        if (IsDBCSLeadByte(c) && p[1]) {
            ++p;
            continue;
        }
        if (c < 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '|') return true;
    }
    return false;
}

// True when both name one existing folder, whatever the spelling or drive letter.
bool sameFolder(LPCSTR a, LPCSTR b) {
    char trueA[PATH_SIZE], trueB[PATH_SIZE];
    return dos_truename(a, trueA, sizeof trueA) == 0 && dos_truename(b, trueB, sizeof trueB) == 0 &&
           lstrcmpi(trueA, trueB) == 0;
}

// Everything that refuses a destination, before anything is made or written there: each says
// so in one box and gives the field the focus.
bool destinationAccepted(HWND window, const ScriptPlan& plan, LPCSTR systemFolder) {
    bool accepted = false;
    if (!fromARoot(destDir))
        errorIf(1, "The folder %s does not begin at a drive's root: type its drive, a colon and a "
                   "backslash first, as c:\\hanshell\\.", (LPCSTR)destDir);
    else if (holdsForbiddenCharacter(destDir))
        errorIf(1, "The folder %s holds a character that no DOS name holds (\" < > | or a "
                   "control character): choose another folder.", (LPCSTR)destDir);
    else if (plan.longestPath >= PATH_SIZE)
        errorIf(1, "The folder %s is too long for the files to install: %s%s would need %d "
                   "characters, at most %d.", (LPCSTR)destDir, (LPCSTR)destDir,
                (LPCSTR)plan.longestName, plan.longestPath, PATH_SIZE - 1);
    else if (sameFolder(destDir, sourceDir) || (plan.systemMarker && sameFolder(systemFolder, sourceDir)))
        errorIf(1, "The folder %s is the folder the files are installed from: choose another "
                   "folder.", (LPCSTR)destDir);
    else
        accepted = true;
    if (!accepted) SetFocus(GetDlgItem(window, CONTROL_DEST));
    return accepted;
}

void showFilesStatus(int notInstalled) {
    if (notInstalled) showStatus(STRING_NOT_INSTALLED, notInstalled);
    else showStatus(STRING_COMPLETED);
}

// The stop, where the person sees it: the status line drawn, then a box naming what was
// installed. A box's loop ends at once while a quit request waits, so the request is taken
// back for the box and made again after it.
void showStopped(HWND window, const ScriptOutcome& outcome) {
    MSG quit{};
    PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
    showStatus(STRING_STOPPED);
    UpdateWindow(window);
    if (outcome.installed)
        showWarning(window, STRING_STOPPED_AFTER, (LPCSTR)destDir, (LPCSTR)outcome.installedNames);
    else
        showWarning(window, STRING_STOPPED_BEFORE, (LPCSTR)destDir);
    PostQuitMessage((int)quit.wParam);
}

void install(HWND window) {
    GetDlgItemText(window, CONTROL_SOURCE, sourceDir, PATH_SIZE);
    GetDlgItemText(window, CONTROL_DEST, destDir, PATH_SIZE);
    if (!closeFolder(window, CONTROL_SOURCE, sourceDir) ||
        !closeFolder(window, CONTROL_DEST, destDir))
        return;
    ScriptPlan plan = planInstallScript(destDir, sourceDir);
    char systemFolder[PATH_SIZE + 8];
    wsprintf(systemFolder, "%s%s", (LPCSTR)destDir, (LPCSTR)SYSTEM_FOLDER);
    if (!destinationAccepted(window, plan, systemFolder)) return;
    if (!createDirectoryPath(destDir)) return;
    if (plan.systemMarker && !createDirectoryPath(systemFolder)) return;
    if (checkFreeSpace(destDir)) {
        showStatus(STRING_DISK_FULL);
        return;
    }
    // the bar's total is what this run will count, so that it grows evenly and ends full
    setProgressDone(0);
    setProgressTotal(plan.progressTotal);
    ScriptOutcome outcome;
    runInstallScript(destDir, sourceDir, &outcome);
    // After a No nothing more is installed: the program ends with 123 once the box is read.
    if (quitRequested()) {
        showStopped(window, outcome);
        return;
    }
    showFilesStatus(outcome.notInstalled);
    setProgressDone(getProgressTotal());
    paintProgress();

    // An item Program Manager refused is missing as a file would be; none running is no fault.
    int notAdded = 0;
    for (const ProgramItem& item : programItems) {
        char commandLine[ITEM_COMMAND_SIZE];
        wsprintf(commandLine, item.format, (LPCSTR)destDir);
        bool unanswered = false;
        if (!addProgramItem(window, PROGRAM_GROUP, item.name, commandLine, &unanswered) && !unanswered)
            notAdded++;
    }
    if (notAdded) showFilesStatus(outcome.notInstalled + notAdded);

    char fotPath[FONT_PATH_SIZE], ttfPath[FONT_PATH_SIZE];
    prepareFontInstall(destDir, fotPath, ttfPath, FONT_NAME);
    installFont(fotPath, ttfPath, FONT_NAME);
    SetFocus(GetDlgItem(window, CMD_EXIT));
}

}  // namespace

bool installationRunning() { return installing; }

void runInstallation(HWND window) {
    if (installing) {
        MessageBeep(0);
        return;
    }
    installing = true;
    install(window);
    installing = false;
}
