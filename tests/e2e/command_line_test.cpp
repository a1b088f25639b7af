// The command line of every program, as a person types it in a terminal, with nothing of the
// platform around it (env -i): --help and --version answer at once and end with 0; without a
// display and without an automation script the program says it needs a display, naming the
// variables that choose a presenter, and ends with 2 before it makes anything.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "brindle_support.h"

using namespace bre2e;

namespace {

// How one finished run ended, with all it wrote to standard output and standard error. The texts
// are copies, so they stay valid after the next run() overwrites the files they came from.
struct Ran {
    Exit exit;
    std::string out, err;
};

// Runs exe with one argument (none when empty) and only these variables.
Ran run(const Workspace& w, const std::string& exe, const std::string& arg, std::vector<std::string> env) {
    // Both names are the same for each run in a Workspace, and O_TRUNC empties the files, so runs
    // sharing a Workspace must follow one another.
    std::string out = w.path("out"), err = w.path("err");
    pid_t pid = fork();
    if (pid == 0) {
        // execve wants arrays of char pointers ended by a null. These point into env's own
        // strings, which is why env is taken by value and walked by reference.
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit ends the child without running the test process's exit handlers or flushing its
        // copied buffers. 126 means the setup failed, 127 below that execve did; both reach the
        // parent as ordinary exit codes, so a test must check the code as well as exited.
        if (o < 0 || e < 0 || chdir(w.work.c_str()) != 0) _exit(126);
        dup2(o, 1);
        dup2(e, 2);
        std::string a = arg, x = exe;
        std::vector<char*> argv{x.data()};
        if (!a.empty()) argv.push_back(a.data());
        argv.push_back(nullptr);
        execve(exe.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    Ran r;
    // The output is read only after the wait, when the program has finished writing.
    r.exit = Workspace::wait(pid, 30000);
    r.out = w16test::readFile(out);
    r.err = w16test::readFile(err);
    return r;
}

// Each name serves twice: programPath() finds the executable by it, and the tests expect the
// program to print it in its own messages.
const char* const kPrograms[] = {"tarvolex", "brindle", "progman", "hanshell", "w16sample",
                                 "numedit"};

// brindle is run from the disk folder, the others from the bin folder.
std::string programPath(const std::string& name) {
    return name == "brindle" ? diskFolder() + "/brindle" : binFolder() + "/" + name;
}

}  // namespace

TEST(CommandLine, EveryProgramAnswersHelpAndVersionAtOnce) {
    Workspace w;
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        Ran version = run(w, programPath(program), "--version", {"PATH=/usr/bin:/bin"});
        ASSERT_TRUE(version.exit.exited) << "--version did not end";
        EXPECT_EQ(version.exit.code, 0);
        EXPECT_EQ(version.out, std::string(program) + " 1.0.0\n");
        Ran help = run(w, programPath(program), "--help", {"PATH=/usr/bin:/bin"});
        ASSERT_TRUE(help.exit.exited) << "--help did not end";
        EXPECT_EQ(help.exit.code, 0);
        // rfind from position 0 can match only at the very start, so 0 means the help begins with
        // this line; whatever follows it is free.
        EXPECT_EQ(help.out.rfind(std::string("Usage: ") + program + " [--help | --version]\n", 0), 0u) << help.out;
        for (const char* var : {"W16_ROOT", "W16_PRESENTER", "W16_SCALE", "W16_SCREEN", "W16_SCRIPT", "DISPLAY",
                                "W16_MSGBOX_ANSWERS", "W16_GLOBAL_LIMIT_MB"})
            EXPECT_NE(help.out.find(var), std::string::npos) << var;
        EXPECT_EQ(help.err, "");
    }
}

TEST(CommandLine, WithoutADisplayOrAScriptAProgramSaysItNeedsADisplayAndMakesNothing) {
    Workspace w;
    struct Case {
        const char* what;
        std::vector<std::string> env;   // besides PATH and the root
        bool refused;
    } cases[] = {
        {"nothing set", {}, true},
        {"an empty DISPLAY", {"DISPLAY="}, true},
        {"a presenter that needs a display", {"W16_PRESENTER=seamless"}, true},
        {"headless asked for, with a script", {"W16_PRESENTER=headless", "W16_SCRIPT=exit.script"}, false},
        {"a script alone", {"W16_SCRIPT=exit.script"}, false},
    };
    // The cases name this script by a relative path, and run() starts each program in w.work.
    w16test::writeFile(w.path("exit.script"), "exit 0\n");
    for (const char* program : kPrograms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program) + ", " + c.what);
            // c must be a reference into cases for the subtraction to give its index: brindle's
            // fourth case gets the root "brindle-3". A root of its own for each run keeps one
            // run's files from deciding another's checks.
            std::string root = w.root + "/" + program + "-" + std::to_string(&c - cases);
            std::vector<std::string> env = c.env;
            env.push_back("PATH=/usr/bin:/bin");
            env.push_back("W16_ROOT=" + root);
            Ran r = run(w, programPath(program), "", env);
            ASSERT_TRUE(r.exit.exited) << "did not end";
            if (c.refused) {
                EXPECT_EQ(r.exit.code, 2);
                EXPECT_EQ(r.err, std::string(program) +
                                     ": needs a display: DISPLAY or WAYLAND_DISPLAY names none that can "
                                     "be used. W16_PRESENTER chooses the presenter (seamless, screen, or "
                                     "headless with an automation script in W16_SCRIPT).\n");
                // The test only names the root and never creates it, so its existence shows that
                // the program got as far as making it.
                EXPECT_FALSE(fs::exists(root)) << "the root was made";
            } else {
                EXPECT_EQ(r.exit.code, 0) << r.err;
                EXPECT_TRUE(fs::exists(root + "/drives.ini"));
            }
        }
    }
}

// Every variable the programs' code reads (each getenv of platform/, common/, dictionary/ and
// installer/) is named in the ENVIRONMENT section of each manual page and in --help.
TEST(CommandLine, TheManualPagesAndHelpNameEveryVariableTheProgramsRead) {
    Workspace w;
    std::set<std::string> read;
    // Group 1 is the variable's name. Only a literal written directly inside the call matches, so
    // a name passed through a constant would not be collected.
    const std::regex call("getenv\\(\"([A-Z0-9_]+)\"\\)");
    for (const char* folder : {"platform", "common", "dictionary", "installer"})
        for (const auto& e : fs::recursive_directory_iterator(std::string(W16_SOURCE_DIR) + "/" + folder)) {
            std::string text = w16test::readFile(e.path().string());
            // The iterator refers to text and call while it runs, so both must be named objects
            // that outlive the loop.
            for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) read.insert((*m)[1]);
        }
    // With an empty set the loops below would check nothing and pass; two names known to be read
    // guard against that.
    ASSERT_TRUE(read.count("W16_ROOT") && read.count("TMPDIR")) << "the search found too little";
    std::string help = run(w, programPath("tarvolex"), "--help", {"PATH=/usr/bin:/bin"}).out;
    for (const char* page : {"tarvolex", "w16-progman", "brindle"}) {
        std::string man = w16test::readFile(std::string(W16_SOURCE_DIR) + "/package/man/" + page + ".1");
        size_t at = man.find(".SH ENVIRONMENT");
        ASSERT_NE(at, std::string::npos) << page;
        // The search starts at at + 1 so as not to find this section's own heading again. When no
        // heading follows, find gives npos, the length is larger than what remains, and substr
        // stops at the end of the page.
        std::string section = man.substr(at, man.find(".SH", at + 1) - at);
        for (const std::string& var : read) {
            EXPECT_NE(section.find(var), std::string::npos) << page << " does not name " << var;
            EXPECT_NE(help.find(var), std::string::npos) << "--help does not name " << var;
        }
    }
}
