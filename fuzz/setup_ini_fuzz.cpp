// The installer's script "setup.ini" on any bytes, run by the installer's own reader over a
// source folder of small plain and compressed files. Whatever the script says, nothing is
// created or changed anywhere but in the destination folder.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "encoder.h"
#include "fuzz_root.h"
#include "install_script.h"

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string>;   // host path -> content ("/" for a folder)

std::string compressed(const std::string& plain) {
    std::vector<unsigned char> out;
    compressBytes(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), out);
    return std::string(out.begin(), out.end());
}

std::string destination() { return w16fuzz::driveC() + "/DEST"; }

void emptyDestination() {
    std::error_code ec;
    fs::remove_all(destination(), ec);
    fs::create_directories(destination() + "/SYSTEM");
}

// Everything under the root but the destination and the platform's own runtime folder.
Snapshot outsideDestination() {
    Snapshot files;
    const std::string dest = destination(), run = w16fuzz::root() + "/run";
    for (auto it = fs::recursive_directory_iterator(w16fuzz::root());
         it != fs::recursive_directory_iterator(); ++it) {
        std::string path = it->path().string();
        if (path == dest || path == run) {
            it.disable_recursion_pending();
            continue;
        }
        files[path] = it->is_directory() ? "/" : w16fuzz::readFile(path);
    }
    return files;
}

const Snapshot& before() {
    static const Snapshot snapshot = [] {
        std::string source = w16fuzz::driveC() + "/SRC";
        std::string text = "Read me first.\r\n";
        w16fuzz::writeFile(source + "/readme.wri", text);
        w16fuzz::writeFile(source + "/hansh.ttf", std::string(300, '\x7f'));
        w16fuzz::writeFile(source + "/tarvolex.ex_", compressed("MZ" + std::string(500, 'x') + text));
        w16fuzz::writeFile(source + "/SUB/ime.wri", "in a subfolder");
        // what a name that leaves its folder would reach
        w16fuzz::writeFile(w16fuzz::driveC() + "/secret.txt", "not to be copied");
        w16fuzz::writeFile(w16fuzz::driveC() + "/WINDOWS/win.ex_", compressed("never"));
        emptyDestination();
        return outsideDestination();
    }();
    return snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Snapshot& expected = before();
    const std::string script = w16fuzz::driveC() + "/SRC/setup.ini";
    w16fuzz::writeFile(script, w16fuzz::bytes(data, size));

    int count = runInstallScript("C:\\DEST\\", "C:\\SRC\\");
    FUZZ_CHECK(count >= 0, "");

    Snapshot after = outsideDestination();
    after.erase(script);
    for (const auto& [path, content] : after) {
        auto was = expected.find(path);
        FUZZ_CHECK(was != expected.end(), "created outside the destination: " + path);
        FUZZ_CHECK(was->second == content, "changed outside the destination: " + path);
    }
    for (const auto& [path, content] : expected)
        FUZZ_CHECK(after.count(path), "removed: " + path);
    emptyDestination();
    return 0;
}
