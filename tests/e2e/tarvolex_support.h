// tarvolex as a person starts it: the program and its data files in a folder of drive C, run
// as a real process, headless, with an automation script; its dumps, pictures, boxes and files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "program_support.h"
#include "windows.h"

namespace tve2e {

using namespace e2e;

// Plain dictionary text by file: "general" becomes tarvolex.tvl, any other NAME becomes
// NAME.tvl; "index" is the subject index. Lines are UTF-8, as the dictionary tool takes them.
using DataFiles = std::map<std::string, std::vector<std::string>>;

struct Program : Workspace {
    std::string folder;   // host folder of C:\DICT
    std::string exe;      // the copy of tarvolex in C:\DICT
    std::vector<std::string> extraEnv;

    // A fresh root with tarvolex (under fileName) and the packed data files in C:\DICT.
    explicit Program(const DataFiles& data, const std::string& fileName = "tarvolex") {
        folder = w16test::driveC() + "/DICT";
        fs::create_directories(folder);
        exe = folder + "/" + fileName;
        fs::copy_file(std::string(W16_BIN_DIR) + "/tarvolex", exe, fs::copy_options::overwrite_existing);
        pack(data);
    }

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void pack(const DataFiles& data) {
        std::string plain = work + "/plain";
        fs::remove_all(plain);
        fs::create_directories(plain);
        for (const auto& [name, lines] : data) {
            std::string bytes;
            for (const std::string& line : lines) bytes += line + "\n";
            w16test::writeFile(plain + "/" + name + ".txt", bytes);
        }
        std::string command = std::string(W16_BIN_DIR) + "/tvl pack-dir '" + plain + "' '" + folder + "'";
        if (system(command.c_str()) != 0) throw std::runtime_error("tvl failed: " + command);
    }

    // Starts the program with the script's lines; the process id.
    pid_t start(const std::vector<std::string>& script, const std::string& name = "run") {
        std::string scriptPath = path(name + ".script"), text;
        for (const std::string& line : script) text += line + "\n";
        w16test::writeFile(scriptPath, text);
        std::vector<std::string> env = programEnvironment(root);
        env.push_back("W16_SCRIPT=" + scriptPath);
        env.push_back("W16_SCRIPT_LOG=" + path(name + ".log"));
        env.push_back("W16_MSGBOX_LOG=" + path("boxes.log"));
        for (const std::string& e : extraEnv) env.push_back(e);
        pid_t pid = spawnProgram(exe, work, env, path(name + ".stderr"));
        return pid;
    }

    Exit run(const std::vector<std::string>& script, const std::string& name = "run") {
        return wait(start(script, name));
    }
};

// Where the panel opens at the next start: its rectangle in the profile, as a closed panel
// leaves it.
inline void placePanel(int x, int y, int width, int height) {
    WriteProfileString("tvlook", "tvx", std::to_string(x).c_str());
    WriteProfileString("tvlook", "tvy", std::to_string(y).c_str());
    WriteProfileString("tvlook", "tvxl", std::to_string(width).c_str());
    WriteProfileString("tvlook", "tvyl", std::to_string(height).c_str());
}

// One table row as the dump shows it: number, check, the three texts and their enabled states.
struct Row {
    std::string number;
    bool checked = false;
    std::string subject, english, chinese;
    bool enabled = false;
};
inline Row rowOf(const tvjson::Value& table, int row) {
    Row r;
    r.number = textOf(table, 1000 + row);
    r.checked = checkedOf(table, 1000 + row);
    r.subject = textOf(table, 100 + 3 * row);
    r.english = textOf(table, 101 + 3 * row);
    r.chinese = textOf(table, 102 + 3 * row);
    r.enabled = enabledOf(table, 101 + 3 * row);
    return r;
}

}  // namespace tve2e
