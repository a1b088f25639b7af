// Accelerator tables: keys that stand for commands, tried before a message is dispatched.
#include <map>

#include "resources_internal.h"

namespace {

// One handle per table, so that loading a table twice gives the same handle.
std::map<HACCEL, const w16res::Accelerators*>& tables() {
    static std::map<HACCEL, const w16res::Accelerators*> t;
    return t;
}

constexpr HACCEL kFirstAccel = 0x6801;

bool down(int vk) { return GetKeyState(vk) < 0; }

bool matches(const ACCEL& a, const MSG& msg) {
    bool virt = (a.fVirt & FVIRTKEY) != 0;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        if (!virt || a.key != msg.wParam) return false;
        // F10 comes as a system key without Alt: the key state decides.
        return ((a.fVirt & FSHIFT) != 0) == down(VK_SHIFT) &&
               ((a.fVirt & FCONTROL) != 0) == down(VK_CONTROL) &&
               ((a.fVirt & FALT) != 0) == down(VK_MENU);
    }
    case WM_CHAR:
    case WM_SYSCHAR:
        if (virt || a.key != msg.wParam) return false;
        return ((a.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
    }
    return false;
}

}  // namespace

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR name) {
    const w16res::Accelerators* table = w16res::findAccelerators(name);
    if (!table) return 0;
    auto& all = tables();
    for (auto& [h, t] : all)
        if (t == table) return h;
    HACCEL h = (HACCEL)(kFirstAccel + all.size());
    all[h] = table;
    return h;
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg) {
    if (!hwnd || !msg || !IsWindow(hwnd)) return 0;
    auto it = tables().find(accel);
    if (it == tables().end()) return 0;
    for (const ACCEL& a : it->second->entries)
        if (matches(a, *msg)) {
            SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
            return 1;
        }
    return 0;
}
