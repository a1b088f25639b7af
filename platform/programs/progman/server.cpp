// The PROGMAN service: execute strings parsed, run on the groups as a whole or not at all,
// saved, and shown.
#include "ddeml.h"

#include "app.h"
#include "store.h"
#include "view.h"

namespace progman {

namespace {

// Both handles are zero while the service is not running; startServer fills them and stopServer
// puts them back to zero.
DWORD g_instance = 0;
HSZ g_service = 0;

HDDEDATA CALLBACK serverCallback(UINT type, UINT fmt, HCONV conv, HSZ topic, HSZ service,
                                 HDDEDATA data, DWORD, DWORD) {
    switch (type) {
    case XTYP_CONNECT:
        // Program Manager's one topic bears its service's name.
        return (topic == 0 || DdeCmpStringHandles(topic, g_service) == 0) ? 1 : 0;
    case XTYP_EXECUTE: {
        DWORD size = 0;
        LPBYTE bytes = DdeAccessData(data, &size);
        // Copied out here, since the pointer is valid only until DdeUnaccessData; without access
        // the text is empty.
        std::string text(bytes ? (const char*)bytes : "", bytes ? size : 0);
        DdeUnaccessData(data);
        return executeString(text);
    }
    default:
        return 0;
    }
}

}  // namespace

App& app() {
    static App a;
    return a;
}

// Parsing finishes before the groups are touched. The copy in before serves twice: saveChanges
// compares against it to find what to write, and it is put back when saving fails, so the view is
// refreshed only once the save has succeeded.
unsigned executeString(const std::string& text) {
    std::vector<Command> commands;
    if (!parseCommands(text, commands)) return DDE_FNOTPROCESSED;
    App& a = app();
    Groups before = a.groups;
    if (!runCommands(a.groups, commands)) return DDE_FNOTPROCESSED;
    if (!saveChanges(before, a.groups)) {
        a.groups = before;
        return DDE_FNOTPROCESSED;
    }
    groupsChanged();
    // Posted, so the acknowledgement is returned before the window handles the close.
    if (a.groups.exitRequested && a.mainWindow) PostMessage(a.mainWindow, WM_CLOSE, 0, 0);
    return DDE_FACK;
}

// False may leave DDE initialized and g_service set; stopServer undoes whichever steps were done.
bool startServer() {
    if (DdeInitialize(&g_instance, serverCallback, APPCLASS_STANDARD | CBF_FAIL_POKES | CBF_FAIL_REQUESTS |
                                                        CBF_SKIP_ALLNOTIFICATIONS, 0) != DMLERR_NO_ERROR)
        return false;
    g_service = DdeCreateStringHandle(g_instance, "PROGMAN", CP_WINANSI);
    return g_service && DdeNameService(g_instance, g_service, 0, DNS_REGISTER) != 0;
}

void stopServer() {
    if (!g_instance) return;
    if (g_service) {
        DdeNameService(g_instance, g_service, 0, DNS_UNREGISTER);
        DdeFreeStringHandle(g_instance, g_service);
    }
    DdeUninitialize(g_instance);
    g_instance = 0;
    g_service = 0;
}

}  // namespace progman
