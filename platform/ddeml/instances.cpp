// DDEML instances: what a program gets from DdeInitialize, its callback, flags and last error.
#include <map>

#include "ddeml/ddeml_internal.h"

namespace w16dde {

namespace {

// Pointers and references to an Instance stay good while others are added, and end when
// DdeUninitialize erases it.
std::map<DWORD, Instance> g_instances;
// Ids start at 1 because DdeInitialize reads 0 in *idInst as a request for a new instance.
DWORD g_nextInstance = 1;

// Only these four notices can be skipped here. Connects and executes are held back by the CBF_FAIL
// flags, which the server code tests itself.
bool skipped(DWORD flags, UINT type) {
    switch (type) {
    case XTYP_CONNECT_CONFIRM: return (flags & CBF_SKIP_CONNECT_CONFIRMS) != 0;
    case XTYP_REGISTER: return (flags & CBF_SKIP_REGISTRATIONS) != 0;
    case XTYP_UNREGISTER: return (flags & CBF_SKIP_UNREGISTRATIONS) != 0;
    case XTYP_DISCONNECT: return (flags & CBF_SKIP_DISCONNECTS) != 0;
    default: return false;
    }
}

}  // namespace

// Look the instance up again after any callback, since the callback may have ended it;
// servePending does so after XTYP_CONNECT.
Instance* instance(DWORD id) {
    auto it = g_instances.find(id);
    return it == g_instances.end() ? nullptr : &it->second;
}

void setError(DWORD id, UINT error) {
    if (Instance* inst = instance(id)) inst->lastError = error;
}

// A result of 0 also stands for "not delivered". The server reads it as a refusal for XTYP_CONNECT
// and as not processed for XTYP_EXECUTE.
HDDEDATA notify(Instance& inst, UINT type, UINT fmt, HCONV conv, HSZ hsz1, HSZ hsz2,
                HDDEDATA data, DWORD data1, DWORD data2) {
    if (!inst.callback || skipped(inst.flags, type)) return 0;
    return inst.callback(type, fmt, conv, hsz1, hsz2, data, data1, data2);
}

}  // namespace w16dde

using namespace w16dde;

UINT DdeInitialize(DWORD* idInst, PFNCALLBACK callback, DWORD afCmd, DWORD reserved) {
    if (!idInst || reserved) return DMLERR_INVALIDPARAMETER;
    if (*idInst) {
        // A second call on a live instance changes its flags only.
        Instance* inst = instance(*idInst);
        if (!inst) return DMLERR_INVALIDPARAMETER;
        // The flags are replaced as a whole, not merged, and the callback given with this call is
        // ignored.
        inst->flags = afCmd;
        return DMLERR_NO_ERROR;
    }
    // Only a client-only instance may go without a callback; notify then answers 0 for it.
    if (!callback && !(afCmd & APPCMD_CLIENTONLY)) return DMLERR_INVALIDPARAMETER;
    DWORD id = g_nextInstance++;
    Instance& inst = g_instances[id];
    inst.id = id;
    inst.callback = callback;
    inst.flags = afCmd;
    *idInst = id;
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD idInst) {
    Instance* inst = instance(idInst);
    if (!inst) return FALSE;
    // Conversations and services go while the instance is still in the table, since
    // unregisterService works on a reference to it. Service 0 means all its names, along with
    // clients still waiting for an answer.
    for (HCONV h : conversationsOf(idInst)) dropConversation(h);
    unregisterService(*inst, 0);
    g_instances.erase(idInst);
    return TRUE;
}

UINT DdeGetLastError(DWORD idInst) {
    Instance* inst = instance(idInst);
    if (!inst) return DMLERR_DLL_NOT_INITIALIZED;
    // Reading the error clears it, so a second call returns DMLERR_NO_ERROR unless something
    // failed in between.
    UINT e = inst->lastError;
    inst->lastError = DMLERR_NO_ERROR;
    return e;
}
