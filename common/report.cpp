#include "report.h"

#include <cstring>

char messageBuffer[300];

namespace {

DWORD failureReports;

const char continuePrefix[] = "[continue?]";

// Formats into messageBuffer from offset on. The platform's formatter writes at most 1024 bytes,
// so it fills a scratch buffer of that size; what does not fit behind offset is cut at a
// character boundary (never inside a Big5 double-byte character).
void formatAt(size_t offset, const char* format, va_list args) {
    char scratch[1024];
    wvsprintf(scratch, format, args);
    scratch[sizeof scratch - 1] = 0;
    size_t room = sizeof messageBuffer - 1 - offset;
    size_t cut = 0;
    while (scratch[cut]) {
        size_t step = (IsDBCSLeadByte((BYTE)scratch[cut]) && scratch[cut + 1]) ? 2 : 1;
        if (cut + step > room) break;
        cut += step;
    }
    memcpy(messageBuffer + offset, scratch, cut);
    messageBuffer[offset + cut] = 0;
}

}  // namespace

void askContinue(const char* format, ...) {
    memcpy(messageBuffer, continuePrefix, sizeof continuePrefix - 1);
    va_list args;
    va_start(args, format);
    formatAt(sizeof continuePrefix - 1, format, args);
    va_end(args);
    failureReports++;
    if (MessageBox(0, messageBuffer, NULL, MB_YESNO | MB_ICONHAND) == IDNO) PostQuitMessage(123);
}

int errorIf(int condition, const char* format, ...) {
    if (!condition) return 0;
    va_list args;
    va_start(args, format);
    formatAt(0, format, args);
    va_end(args);
    failureReports++;
    MessageBox(0, messageBuffer, NULL, MB_OK | MB_ICONHAND);
    return condition;
}

int askYesNo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    formatAt(0, format, args);
    va_end(args);
    int answer = MessageBox(0, messageBuffer, "Question",
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TASKMODAL);
    return answer == IDYES ? 1 : 0;
}

DWORD failuresReported() { return failureReports; }
