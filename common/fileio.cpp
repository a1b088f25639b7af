#include "fileio.h"

#include "report.h"

// A mode outside 0 to 2 never reaches OpenFile and takes the same failure path. FILE_CREATE
// empties a file that already exists.
HFILE fileOpen(const char* name, int mode) {
    static const UINT styles[] = {OF_READ, OF_READWRITE, OF_CREATE | OF_READWRITE};
    OFSTRUCT of;
    HFILE file = (mode >= 0 && mode <= 2) ? OpenFile(name, &of, styles[mode]) : HFILE_ERROR;
    if (file == HFILE_ERROR) askContinue("can't open file %s", name);
    return file;
}

HFILE fileDelete(const char* name) {
    OFSTRUCT of;
    HFILE result = OpenFile(name, &of, OF_DELETE);
    if (result == HFILE_ERROR) askContinue("can't del. file %s", name);
    return result;
}

namespace {

TransferObserver transferObserver;   // null but in the installer

// A transfer counts all it was asked for towards the progress; one that moved less asks whether
// to go on. The counts print as the 16-bit signed numbers they are, so a failed transfer shows -1.
UINT checkedTransfer(const char* verb, UINT moved, UINT count, HFILE file) {
    if (transferObserver) transferObserver((DWORD)count);
    if (moved != count)
        askContinue("%s %d byte (required %d) for file with handle %d", verb, (int)(int16_t)moved,
                    (int)(int16_t)count, (int)(int16_t)file);
    return moved;
}

}  // namespace

void setTransferObserver(TransferObserver observer) { transferObserver = observer; }

UINT fileRead(HFILE file, void* buffer, UINT count) {
    return checkedTransfer("read", _lread(file, buffer, count), count, file);
}

UINT fileWrite(HFILE file, const void* buffer, UINT count) {
    return checkedTransfer("write", _lwrite(file, buffer, count), count, file);
}

LONG fileSeek(HFILE file, LONG offset, int origin) {
    LONG position = _llseek(file, offset, origin);
    if (position == -1) askContinue("can't seek for file with handle %d", (int)(int16_t)file);
    return position;
}

LONG fileSize(HFILE file) { return fileSeek(file, 0, 2); }

int fileClose(HFILE file) {
    if (_lclose(file) == HFILE_ERROR)
        askContinue("can't close file with handle %d", (int)(int16_t)file);
    return 0;
}
