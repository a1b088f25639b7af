// brindle as a person runs it: the installer started from the installation disk of the build
// (build/disk), Program Manager (build/bin/progman) beside it, both real processes on the
// test's own root, headless, driven by automation scripts; their dumps, pictures, boxes and the
// files they leave.
#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/kernel.h"
#include "program_support.h"

namespace bre2e {

using namespace e2e;

inline std::string diskFolder() { return std::string(W16_BUILD_DIR) + "/disk"; }
inline std::string binFolder() { return W16_BIN_DIR; }

// A program started on the root; killed, if it still runs, when it goes out of scope.
struct Running {
    pid_t pid = -1;
    Running() = default;
    explicit Running(pid_t p) : pid(p) {}
    Running(Running&& o) noexcept : pid(o.pid) { o.pid = -1; }
    Running& operator=(Running&& o) noexcept {
        std::swap(pid, o.pid);
        return *this;
    }
    ~Running() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    Exit wait(int timeoutMs = 60000) {
        Exit e = Workspace::wait(pid, timeoutMs);
        pid = -1;
        return e;
    }
};

struct Session : Workspace {
    Session() = default;
    // A passed test leaves nothing behind (the installed files are tens of megabytes); a failed
    // one keeps its root for a look.
    ~Session() {
        std::error_code ec;
        if (!::testing::Test::HasFailure()) fs::remove_all(root, ec);
        else fprintf(stderr, "the failed run's files: %s\n", root.c_str());
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::string driveC() const { return root + "/c"; }

    // Starts a program with the script's lines (none: no script) and these extra variables.
    Running start(const std::string& exe, const std::vector<std::string>& script,
                  const std::string& name, const std::vector<std::string>& extraEnv = {}) const {
        std::vector<std::string> env = programEnvironment(root);
        if (!script.empty()) {
            std::string text;
            for (const std::string& line : script) text += line + "\n";
            w16test::writeFile(path(name + ".script"), text);
            env.push_back("W16_SCRIPT=" + path(name + ".script"));
            env.push_back("W16_SCRIPT_LOG=" + path(name + ".log"));
        }
        for (const std::string& e : extraEnv) env.push_back(e);
        pid_t pid = spawnProgram(exe, work, env, path(name + ".stderr"));
        return Running(pid);
    }

    // Program Manager, serving once its script's first step has run (its DDE service starts
    // before its message loop); it stays until the test ends.
    Running startProgman() const {
        std::string ready = path("progman.ready");
        Running r = start(binFolder() + "/progman", {"touch " + ready}, "progman");
        EXPECT_TRUE(waitForFile(ready)) << "progman did not start";
        return r;
    }

    // The installer from a disk folder (the build's own unless another is given). Every box is
    // logged to boxes.log; answers, when given, are W16_MSGBOX_ANSWERS.
    Running startInstaller(const std::vector<std::string>& script, const std::string& name,
                           const std::string& answers = "", const std::string& disk = "") const {
        std::vector<std::string> env = {"W16_MSGBOX_LOG=" + path("boxes.log")};
        if (!answers.empty()) env.push_back("W16_MSGBOX_ANSWERS=" + answers);
        return start((disk.empty() ? diskFolder() : disk) + "/brindle", script, name, env);
    }
    Exit runInstaller(const std::vector<std::string>& script, const std::string& name = "brindle",
                      const std::string& answers = "", const std::string& disk = "") const {
        return startInstaller(script, name, answers, disk).wait();
    }
};

// Script lines that replace the text of a field of the setup window.
inline std::vector<std::string> typeInto(int control, const std::string& text) {
    return {"click-id " + std::to_string(control), "key End shift+Home", "type " + text};
}

// Script lines that type the destination and press Install; the next step runs once the
// installation has ended and the installer waits for input again.
inline std::vector<std::string> installInto(const std::string& dest) {
    std::vector<std::string> script = typeInto(205, dest);
    script.push_back("click-id 1");
    return script;
}

// What WIN.INI's [fonts] says of the installed font.
inline std::string profileFont() {
    char value[128];
    GetProfileString("fonts", "hansh (TrueType)", "", value, sizeof value);
    return value;
}

// The setup window of a dump, or null.
inline const tvjson::Value* setupWindowOf(const tvjson::Value& dump) {
    return topLevel(dump, "ksetup");
}

// Each line of setup.ini as the installer reads it: the entries, without "!".
struct DiskEntry {
    std::string installed;   // the name in the destination
    std::string onDisk;      // the file on the disk
    bool compressed;
};
inline std::vector<DiskEntry> diskEntries() {
    std::vector<DiskEntry> out;
    std::string script = w16test::readFile(diskFolder() + "/setup.ini");
    for (size_t start = 0; start < script.size();) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || isspace((unsigned char)line[0])) continue;
        if (line[0] == '!') line.erase(0, 1);
        size_t space = line.find(' ');
        if (space == std::string::npos) out.push_back({line, line, false});
        else out.push_back({line.substr(0, space), line.substr(space + 1), true});
    }
    return out;
}

// Where the build keeps the original of a file the disk holds compressed.
inline std::string originalOf(const std::string& installedName) {
    if (installedName == "tarvolex.exe") return std::string(W16_BUILD_DIR) + "/disk-programs/tarvolex.exe";
    return std::string(W16_BUILD_DIR) + "/dict/" + installedName;
}

// The bytes a file of the disk should have once installed.
inline std::string installedBytes(const DiskEntry& e) {
    return w16test::readFile(e.compressed ? originalOf(e.installed) : diskFolder() + "/" + e.onDisk);
}

// What an entry of a disk adds to the bar: a copy each byte twice (read and written), an
// expansion each block of 16,384 it begins; a file that is not there nothing.
constexpr uint64_t kExpansionBlock = 16384;
inline uint64_t progressCountOf(const std::string& disk, const DiskEntry& e) {
    if (!fs::exists(disk + "/" + e.onDisk)) return 0;
    std::string bytes = w16test::readFile(disk + "/" + e.onDisk);
    if (!e.compressed) return 2 * (uint64_t)bytes.size();
    if (bytes.size() < 4) return 0;
    uint64_t length = (uint8_t)bytes[0] | (uint8_t)bytes[1] << 8 | (uint8_t)bytes[2] << 16 |
                      (uint64_t)(uint8_t)bytes[3] << 24;
    return (length + kExpansionBlock - 1) / kExpansionBlock * kExpansionBlock;
}

// The grey part's width for a count of the bar's total, as the installer computes it:
// MulDiv(width, done / 1000, total / 1000), with no 16-bit bound.
inline double barWidthFor(int width, uint64_t done, uint64_t total) {
    return (double)width * (double)(done / 1000) / (double)(total / 1000);
}

// A copy of the build's disk in the session's root, for a test to take files away from.
inline std::string copyOfDisk(const Session& s) {
    std::string copy = s.root + "/diskcopy";
    fs::copy(diskFolder(), copy, fs::copy_options::recursive);
    return copy;
}

// The DOS folder of a host folder, ending in a backslash.
inline std::string dosFolderOf(const std::string& hostFolder) {
    std::string dos = w16::hostToDos(hostFolder);
    if (!dos.empty() && dos.back() != '\\') dos += '\\';
    return dos;
}

// Program Manager's file of the group "velmora", "" when there is none.
inline std::string groupFile(const Session& s) {
    return w16test::readFile(s.driveC() + "/WINDOWS/VELMORA.GRP");
}

// Occurrences of a text in another.
inline int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace bre2e
