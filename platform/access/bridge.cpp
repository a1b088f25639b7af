// Starting the AT-SPI bridge (the loader has found the desktop's accessibility on): ATK's root and toolkit name answered by this room, the bridge
// connected to the accessibility bus, and GLib's main context served from the program's own
// waits (never blocking: its descriptors are watched with the host's, its timeouts shorten the
// host's sleep).
#include <atk-bridge.h>
#include <glib.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "access/access_internal.h"

namespace w16access {

namespace {

Hooks g_hooks;
bool g_running = false;
std::set<int> g_watched;

// The bridge listens to ATK's signals only once a reader is there (it asks the registry at
// start, in a reply the program's first waits serve): what happened before is said again then.
guint (*g_atkAddListener)(GSignalEmissionHook, const gchar*) = nullptr;
bool g_listenersAdded = false;

guint addGlobalListener(GSignalEmissionHook hook, const gchar* type) {
    g_listenersAdded = true;
    return g_atkAddListener(hook, type);
}

// The bridge's key listeners: a reader hears each key before the program takes it.
struct KeySnoop {
    AtkKeySnoopFunc func;
    gpointer data;
};
std::map<guint, KeySnoop> g_keySnoops;
guint g_nextSnoop = 1;

guint addKeyListener(AtkKeySnoopFunc func, gpointer data) {
    g_keySnoops[g_nextSnoop] = {func, data};
    return g_nextSnoop++;
}
void removeKeyListener(guint id) { g_keySnoops.erase(id); }

AtkObject* utilRoot() { return rootObject(); }
const gchar* utilToolkitName() { return "w16"; }
const gchar* utilToolkitVersion() { return "1.0"; }

int serve();

void watchDescriptors(const std::vector<GPollFD>& fds) {
    std::set<int> now;
    for (const GPollFD& f : fds)
        if (f.events & (G_IO_IN | G_IO_HUP | G_IO_ERR)) now.insert(f.fd);
    for (int fd : g_watched)
        if (!now.count(fd)) g_hooks.unwatchFd(fd);
    for (int fd : now)
        if (!g_watched.count(fd)) g_hooks.watchFd(fd, [] { serve(); });
    g_watched = now;
}

// One pass of the main context without blocking; the longest the host may sleep afterwards.
int serve() {
    if (g_hooks.beforeServing) g_hooks.beforeServing();
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context)) return -1;   // another loop serves it
    int timeout = -1;
    std::vector<GPollFD> fds;
    for (int pass = 0; pass < 16; pass++) {
        gint priority = 0;
        g_main_context_prepare(context, &priority);
        fds.resize(8);
        gint n = g_main_context_query(context, priority, &timeout, fds.data(), (gint)fds.size());
        if (n > (gint)fds.size()) {
            fds.resize((size_t)n);
            n = g_main_context_query(context, priority, &timeout, fds.data(), n);
        }
        fds.resize((size_t)n);
        g_poll(fds.data(), (guint)n, 0);
        bool ready = g_main_context_check(context, priority, fds.data(), n);
        if (!ready) break;
        g_main_context_dispatch(context);
    }
    g_main_context_release(context);
    if (g_listenersAdded) {
        g_listenersAdded = false;
        sayCurrent();
    }
    bool writing = false;
    for (const GPollFD& f : fds) writing = writing || (f.events & G_IO_OUT);
    watchDescriptors(fds);
    return writing ? 5 : timeout;
}

}  // namespace

const Hooks& hooks() { return g_hooks; }

bool keyToListeners(const KeyEvent& key) {
    if (g_keySnoops.empty() || !key.keysym) return false;
    // The key's text: the character a Latin-1 keysym types, else the keysym's name, as
    // toolkits give it.
    std::string text = key.name;
    if (!key.ctrl && !key.alt && ((key.keysym >= 0x20 && key.keysym < 0x7F) || (key.keysym >= 0xA0 && key.keysym <= 0xFF))) {
        char utf8[8];
        text.assign(utf8, (size_t)g_unichar_to_utf8((gunichar)key.keysym, utf8));
    }
    AtkKeyEventStruct event{};
    event.type = key.press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = (key.shift ? 1u : 0u) | (key.ctrl ? 4u : 0u) | (key.alt ? 8u : 0u);   // X's masks
    event.keyval = key.keysym;
    event.length = (gint)text.size();
    event.string = text.data();
    event.keycode = (guint16)key.keycode;
    event.timestamp = (guint32)(g_get_monotonic_time() / 1000);
    std::map<guint, KeySnoop> snoops = g_keySnoops;   // a listener may remove itself
    bool taken = false;
    for (auto& [id, snoop] : snoops) taken = snoop.func(&event, snoop.data) || taken;
    return taken;
}

bool running() { return g_running; }

}  // namespace w16access

using namespace w16access;

extern "C" __attribute__((visibility("default"))) bool w16_access_start(const Hooks& hooks,
                                                                        Events& events) {
    if (g_running) return false;
    g_hooks = hooks;
    AtkUtilClass* util = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = utilRoot;
    util->get_toolkit_name = utilToolkitName;
    util->get_toolkit_version = utilToolkitVersion;
    g_atkAddListener = util->add_global_event_listener;
    util->add_global_event_listener = addGlobalListener;
    util->add_key_event_listener = addKeyListener;
    util->remove_key_event_listener = removeKeyListener;
    g_set_prgname(g_hooks.appName.c_str());
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return false;
    g_running = true;
    events = bridgeEvents();
    g_hooks.setWaitServer(serve);
    serve();
    return true;
}
