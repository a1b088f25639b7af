// brindle on a real X display: Enter presses the default button, Install; when the run has
// ended the display shows the full bar and the closing status line, and Esc ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "pixels.h"

using namespace xvfbtest;
namespace fs = std::filesystem;

namespace {

// The installation disk of the build copied to C:\SETUP, as a person copies a floppy. What each
// file of setup.ini should become: the file itself, or for a compressed one the build's file it
// was made from (the dictionary and its data).
struct Disk {
    std::string root, folder, work;
    std::map<std::string, std::string> expected;   // destination name -> host file of its bytes
    Disk() {
        root = w16test::freshRoot();
        folder = w16test::driveC() + "/SETUP";
        work = root + "/work";
        fs::create_directories(folder);
        fs::create_directories(work);
        std::string disk = std::string(W16_BUILD_DIR) + "/disk";
        if (!fs::exists(disk + "/setup.ini")) return;
        fs::copy(disk, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::istringstream script(w16test::readFile(disk + "/setup.ini"));
        for (std::string line; std::getline(script, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == ';' || isspace((unsigned char)line[0])) continue;
            std::istringstream names(line[0] == '!' ? line.substr(1) : line);
            std::string name, packed;
            names >> name >> packed;
            // the programs go on the disk stripped; the disk builder keeps those originals
            expected[name] = packed.empty()            ? disk + "/" + name
                             : name == "tarvolex.exe" ? std::string(W16_BUILD_DIR) +
                                                            "/disk-programs/tarvolex.exe"
                                                      : std::string(W16_BUILD_DIR) +
                                                            "/dict/" + name;
        }
    }
};

TEST(BrindleOnDisplay, EnterInstallsAndTheBarEndsFull) {
    Disk disk;
    ASSERT_FALSE(disk.expected.empty()) << "no installation disk: build the disk target";
    xvfb::Server server;
    if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
    xvfb::Views views(disk.work);
    xvfb::App app(server, disk.folder + "/brindle", disk.folder, disk.root,
                  {"W16_SCRIPT=" + views.script(), "W16_MSGBOX_LOG=" + disk.work + "/boxes.log",
                   "W16_MSGBOX_ANSWERS=auto"});
    ASSERT_TRUE(app.findWindow("BRINDLE")) << "no window of brindle on " << server.display();
    std::string json = views.take();
    ASSERT_FALSE(json.empty()) << "brindle gave no dump";
    tvjson::Value before = tvjson::parse(json);
    const tvjson::Value* setup = e2e::topLevel(before, "ksetup");
    ASSERT_TRUE(setup);
    ASSERT_EQ(e2e::textOf(*setup, 203), "Please select directory");
    Box status = boxOf(*e2e::child(*setup, 203)), bar = boxOf(*e2e::child(*setup, 206));
    xvfb::Picture first = server.screenshot();
    ASSERT_GT(first.width, 0);
    EXPECT_NE(app.pixel(first, bar.right - 3, bar.midY()), kLightGray) << "the bar is empty at first";

    app.moveTo(status.midX(), status.midY());
    app.key("Return");

    // The run has ended when the status line is the last one and Exit has the focus.
    tvjson::Value after;
    std::string snapshot;
    bool ended = false;
    for (int i = 0; i < 50 && !ended; i++) {
        json = views.take(&snapshot);
        ASSERT_FALSE(json.empty()) << "brindle gave no dump";
        after = tvjson::parse(json);
        const tvjson::Value* s = e2e::topLevel(after, "ksetup");
        ended = s && e2e::textOf(*s, 203) == "Install completed!" &&
                (*e2e::child(*s, 2))["focus"].boolean;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(ended) << "the installation did not end";
    xvfb::Picture shot = server.screenshot();
    ASSERT_GT(shot.width, 0);

    // Light grey from one end of the bar to the other.
    for (int x : {bar.left + 2, bar.midX(), bar.right - 3})
        EXPECT_EQ(app.pixel(shot, x, bar.midY()), kLightGray) << "x " << x;
    // A line of text in the status area, not the one before, exactly as the program drew it.
    EXPECT_GT(count(shot, app, status, kBlack), 20);
    int changed = 0;
    for (int y = status.top; y < status.bottom; y++)
        for (int x = status.left; x < status.right; x++)
            changed += app.pixel(shot, x, y) != app.pixel(first, x, y);
    EXPECT_GT(changed, 20);
    e2e::Picture own = e2e::readPicture(snapshot);
    ASSERT_EQ(own.width, 640);
    EXPECT_EQ(differences(shot, app, own, status), 0);
    EXPECT_EQ(differences(shot, app, own, bar), 0);

    for (const auto& [name, source] : disk.expected)
        EXPECT_TRUE(w16test::readFile(w16test::driveC() + "/hanshell/" + name) ==
                    w16test::readFile(source))
            << name << " is not " << source;
    EXPECT_EQ(w16test::readFile(disk.work + "/boxes.log"), "");

    app.key("Escape");
    EXPECT_EQ(app.wait(10000), 0) << app.errors();
}

}  // namespace
