// WinExec: programs on drive C started as processes of their own, found by path or by bare
// name, and the answers Windows gives for what cannot be started.
#include <gtest/gtest.h>

#include "dosrt.h"
#include "shell_support.h"

using namespace shelltest;

namespace {

// A shell copied onto drive C as a DOS program, and a script for it that writes down how it was
// started. The script's host path is the program's one argument.
struct Recorder {
    std::string marker, script;
    explicit Recorder(const std::string& name) {
        marker = w16test::freshRoot() + "/" + name + ".out";
        script = w16test::freshRoot() + "/" + name + ".sh";
        w16test::writeFile(script, "echo \"root=$W16_ROOT script=${W16_SCRIPT-none} log=${W16_SCRIPT_LOG-none}\" > " +
                                       marker + "\n");
    }
};

}  // namespace

TEST(WinExec, AnElfProgramWithoutItsExecuteBitIsStartedWithItsArgumentAndTheSharedRoot) {
    std::string root = w16test::freshRoot();
    std::string exe = w16test::driveC() + "/TOOLS/SH.EXE";
    copyWithoutExecBit("/bin/sh", exe);
    Recorder rec("sh");
    // The automation script and its log were given to this program, not to the ones it starts.
    setenv("W16_SCRIPT", "/nonexistent/script", 1);
    setenv("W16_SCRIPT_LOG", "/nonexistent/log", 1);
    UINT r = WinExec(("C:\\tools\\sh.exe " + rec.script).c_str(), SW_SHOWNORMAL);
    unsetenv("W16_SCRIPT");
    unsetenv("W16_SCRIPT_LOG");
    EXPECT_GT(r, 32u);
    EXPECT_TRUE(executable(exe));
    EXPECT_EQ(waitForFile(rec.marker), "root=" + root + " script=none log=none\n");
}

TEST(WinExec, ACopyOfTrueNamedTestExeStarts) {
    w16test::freshRoot();
    std::string exe = w16test::driveC() + "/TEST.EXE";
    copyWithoutExecBit("/bin/true", exe);
    ASSERT_FALSE(executable(exe));
    EXPECT_GT(WinExec("C:\\TEST.EXE", SW_SHOWNORMAL), 32u);
    EXPECT_TRUE(executable(exe));
}

TEST(WinExec, ABareNameIsLookedForInTheCurrentAndWindowsFoldersWithExeAdded) {
    w16test::freshRoot();
    copyWithoutExecBit("/bin/sh", w16test::driveC() + "/WINDOWS/WINPROG.EXE");
    copyWithoutExecBit("/bin/sh", w16test::driveC() + "/WORK/HERE.EXE");
    ASSERT_EQ(dos_setdrive(3), 0);
    ASSERT_EQ(dos_chdir("C:\\WORK"), 0);
    Recorder inWindows("inwindows"), inCurrent("incurrent");
    EXPECT_GT(WinExec(("winprog " + inWindows.script).c_str(), SW_SHOWNORMAL), 32u);
    EXPECT_GT(WinExec(("HERE.exe " + inCurrent.script).c_str(), SW_SHOWNORMAL), 32u);
    EXPECT_NE(waitForFile(inWindows.marker), "");
    EXPECT_NE(waitForFile(inCurrent.marker), "");
    // Only those folders: a program in another folder is not found by its bare name.
    copyWithoutExecBit("/bin/true", w16test::driveC() + "/ELSEWHERE/AWAY.EXE");
    EXPECT_EQ(WinExec("away.exe", SW_SHOWNORMAL), 2u);
}

TEST(WinExec, WhatCannotBeStartedGetsTheAnswerWindowsGives) {
    w16test::freshRoot();
    w16test::writeFile(w16test::driveC() + "/TEXT.EXE", "MZ this is no program of this machine");
    copyWithoutExecBit("/bin/true", w16test::driveC() + "/TRUE.EXE");
    struct Case {
        const char* command;
        UINT result;
    } cases[] = {
        {"C:\\MISSING.EXE", 2},
        {"C:\\NOFOLDER\\MISSING.EXE arg", 2},
        {"Q:\\UNMAPPED.EXE", 2},
        {"nosuchprogram", 2},
        {"", 2},
        {"   ", 2},
        {"C:\\TEXT.EXE", 11},
        {"C:\\TRUE", 0},   // the extension is added: started
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        UINT r = WinExec(c.command, SW_SHOWNORMAL);
        if (c.result == 0) {
            EXPECT_GT(r, 32u);
        } else {
            EXPECT_EQ(r, c.result);
        }
    }
}

// A program in a folder whose name holds a space starts when its path is quoted; unquoted, the
// line is cut at the space as Windows cuts it. A name whose double-byte character ends in the
// byte of a backslash (許 B3 5C) is one name: it gets its ".EXE", and a bare one is looked for in
// the Windows folder.
TEST(WinExec, AQuotedProgramPathAndNamesWithTheTrailByteOfABackslash) {
    w16test::freshRoot();
    const std::string xu = "\xb3\x5c";   // 許, a host name of the same bytes
    copyWithoutExecBit("/bin/sh", w16test::driveC() + "/TWO WORDS/SH.EXE");
    // not an .EXE, so it keeps the execute bit it needs
    std::string odd = w16test::driveC() + "/BIG5/A." + xu;
    copyWithoutExecBit("/bin/sh", odd);
    chmod(odd.c_str(), 0755);
    copyWithoutExecBit("/bin/sh", w16test::driveC() + "/WINDOWS/" + xu + ".EXE");
    struct Case {
        std::string command;   // "%s" stands for the recording script
        bool starts;
    } cases[] = {
        {"\"C:\\TWO WORDS\\SH.EXE\" %s", true},
        {"  \"c:\\two words\\sh.exe\"   %s", true},
        {"C:\\TWO WORDS\\SH.EXE %s", false},
        {"C:\\BIG5\\A." + xu + " %s", true},   // it has an extension: none is added
        {xu + " %s", true},                      // a bare name: C:\WINDOWS\許.EXE
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Recorder rec("case" + std::to_string(n++));
        std::string command = c.command;
        command.replace(command.find("%s"), 2, rec.script);
        UINT r = WinExec(command.c_str(), SW_SHOWNORMAL);
        if (c.starts) {
            EXPECT_GT(r, 32u);
            EXPECT_NE(waitForFile(rec.marker), "");
        } else {
            EXPECT_EQ(r, 2u);
        }
    }
}

// One rule reads every command line: a quote opens the line and closes its program before a
// blank or the end, and nowhere else, since DOS names never hold one. A line it can't read
// starts nothing, neither the program it names nor the one a guess would cut out of it
// (C:\MY .EXE from "c:\my "dict"\sh.exe"), whose execute bit stays as it was.
TEST(WinExec, ALineTheQuotingRuleCannotReadStartsNothing) {
    w16test::freshRoot();
    copyWithoutExecBit("/bin/sh", w16test::driveC() + "/TWO WORDS/SH.EXE");
    std::string guessed = w16test::driveC() + "/MY .EXE";
    copyWithoutExecBit("/bin/sh", guessed);
    Recorder rec("unreadable");
    const std::string unreadable[] = {
        "\"c:\\my \"dict\"\\sh.exe\" ",   // a quote inside the quoted program
        "\"C:\\TWO WORDS\\SH.EXE ",       // never closed
        "\"C:\\TWO WORDS\\SH.EXE\"",      // closed, then no blank before the rest
        "C:\\TWO\"WORDS\\SH.EXE ",        // a quote inside an unquoted program
    };
    for (const std::string& line : unreadable) {
        SCOPED_TRACE(line);
        std::string command = line + rec.script;
        EXPECT_EQ(WinExec(command.c_str(), SW_SHOWNORMAL), 2u);
    }
    EXPECT_FALSE(executable(guessed)) << "the guessed program was made runnable";
    EXPECT_FALSE(executable(w16test::driveC() + "/TWO WORDS/SH.EXE"));
    EXPECT_FALSE(std::filesystem::exists(rec.marker));
}
