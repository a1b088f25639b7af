/*
 * Builds a private session bus and accessibility bus for one X server and runs Python reader
 * scripts against them. The constructor works in a fixed order: temporary folder, bus daemon, its
 * printed address, launcher, then the switch that enables accessibility. Later steps depend on the
 * address, since env() hands it to each command run after the daemon. A reader runs with that same
 * environment, and the destructor undoes the setup.
 */
#include "access_bus.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace xvfb {

namespace {

using Clock = std::chrono::steady_clock;

// The first line a process writes on fd, waited for at most timeoutMs.
std::string firstLine(int fd, int timeoutMs) {
    std::string line;
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The deadline is fixed once, so each byte read shortens the wait left for the next. A
    // timeout, an error or end of file before the newline gives an empty string, and a partial
    // line is dropped.
    for (;;) {
        int left = (int)std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0) return "";
        char c;
        if (read(fd, &c, 1) != 1) return "";
        if (c == '\n') return line;
        line += c;
    }
}

}  // namespace

AccessBus::AccessBus(const Server& server) : server_(server) {
    char name[] = "/tmp/w16-access-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the name must be a writable array.
    if (!mkdtemp(name)) {
        why_ = "no temporary folder";
        return;
    }
    folder_ = name;
    mkdir((folder_ + "/run").c_str(), 0700);
    int out[2];
    if (pipe(out) != 0) return;
    session_ = startCommand({"dbus-daemon", "--session", "--nofork", "--print-address"}, {}, out[1]);
    // With this copy of the write end closed, a daemon that exits without printing brings end of
    // file at once instead of the full 15 second wait.
    close(out[1]);
    address_ = firstLine(out[0], 15000);
    close(out[0]);
    if (address_.empty()) {
        why_ = "no session bus (is dbus installed?)";
        return;
    }
    launcher_ = startCommand({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"}, env(), -1,
                             folder_ + "/launcher.log");
    // The accessibility service is there once it owns its name; then assistive technology is
    // switched on, as the desktop's settings do when a person turns on the screen reader.
    auto until = Clock::now() + std::chrono::seconds(20);
    std::string reply;
    for (;;) {
        runCommand({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                    "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"},
                   env(), &reply);
        if (reply.find("boolean true") != std::string::npos) break;
        if (Clock::now() > until) {
            why_ = "at-spi-bus-launcher did not start (is at-spi2-core installed?)";
            // The process is stopped first, then the -1 makes ok() false and keeps the destructor
            // from using the old process id.
            launcher_ = (stopCommand(launcher_), -1);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (runCommand({"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                    "string:IsEnabled", "variant:boolean:true"},
                   env()) != 0)
        why_ = "the accessibility bus would not be switched on";
    if (runCommand({"/usr/bin/python3", "-c", "import pyatspi"}, env()) != 0) {
        why_ = "no pyatspi (python3-pyatspi)";
        launcher_ = (stopCommand(launcher_), -1);
    }
}

AccessBus::~AccessBus() {
    // The launcher goes before the bus it is connected to, and the folder holding its log and
    // runtime directory goes last.
    stopCommand(launcher_);
    stopCommand(session_);
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::vector<std::string> AccessBus::env() const {
    // The memory backend keeps settings changes out of the user's own stored settings.
    return {"DISPLAY=" + server_.display(), "DBUS_SESSION_BUS_ADDRESS=" + address_,
            "XDG_RUNTIME_DIR=" + folder_ + "/run", "GSETTINGS_BACKEND=memory"};
}

int AccessBus::reader(const std::string& script, const std::vector<std::string>& args,
                      std::string& out, int timeoutMs) const {
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     std::string(W16_SOURCE_DIR) + "/tests/xvfb/access/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, env(), &out, timeoutMs);
}

}  // namespace xvfb
