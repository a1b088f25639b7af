// brindle on a real X display: Enter presses the default button, Install; when the run has
// ended the display shows the full bar and the closing status line, and Esc ends the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "pixels.h"
#include "programs.h"
#include "waiting.h"

using namespace xvfbtest;
namespace fs = std::filesystem;

namespace {

TEST(BrindleOnDisplay, EnterInstallsAndTheBarEndsFull) {
    SetupDisk disk;
    ASSERT_TRUE(disk.made()) << "no installation disk: build the disk target";
    xvfb::Server server;
    if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
    xvfb::Views views(disk.work, 400);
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
    std::string snapshot;
    auto ended = [](const tvjson::Value& v) {
        const tvjson::Value* s = e2e::topLevel(v, "ksetup");
        return s && e2e::textOf(*s, 203) == "Install completed!" &&
               (*e2e::child(*s, 2))["focus"].boolean;
    };
    tvjson::Value after = viewWhen(views, ended, 60000, &snapshot);
    ASSERT_TRUE(ended(after)) << "the installation did not end";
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

    for (const bre2e::DiskEntry& entry : bre2e::diskEntries())
        EXPECT_TRUE(w16test::readFile(w16test::driveC() + "/hanshell/" + entry.installed) ==
                    bre2e::installedBytes(entry))
            << entry.installed;
    EXPECT_EQ(w16test::readFile(disk.work + "/boxes.log"), "");

    app.key("Escape");
    EXPECT_EQ(app.wait(10000), 0) << app.errors();
}

}  // namespace
