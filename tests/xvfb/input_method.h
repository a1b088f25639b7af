// A host input method on a test's X server, as a Chinese-speaking person has one: a session bus
// of its own, and ibus or fcitx5 on it with one engine, in a home of its own (configuration and
// the engines' user data in a fresh folder). The constructor returns once the framework answers
// with that engine in place; the destructor ends it all.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "xvfb_fixture.h"

namespace xvfb {

class InputMethod {
public:
    enum Framework { IBus, Fcitx5 };
    // engine: ibus's name ("libpinyin", "chewing") or fcitx5's ("pinyin", "chewing").
    InputMethod(const Server& server, Framework framework, const std::string& engine);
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
    bool startBus();
    bool startIBus(const std::string& engine);
    bool startFcitx5(const std::string& engine);
    // Runs a command of the framework's own (ibus, dbus-send) in its environment.
    int tool(const std::vector<std::string>& argv, std::string* out = nullptr) const;
    pid_t daemon(const std::vector<std::string>& argv, const std::string& log);

    const Server& server_;
    Framework framework_;
    std::string home_, why_, ibusAddress_;
    std::vector<std::string> env_, appEnv_;
    std::vector<pid_t> groups_;   // process groups started, last first to end
};

}  // namespace xvfb
