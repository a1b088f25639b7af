// progman as a real process on the test's root, driven through DDE as the installer drives it.
#include <gtest/gtest.h>

#include "../ddeml/dde_peer.h"
#include "kernel/kernel.h"
#include "shell_support.h"

using namespace shelltest;

namespace {

// Starts progman as a process of its own, sends it execute strings over DDE, and checks the
// replies, the exit codes and what is left on disk: group files, PROGMAN.INI entries and sockets
// in the runtime folder. Each test calls freshRoot before it starts progman, because groups
// outlive the process and would otherwise carry over. addProgramItem wraps one whole installer
// conversation; the other tests talk to a client directly.
std::string groupFile(const std::string& name) {
    return w16test::readFile(w16test::driveC() + "/WINDOWS/" + name);
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Inner quotes are doubled, so the parser reads the result back as one argument even when it holds
// commas, parentheses or brackets.
std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// addProgramItem of the installer: a conversation of its own for each item. The first pass
// sends its arguments as they are, the second quoted, as the mended installer sends them.
bool addProgramItem(const std::string& item, const std::string& cmd, bool quote) {
    ddetest::Client c("PROGMAN", 5000, "PROGMAN");
    if (!c.conv) return false;
    std::string group = quote ? quoted("velmora") : "velmora";
    // The group commands open every conversation because ReplaceItem and AddItem work on the
    // current group. Once the group exists, CreateGroup opens it and adds no second one.
    if (!c.execute("[CreateGroup(" + group + ")][ShowGroup(" + group + ",1)]", 1000)) return false;
    std::string name = quote ? quoted(item) : item;
    // A leading digit is an icon index. It is cut off and sent as the fourth argument, after an
    // empty icon path: 3notepad.exe for Notes becomes [AddItem(notepad.exe,Notes,,3)].
    if (isdigit((unsigned char)cmd[0])) {
        std::string rest = quote ? quoted(cmd.substr(1)) : cmd.substr(1);
        return c.execute("[AddItem(" + rest + "," + name + ",," + cmd[0] + ")]", 1000) != 0;
    }
    // Refused while the group lacks the item, so the result is ignored. When it succeeds, the old
    // entry goes and AddItem puts the new one in its place.
    c.execute("[ReplaceItem(" + name + ")]", 1000);
    // Reading the error also resets it, so a refused ReplaceItem leaves nothing behind for later
    // calls.
    DdeGetLastError(c.inst);
    return c.execute("[AddItem(" + (quote ? quoted(cmd) : cmd) + "," + name + ")]", 1000) != 0;
}

}  // namespace

TEST(ProgmanProcess, TwoInstallationsLeaveEachOfTheSixItemsOnceInTheGroupFile) {
    w16test::freshRoot();
    Process progman(progmanPath());
    const std::pair<std::string, std::string> items[] = {
        {"Tarvolex", "c:\\hanshell\\tarvolex.exe"},
        {"Chinese Shell", "c:\\hanshell\\hanshell.exe"},
        {"Read Me", "write.exe c:\\hanshell\\readme.wri"},
        {"Velmora", "write.exe c:\\hanshell\\velmora.wri"},
        {"Input method", "write.exe c:\\hanshell\\ime.wri"},
        {"Korimo", "c:\\hanshell\\korimo4.hlp"},
    };
    // The first pass adds and the second replaces. Quoting changes only how a name travels, so
    // both passes must reach the same items and the counts below stay at 1.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& [name, cmd] : items) EXPECT_TRUE(addProgramItem(name, cmd, pass == 1)) << name;
    std::string file = groupFile("VELMORA.GRP");
    EXPECT_NE(file.find("Name=velmora\r\n"), std::string::npos);
    for (auto& [name, cmd] : items) {
        EXPECT_EQ(count(file, "Item=" + name + "\r\n"), 1) << name;
        EXPECT_EQ(count(file, "CommandLine=" + cmd + "\r\n"), 1) << cmd;
    }
    EXPECT_LT(file.find("Item=Tarvolex"), file.find("Item=Korimo"));   // in the order added
    char entry[128];
    // Group1 names the group's file, which is how a later start finds it.
    GetPrivateProfileString("Groups", "Group1", "", entry, sizeof entry, "C:\\WINDOWS\\PROGMAN.INI");
    EXPECT_STREQ(entry, "C:\\WINDOWS\\VELMORA.GRP");
}

TEST(ProgmanProcess, RefusedCommandsChangeNothingAndAnIconIndexIsKept) {
    w16test::freshRoot();
    Process progman(progmanPath());
    ddetest::Client c("PROGMAN", 5000, "PROGMAN");
    ASSERT_NE(c.conv, 0u);
    EXPECT_TRUE(c.execute("[CreateGroup(velmora)][ShowGroup(velmora,1)]"));
    EXPECT_FALSE(c.execute("[ReplaceItem(Notes)]"));   // the group has no such item yet
    // This code means that the server turned the command down, which sets it apart from a
    // time-out.
    EXPECT_EQ(DdeGetLastError(c.inst), (UINT)DMLERR_NOTPROCESSED);
    EXPECT_TRUE(c.execute("[AddItem(notepad.exe,Notes,,3)]"));
    std::string before = groupFile("VELMORA.GRP");
    EXPECT_NE(before.find("Item=Notes\r\nCommandLine=notepad.exe\r\nIconPath=\r\nIconIndex=3\r\n"),
              std::string::npos);
    // Malformed, or failing half-way: nothing of it is done.
    EXPECT_FALSE(c.execute("[AddItem(a.exe,A)][AddItem(b.exe,B"));
    // The AddItem is valid by itself and only the ShowGroup after it fails, so the file stays the
    // same only if the whole string is dropped.
    EXPECT_FALSE(c.execute("[AddItem(a.exe,A)][ShowGroup(nogroup,1)]"));
    EXPECT_EQ(groupFile("VELMORA.GRP"), before);
    // Another topic is not Program Manager's.
    ddetest::Client other("PROGMAN", 0, "OTHER");
    EXPECT_EQ(other.conv, 0u);
}

TEST(ProgmanProcess, GroupsAreReadAtStartAndASecondStartEndsAtOnce) {
    w16test::freshRoot();
    {
        // Both processes in this block have exited by its end, so what the third one knows can
        // come only from disk.
        Process first(progmanPath());
        ddetest::Client c("PROGMAN", 5000, "PROGMAN");
        ASSERT_NE(c.conv, 0u);
        ASSERT_TRUE(c.execute("[CreateGroup(Kept)][AddItem(k.exe,K)]"));
        Process second(progmanPath());
        EXPECT_EQ(second.waitExit(10000), 0);
        EXPECT_TRUE(c.execute("[ShowGroup(Kept,1)]"));   // the first one still serves
        // ExitProgman ends it in good order.
        c.execute("[ExitProgman(0)]");
        EXPECT_EQ(first.waitExit(10000), 0);
    }
    Process again(progmanPath());
    ddetest::Client c("PROGMAN", 5000, "PROGMAN");
    ASSERT_NE(c.conv, 0u);
    // The group and its item came back from the files: the item can be replaced.
    EXPECT_TRUE(c.execute("[ShowGroup(kept,1)][ReplaceItem(K)][AddItem(k2.exe,K2)]"));
    std::string file = groupFile("KEPT.GRP");
    // Only the key is counted, which gives the number of items in the group: K2 took the place of
    // K and did not join it.
    EXPECT_EQ(count(file, "Item="), 1);
    EXPECT_NE(file.find("Item=K2"), std::string::npos);
}

TEST(ProgmanProcess, OfTwoStartedTogetherOneServesAndTheOtherEnds) {
    w16test::freshRoot();
    Process a(progmanPath()), b(progmanPath());
    // One of them ends of itself; the other is still there to serve.
    int ended = -1;
    // Asks each process in turn for 20 ms, since either may win. An exit with a code other than 0
    // does not count, and ended stays -1 if ten seconds pass without one.
    for (DWORD start = GetTickCount(); ended < 0 && GetTickCount() - start < 10000;) {
        if (a.waitExit(20) == 0) ended = 0;
        else if (b.waitExit(20) == 0) ended = 1;
    }
    ASSERT_GE(ended, 0);
    Process& running = ended == 0 ? b : a;
    // -1 means still running when the wait is over.
    EXPECT_EQ(running.waitExit(300), -1);
    ddetest::Client c("PROGMAN", 5000, "PROGMAN");
    ASSERT_NE(c.conv, 0u);
    EXPECT_TRUE(c.execute("[CreateGroup(One)]"));
    // A single socket shows that the process that ended left none of its own.
    int sockets = 0;
    for (auto& e : std::filesystem::directory_iterator(w16::runtimeDir()))
        if (e.path().filename().string().rfind("dde-PROGMAN-", 0) == 0) ++sockets;
    EXPECT_EQ(sockets, 1);
}

TEST(ProgmanProcess, ClosingItsWindowEndsItAndItsServiceWithIt) {
    std::string root = w16test::freshRoot();
    std::string ready = root + "/ready", script = root + "/close.script";
    // Closed once the test has seen it serve.
    w16test::writeFile(script, "touch " + ready + "\nwait-file " + root + "/go\nclose\n");
    // Set only around this start, so that programs started later do not run the script.
    setenv("W16_SCRIPT", script.c_str(), 1);
    Process progman(progmanPath());
    unsetenv("W16_SCRIPT");
    for (int waited = 0; !std::filesystem::exists(ready) && waited < 10000; waited += 20) usleep(20000);
    ASSERT_TRUE(std::filesystem::exists(ready));
    {
        // The inner block ends this conversation before the window is told to close.
        ddetest::Client c("PROGMAN", 5000, "PROGMAN");
        EXPECT_TRUE(c.execute("[CreateGroup(G)]"));
    }
    w16test::writeFile(root + "/go", "go");
    EXPECT_EQ(progman.waitExit(10000), 0);
    ddetest::Client after("PROGMAN", 0, "PROGMAN");
    EXPECT_EQ(after.conv, 0u);
    // rfind from position 0 matches only at the start of the name, so any file beginning with dde-
    // fails the test.
    for (auto& e : std::filesystem::directory_iterator(w16::runtimeDir()))
        EXPECT_NE(e.path().filename().string().rfind("dde-", 0), 0u) << e.path();
}
