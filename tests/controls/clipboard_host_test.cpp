// With a display, the clipboard is the host's: text an edit copies reaches X as UTF-8 with LF
// line ends, and what another X program puts there is pasted as Big5 with CR LF. Runs its own
// Xvfb and the real xclip.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>

#include <SDL.h>

#include "fixture.h"

namespace ctltest {
namespace {

bool onPath(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return system(cmd.c_str()) == 0;
}

// A child process with its standard output on a pipe (and its input from one when given).
struct Child {
    pid_t pid = -1;
    int out = -1;
    Child(const std::vector<std::string>& argv, const std::string* input = nullptr) {
        int o[2], i[2];
        if (pipe(o) != 0 || pipe(i) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(i[0], 0);
            dup2(o[1], 1);
            close(o[0]);
            close(i[1]);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        close(o[1]);
        close(i[0]);
        if (input) {
            ssize_t n = write(i[1], input->data(), input->size());
            (void)n;
        }
        close(i[1]);
        out = o[0];
    }
    ~Child() {
        if (out >= 0) close(out);
    }
};

class HostClipboard : public ControlTest {
protected:
    pid_t xvfb = -1;

    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xclip")) GTEST_SKIP() << "needs Xvfb and xclip";
        // Xvfb picks a free display and tells us its number.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        xvfb = fork();
        if (xvfb == 0) {
            // The server lives as long as this test's process: the platform keeps its
            // connection to the end, and a server gone first would end the process with an error.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                   "-nolisten", "tcp", "-noreset", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        // The number and its newline come in two writes; Xvfb ends when the second finds the
        // pipe closed, so read to the newline.
        std::string number;
        for (char c; read(fds[0], &c, 1) == 1 && c != '\n';) number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        std::string display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        setenv("W16_PRESENTER", "sdl", 1);
        ControlTest::SetUp();
        if (!w16host::hasDisplay()) GTEST_SKIP() << "the platform started without the display";
        // SDL itself first: a test's failure then says whether the server's clipboard answers
        // at all or our side of it went wrong.
        SDL_SetClipboardText("probe");
        ASSERT_TRUE(eventually([&] { return xclipOut() == "probe"; }))
            << "the X server's clipboard does not answer xclip for SDL itself";
    }

    // Asks again until ok holds, for up to ten seconds: on a loaded machine the X server, xclip
    // and the selection's owner answer late.
    template <class Ok>
    static bool eventually(Ok ok) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ok()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // What xclip reads from the X clipboard; our queue is pumped meanwhile, since we are the
    // selection's owner and must answer it.
    std::string xclipOut() {
        pump();   // what we set is on its way to the X server before xclip asks
        Child c({"xclip", "-o", "-selection", "clipboard"});
        fcntl(c.out, F_SETFL, O_NONBLOCK);
        std::string got;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            pump();
            char buf[256];
            ssize_t n = read(c.out, buf, sizeof buf);
            if (n > 0) got.append(buf, n);
            if (n == 0) break;
            if (std::chrono::steady_clock::now() > until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        waitpid(c.pid, nullptr, 0);
        return got;
    }

    // Another X program takes the clipboard.
    void xclipIn(const std::string& utf8) {
        pump();   // our own claim reaches the X server first
        Child c({"xclip", "-i", "-selection", "clipboard"}, &utf8);
        waitpid(c.pid, nullptr, 0);   // xclip leaves a child behind that serves the selection
        eventually([&] { return xclipOut() == utf8; });   // which takes it a moment later
    }
};

TEST_F(HostClipboard, CopiedBig5ReachesTheHostAsUtf8) {
    HWND edit = make("edit", "x\xa4\xa4\xa4\xe5\r\nline", ES_MULTILINE, 10, 10, 200, 60);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 0xFFFF));
    SendMessage(edit, WM_COPY, 0, 0);
    const std::string expected = "\xe4\xb8\xad\xe6\x96\x87\nline";   // 中文, LF, line
    std::string seen;
    eventually([&] { return (seen = xclipOut()) == expected; });
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(clipboardText(), "\xa4\xa4\xa4\xe5\r\nline") << "and reads back unchanged here";
}

TEST_F(HostClipboard, TextFromAnotherProgramIsPastedAsBig5) {
    HWND edit = make("edit", "", ES_MULTILINE, 10, 10, 200, 60);
    putClipboard("ours");
    xclipIn("\xe8\x98\x8b\xe6\x9e\x9c\napple");   // 蘋果, LF, apple
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // The platform asks the X server for the other program's text.
    const std::string expected = "\xc4\xab\xaa\x47\r\napple";   // 蘋果 in Big5
    eventually([&] {
        pump();
        SetWindowText(edit, "");
        SendMessage(edit, WM_PASTE, 0, 0);
        return text(edit) == expected;
    });
    EXPECT_EQ(text(edit), expected);
}

TEST_F(HostClipboard, WhatBig5LacksIsLeftOutWithABeepAndALargeTextIsCut) {
    HWND edit = make("edit", "", ES_MULTILINE | ES_AUTOVSCROLL, 10, 10, 200, 60);
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    struct Case {
        std::string host;      // UTF-8 another program put there
        std::string pasted;    // UTF-8 of the Big5 pasted
        int beeps;
    } cases[] = {
        {"\xf0\xa0\x80\x80蘋果", "蘋果", 1},     // 𠀀 has no Big5 form: nothing in its place
        {"以后", "以後", 0},                      // Simplified, taken by the phrase
    };
    for (const Case& c : cases) {
        putClipboard("ours");
        xclipIn(c.host);
        int beeps = w16host::beepCount();
        eventually([&] {
            pump();
            SetWindowText(edit, "");
            SendMessage(edit, WM_PASTE, 0, 0);
            return w16host::big5ToUtf8(text(edit)) == c.pasted;
        });
        EXPECT_EQ(w16host::big5ToUtf8(text(edit)), c.pasted);
        EXPECT_EQ(w16host::beepCount() - beeps, c.beeps) << c.host;
    }
    // A clipboard far larger than the bound: its start, whole characters only, made Big5.
    std::string large;
    while (large.size() < 4 * w16host::kHostTextMax) large += "以后头发";
    putClipboard("ours");
    xclipIn(large);
    const std::string expected = w16host::hostTextToBig5(w16host::hostTextPrefix(large));
    std::string taken;
    eventually([&] {
        pump();
        return (taken = clipboardText()) == expected;
    });
    EXPECT_TRUE(taken == expected) << taken.size() << " bytes taken, " << expected.size() << " expected";
    EXPECT_LT(taken.size(), w16host::kHostTextMax);
    EXPECT_EQ(w16host::big5ToUtf8(taken.substr(0, 8)), "以後頭髮");
}

}  // namespace
}  // namespace ctltest
