// What the end-to-end tests of every program share: a program started as a person starts it, as
// a real process on the test's own root, headless, with an automation script; the folder of its
// scripts, logs, dumps and pictures; the window tree of a dump; the pixels of a snapshot.
#pragma once

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "json_value.h"
#include "testroot.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

// The environment of a program a test starts: the test's own W16_ and display variables left
// out, the test's root, headless.
inline std::vector<std::string> programEnvironment(const std::string& root) {
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        std::string var = *e;
        if (var.rfind("W16_", 0) == 0 || var.rfind("DISPLAY=", 0) == 0 ||
            var.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        env.push_back(var);
    }
    env.push_back("W16_ROOT=" + root);
    env.push_back("W16_PRESENTER=headless");
    return env;
}

// Starts exe as a user starts it, in folder work, with env, its standard error into errPath;
// the process id.
inline pid_t spawnProgram(std::string exe, const std::string& work, std::vector<std::string> env,
                          const std::string& errPath) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (chdir(work.c_str()) != 0) _exit(126);
        int quiet = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (quiet >= 0) dup2(quiet, 2);
        char* argv[] = {exe.data(), nullptr};
        execve(exe.c_str(), argv, envp.data());
        _exit(127);
    }
    return pid;
}

struct Exit {
    bool exited = false;   // false: still running when the time was up (then killed)
    int code = -1;
};

// The test's root and the folder of its scripts, logs, dumps, pictures and message-box log.
struct Workspace {
    std::string root;   // W16_ROOT
    std::string work;

    Workspace() : root(w16test::freshRoot()), work(root + "/work") { fs::create_directories(work); }

    std::string path(const std::string& name) const { return work + "/" + name; }

    static Exit wait(pid_t pid, int timeoutMs = 30000) {
        Exit result;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int status = 0;
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                result.exited = true;
                result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return result;
            }
            if (std::chrono::steady_clock::now() > until) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return result;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    static bool waitForFile(const std::string& file, int timeoutMs = 30000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!fs::exists(file)) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    tvjson::Value dump(const std::string& name) const {
        std::string text = w16test::readFile(path(name));
        if (text.empty()) throw std::runtime_error("no dump " + name);
        return tvjson::parse(text);
    }

    // The message boxes shown (W16_MSGBOX_LOG=boxes.log), one JSON object each, in order.
    std::vector<tvjson::Value> boxes() const {
        std::vector<tvjson::Value> out;
        std::string text = w16test::readFile(path("boxes.log"));
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            if (end > start) out.push_back(tvjson::parse(text.substr(start, end - start)));
            start = end + 1;
        }
        return out;
    }
};

// ---- the window tree -------------------------------------------------------------------------

inline const tvjson::Value* topLevel(const tvjson::Value& dump, const std::string& className) {
    for (const tvjson::Value& w : dump["windows"].items)
        if (w["class"].text == className) return &w;
    return nullptr;
}

inline const tvjson::Value* child(const tvjson::Value& window, int id) {
    for (const tvjson::Value& c : window["children"].items)
        if (c["id"].integer() == id) return &c;
    return nullptr;
}

inline std::string textOf(const tvjson::Value& window, int id) {
    const tvjson::Value* c = child(window, id);
    return c ? (*c)["text"].text : "<no control " + std::to_string(id) + ">";
}

inline bool checkedOf(const tvjson::Value& window, int id) {
    const tvjson::Value* c = child(window, id);
    return c && c->find("checked") && (*c)["checked"].integer() != 0;
}

inline bool enabledOf(const tvjson::Value& window, int id) {
    const tvjson::Value* c = child(window, id);
    return c && (*c)["enabled"].boolean;
}

inline std::vector<int> rectOf(const tvjson::Value& window) {
    std::vector<int> r;
    for (const tvjson::Value& v : window["rect"].items) r.push_back(v.integer());
    return r;
}

// The menu item with this command anywhere in a window's menu.
inline const tvjson::Value* menuItem(const tvjson::Value& items, int id) {
    for (const tvjson::Value& item : items.items) {
        if (const tvjson::Value* i = item.find("id"); i && i->integer() == id) return &item;
        if (const tvjson::Value* popup = item.find("popup"))
            if (const tvjson::Value* found = menuItem(*popup, id)) return found;
    }
    return nullptr;
}

// ---- pictures --------------------------------------------------------------------------------

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgb[((size_t)y * width + x) * 3];
        return ((uint32_t)p[0] << 16) | ((uint32_t)p[1] << 8) | p[2];
    }
};

inline Picture readPicture(const std::string& file) {
    Picture pic;
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return pic;
    image.format = PNG_FORMAT_RGB;
    pic.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return Picture{};
    }
    pic.width = (int)image.width;
    pic.height = (int)image.height;
    return pic;
}

}  // namespace e2e
