// brindle driven by a screen reader only: the Setup window offers its destination field and
// its Install button, and an installation set up and started through AT-SPI completes.
#include <gtest/gtest.h>

#include <filesystem>

#include "access_bus.h"
#include "programs.h"

namespace fs = std::filesystem;

TEST(BrindleRead, InstallsThroughTheReaderAlone) {
    std::string root = w16test::freshRoot(), folder = w16test::driveC() + "/SETUP";
    std::string disk = std::string(W16_BUILD_DIR) + "/disk";
    ASSERT_TRUE(fs::exists(disk + "/setup.ini")) << "no installation disk: build the disk target";
    fs::create_directories(folder);
    fs::copy(disk, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    xvfb::Server server;
    if (!server.ok()) GTEST_SKIP() << server.whyNot();
    xvfb::AccessBus bus(server);
    if (!bus.ok()) GTEST_SKIP() << bus.whyNot();
    std::vector<std::string> env = bus.env();
    env.push_back("W16_MSGBOX_ANSWERS=auto");
    xvfb::App app(server, folder + "/brindle", folder, root, env);
    std::string out;
    ASSERT_EQ(bus.reader("brindle_install.py", {"c:\\spoken\\"}, out, 240000), 0)
        << out << "\nthe program said: " << app.errors();
    std::string installed = w16test::driveC() + "/spoken";
    EXPECT_TRUE(fs::exists(installed + "/tarvolex.exe")) << out;
    EXPECT_TRUE(fs::exists(installed + "/tarvolex.tvl"));
    EXPECT_FALSE(fs::exists(w16test::driveC() + "/hanshell/tarvolex.exe")) << "installed where it was not asked to";
}
