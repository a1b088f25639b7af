#include "program_items.h"

#include "ddeml.h"

namespace {

constexpr char PROGMAN[] = "PROGMAN";

DWORD ddeInstance;
HCONV conversation;

// Puts text into out as one quoted argument of an execute string: "text", each " inside
// doubled. FALSE when that can't be done: a control character (Program Manager would end the
// argument there, or refuse the command), a double-byte lead byte without its trail byte (it
// would swallow the closing quote), or no room in size bytes.
BOOL quoteArgument(LPSTR out, int size, LPCSTR text) {
    int n = 0;
    auto put = [&](char c) {
        if (n >= size - 1) return false;
        out[n++] = c;
        return true;
    };
    if (!put('"')) return FALSE;
    for (const BYTE* p = (const BYTE*)text; *p; p++) {
        BYTE c = *p;
        if (c < 0x20 || c == 0x7F) return FALSE;
        if (IsDBCSLeadByte(c)) {
            if (p[1] < 0x40 || p[1] == 0x7F) return FALSE;   // not a trail byte
            if (!put((char)c) || !put((char)p[1])) return FALSE;
            p++;
            continue;
        }
        if (c == '"' && !put('"')) return FALSE;
        if (!put((char)c)) return FALSE;
    }
    if (!put('"')) return FALSE;
    out[n] = 0;
    return TRUE;
}

// Formats an execute string into the command buffer; FALSE when it does not fit there whole,
// terminator included.
BOOL formatCommand(LPSTR command, LPCSTR format, ...) {
    char scratch[1024];   // wsprintf writes at most 1024 bytes
    va_list args;
    va_start(args, format);
    int n = wvsprintf(scratch, format, args);
    va_end(args);
    if (n < 0 || n >= DDE_COMMAND_SIZE) return FALSE;
    lstrcpy(command, scratch);
    return TRUE;
}

HDDEDATA execute(LPSTR command) {
    return DdeClientTransaction((LPBYTE)command, lstrlen(command) + 1, conversation, 0, CF_TEXT,
                                XTYP_EXECUTE, DDE_TIMEOUT_MS, NULL);
}

}  // namespace

HDDEDATA ddeCallback(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                     DWORD data1, DWORD data2) {
    return 0;
}

int addProgramItem(HWND owner, LPCSTR group, LPCSTR item, LPCSTR commandLine, bool* unanswered) {
    ddeInstance = 0;
    conversation = 0;
    int result = 0;
    if (unanswered) *unanswered = false;

    // Every command of the conversation is made before it starts, so that a text that can't
    // be sent safely leaves Program Manager untouched.
    BOOL withIcon = commandLine[0] >= '0' && commandLine[0] <= '9';
    char quotedGroup[DDE_COMMAND_SIZE], quotedItem[DDE_COMMAND_SIZE];
    char quotedCommandLine[DDE_COMMAND_SIZE];
    char groupCommand[DDE_COMMAND_SIZE], replaceCommand[DDE_COMMAND_SIZE];
    char addCommand[DDE_COMMAND_SIZE];
    if (!quoteArgument(quotedGroup, sizeof quotedGroup, group) ||
        !quoteArgument(quotedItem, sizeof quotedItem, item) ||
        !quoteArgument(quotedCommandLine, sizeof quotedCommandLine,
                       withIcon ? commandLine + 1 : commandLine))
        return 0;
    if (!formatCommand(groupCommand, "[CreateGroup(%s)][ShowGroup(%s,1)]", (LPCSTR)quotedGroup,
                       (LPCSTR)quotedGroup))
        return 0;
    if (withIcon) {
        if (!formatCommand(addCommand, "[AddItem(%s,%s,,%c)]", (LPCSTR)quotedCommandLine,
                           (LPCSTR)quotedItem, (int)commandLine[0]))
            return 0;
    } else if (!formatCommand(replaceCommand, "[ReplaceItem(%s)]", (LPCSTR)quotedItem) ||
               !formatCommand(addCommand, "[AddItem(%s,%s)]", (LPCSTR)quotedCommandLine,
                              (LPCSTR)quotedItem)) {
        return 0;
    }

    if (DdeInitialize(&ddeInstance, ddeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        if (unanswered) *unanswered = true;
        return 0;
    }
    HSZ service = DdeCreateStringHandle(ddeInstance, PROGMAN, CP_WINANSI);
    if (service) conversation = DdeConnect(ddeInstance, service, service, NULL);
    if (!conversation && unanswered) *unanswered = true;
    if (conversation && execute(groupCommand)) {
        if (!withIcon) {
            // refused when the group holds no such item yet: that error is cleared
            execute(replaceCommand);
            DdeGetLastError(ddeInstance);
        }
        if (execute(addCommand)) result = 1;
    }
    DdeGetLastError(ddeInstance);
    if (conversation) DdeDisconnect(conversation);
    if (service) DdeFreeStringHandle(ddeInstance, service);
    DdeUninitialize(ddeInstance);
    SetFocus(owner);
    return result;
}
