// Runs the automation script of W16_SCRIPT (its language is described in automation_script.cpp):
// one step each time the window system finds its queue idle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "host/automation_internal.h"

namespace w16host {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFilePollMs = 20;   // how often wait-file looks again

// The one state behind both entry points. load fills the steps once and next only moves forward
// through them. A sleep or wait-file step sets its flag in run, and automationIdle holds back the
// following step until it can clear that flag.
struct Runner {
    bool loaded = false;
    // Set as soon as W16_SCRIPT is non-empty, so "end" is logged even for a script that can't be
    // read.
    bool scripted = false;
    std::vector<ScriptStep> steps;
    size_t next = 0;
    bool ended = false;            // "end" logged
    bool sleeping = false;
    Clock::time_point sleepUntil;
    bool waitingForFile = false;
    std::string waitPath;
    std::string logPath;
    std::string startFolder;       // relative paths are taken from here
    AutomationHooks hooks;
};

Runner& runner() {
    static Runner r;
    return r;
}

// Joins a relative path to the start folder, so "out.png" started in /work becomes "/work/out.png"
// even if the program has changed its current folder since.
std::string hostPath(const std::string& path) {
    const Runner& r = runner();
    if (path.empty() || path[0] == '/' || r.startFolder.empty()) return path;
    return r.startFolder + "/" + path;
}

// Opens and closes the log for each line, so a line is already written out when its step runs. A
// log that can't be opened is ignored.
void logLine(const std::string& text) {
    Runner& r = runner();
    if (r.logPath.empty()) return;
    if (FILE* f = fopen(r.logPath.c_str(), "a")) {
        fprintf(f, "%s\n", text.c_str());
        fclose(f);
    }
}

void report(const ScriptStep& step, const std::string& message) {
    fprintf(stderr, "w16 script: line %d: %s\n", step.line, message.c_str());
}

void load() {
    Runner& r = runner();
    if (r.loaded) return;
    // Set before anything can fail, so a missing script is reported once and not on each idle
    // call.
    r.loaded = true;
    const char* script = getenv("W16_SCRIPT");
    if (!script || !*script) return;
    r.scripted = true;
    // With a null buffer getcwd allocates the result, which is why it is freed. This must come
    // before the hostPath calls below, which use the start folder.
    if (char* cwd = getcwd(nullptr, 0)) {
        r.startFolder = cwd;
        free(cwd);
    }
    if (const char* log = getenv("W16_SCRIPT_LOG"); log && *log) r.logPath = hostPath(log);
    std::ifstream in(hostPath(script));
    if (!in) {
        fprintf(stderr, "w16 script: cannot read %s\n", script);
        return;
    }
    std::string line, error;
    // Blank and comment lines count too, so reported numbers match the script file.
    for (int number = 1; std::getline(in, line); ++number) {
        ScriptStep step;
        // Otherwise an earlier message would be printed again at the next blank line, which fails
        // without setting one.
        error.clear();
        if (parseScriptLine(line, number, step, &error)) r.steps.push_back(std::move(step));
        else if (!error.empty()) fprintf(stderr, "w16 script: %s\n", error.c_str());
    }
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Text written aside and renamed, so that a reader never sees half of it.
bool writeWhole(const std::string& path, const std::string& bytes) {
    // In the same folder as the target, so the rename stays on one file system; the process id
    // keeps two processes from sharing a temporary file.
    std::string temp = path + ".part" + std::to_string(getpid());
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result matters because buffered bytes may fail only then.
    ok = fclose(f) == 0 && ok;
    if (ok && rename(temp.c_str(), path.c_str()) == 0) return true;
    remove(temp.c_str());
    return false;
}

void push(const std::vector<Event>& events) {
    for (const Event& e : events) pushEvent(e);
}

// The text on the host clipboard with a display, else on the window system's own.
void putOnClipboard(const ScriptStep& step, const std::string& utf8) {
    Runner& r = runner();
    if (hasDisplay()) {
        // With a display, a refusal is only reported; the window system's own clipboard is not
        // tried instead.
        if (!setHostClipboard(utf8)) report(step, "the host clipboard refused the text");
    } else if (r.hooks.setClipboard) {
        r.hooks.setClipboard(utf8);
    } else {
        report(step, "no clipboard to put the text on");
    }
}

// Runs one step; true when it gave the program input.
bool run(const ScriptStep& step) {
    Runner& r = runner();
    switch (step.op) {
    case ScriptStep::Input:
        push(step.events);
        return !step.events.empty();
    case ScriptStep::ClickId:
    case ScriptStep::ClickText: {
        // The control is looked up when the step runs, not when it is parsed, so windows opened by
        // earlier steps can be found. An id of -1 tells the hook to search by text; parsed ids
        // start at 0. A failed search is reported and the script goes on.
        int x = 0, y = 0;
        bool byId = step.op == ScriptStep::ClickId;
        if (!r.hooks.findControl ||
            !r.hooks.findControl(byId ? step.number : -1, byId ? std::string() : step.text, x, y)) {
            report(step, byId ? "no visible control with id " + std::to_string(step.number)
                              : "no visible window showing \"" + step.text + "\"");
            return false;
        }
        push(clickEvents(x, y, 1, 1));
        return true;
    }
    case ScriptStep::ClickClass: {
        int x = 0, y = 0;
        if (!r.hooks.findControlOfClass ||
            !r.hooks.findControlOfClass(step.text, step.number, x, y)) {
            report(step, "no visible " + step.text + " with id " + std::to_string(step.number));
            return false;
        }
        push(clickEvents(x, y, 1, 1));
        return true;
    }
    case ScriptStep::Sleep:
        // Nothing blocks here: automationIdle refuses further steps until the deadline, and the
        // program keeps handling its queue.
        r.sleeping = true;
        r.sleepUntil = Clock::now() + std::chrono::milliseconds(step.number);
        return false;
    case ScriptStep::WaitIdle:
        return false;
    case ScriptStep::WaitFile:
        r.waitPath = hostPath(step.text);
        r.waitingForFile = !exists(r.waitPath);
        return false;
    case ScriptStep::Touch: {
        // Without O_TRUNC, a file that already exists keeps its contents.
        int fd = open(hostPath(step.text).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) report(step, "cannot create " + step.text);
        else close(fd);
        return false;
    }
    case ScriptStep::Dump:
        if (!r.hooks.dumpTree) report(step, "no window tree to dump");
        else if (!writeWhole(hostPath(step.text), r.hooks.dumpTree()))
            report(step, "cannot write " + step.text);
        return false;
    case ScriptStep::Snapshot:
        if (!writePng(hostPath(step.text), screen())) report(step, "cannot write " + step.text);
        return false;
    case ScriptStep::Clipboard:
        putOnClipboard(step, step.text);
        return false;
    case ScriptStep::ClipboardFile: {
        std::ifstream in(hostPath(step.text), std::ios::binary);
        if (!in) {
            report(step, "cannot read " + step.text);
            return false;
        }
        // The extra parentheses keep this from being read as a function declaration. Stream buffer
        // iterators copy each byte, white space included.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        putOnClipboard(step, text);
        return false;
    }
    case ScriptStep::Exit:
        // _exit skips the normal flushing of stdio streams, so buffered output is written first.
        fflush(nullptr);
        _exit(step.number);
    }
    return false;
}

}  // namespace

void setAutomationHooks(AutomationHooks hooks) { runner().hooks = std::move(hooks); }

// Starts at most one step a call, and returns true only when that step queued events. A pending
// sleep or file wait is settled first, so "end" also waits for a final sleep to run out.
bool automationIdle() {
    load();
    Runner& r = runner();
    if (r.sleeping) {
        if (Clock::now() < r.sleepUntil) return false;
        r.sleeping = false;
    }
    if (r.waitingForFile) {
        if (!exists(r.waitPath)) return false;
        r.waitingForFile = false;
    }
    if (r.next >= r.steps.size()) {
        if (r.scripted && !r.ended) {
            r.ended = true;
            logLine("end");
        }
        return false;
    }
    // Moves on before running, so a step that fails is not tried again.
    const ScriptStep& step = r.steps[r.next++];
    // Logged before the run because an exit step never returns.
    logLine(std::to_string(step.line) + ": " + step.source);
    return run(step);
}

// Gives the tick count at which automationIdle should next be called, or -1 when the script has
// nothing left to do. With 250 ms of sleep left at tick 1000 it returns 1250; a step that is ready
// gives the current tick.
long automationWakeTime() {
    load();
    Runner& r = runner();
    long now = (long)GetTickCount();
    if (r.sleeping) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(r.sleepUntil - Clock::now());
        return now + (left.count() > 0 ? (long)left.count() : 0);
    }
    if (r.waitingForFile) return now + kFilePollMs;
    // The second condition asks for one more idle call after the last step, which logs "end".
    if (r.next < r.steps.size() || (r.scripted && !r.ended)) return now;
    return -1;
}

}  // namespace w16host
