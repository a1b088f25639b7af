// WinExec: a program started as a process of its own, detached, on the same platform root.
// Write and Notepad are not programs of this platform; their documents open in our viewer.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/kernel.h"
#include "shell/shell_internal.h"
#include "w16cmdline.h"

extern char** environ;

namespace w16shell {

namespace {

constexpr UINT kFileNotFound = 2;
constexpr UINT kAccessDenied = 5;
constexpr UINT kBadFormat = 11;

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return s;
}

std::string baseName(const std::string& dosPath) { return w16::dosFileOf(dosPath); }

bool endsWithExe(const std::string& name) {
    return name.size() >= 4 && upper(name.substr(name.size() - 4)) == ".EXE";
}

bool isElf(const std::string& hostPath) {
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char magic[4] = {};
    ssize_t n = read(fd, magic, 4);
    close(fd);
    return n == 4 && memcmp(magic, "\x7f" "ELF", 4) == 0;
}

// Starts the program detached (its own session, reaped by nobody here) with this process's
// environment less the automation script and its log, which were given to this program only. Gives the
// new process's id, or -errno when it could not be started.
long startDetached(const std::string& hostPath, const std::string& argument) {
    std::vector<std::string> envStore;
    for (char** e = environ; e && *e; ++e)
        if (strncmp(*e, "W16_SCRIPT", 10) != 0) envStore.push_back(*e);
    std::vector<char*> envp;
    for (std::string& s : envStore) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string path = hostPath, arg = argument;
    std::vector<char*> argv{path.data()};
    if (!arg.empty()) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -errno;
    pid_t middle = fork();
    if (middle < 0) {
        int e = errno;
        close(report[0]);
        close(report[1]);
        return -e;
    }
    if (middle == 0) {
        // Only calls that are safe after fork from here on.
        setsid();
        pid_t child = fork();
        if (child == 0) {
            struct sigaction dfl {};
            dfl.sa_handler = SIG_DFL;
            sigaction(SIGPIPE, &dfl, nullptr);
            sigaction(SIGCHLD, &dfl, nullptr);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            // The platform's sockets and files stay with this program.
            close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
            execve(argv[0], argv.data(), envp.data());
            int e = errno;
            char msg[1 + sizeof e] = {'E'};
            memcpy(msg + 1, &e, sizeof e);
            ssize_t w = write(report[1], msg, sizeof msg);
            (void)w;
            _exit(127);
        }
        char msg[1 + sizeof child] = {'P'};
        memcpy(msg + 1, &child, sizeof child);
        ssize_t w = write(report[1], msg, sizeof msg);
        (void)w;
        _exit(child < 0 ? 1 : 0);
    }
    close(report[1]);
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Until end of file: the new program has been started (exec closed the pipe) or reported why not.
    std::string got;
    char buf[64];
    for (;;) {
        ssize_t n = read(report[0], buf, sizeof buf);
        if (n > 0) got.append(buf, (size_t)n);
        else if (n < 0 && errno == EINTR) continue;
        else break;
    }
    close(report[0]);
    long pid = -ECHILD;
    for (size_t i = 0; i < got.size();) {
        if (got[i] == 'P' && i + 1 + sizeof(pid_t) <= got.size()) {
            pid_t p;
            memcpy(&p, got.data() + i + 1, sizeof p);
            pid = p > 0 ? p : -EAGAIN;
            i += 1 + sizeof p;
        } else if (got[i] == 'E' && i + 1 + sizeof(int) <= got.size()) {
            int e;
            memcpy(&e, got.data() + i + 1, sizeof e);
            return -e;
        } else {
            break;
        }
    }
    return pid;
}

}  // namespace

}  // namespace w16shell

using namespace w16shell;

UINT WinExec(LPCSTR commandLine, UINT cmdShow) {
    std::string program, rest;
    // A line the rule can't read is refused: guessing its program could run another one.
    if (!w16::splitCommandLine(commandLine ? commandLine : "", program, rest) || program.empty())
        return kFileNotFound;
    // A name without an extension is a program's name.
    std::string base = baseName(program);
    if (base.find('.') == std::string::npos) {
        program += ".EXE";
        base += ".EXE";
    }
    std::string dosPath, hostPath;
    if (!findFile(program, dosPath, hostPath)) {
        std::string name = upper(base);
        ViewerKind kind;
        if (name == "WRITE.EXE") kind = ViewerKind::Write;
        else if (name == "NOTEPAD.EXE") kind = ViewerKind::Notepad;
        else return kFileNotFound;
        std::string docDos, docHost;
        bool found = rest.empty() || findFile(rest, docDos, docHost);
        HWND viewer = found ? openViewer(kind, docDos, docHost) : openViewer(kind, "", "", rest);
        if (viewer) ShowWindow(viewer, cmdShow);
        return viewer ? 33 : 8;
    }
    if (!isElf(hostPath)) return kBadFormat;
    // DOS keeps no execute bit: a program copied onto drive C may not have it.
    if (access(hostPath.c_str(), X_OK) != 0 && endsWithExe(hostPath)) {
        struct stat st;
        if (stat(hostPath.c_str(), &st) == 0) chmod(hostPath.c_str(), st.st_mode | S_IXUSR);
    }
    long pid = startDetached(hostPath, rest);
    if (pid < 0) {
        if (pid == -EACCES || pid == -EPERM) return kAccessDenied;
        if (pid == -ENOENT) return kFileNotFound;
        return kBadFormat;
    }
    // An instance handle stands for the new program: any value above 32 says it started.
    return (UINT)(33 + pid % 30000);
}
