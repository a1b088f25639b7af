// brindle driven by a screen reader only: the Setup window offers its destination field and
// its Install button, and an installation set up and started through AT-SPI completes.
#include <gtest/gtest.h>

#include <filesystem>

#include "access_bus.h"
#include "programs.h"

namespace fs = std::filesystem;

TEST(BrindleRead, InstallsThroughTheReaderAlone) {
    xvfbtest::SetupDisk disk;
    ASSERT_TRUE(disk.made()) << "no installation disk: build the disk target";
    xvfb::Server server;
    if (!server.ok()) GTEST_SKIP() << server.whyNot();
    xvfb::AccessBus bus(server);
    if (!bus.ok()) GTEST_SKIP() << bus.whyNot();
    std::vector<std::string> env = bus.env();
    env.push_back("W16_MSGBOX_ANSWERS=auto");
    xvfb::App app(server, disk.folder + "/brindle", disk.folder, disk.root, env);
    std::string out;
    ASSERT_EQ(bus.reader("brindle_install.py", {"c:\\spoken\\"}, out, 240000), 0)
        << out << "\nthe program said: " << app.errors();
    std::string installed = w16test::driveC() + "/spoken";
    EXPECT_TRUE(fs::exists(installed + "/tarvolex.exe")) << out;
    EXPECT_TRUE(fs::exists(installed + "/tarvolex.tvl"));
    EXPECT_FALSE(fs::exists(w16test::driveC() + "/hanshell/tarvolex.exe")) << "installed where it was not asked to";
}
