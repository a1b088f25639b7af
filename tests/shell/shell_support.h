// For the shell's tests: programs started as real processes, files that appear later, and a
// copy of a host program on drive C without its execute bit (as a DOS copy leaves it).
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"
#include "testroot.h"
#include "windows.h"

extern char** environ;

namespace shelltest {

// A program of the build started headless on the test's root; killed when it goes out of scope.
struct Process {
    pid_t pid = -1;
    explicit Process(const std::string& path) {
        setenv("W16_PRESENTER", "headless", 1);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) pid = -1;
    }
    ~Process() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The exit status when it ends within timeoutMs, else -1 (it is still running). This
    // program's messages are served meanwhile: the other may be asking it something.
    int waitExit(int timeoutMs) {
        for (DWORD start = GetTickCount(); GetTickCount() - start <= (DWORD)timeoutMs;) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            MSG msg;
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            w16host::waitEvents(10);
        }
        return -1;
    }
};

inline std::string progmanPath() { return std::string(W16_BIN_DIR) + "/progman"; }

// The file's bytes once it exists and is not empty, waiting up to timeoutMs; "" if it never does.
inline std::string waitForFile(const std::string& hostPath, int timeoutMs = 10000) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        std::error_code ec;
        if (std::filesystem::file_size(hostPath, ec) > 0 && !ec) {
            usleep(20000);   // let the writer finish its line
            return w16test::readFile(hostPath);
        }
        usleep(20000);
    }
    return "";
}

// Copies a host file to the host path with read and write permission only.
inline void copyWithoutExecBit(const std::string& from, const std::string& to) {
    w16test::writeFile(to, w16test::readFile(from));
    chmod(to.c_str(), 0644);
}

inline bool executable(const std::string& hostPath) { return access(hostPath.c_str(), X_OK) == 0; }

}  // namespace shelltest
