// Window procedures as 32-bit handles: a program keeps one in a LONG (GetWindowLong with
// GWL_WNDPROC) and hands it back to SetWindowLong or CallWindowProc. The table only grows, so
// a handle once given out keeps naming its function; a value it never gave names nothing.
#include <unordered_map>
#include <vector>

#include "windows.h"

namespace {

// Far from 0 and from small numbers a program might store by mistake.
constexpr DWORD kFirstHandle = 0x10A00000;

struct ProcTable {
    std::vector<WNDPROCFN> functions;
    std::unordered_map<WNDPROCFN, DWORD> handles;
};

ProcTable& table() {
    static ProcTable t;   // made on first use: class registrations run from static constructors
    return t;
}

}  // namespace

DWORD ProcHandleOf(WNDPROCFN fn) {
    if (!fn) return 0;
    ProcTable& t = table();
    auto it = t.handles.find(fn);
    if (it != t.handles.end()) return it->second;
    DWORD h = kFirstHandle + (DWORD)t.functions.size();
    t.functions.push_back(fn);
    t.handles.emplace(fn, h);
    return h;
}

WNDPROCFN ProcFunctionOf(DWORD handle) {
    const ProcTable& t = table();
    if (handle < kFirstHandle || handle - kFirstHandle >= t.functions.size()) return nullptr;
    return t.functions[handle - kFirstHandle];
}
