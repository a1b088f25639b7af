// The desktop's accessibility on the test's own X display: a session bus of its own, the
// accessibility bus on it (at-spi-bus-launcher, which starts the registry as it is needed) with
// assistive technology switched on, and screen-reader scripts (python3 with pyatspi) run
// against it, as Orca reads a program.
#pragma once

#include <string>
#include <vector>

#include "xvfb_fixture.h"

namespace xvfb {

class AccessBus {
public:
    explicit AccessBus(const Server& server);
    ~AccessBus();
    AccessBus(const AccessBus&) = delete;
    AccessBus& operator=(const AccessBus&) = delete;

    bool ok() const { return launcher_ > 0 && !address_.empty(); }
    const std::string& whyNot() const { return why_; }
    // What a program (or a reader) needs in its environment to be on these buses.
    std::vector<std::string> env() const;
    // Runs a script of tests/xvfb/access with arguments; its exit code, and what it printed.
    int reader(const std::string& script, const std::vector<std::string>& args, std::string& out,
               int timeoutMs = 90000) const;

private:
    const Server& server_;
    std::string folder_, address_, why_;
    pid_t session_ = -1, launcher_ = -1;
};

}  // namespace xvfb
