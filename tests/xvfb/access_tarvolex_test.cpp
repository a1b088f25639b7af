// tarvolex read by a screen reader through the real accessibility bus: its frames and the
// panel's field found by role and name, a look-up done through EditableText and Action and the
// table read through Table and Text, and the focus heard in the order of real clicks, placed
// where the reader says the nodes lie: on the one-window screen and on seamless host windows
// at twice the size.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "access_bus.h"
#include "programs.h"

using namespace xvfbtest;

namespace {

// The entries of the sample dictionary the tests use: a line of its files each.
int sampleEntries() {
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator(W16_SOURCE_DIR "/dictionary/sample")) {
        if (f.path().extension() != ".txt" || f.path().filename() == "index.txt") continue;
        std::istringstream lines(w16test::readFile(f.path().string()));
        for (std::string line; std::getline(lines, line);) n += !line.empty();
    }
    return n;
}

struct Presenter {
    const char* name;
    bool windowManager;
    std::vector<std::string> env;
};
// Printed by name: a test's full name must not hold addresses, which change each build.
void PrintTo(const Presenter& p, std::ostream* os) { *os << p.name; }

const Presenter kPresenters[] = {
    {"screen", false, {"W16_PRESENTER=screen"}},
    {"seamless_x2", true, {"W16_PRESENTER=seamless", "W16_SCALE=2"}},
};

class TarvolexRead : public ::testing::TestWithParam<Presenter> {
protected:
    // The program on the buses; false (with the reason) when this machine cannot.
    bool start() {
        server_ = std::make_unique<xvfb::Server>(GetParam().windowManager);
        if (!server_->ok()) return (why_ = server_->whyNot()), false;
        bus_ = std::make_unique<xvfb::AccessBus>(*server_);
        if (!bus_->ok()) return (why_ = bus_->whyNot()), false;
        std::vector<std::string> env = bus_->env();
        env.insert(env.end(), GetParam().env.begin(), GetParam().env.end());
        app_ = std::make_unique<xvfb::App>(*server_, dict_.folder + "/tarvolex", dict_.folder,
                                           dict_.root, env);
        return true;
    }
    void read(const std::string& script, const std::vector<std::string>& args) {
        std::string out;
        int code = bus_->reader(script, args, out);
        EXPECT_EQ(code, 0) << out << "\nthe program said: " << app_->errors();
    }

    Dictionary dict_;
    std::unique_ptr<xvfb::Server> server_;
    std::unique_ptr<xvfb::AccessBus> bus_;
    std::unique_ptr<xvfb::App> app_;
    std::string why_;
};

TEST_P(TarvolexRead, FindsThePhraseAndReadsTheTable) {
    if (!start()) GTEST_SKIP() << why_;
    read("tarvolex_find.py", {std::to_string(sampleEntries())});
}

TEST_P(TarvolexRead, HearsTheFocusInTheOrderOfTheClicks) {
    if (!start()) GTEST_SKIP() << why_;
    read("tarvolex_focus.py", {});
}

TEST_P(TarvolexRead, HearsTypingTheRowsChangingMenusAndTheMessageBox) {
    if (!start()) GTEST_SKIP() << why_;
    read("tarvolex_events.py", {});
}

INSTANTIATE_TEST_SUITE_P(Presenters, TarvolexRead, ::testing::ValuesIn(kPresenters),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the desktop's accessibility switched on, the program offers nothing: no reader finds
// it, though the accessibility bus runs, and it keeps nothing of the bridge loaded.
TEST(TarvolexUnread, StaysOffTheBusWhileAccessibilityIsOff) {
    Dictionary dict;
    xvfb::Server server;
    if (!server.ok()) GTEST_SKIP() << server.whyNot();
    xvfb::AccessBus bus(server);
    if (!bus.ok()) GTEST_SKIP() << bus.whyNot();
    ASSERT_EQ(xvfb::runCommand({"dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                                "string:org.a11y.Status", "string:IsEnabled",
                                "variant:boolean:false"},
                               bus.env()),
              0);
    std::vector<std::string> env = bus.env();
    env.push_back("W16_PRESENTER=screen");
    xvfb::App app(server, dict.folder + "/tarvolex", dict.folder, dict.root, env);
    ASSERT_TRUE(app.findWindow("TARVOLEX")) << app.errors();
    std::string out;
    EXPECT_EQ(bus.reader("applications.py", {}, out), 0) << out;
    EXPECT_EQ(out.find("TARVOLEX"), std::string::npos) << out;
    std::string maps = w16test::readFile("/proc/" + std::to_string(app.pid()) + "/maps");
    ASSERT_FALSE(maps.empty());
    for (const char* library : {"libw16access", "libatk-bridge", "libatk-1.0"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded";
}

}  // namespace
