// Two users of one machine, as real processes: the victim (uid 4242) and the attacker (4243),
// each started through setpriv by the test, which must run as root for that. Their shared
// temporary folder (TMPDIR, sticky and open to all like /tmp), their homes and the password
// database the programs read (nss_wrapper's) are the test's own, in a folder that goes with it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_support.h"

namespace users {

namespace fs = std::filesystem;

constexpr uid_t kVictim = 4242, kAttacker = 4243;

// Why two users can't be had here, "" when they can.
inline std::string whyNoSecondUser() {
    if (geteuid() != 0) return "needs root, to start programs as two other users with setpriv";
    if (access("/usr/bin/setpriv", X_OK) != 0) return "needs setpriv (util-linux)";
    return "";
}

#define SKIP_WITHOUT_SECOND_USER()                                        \
    do {                                                                  \
        std::string why = users::whyNoSecondUser();                       \
        if (!why.empty()) GTEST_SKIP() << why;                            \
    } while (0)

struct Machine {
    std::string base, tmp;

    Machine() {
        std::string tmpl = (fs::temp_directory_path() / "w16u-XXXXXX").string();
        if (mkdtemp(tmpl.data())) base = tmpl;
        chmod(base.c_str(), 0755);
        tmp = base + "/tmp";
        fs::create_directories(tmp);
        chmod(tmp.c_str(), 01777);
        passwd({});
    }
    ~Machine() {
        std::error_code ec;
        if (!::testing::Test::HasFailure()) fs::remove_all(base, ec);
        else fprintf(stderr, "the failed run's files: %s\n", base.c_str());
    }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    std::string home(uid_t uid) const { return base + "/home-" + std::to_string(uid); }

    // A folder of that user's, mode 0700 unless told.
    std::string folderOf(uid_t uid, const std::string& path, mode_t mode = 0700) const {
        fs::create_directories(path);
        if (chown(path.c_str(), uid, uid) != 0 || chmod(path.c_str(), mode) != 0) ADD_FAILURE() << path;
        return path;
    }
    void fileOf(uid_t uid, const std::string& path, const std::string& bytes) const {
        w16test::writeFile(path, bytes);
        if (chown(path.c_str(), uid, uid) != 0) ADD_FAILURE() << path;
    }

    // The password database the programs read: root's entry and these users', each with the
    // home above.
    void passwd(const std::vector<uid_t>& uids) const {
        std::string pw = "root:x:0:0:root:/root:/bin/sh\n", gr = "root:x:0:\n";
        for (uid_t u : uids) {
            std::string n = "user" + std::to_string(u), id = std::to_string(u);
            pw += n + ":x:" + id + ":" + id + "::" + home(u) + ":/bin/sh\n";
            gr += n + ":x:" + id + ":\n";
        }
        w16test::writeFile(base + "/passwd", pw);
        w16test::writeFile(base + "/group", gr);
    }

    // The environment of a program of that user: none of the test's W16_, HOME or XDG_ variables,
    // the shared TMPDIR, the password database above, headless, and the given variables.
    std::vector<std::string> environment(const std::vector<std::string>& extra) const {
        std::vector<std::string> env;
        auto dropped = [](const std::string& var) {
            for (const char* drop : {"W16_", "HOME=", "XDG_", "TMPDIR=", "ASAN_OPTIONS="})
                if (var.rfind(drop, 0) == 0) return true;
            return false;
        };
        for (const std::string& var : e2e::programEnvironment(""))
            if (!dropped(var)) env.push_back(var);
        env.push_back("W16_PRESENTER=headless");
        env.push_back("TMPDIR=" + tmp);
        env.push_back("LD_PRELOAD=libnss_wrapper.so");
        env.push_back("NSS_WRAPPER_PASSWD=" + base + "/passwd");
        env.push_back("NSS_WRAPPER_GROUP=" + base + "/group");
        // nss_wrapper comes before a sanitized program's own runtime
        const char* asan = getenv("ASAN_OPTIONS");
        env.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0");
        for (const std::string& e : extra) env.push_back(e);
        return env;
    }

    // Starts exe as that user, with its standard error into errPath; the process id.
    pid_t startAs(uid_t uid, const std::string& exe, const std::vector<std::string>& env,
                  const std::string& errPath) const {
        pid_t pid = fork();
        if (pid == 0) {
            std::vector<std::string> store = env;
            std::vector<char*> envp;
            for (std::string& e : store) envp.push_back(e.data());
            envp.push_back(nullptr);
            if (chdir(base.c_str()) != 0) _exit(126);
            int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (err >= 0) dup2(err, 2);
            std::string id = std::to_string(uid);
            std::vector<std::string> args = {"setpriv", "--reuid=" + id, "--regid=" + id,
                                             "--clear-groups", exe};
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execve("/usr/bin/setpriv", argv.data(), envp.data());
            _exit(127);
        }
        return pid;
    }
};

}  // namespace users
