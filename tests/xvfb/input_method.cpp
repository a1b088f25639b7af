#include "input_method.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

extern char** environ;

namespace xvfb {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Asks until it holds, at most timeoutMs; whether it did.
bool waitUntil(const std::function<bool()>& holds, int timeoutMs) {
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (holds()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < until);
    return holds();
}

bool installed(const char* program) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
        if (access((std::string(dir) + program).c_str(), X_OK) == 0) return true;
    return false;
}

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// The session's environment with extra's variables in place of its own.
std::vector<std::string> over(const std::vector<std::string>& base, const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (const std::string& v : base) {
        bool replaced = false;
        for (const std::string& x : extra) replaced = replaced || x.compare(0, x.find('=') + 1, v, 0, v.find('=') + 1) == 0;
        if (!replaced) env.push_back(v);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

}  // namespace

Session::Session() {
    if (!installed("dbus-daemon") || !installed("dbus-send")) {
        why_ = "dbus-daemon is not installed (scripts/setup.sh)";
        return;
    }
    char tmpl[] = "/tmp/w16-im-XXXXXX";
    if (!mkdtemp(tmpl)) {
        why_ = "no folder for the session's home";
        return;
    }
    home_ = tmpl;
    env_ = {"HOME=" + home_, "XDG_CONFIG_HOME=" + home_ + "/.config", "XDG_CACHE_HOME=" + home_ + "/.cache",
            "XDG_DATA_HOME=" + home_ + "/.local/share", "XDG_RUNTIME_DIR=" + home_ + "/run"};
    fs::create_directories(home_ + "/run");
    fs::permissions(home_ + "/run", fs::perms::owner_all);
    std::string address = "unix:path=" + home_ + "/bus";
    if (daemon({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address},
               home_ + "/bus.log", {}) <= 0) {
        why_ = "dbus-daemon did not start";
        return;
    }
    bus_ = address;
    env_.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
    // Ready once the bus answers its own name.
    if (!waitUntil([&] {
            return tool({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                         "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId"}, {}) == 0;
        }, 10000))
        why_ = "the session bus did not answer";
}

// The processes that run in a home: its path is the session's own, so they are the session's.
std::vector<pid_t> livingIn(const std::string& home) {
    std::vector<pid_t> pids;
    std::string mark = "HOME=" + home;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        pid_t pid = atoi(entry.path().filename().c_str());
        if (pid <= 0 || pid == getpid()) continue;
        std::ifstream in(entry.path() / "environ", std::ios::binary);
        for (std::string var; std::getline(in, var, '\0');)
            if (var == mark) {
                pids.push_back(pid);
                break;
            }
    }
    return pids;
}

Session::~Session() {
    // The daemons first (each ends its children with it), then the bus.
    for (pid_t group : groups_) {
        kill(-group, SIGTERM);
        bool gone = waitUntil([&] { return waitpid(group, nullptr, WNOHANG) == group; }, 3000);
        kill(-group, SIGKILL);
        if (!gone) waitpid(group, nullptr, 0);
    }
    // And what left their groups: the ibus GNOME Shell starts again puts itself in one of its
    // own, and outlives the shell.
    if (!home_.empty()) {
        for (pid_t pid : livingIn(home_)) kill(pid, SIGTERM);
        waitUntil([&] { return livingIn(home_).empty(); }, 3000);
        for (pid_t pid : livingIn(home_)) kill(pid, SIGKILL);
    }
    if (!home_.empty()) {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }
}

pid_t Session::daemon(const std::vector<std::string>& argv, const std::string& log,
                      const std::vector<std::string>& extra) {
    pid_t pid = startCommand(argv, over(env_, extra), -1, log);
    if (pid > 0) groups_.insert(groups_.begin(), pid);
    return pid;
}

int Session::tool(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
                  std::string* out) const {
    return runCommand(argv, over(env_, extra), out, 10000);
}

InputMethod::InputMethod(const Server& server, Framework framework, const std::string& engine)
    : server_(server), framework_(framework), own_(std::make_unique<Session>()), session_(own_.get()) {
    start(engine, Ours);
}

InputMethod::InputMethod(const Server& server, Framework framework, const std::string& engine,
                         Session& session, Starter starter)
    : server_(server), framework_(framework), session_(&session) {
    start(engine, starter);
}

void InputMethod::start(const std::string& engine, Starter starter) {
    const char* program = framework_ == IBus ? "ibus-daemon" : "fcitx5";
    if (!server_.ok()) {
        why_ = "no X server";
        return;
    }
    if (!session_->ok()) {
        why_ = session_->whyNot();
        return;
    }
    if (!installed(program)) {
        why_ = std::string(program) + " is not installed (scripts/setup.sh)";
        return;
    }
    display_ = server_.environment();
    appEnv_.push_back("DBUS_SESSION_BUS_ADDRESS=" + session_->bus());
    bool started = framework_ == IBus ? startIBus(engine, starter) : startFcitx5(engine);
    if (!started && why_.empty()) why_ = std::string(program) + " did not start";
}

InputMethod::~InputMethod() = default;

pid_t InputMethod::daemon(const std::vector<std::string>& argv, const std::string& log) {
    return session_->daemon(argv, log, display_);
}

int InputMethod::tool(const std::vector<std::string>& argv, std::string* out) const {
    return session_->tool(argv, display_, out);
}

bool InputMethod::startIBus(const std::string& engine, Starter starter) {
    // No XIM server: programs reach ibus over its bus, as SDL does.
    const std::string& home = session_->home();
    if (starter == Ours && daemon({"ibus-daemon", "--xim=false", "--replace"}, home + "/ibus.log") <= 0)
        return false;
    std::string current;
    if (!waitUntil([&] { return tool({"ibus", "engine"}) == 0; }, 15000)) {
        why_ = starter == Ours ? "ibus-daemon did not answer" : "the desktop's ibus did not answer";
        return false;
    }
    // Ready once ibus has the engine on and its panel (the candidate window's owner) has its
    // name on ibus's bus. GNOME Shell starts ibus again, with an X input method, once its
    // Xwayland is up: the address is read each time, and the engine asked of the one there.
    std::string address;
    bool panel = false;
    if (!waitUntil([&] {
            address.clear();
            current.clear();
            tool({"ibus", "address"}, &address);
            address = address.substr(0, address.find('\n'));
            if (tool({"ibus", "engine"}, &current) != 0 || current.rfind(engine, 0) != 0) {
                tool({"ibus", "engine", engine});
                return false;
            }
            std::string reply;
            tool({"dbus-send", "--address=" + address, "--print-reply",
                  "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                  "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.IBus.Panel"},
                 &reply);
            panel = reply.find("boolean true") != std::string::npos;
            return !address.empty() && panel;
        }, 20000)) {
        why_ = current.rfind(engine, 0) != 0 ? "ibus has no engine " + engine + " (it says \"" + current + "\")"
                                             : "ibus's panel did not come";
        return false;
    }
    // SDL finds ibus by the address file in the person's configuration (it reads
    // IBUS_ADDRESS as the name of such a file, not as the address).
    ibusAddress_ = address;
    appEnv_.push_back("HOME=" + home);
    appEnv_.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    appEnv_.push_back("SDL_IM_MODULE=ibus");
    return true;
}

bool InputMethod::startFcitx5(const std::string& engine) {
    const std::string& home_ = session_->home();
    // One group with the keyboard and the engine, the engine active in every new window.
    writeText(home_ + "/.config/fcitx5/profile",
              "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=" + engine +
                  "\n\n[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[Groups/0/Items/1]\nName=" +
                  engine + "\nLayout=\n\n[GroupOrder]\n0=Default\n");
    writeText(home_ + "/.config/fcitx5/config", "[Behavior]\nActiveByDefault=True\nShareInputState=No\n");
    // Its other front ends and the desktop's panels are none of the test's.
    if (daemon({"fcitx5", "--replace",
                "--disable=wayland,waylandim,xim,ibusfrontend,fcitx4frontend,kimpanel,"
                "notificationitem,clipboard"},
               home_ + "/fcitx5.log") <= 0)
        return false;
    // SDL reaches fcitx5 through its portal name.
    if (!waitUntil([&] {
            std::string reply;
            tool({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                  "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                  "string:org.freedesktop.portal.Fcitx"},
                 &reply);
            return reply.find("boolean true") != std::string::npos;
        }, 15000)) {
        why_ = "fcitx5 did not take its name on the bus";
        return false;
    }
    // fcitx5 loads the engine at its first key, and SDL takes a key whose answer is that slow
    // as it is, while the engine still composes it: a client of the test's own (an input
    // context lives as long as its client's connection) types that key first.
    writeText(home_ + "/warm-up.py", R"py(
import sys, time
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
def call(path, method, args, answer):
    iface = "org.fcitx.Fcitx.InputMethod1" if path.endswith("inputmethod") else "org.fcitx.Fcitx.InputContext1"
    return bus.call_sync("org.freedesktop.portal.Fcitx", path, iface, method, args,
                         GLib.VariantType(answer) if answer else None, Gio.DBusCallFlags.NONE, 20000, None)
ic = call("/org/freedesktop/portal/inputmethod", "CreateInputContext",
          GLib.Variant("(a(ss))", ([("program", "warm-up")],)), "(oay)").unpack()[0]
call(ic, "FocusIn", None, None)
handled, deadline = False, time.time() + 15
while not handled and time.time() < deadline:
    # p, on its key of a PC keyboard, pressed
    handled = call(ic, "ProcessKeyEvent", GLib.Variant("(uuubu)", (112, 33, 0, False, 0)), "(b)").unpack()[0]
    if not handled: time.sleep(0.05)
call(ic, "Reset", None, None)
call(ic, "DestroyIC", None, None)
sys.exit(0 if handled else 1)
)py");
    if (tool({"/usr/bin/python3", home_ + "/warm-up.py"}) != 0) {
        why_ = "fcitx5's " + engine + " took no key (needs python3-gi)";
        return false;
    }
    appEnv_.push_back("SDL_IM_MODULE=fcitx");
    return true;
}

std::string InputMethod::focus() const {
    std::string out;
    if (framework_ == IBus)
        tool({"dbus-send", "--address=" + ibusAddress_, "--print-reply", "--dest=org.freedesktop.IBus",
              "/org/freedesktop/IBus", "org.freedesktop.IBus.CurrentInputContext"},
             &out);
    else
        tool({"fcitx5-remote"}, &out);
    size_t quote = out.find('"');
    if (quote != std::string::npos) out = out.substr(quote + 1, out.find('"', quote + 1) - quote - 1);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

bool InputMethod::waitForProgram(const std::string& before, int timeoutMs) const {
    return waitUntil([&] {
        std::string now = focus();
        return framework_ == IBus ? !now.empty() && now != before : now == "2";
    }, timeoutMs);
}

bool InputMethod::candidates(HostWindow& out) const {
    // ibus's panel names its windows after itself; fcitx5's classic interface calls its one
    // "Fcitx5 Input Window".
    std::vector<std::string> search = {"xdotool", "search", "--onlyvisible"};
    if (framework_ == IBus) search.insert(search.end(), {"--classname", "^ibus-ui-gtk3$"});
    else search.insert(search.end(), {"--name", "^Fcitx5 Input Window$"});
    std::string ids;
    server_.x(search, &ids);
    std::istringstream lines(ids);
    for (std::string id; std::getline(lines, id);) {
        std::string info;
        if (server_.x({"xwininfo", "-id", id}, &info) != 0 || info.find("IsViewable") == std::string::npos)
            continue;
        auto field = [&](const char* key) {
            size_t at = info.find(key);
            return at == std::string::npos ? 0 : atoi(info.c_str() + at + strlen(key));
        };
        HostWindow w;
        w.id = id;
        w.x = field("Absolute upper-left X:");
        w.y = field("Absolute upper-left Y:");
        w.width = field("Width:");
        w.height = field("Height:");
        // The panel's other windows are its icon and small leaders.
        if (w.width <= 20 || w.height <= 20) continue;
        out = w;
        return true;
    }
    return false;
}

}  // namespace xvfb
