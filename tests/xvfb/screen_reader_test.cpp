// The suite heard through Orca, the screen reader a blind person uses on Debian, over the real
// accessibility bus and speech server, driven with real keys only: what Orca says after each
// key, in order (waited for, never timed).
#include <gtest/gtest.h>

#include "programs.h"
#include "screen_reader.h"

using namespace xvfbtest;

namespace {

// The desktop a person has: host windows under a window manager, the buses and Orca on.
class ScreenReader : public ::testing::Test {
protected:
    bool start() {
        server_ = std::make_unique<xvfb::Server>(true);
        if (!server_->ok()) return (why_ = server_->whyNot()), false;
        bus_ = std::make_unique<xvfb::AccessBus>(*server_);
        if (!bus_->ok()) return (why_ = bus_->whyNot()), false;
        reader_ = std::make_unique<xvfb::ScreenReader>(*bus_);
        if (!reader_->ok()) return (why_ = reader_->whyNot()), false;
        return true;
    }
    std::vector<std::string> env() const {
        std::vector<std::string> env = bus_->env();
        env.push_back("W16_PRESENTER=seamless");
        return env;
    }
    // After the keys, Orca says each phrase, in order.
    void hear(const std::string& keys, const std::vector<std::string>& phrases) {
        if (!keys.empty()) app_->key(keys);
        std::string said;
        EXPECT_TRUE(reader_->heard(phrases, &said))
            << "after " << (keys.empty() ? "the start" : keys) << ", Orca did not say "
            << ::testing::PrintToString(phrases) << "; it said:\n" << said
            << "\nthe program said: " << app_->errors();
    }

    std::unique_ptr<xvfb::Server> server_;
    std::unique_ptr<xvfb::AccessBus> bus_;
    std::unique_ptr<xvfb::ScreenReader> reader_;
    std::unique_ptr<xvfb::App> app_;
    std::string why_;
};

// The panel at the start, typing, a look-up, Tab round the panel, Alt+Tab to the table and
// its rows, the menus, and a message box.
TEST_F(ScreenReader, HearsTarvolex) {
    Dictionary dict;
    if (!start()) GTEST_SKIP() << why_;
    app_ = std::make_unique<xvfb::App>(*server_, dict.folder + "/tarvolex", dict.folder, dict.root, env());
    // At its start, what it opened with: the panel, the caret in its field.
    hear("", {"'panel frame.'", "'Phrase <Enter>: entry.'"});
    // Each key typed, as typed; after Enter the phrase selected, for the next word to replace.
    app_->type("water");
    hear("", {"'w '", "'a '", "'t '", "'e '", "'r '"});
    hear("Return", {"'return '", "'water'", "'selected'"});
    // Tab goes round the panel's controls, the field's text read when it comes back.
    hear("Tab", {"'find push button.'"});
    hear("Tab", {"'from clipboard push button.'"});
    hear("Tab", {"'Phrase <Enter>: entry water selected.'"});
    // The window manager's Alt+Tab to the table's window: its caption says what was found,
    // and the keyboard is in the table, on the first row, read whole (Chinese as text).
    const std::vector<std::string> table = {"'Tarvolex (velmora.com.tw) - 1 found: water.'",
                                            "'table with ", " rows 4 columns.'",
                                            "'1 check box checked.'", "'食物.'", "'watermelon.'",
                                            "'西瓜.'"};
    hear("alt+Tab", table);
    // Alt+F opens the File menu on its item; Escape twice leaves the menus for the table.
    hear("alt+f", {"'File(F) menu'", "'Exit(X)'"});
    hear("Escape Escape", table);
    hear("alt+h", {"'Help(H) menu'", "'Content(C)'"});
    hear("Down", {"'About(A)...'"});
    hear("Up", {"'Content(C)'"});
    // Content's message box: its caption, its text (Big5 read as Chinese) and its button.
    hear("Return", {"'alert 使用說明.'", "按 Enter 或 find 查詢", "'OK push button.'"});
    hear("Return", table);
    // The arrows go through the rows.
    hear("Down", {"'2 check box not checked.'", "'一般.'", "'good afternoon.'", "'午安.'"});
    hear("Up", {"'1 check box checked.'", "'watermelon.'", "'西瓜.'"});
}

// The Setup window and its controls as Tab reaches them, and Install pressed from the keyboard.
TEST_F(ScreenReader, HearsBrindle) {
    SetupDisk disk;
    ASSERT_TRUE(disk.made()) << "no installation disk: build the disk target";
    if (!start()) GTEST_SKIP() << why_;
    app_ = std::make_unique<xvfb::App>(*server_, disk.folder + "/brindle", disk.folder, disk.root, env());
    hear("", {"'Setup frame.'", "'To: entry c:\\hanshell\\'"});
    hear("Tab", {"'About push button.'"});
    hear("Tab", {"'Install push button.'"});
    // Install pressed: the focus goes on to Exit while the installation runs.
    hear("space", {"'space '", "'Exit push button.'"});
}

}  // namespace
