// Orca, the screen reader of Debian's desktops, on the test's own display and buses, as a
// blind person runs it: its preferences in a folder of the test's own (a customization there
// writes each utterance to a file as Orca speaks it), and a speech-dispatcher of its own whose
// one voice writes what reaches it to a file, ALSA's null device standing for the sound card.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "access_bus.h"

namespace xvfb {

class ScreenReader {
public:
    explicit ScreenReader(const AccessBus& bus);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Orca has started and said so through the speech server; else why not.
    bool ok() const { return why_.empty(); }
    const std::string& whyNot() const { return why_; }

    // Waits until Orca has said each phrase, in this order, after what the last wait matched;
    // false (with what it said since then in *said) when it did not in time.
    bool heard(const std::vector<std::string>& phrases, std::string* said, int timeoutMs = 20000);
    // What Orca said, one utterance a line.
    std::string spoken() const;

private:
    std::string folder_, why_;
    pid_t speechd_ = -1, orca_ = -1;
    size_t matched_ = 0;   // the bytes of spoken() a wait has matched
};

}  // namespace xvfb
