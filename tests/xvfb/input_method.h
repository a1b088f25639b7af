// A host input method on a test's X server, as a Chinese-speaking person has one: a session bus
// of its own, and ibus or fcitx5 on it with one engine, in a home of its own (configuration and
// the engines' user data in a fresh folder). The constructor returns once the framework answers
// with that engine in place; the destructor ends it all.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "xvfb_fixture.h"

namespace xvfb {

// A person's session: a home of its own and a session bus in it, which a desktop and an input
// method share. ok() is false, with the reason, when the bus did not answer.
class Session {
public:
    Session();
    ~Session();   // ends what it started, last first, then removes the home
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return why_.empty(); }
    const std::string& whyNot() const { return why_; }
    const std::string& home() const { return home_; }
    const std::string& bus() const { return bus_; }   // the bus's address
    // HOME, the XDG folders and the bus's address.
    const std::vector<std::string>& environment() const { return env_; }
    // A daemon of the session (its output into log), in a process group it ends with itself;
    // a command of the session's run to its end. Both with extra environment.
    pid_t daemon(const std::vector<std::string>& argv, const std::string& log,
                 const std::vector<std::string>& extra);
    int tool(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
             std::string* out = nullptr) const;

private:
    std::string home_, bus_, why_;
    std::vector<std::string> env_;
    std::vector<pid_t> groups_;   // process groups started, last first to end
};

class InputMethod {
public:
    enum Framework { IBus, Fcitx5 };
    // Who starts the framework: the test, or the desktop (GNOME Shell runs ibus itself).
    enum Starter { Ours, Desktops };
    // engine: ibus's name ("libpinyin", "chewing") or fcitx5's ("pinyin", "chewing").
    InputMethod(const Server& server, Framework framework, const std::string& engine);
    // The same in a session shared with a desktop; server is the display the framework's
    // windows go to.
    InputMethod(const Server& server, Framework framework, const std::string& engine,
                Session& session, Starter starter);
    ~InputMethod();
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;

    bool ok() const { return why_.empty(); }
    const std::string& whyNot() const { return why_; }
    // What a program needs in its environment to reach the input method.
    const std::vector<std::string>& environment() const { return appEnv_; }
    // The input method's candidate window as the X server has it, mapped; false for none.
    bool candidates(HostWindow& out) const;
    // What the input method says has its keyboard now: ibus's focused input context, fcitx5's
    // state of its focused one ("2" for active).
    std::string focus() const;
    // Waits until a program that was not there at focus() == before has the input method's
    // keyboard, its engine on (keys typed before that would reach the program raw).
    bool waitForProgram(const std::string& before, int timeoutMs = 15000) const;

private:
    void start(const std::string& engine, Starter starter);
    bool startIBus(const std::string& engine, Starter starter);
    bool startFcitx5(const std::string& engine);
    // Runs a command of the framework's own (ibus, dbus-send) in its environment.
    int tool(const std::vector<std::string>& argv, std::string* out = nullptr) const;
    pid_t daemon(const std::vector<std::string>& argv, const std::string& log);

    const Server& server_;
    Framework framework_;
    std::unique_ptr<Session> own_;
    Session* session_ = nullptr;
    std::string why_, ibusAddress_;
    std::vector<std::string> display_, appEnv_;
};

}  // namespace xvfb
