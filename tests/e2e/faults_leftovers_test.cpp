// What ended programs leave in the host's folders: Program Manager started as a real process on
// a root of its own (one this test never starts the platform on), ended in each way a program
// ends. Its runtime folder and sockets go with it; what a killed one left is removed by the next
// program that starts, on that root or on another.
#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/kernel_internal.h"
#include "tarvolex_support.h"
#include "testroot.h"

namespace fs = std::filesystem;
using tve2e::Exit;

namespace {

// A root of the test's, for programs only, and the runtime folder they share on it.
struct Root {
    std::string root, work;
    explicit Root(const std::string& name) {
        root = w16test::freshRoot() + "/" + name;
        work = root + "-work";
        fs::create_directories(root);
        fs::create_directories(work);
    }
    std::string runtime() const {
        const char* tmp = getenv("TMPDIR");
        return std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/w16-" + std::to_string(getuid()) + "/r/" +
               w16::hashHex(fs::weakly_canonical(root).string());
    }
    // A program that says when it is up and closes when told.
    pid_t start(const std::string& program, const std::string& name) const {
        w16test::writeFile(work + "/" + name + ".script",
                           "touch " + work + "/" + name + ".up\nwait-file " + work + "/" + name +
                               ".stop\nclose\n");
        std::vector<std::string> env = tve2e::programEnvironment(root);
        env.push_back("W16_SCRIPT=" + work + "/" + name + ".script");
        pid_t pid = tve2e::spawnProgram(std::string(W16_BIN_DIR) + "/" + program, work, env,
                                        work + "/" + name + ".stderr");
        EXPECT_TRUE(tve2e::Program::waitForFile(work + "/" + name + ".up")) << program << " did not start";
        return pid;
    }
    void stop(const std::string& name) const { w16test::writeFile(work + "/" + name + ".stop", ""); }
    // The runtime files of a process.
    std::vector<std::string> filesOf(pid_t pid) const {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(runtime(), ec)) {
            std::string name = e.path().filename().string();
            if (name.find("-" + std::to_string(pid)) != std::string::npos) out.push_back(name);
        }
        return out;
    }
};

// A process id that is certainly gone: a child that has ended and been waited for.
pid_t goneProcess() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace

TEST(Faults, AProgramThatEndsTakesItsRuntimeFolderAndSocketsWithIt) {
    struct Case {
        const char* how;
        int signal;   // 0: closed through its window
        int code;
    } cases[] = {{"closed", 0, 0}, {"SIGTERM", SIGTERM, 128 + SIGTERM},
                 {"SIGINT", SIGINT, 128 + SIGINT}, {"SIGHUP", SIGHUP, 128 + SIGHUP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Root r(std::string("ends-") + c.how);
        pid_t progman = r.start("progman", "progman");
        ASSERT_TRUE(fs::is_directory(r.runtime()));
        ASSERT_EQ(r.filesOf(progman).size(), 2u) << "its window socket and its DDE socket";
        if (c.signal) kill(progman, c.signal);
        else r.stop("progman");
        Exit e = tve2e::Program::wait(progman);
        ASSERT_TRUE(e.exited);
        EXPECT_EQ(e.code, c.code);
        EXPECT_FALSE(fs::exists(r.runtime())) << "the runtime folder stayed";
    }
}

// Killed outright, a program leaves its sockets: the next program on its root removes them and
// the temporary file of a profile write that a gone process did not finish, and the last one
// takes the folder. (The shell holds the folder meanwhile, so that no program of the tests that
// run beside this one takes it for abandoned.)
TEST(Faults, WhatAKilledProgramLeftIsRemovedByTheNextOneThatStarts) {
    Root r("killed");
    pid_t keeper = r.start("hanshell", "keeper");
    pid_t first = r.start("progman", "first");
    std::vector<std::string> left = r.filesOf(first);
    ASSERT_EQ(left.size(), 2u);
    kill(first, SIGKILL);
    tve2e::Program::wait(first);
    for (const std::string& name : left) ASSERT_TRUE(fs::exists(r.runtime() + "/" + name)) << name;

    std::string windows = r.root + "/c/WINDOWS";
    std::string stale = windows + "/.WIN.INI." + std::to_string(goneProcess()) + ".tmp";
    std::string live = windows + "/.WIN.INI." + std::to_string(getpid()) + ".tmp";
    w16test::writeFile(stale, std::string(4000, 'x'));
    w16test::writeFile(live, "being written");

    pid_t second = r.start("progman", "second");
    for (const std::string& name : left) EXPECT_FALSE(fs::exists(r.runtime() + "/" + name)) << name;
    EXPECT_FALSE(fs::exists(stale)) << "a gone process's temporary file";
    EXPECT_TRUE(fs::exists(live)) << "a live process's temporary file";
    EXPECT_EQ(r.filesOf(second).size(), 2u);
    kill(second, SIGKILL);
    tve2e::Program::wait(second);

    r.stop("keeper");
    Exit e = tve2e::Program::wait(keeper);
    ASSERT_TRUE(e.exited);
    EXPECT_FALSE(fs::exists(r.runtime())) << "the last one leaves no folder, dead sockets and all";
}

// A folder whose programs were all killed is removed by a program that starts on another root.
TEST(Faults, AFolderNoProgramHoldsIsRemovedByAProgramOfAnotherRoot) {
    Root killed("all-killed"), other("another");
    pid_t progman = killed.start("progman", "progman");
    kill(progman, SIGKILL);
    tve2e::Program::wait(progman);
    // (a program of a test beside this one may take it first: it is gone all the same)
    pid_t elsewhere = other.start("hanshell", "elsewhere");
    EXPECT_FALSE(fs::exists(killed.runtime()));
    EXPECT_TRUE(fs::exists(other.runtime()));
    other.stop("elsewhere");
    tve2e::Program::wait(elsewhere);
}

// A temporary file the process asked to have removed goes when a signal ends it.
TEST(Faults, ATemporaryFileGoesWhenASignalEndsTheProcess) {
    std::string file = w16test::freshRoot() + "/half-written.tmp";
    setenv("W16_TEST_LEFTOVER", file.c_str(), 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // the process the death test starts runs this test again, on a platform of its own
    EXPECT_EXIT(
        {
            const char* path = getenv("W16_TEST_LEFTOVER");
            w16test::writeFile(path, std::string(50000, 'x'));
            w16::removeAtExit(path);
            raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_FALSE(fs::exists(file));
}
