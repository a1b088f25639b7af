// The room's part linked into every program: it loads the bridge module only when the desktop
// wants it (accessibilityWanted), and passes the window system's changes on while the bridge
// runs. Without a session bus it costs one look at the environment.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "access/access.h"
#include "host/host.h"

namespace w16access {

namespace {

bool g_running = false;
Events g_events{};

// Where the module is: beside the program, in the build's folder, or where the package puts it.
std::vector<std::string> moduleCandidates() {
    std::vector<std::string> out;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string path(exe, (size_t)n);
        out.push_back(path.substr(0, path.rfind('/') + 1) + "libw16access.so");
    }
    for (const char* dir : {W16_ACCESS_DIRS}) out.push_back(std::string(dir) + "/libw16access.so");
    return out;
}

}  // namespace

bool start(Hooks hooks) {
    static bool tried = false;
    if (tried) return g_running;
    tried = true;
    if (!accessibilityWanted()) return false;
    void* module = nullptr;
    for (const std::string& path : moduleCandidates())
        if ((module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))) break;
    if (!module) {
        fprintf(stderr, "w16: no accessibility module (libw16access.so): %s\n", dlerror());
        return false;
    }
    auto startBridge = (StartFunction)dlsym(module, "w16_access_start");
    hooks.hostRect = [](const RECT& r, uint32_t top, bool window) {
        return w16host::hostRectOf(r, top, window);
    };
    hooks.watchFd = w16host::watchFd;
    hooks.unwatchFd = w16host::unwatchFd;
    hooks.setWaitServer = w16host::setWaitServer;
    g_running = startBridge && startBridge(hooks, g_events);
    if (!g_running) {
        fprintf(stderr, "w16: the accessibility bridge did not start\n");
        dlclose(module);
    }
    return g_running;
}

bool running() { return g_running; }

void childAdded(const Key& p, const Key& c) { if (g_running) g_events.childAdded(p, c); }
void childRemoved(const Key& p, const Key& c) { if (g_running) g_events.childRemoved(p, c); }
void focused(const Key& n) { if (g_running) g_events.focused(n); }
void stateChanged(const Key& n, State s, bool on) { if (g_running) g_events.stateChanged(n, s, on); }
void nameChanged(const Key& n) { if (g_running) g_events.nameChanged(n); }
void textInserted(const Key& n, int p, const std::string& t) { if (g_running) g_events.textInserted(n, p, t); }
void textRemoved(const Key& n, int p, const std::string& t) { if (g_running) g_events.textRemoved(n, p, t); }
void caretMoved(const Key& n, int o) { if (g_running) g_events.caretMoved(n, o); }
void activated(const Key& t, bool a) { if (g_running) g_events.activated(t, a); }
void tableChanged(const Key& t, bool r) { if (g_running) g_events.tableChanged(t, r); }
bool keyEvent(const KeyEvent& k) { return g_running && g_events.key(k); }

}  // namespace w16access
