/*
 * Starts a private speech server, then Orca speaking through it, and lets tests wait for phrases.
 * Each constructor step needs the one before it, and the first to fail leaves its reason in why_
 * and returns. Orca's utterances reach spoken.txt through the customization; heard() polls that
 * file, and matched_ marks how far successful waits have read. The voice's received.txt only
 * proves that speech gets through the server.
 */
#include "screen_reader.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "testroot.h"

namespace xvfb {

namespace {

using Clock = std::chrono::steady_clock;

// Orca keeps what it speaks in its "speech" log, for its own regression tests; a customization
// (which Orca loads from its preferences folder at start) writes that log to a file, a line an
// utterance, each written as it is said.
const char* kCustomization = R"(import logging
_spoken = logging.FileHandler(%PATH%, encoding="utf-8")
_spoken.setFormatter(logging.Formatter("%(message)s"))
logging.getLogger("speech").addHandler(_spoken)
)";

// The search resumes after the inserted text, so a replacement containing the searched text is not
// replaced again. The searched text must not be empty: it would be found forever.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// Works only for our own children: waitpid gives 0 while one runs, its pid once as it is reaped,
// then -1. Without the pid > 0 test, -1 would reap any child.
bool alive(pid_t pid) { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

template <class Condition>
bool waitUntil(Condition done, int timeoutMs, pid_t mustLive = -1) {
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (done()) return true;
        // The condition gets one last look, since it may have come true during the sleep or just
        // before the process ended.
        if (Clock::now() > until || (mustLive > 0 && !alive(mustLive))) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace

ScreenReader::ScreenReader(const AccessBus& bus) {
    namespace fs = std::filesystem;
    for (const char* tool : {"/usr/bin/orca", "/usr/bin/speech-dispatcher"})
        if (access(tool, X_OK) != 0) {
            why_ = std::string("no ") + tool + " (orca and speech-dispatcher are Debian's)";
            return;
        }
    // An array, because mkdtemp writes the chosen name over the X's.
    char name[] = "/tmp/w16-reader-XXXXXX";
    if (!mkdtemp(name)) {
        why_ = "no temporary folder";
        return;
    }
    folder_ = name;
    for (const char* sub : {"/home", "/prefs", "/speechd/modules", "/speechd-log"})
        fs::create_directories(folder_ + sub);

    // The speech server: one voice that writes each message to a file, no sound card.
    w16test::writeFile(folder_ + "/speechd/speechd.conf",
                       "AddModule \"written\" \"sd_generic\" \"written.conf\"\n"
                       "DefaultModule written\n"
                       "AudioOutputMethod \"alsa\"\n"
                       "AudioALSADevice \"null\"\n");
    w16test::writeFile(folder_ + "/speechd/modules/written.conf",
                       "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + folder_ +
                           "/received.txt\"\n"
                           "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
                           "AddVoice \"en\" \"MALE1\" \"plain\"\n"
                           "DefaultVoice \"plain\"\n");
    std::vector<std::string> env = bus.env();
    // Home and XDG folders inside folder_ keep the user's own settings out of the run. English is
    // needed for the wait on "Screen reader on." below.
    for (const std::string& v :
         {"HOME=" + folder_ + "/home", "XDG_CONFIG_HOME=" + folder_ + "/home/.config",
          "XDG_DATA_HOME=" + folder_ + "/home/.local/share",
          "XDG_CACHE_HOME=" + folder_ + "/home/.cache", std::string("LC_ALL=C.UTF-8"),
          std::string("LANGUAGE=en"), "SPEECHD_ADDRESS=unix_socket:" + folder_ + "/speechd.sock"})
        env.push_back(v);
    std::string socket = folder_ + "/speechd.sock";
    // With --run-single the server stays in the foreground, so speechd_ remains its pid and the
    // wait below can notice it ending.
    speechd_ = startCommand({"speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir",
                             folder_ + "/speechd", "--communication-method", "unix_socket",
                             "--socket-path", socket, "--log-dir", folder_ + "/speechd-log",
                             "--pid-file", folder_ + "/speechd.pid"},
                            env, -1, folder_ + "/speechd.err");
    if (!waitUntil([&] { return access(socket.c_str(), F_OK) == 0; }, 20000, speechd_)) {
        why_ = "speech-dispatcher did not start: " + w16test::readFile(folder_ + "/speechd.err");
        return;
    }

    // The added quotes make the path a Python string literal.
    w16test::writeFile(folder_ + "/prefs/orca-customizations.py",
                       replaced(kCustomization, "%PATH%", "\"" + folder_ + "/spoken.txt\""));
    // Orca runs one screen reader a user: another one running (a person's own) is no place
    // for this one.
    std::string others;
    // pgrep prints nothing when no process matches, so the output alone decides.
    runCommand({"pgrep", "-u", std::to_string(getuid()), "-x", "orca"}, {}, &others);
    if (!others.empty()) {
        why_ = "another Orca of this user is running (Orca allows one a user): " + others;
        return;
    }
    std::vector<std::string> orca = {"orca", "--user-prefs", folder_ + "/prefs"};
    // Orca's whole debug log, where a developer asks for it.
    if (const char* debug = getenv("W16_ORCA_DEBUG")) orca.push_back(std::string("--debug-file=") + debug);
    orca_ = startCommand(orca, env, -1, folder_ + "/orca.err");
    std::string said;
    // Success also moves matched_ past this greeting, so a test's first wait starts after it.
    if (!heard({"Screen reader on."}, &said, 60000)) {
        why_ = alive(orca_) ? "Orca did not say it was on: " + said
                            : "Orca ended: " + w16test::readFile(folder_ + "/orca.err");
        return;
    }
    // ... and the speech server heard it too: speech reaches the voice.
    if (!waitUntil([&] { return !w16test::readFile(folder_ + "/received.txt").empty(); }, 20000))
        why_ = "Orca's speech did not reach speech-dispatcher's voice";
}

ScreenReader::~ScreenReader() {
    stopCommand(orca_);
    stopCommand(speechd_);
    if (!folder_.empty()) {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::string ScreenReader::spoken() const {
    // Without a folder the path would be /spoken.txt at the root.
    return folder_.empty() ? "" : w16test::readFile(folder_ + "/spoken.txt");
}

// Other speech may lie between the phrases. With matched_ 0 and the text "'w '", newline, "'a '",
// the two phrases match at 0 and 5, and matched_ becomes 9. A failed wait leaves matched_ alone,
// so the next one searches the same speech again.
bool ScreenReader::heard(const std::vector<std::string>& phrases, std::string* said, int timeoutMs) {
    size_t end = matched_;
    auto found = [&] {
        std::string text = spoken();
        size_t at = matched_;
        for (const std::string& phrase : phrases) {
            at = text.find(phrase, at);
            if (at == std::string::npos) return false;
            at += phrase.size();
        }
        end = at;
        return true;
    };
    bool ok = waitUntil(found, timeoutMs, orca_);
    // Taken before matched_ moves, so on success it includes the matched phrases too. The min
    // keeps substr from throwing if the file is shorter than matched_.
    if (said) {
        std::string text = spoken();
        *said = text.substr(std::min(matched_, text.size()));
    }
    if (ok) matched_ = end;
    return ok;
}

}  // namespace xvfb
