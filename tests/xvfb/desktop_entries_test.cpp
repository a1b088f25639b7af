// Each menu entry of the package names the window class its program's host windows really
// carry (StartupWMClass), so that a dock puts the running program's windows on its launcher:
// the program the entry's command links to, shown seamless on a real X server, its WM_CLASS read
// with xprop.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <regex>
#include <thread>

#include "programs.h"
#include "xvfb_fixture.h"

namespace {

// A key of a .desktop file, "" when missing.
std::string desktopKey(const std::string& text, const std::string& key) {
    std::smatch m;
    return std::regex_search(text, m, std::regex("(^|\n)" + key + "=([^\n]*)")) ? m[2].str() : "";
}

}  // namespace

TEST(DesktopEntries, EachEntryNamesTheClassOfItsProgramsHostWindows) {
    xvfb::Server server(true);
    if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
    std::string root = w16test::freshRoot();
    // The commands the package makes: bin/CMD, a link to lib/tarvolex/PROGRAM.
    std::string links = w16test::readFile(std::string(W16_SOURCE_DIR) + "/package/links.cmake");
    std::map<std::string, std::string> programOf;
    std::regex link("link\\(\\.\\./lib/tarvolex/([a-z0-9]+) bin/([a-z0-9-]+)\\)");
    for (std::sregex_iterator m(links.begin(), links.end(), link), end; m != end; ++m)
        programOf[(*m)[2]] = (*m)[1];
    int entries = 0;
    for (const auto& file : std::filesystem::directory_iterator(std::string(W16_SOURCE_DIR) + "/package")) {
        if (file.path().extension() != ".desktop") continue;
        ++entries;
        SCOPED_TRACE(file.path().filename().string());
        std::string text = w16test::readFile(file.path().string());
        std::string command = desktopKey(text, "Exec"), wanted = desktopKey(text, "StartupWMClass");
        ASSERT_TRUE(programOf.count(command)) << "no program for the command " << command;
        EXPECT_NE(wanted, "") << "no StartupWMClass";
        std::string work = root + "/" + command;
        std::filesystem::create_directories(work);
        xvfb::Views views(work);
        xvfb::App app(server, std::string(W16_BIN_DIR) + "/" + programOf[command], work, root + "/root-" + command,
                      {"W16_PRESENTER=seamless", "W16_SCRIPT=" + views.script()});
        ASSERT_NE(views.take(), "") << app.errors();
        std::vector<xvfb::HostWindow> shown;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while ((shown = server.windowsOf(app.pid())).empty() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_FALSE(shown.empty()) << app.errors();
        for (const xvfb::HostWindow& w : shown) {
            std::string out;
            ASSERT_EQ(server.x({"xprop", "-id", w.id, "WM_CLASS"}, &out), 0);
            std::smatch m;
            ASSERT_TRUE(std::regex_search(out, m, std::regex("WM_CLASS\\(STRING\\) = \"([^\"]*)\", \"([^\"]*)\"")))
                << out;
            EXPECT_EQ(m[2].str(), wanted) << w.name << ": " << out;
        }
    }
    EXPECT_GT(entries, 0) << "no menu entries in package/";
}
