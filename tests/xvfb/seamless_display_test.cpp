// The seamless presenter on a real X display with a real window manager (openbox): each window
// of a program is a host window of its own among the host's other windows, and what a person
// does to those host windows (raise another program's window over them, drag by our caption,
// click, close them from the window manager) does to the program what it does on Windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "journeys.h"
#include "programs.h"
#include "waiting.h"
#include "x_peer.h"

using namespace xvfbtest;
namespace fs = std::filesystem;

namespace {

// Navy is the pixel colour the tests take as the sign of an active caption. Red is what xlogo is
// told to paint itself with, so a red pixel on the screenshot belongs to the other program.
constexpr uint32_t kActiveCaption = 0x000080, kRed = 0xFF0000;

std::string activeHostWindow(const xvfb::Server& server) {
    std::string focused;
    server.x({"xdotool", "getactivewindow"}, &focused);
    return focused.substr(0, focused.find('\n'));
}

// tarvolex, seamless, on a display with a window manager: its first view and its two windows.
class Seamless : public ::testing::Test {
protected:
    void startWith(int scale) {
        if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
        app = std::make_unique<xvfb::App>(
            server, dict.folder + "/tarvolex", dict.folder, dict.root,
            std::vector<std::string>{"W16_PRESENTER=seamless", "W16_SCALE=" + std::to_string(scale),
                                     "W16_SCRIPT=" + views.script(),
                                     "W16_MSGBOX_LOG=" + dict.work + "/boxes.log"});
        app->seamless(scale);
        std::string json = views.take();
        ASSERT_FALSE(json.empty()) << "tarvolex gave no dump: " << app->errors();
        start = tvjson::parse(json);
        ASSERT_TRUE(tve2e::topLevel(start, "TARVOLEX") && tve2e::topLevel(start, "tvDict"));
        ASSERT_TRUE(server.waitForWindow(app->pid(), title("TARVOLEX"), table)) << app->errors();
        ASSERT_TRUE(server.waitForWindow(app->pid(), title("tvDict"), panel)) << app->errors();
    }
    std::string title(const char* cls) { return (*tve2e::topLevel(start, cls))["text"].text; }
    Box rectOf(const char* cls, const tvjson::Value& dump) { return boxOf(*tve2e::topLevel(dump, cls)); }
    // What the program shows once it has taken the input given so far: its dumps, asked for
    // until one shows what the test waits for (or the deadline passes; the last one then).
    template <class F>
    tvjson::Value viewWhen(F shows, int timeoutMs = 10000) {
        return xvfbtest::viewWhen(views, shows, timeoutMs);
    }
    tvjson::Value viewWhenActive(const char* cls) {
        return viewWhen([&](const tvjson::Value& v) {
            const tvjson::Value* w = tve2e::topLevel(v, cls);
            return w && (*w)["active"].boolean;
        });
    }
    xvfb::HostWindow again(const xvfb::HostWindow& w) {
        for (const xvfb::HostWindow& now : server.windowsOf(app->pid()))
            if (now.id == w.id) return now;
        return {};
    }
    void expectPlaced(const xvfb::HostWindow& w, const Box& r, int scale) {
        EXPECT_EQ(w.x, r.left * scale) << w.name;
        EXPECT_EQ(w.y, r.top * scale) << w.name;
        EXPECT_EQ(w.width, (r.right - r.left) * scale) << w.name;
        EXPECT_EQ(w.height, (r.bottom - r.top) * scale) << w.name;
    }

    Dictionary dict;
    xvfb::Server server{true};
    xvfb::Views views{dict.work, 1000};
    std::unique_ptr<xvfb::App> app;
    tvjson::Value start;
    xvfb::HostWindow table, panel;
};

TEST_F(Seamless, ThePanelStaysAboveAnotherProgramsWindowRaisedOverTheTable) {
    startWith(1);
    expectPlaced(table, rectOf("TARVOLEX", start), 1);
    expectPlaced(panel, rectOf("tvDict", start), 1);
    EXPECT_TRUE(panel.above) << "the panel is WS_EX_TOPMOST";
    EXPECT_FALSE(table.above);
    // The window manager focused each new host window as it came; the keyboard is with the
    // program's active window all the same.
    ASSERT_TRUE((*tve2e::topLevel(start, "tvDict"))["active"].boolean);
    EXPECT_TRUE(eventually([&] { return activeHostWindow(server) == panel.id; }))
        << activeHostWindow(server);

    // Another program's window, red, raised over the table and under where the panel lies.
    Box p = rectOf("tvDict", start);
    pid_t other = fork();
    if (other == 0) {
        setenv("DISPLAY", server.display().c_str(), 1);
        std::string geometry = "400x300+" + std::to_string(p.left - 200) + "+" + std::to_string(p.top - 150);
        execlp("xlogo", "xlogo", "-bg", "red", "-fg", "red", "-geometry", geometry.c_str(), (char*)nullptr);
        _exit(127);
    }
    xvfb::HostWindow logo;
    ASSERT_TRUE(server.waitForWindow(other, "xlogo", logo));
    server.x({"xdotool", "windowactivate", "--sync", logo.id});
    std::string snapshot;
    tvjson::Value away;
    eventually([&] {
        std::string json = views.take(&snapshot);
        if (json.empty()) return true;
        away = tvjson::parse(json);
        return !(*tve2e::topLevel(away, "tvDict"))["active"].boolean &&
               !(*tve2e::topLevel(away, "TARVOLEX"))["active"].boolean;
    });
    // Another program is active: none of tarvolex's windows is, as on Windows.
    EXPECT_FALSE((*tve2e::topLevel(away, "tvDict"))["active"].boolean);
    EXPECT_FALSE((*tve2e::topLevel(away, "TARVOLEX"))["active"].boolean);
    xvfb::Picture shot = server.screenshot();
    ASSERT_GT(shot.width, 0);

    // Red over the table beside the panel; the panel itself as the program drew it.
    EXPECT_EQ(shot.at(logo.x + 10, logo.y + 10), kRed) << "the other window is over the table";
    EXPECT_NE(app->pixel(shot, p.left + 60, p.top + 4), kActiveCaption) << "the panel drawn inactive";
    tve2e::Picture own = tve2e::readPicture(snapshot);
    ASSERT_GT(own.width, 0);
    Box overlap = {std::max(p.left, logo.x), std::max(p.top, logo.y),
                   std::min(p.right, logo.x + logo.width), std::min(p.bottom, logo.y + logo.height)};
    ASSERT_LT(overlap.left, overlap.right);
    EXPECT_EQ(differences(shot, *app, own, overlap), 0) << "the panel shows above it";
    std::vector<std::string> stack = server.stacking();
    auto at = [&](const std::string& id) { return std::find(stack.begin(), stack.end(), id) - stack.begin(); };
    EXPECT_LT(at(table.id), at(logo.id));
    EXPECT_LT(at(logo.id), at(panel.id));

    // A click on the panel's caption brings the program back, the panel active.
    app->click(p.left + 60, p.top + 9);
    tvjson::Value back = viewWhenActive("tvDict");
    EXPECT_TRUE((*tve2e::topLevel(back, "tvDict"))["active"].boolean);
    kill(other, SIGTERM);
    waitpid(other, nullptr, 0);
}

TEST_F(Seamless, DraggingThePanelsCaptionMovesItsHostWindow) {
    startWith(1);
    Box p = rectOf("tvDict", start);
    app->drag(p.left + 80, p.top + 9, p.left - 120, p.top - 200);
    tvjson::Value after = viewWhen([&](const tvjson::Value& v) { return rectOf("tvDict", v).left == p.left - 200; });
    Box moved = rectOf("tvDict", after);
    EXPECT_EQ(moved.left, p.left - 200);
    EXPECT_EQ(moved.top, p.top - 209);
    EXPECT_TRUE(eventually([&] { return again(panel).x == moved.left; }));
    expectPlaced(again(panel), moved, 1);
}

// A word copied from the field, and a peer that asks for it and quits before the answer (its
// window gone when the program replies): the program goes on, and the next word typed still
// finds its rows.
TEST_F(Seamless, AClipboardRequestFromAWindowAlreadyGoneLeavesTheProgramWorking) {
    startWith(1);
    Box field = boxOf(*tve2e::child(*tve2e::topLevel(start, "tvDict"), 6));
    app->click(field.midX(), field.midY());
    app->type("apple");
    app->key("shift+Home");
    app->key("ctrl+c");
    ASSERT_TRUE(xpeer::askClipboardForAGoneWindow(server.display())) << "nothing was copied";

    app->key("End");
    app->key("Return");
    tvjson::Value after = viewWhen([&](const tvjson::Value& v) {
        return tve2e::rowOf(*tve2e::topLevel(v, "TARVOLEX"), 0).checked;
    });
    ASSERT_TRUE(after.find("windows")) << "the program ended: " << app->errors();
    EXPECT_TRUE(tve2e::rowOf(*tve2e::topLevel(after, "TARVOLEX"), 0).checked) << app->errors();
    EXPECT_EQ(app->errors().find("X Error"), std::string::npos) << app->errors();
}

// Alt+Tab, which the window manager takes, from the panel to the table; then the arrow keys go
// to the table, as after any other switch. The Alt the table never saw pressed is no Alt tap:
// no menu of the panel opens.
TEST_F(Seamless, AfterTheWindowManagersAltTabTheArrowsScrollTheTable) {
    startWith(1);
    viewWhenActive("tvDict");
    // openbox lets an Alt+Tab pass now and then just after it has shown or focused a window: the
    // person presses it again.
    bool switched = false;
    for (int tries = 0; tries < 5 && !switched; ++tries) {
        app->key("alt+Tab");
        switched = eventually([&] { return activeHostWindow(server) == table.id; }, 2000);
    }
    ASSERT_TRUE(switched) << "openbox did not switch to the table";
    viewWhenActive("TARVOLEX");
    app->key("Down");
    tvjson::Value after = viewWhen([&](const tvjson::Value& v) {
        return tve2e::rowOf(*tve2e::topLevel(v, "TARVOLEX"), 0).number == "2";
    });
    for (const tvjson::Value& w : after["windows"].items)
        EXPECT_FALSE(w["class"].text == "#32768" && w["visible"].boolean) << "a menu opened";
    EXPECT_EQ(tve2e::rowOf(*tve2e::topLevel(after, "TARVOLEX"), 0).number, "2");
}

// The table's thumb pressed and dragged as a hand drags it: to the middle of the track the
// middle rows come, and past the bottom of the table's host window (the pointer elsewhere on
// the host's screen, as Windows' capture keeps it) the last ones.
TEST_F(Seamless, TheTablesThumbDragsToTheMiddleRowsAndOnPastItsWindow) {
    startWith(1);
    const tvjson::Value& t = *tve2e::topLevel(start, "TARVOLEX");
    Box client = boxOf(t, "client");
    int max = t["vscroll"][(size_t)1].integer();
    ASSERT_GT(max, 100) << "the sample's rows";
    int barX = client.right + 8, thumbY = client.top + 17 + 6;
    int middle = (client.top + client.bottom) / 2;
    app->drag(barX, thumbY, barX, middle);
    auto pos = [](const tvjson::Value& v) { return (*tve2e::topLevel(v, "TARVOLEX"))["vscroll"][(size_t)2].integer(); };
    tvjson::Value halfway = viewWhen([&](const tvjson::Value& v) { return pos(v) > max / 3; });
    EXPECT_GT(pos(halfway), max * 35 / 100);
    EXPECT_LT(pos(halfway), max * 65 / 100);
    int top = atoi(tve2e::rowOf(*tve2e::topLevel(halfway, "TARVOLEX"), 0).number.c_str());
    EXPECT_GT(top, max / 3) << "the table shows the middle rows";

    Box window = rectOf("TARVOLEX", start);
    app->drag(barX, middle + 2, barX, window.bottom + 200);   // (xdotool waits on a move to where it is)
    tvjson::Value end = viewWhen([&](const tvjson::Value& v) { return pos(v) == max; });
    EXPECT_EQ(pos(end), max) << "the thumb followed the pointer out of its window";
    EXPECT_EQ(end["capture"].integer(), 0) << "and let go";
}

TEST_F(Seamless, SizingThePanelByItsFrameSizesItsHostWindow) {
    startWith(1);
    Box p = rectOf("tvDict", start);
    app->drag(p.right - 2, p.bottom - 2, p.right + 58, p.bottom + 38);   // the lower right corner
    tvjson::Value after = viewWhen([&](const tvjson::Value& v) { return rectOf("tvDict", v).bottom == p.bottom + 40; });
    Box sized = rectOf("tvDict", after);
    EXPECT_EQ(sized.left, p.left);
    EXPECT_EQ(sized.right, p.right + 60);
    EXPECT_EQ(sized.bottom, p.bottom + 40);
    EXPECT_TRUE(eventually([&] { return again(panel).height == sized.bottom - sized.top; }));
    expectPlaced(again(panel), sized, 1);
}

TEST_F(Seamless, ClickingTheTablesHostWindowActivatesTheTable) {
    startWith(1);
    Box field = boxOf(*tve2e::child(*tve2e::topLevel(start, "tvDict"), 6));
    app->click(field.midX(), field.midY());
    tvjson::Value first = viewWhenActive("tvDict");
    EXPECT_TRUE((*tve2e::topLevel(first, "tvDict"))["active"].boolean);

    Box t = rectOf("TARVOLEX", start);
    app->click(t.left + 100, t.top + 9);   // the table's caption, clear of the panel
    tvjson::Value after = viewWhenActive("TARVOLEX");
    EXPECT_TRUE((*tve2e::topLevel(after, "TARVOLEX"))["active"].boolean);
    EXPECT_FALSE((*tve2e::topLevel(after, "tvDict"))["active"].boolean);
    xvfb::Picture shot;
    eventually([&] {
        shot = server.screenshot();
        return shot.width > 0 && app->pixel(shot, t.left + 100, t.top + 4) == kActiveCaption;
    });
    ASSERT_GT(shot.width, 0);
    EXPECT_EQ(app->pixel(shot, t.left + 100, t.top + 4), kActiveCaption) << "drawn active";
    Box p = rectOf("tvDict", after);
    EXPECT_NE(app->pixel(shot, p.left + 60, p.top + 4), kActiveCaption) << "the panel no longer";
    EXPECT_TRUE(eventually([&] { return activeHostWindow(server) == table.id; }))
        << "the host's focus too: " << activeHostWindow(server);
}

TEST_F(Seamless, ClosingThePanelsHostWindowEndsTheProgram) {
    startWith(1);
    // Asks the window manager to close the window, as its close button would, so the program gets
    // the chance to end by itself with exit code 0.
    ASSERT_EQ(server.x({"wmctrl", "-i", "-c", panel.id}), 0) << "wmctrl (the wmctrl package)";
    EXPECT_EQ(app->wait(10000), 0) << app->errors();
    // Read in the test's own process from the profile on the shared root. 330 is the position
    // Dictionary gave placePanel, and -1 would mean that the entry is missing.
    EXPECT_EQ(GetProfileInt("tvlook", "tvx", -1), 330) << "the panel's place kept, as on Windows";
}

TEST_F(Seamless, MinimizedThroughTheHostAndRestoredFromIt) {
    startWith(1);
    ASSERT_EQ(server.x({"xdotool", "windowminimize", "--sync", table.id}), 0);
    tvjson::Value iconic = viewWhen([&](const tvjson::Value& v) {
        return ((*tve2e::topLevel(v, "TARVOLEX"))["style"].integer() & WS_MINIMIZE) != 0;
    });
    EXPECT_TRUE(((*tve2e::topLevel(iconic, "TARVOLEX"))["style"].integer() & WS_MINIMIZE) != 0)
        << "the table is minimized as its minimize button does it";
    std::string state;
    server.x({"xprop", "-id", table.id, "WM_STATE"}, &state);
    EXPECT_NE(state.find("Iconic"), std::string::npos) << state;

    ASSERT_EQ(server.x({"wmctrl", "-i", "-a", table.id}), 0);   // as a task bar restores it
    tvjson::Value restored = viewWhen([&](const tvjson::Value& v) {
        return ((*tve2e::topLevel(v, "TARVOLEX"))["style"].integer() & WS_MINIMIZE) == 0;
    });
    const tvjson::Value& t = *tve2e::topLevel(restored, "TARVOLEX");
    EXPECT_EQ(t["style"].integer() & WS_MINIMIZE, 0);
    Box now = boxOf(t), before = rectOf("TARVOLEX", start);
    EXPECT_TRUE(now.left == before.left && now.top == before.top && now.right == before.right &&
                now.bottom == before.bottom)
        << "at its place again";
    eventually([&] {
        server.x({"xprop", "-id", table.id, "WM_STATE"}, &state);
        return state.find("Normal") != std::string::npos;
    });
    EXPECT_NE(state.find("Normal"), std::string::npos) << state;
}

// Another start of the program brings the first one's host window in front of the host's
// other windows, and ends.
TEST_F(Seamless, ASecondStartRaisesTheFirstProgramsHostWindow) {
    startWith(1);
    pid_t other = fork();
    if (other == 0) {
        setenv("DISPLAY", server.display().c_str(), 1);
        execlp("xlogo", "xlogo", "-geometry", "1200x900+0+0", (char*)nullptr);
        _exit(127);
    }
    xvfb::HostWindow logo;
    ASSERT_TRUE(server.waitForWindow(other, "xlogo", logo));
    server.x({"xdotool", "windowactivate", "--sync", logo.id});
    xvfb::App second(server, dict.folder + "/tarvolex", dict.folder, dict.root,
                     {"W16_PRESENTER=seamless"});
    EXPECT_EQ(second.wait(10000), 0) << second.errors();
    std::string focused;
    std::vector<std::string> stack;
    auto at = [&](const std::string& id) { return std::find(stack.begin(), stack.end(), id) - stack.begin(); };
    eventually([&] {
        focused = activeHostWindow(server);
        stack = server.stacking();
        return (focused == table.id || focused == panel.id) && at(focused) > at(logo.id);
    });
    EXPECT_TRUE(focused == table.id || focused == panel.id) << focused;
    EXPECT_GT(at(focused), at(logo.id)) << "in front of the other program's window";
    kill(other, SIGTERM);
    waitpid(other, nullptr, 0);
}

TEST_F(Seamless, AtScaleTwoTheHostWindowsAreTwiceAsLargeAndClicksStillLand) {
    startWith(2);
    expectPlaced(table, rectOf("TARVOLEX", start), 2);
    expectPlaced(panel, rectOf("tvDict", start), 2);
    Box field = boxOf(*tve2e::child(*tve2e::topLevel(start, "tvDict"), 6));
    app->click(field.midX(), field.midY());
    app->type("apple");
    app->key("Return");
    tvjson::Value after = viewWhen([&](const tvjson::Value& v) { return tve2e::rowOf(*tve2e::topLevel(v, "TARVOLEX"), 0).checked; });
    EXPECT_EQ(tve2e::textOf(*tve2e::topLevel(after, "tvDict"), 6), "apple");
    EXPECT_TRUE(tve2e::rowOf(*tve2e::topLevel(after, "TARVOLEX"), 0).checked);
}

TEST_F(Seamless, SimplifiedChineseTypedOrPastedFindsTheTraditionalEntries) {
    startWith(1);
    const tvjson::Value& dialog = *tve2e::topLevel(start, "tvDict");
    Box field = boxOf(*tve2e::child(dialog, 6));
    app->click(field.midX(), field.midY());
    app->type("苹果");
    app->key("Return");
    tvjson::Value typed = viewWhen([&](const tvjson::Value& v) { return tve2e::rowOf(*tve2e::topLevel(v, "TARVOLEX"), 0).checked; });
    EXPECT_EQ(tve2e::textOf(*tve2e::topLevel(typed, "tvDict"), 6), "蘋果");
    tve2e::Row first = tve2e::rowOf(*tve2e::topLevel(typed, "TARVOLEX"), 0);
    EXPECT_TRUE(first.checked);
    EXPECT_NE(first.chinese.find("蘋果"), std::string::npos) << first.chinese;

    ASSERT_TRUE(server.setClipboard("苹果")) << "xclip could not own the clipboard";
    Box button = boxOf(*tve2e::child(dialog, 18));
    app->click(button.midX(), button.midY());
    tvjson::Value pasted = viewWhen([&](const tvjson::Value& v) {
        return tve2e::rowOf(*tve2e::topLevel(v, "TARVOLEX"), 0).chinese.find("蘋果") != std::string::npos &&
               tve2e::textOf(*tve2e::topLevel(v, "tvDict"), 6) == "蘋果";
    });
    EXPECT_EQ(tve2e::textOf(*tve2e::topLevel(pasted, "tvDict"), 6), "蘋果");
    EXPECT_NE(tve2e::rowOf(*tve2e::topLevel(pasted, "TARVOLEX"), 0).chinese.find("蘋果"),
              std::string::npos);
}

}  // namespace

namespace {

// Program Manager and the installer from the build's disk, seamless on one display: each
// window its own host window, stacked as Windows stacks them, the backdrop over the whole host
// screen; a Chinese destination typed through the host's keyboard becomes a host folder named
// in UTF-8.
TEST(SeamlessInstall, ProgramManagerAndSetupEachHaveAHostWindowSetupInFront) {
    std::string root = w16test::freshRoot(), work = root + "/work", disk = std::string(W16_BUILD_DIR) + "/disk";
    fs::create_directories(work);
    ASSERT_TRUE(fs::exists(disk + "/setup.ini")) << "no installation disk: build the disk target";
    xvfb::Server server(true);
    if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
    xvfb::App progman(server, std::string(W16_BIN_DIR) + "/progman", root, root,
                      {"W16_PRESENTER=seamless"});
    xvfb::HostWindow manager, setup, backdrop;
    ASSERT_TRUE(server.waitForWindow(progman.pid(), "Program Manager", manager)) << progman.errors();

    xvfb::Views views(work);
    xvfb::App brindle(server, disk + "/brindle", disk, root,
                      {"W16_PRESENTER=seamless", "W16_SCRIPT=" + views.script(),
                       "W16_MSGBOX_LOG=" + work + "/boxes.log", "W16_MSGBOX_ANSWERS=auto"});
    brindle.seamless(1);
    std::string json = views.take();
    ASSERT_FALSE(json.empty()) << "brindle gave no dump: " << brindle.errors();
    tvjson::Value first = tvjson::parse(json);
    ASSERT_TRUE(tve2e::topLevel(first, "ksetup") && tve2e::topLevel(first, "kback"));
    ASSERT_TRUE(server.waitForWindow(brindle.pid(), "Setup", setup)) << brindle.errors();
    ASSERT_TRUE(server.waitForWindow(brindle.pid(), "BRINDLE", backdrop)) << "the backdrop, untitled";

    std::string size;
    server.x({"xdotool", "getdisplaygeometry"}, &size);
    EXPECT_EQ(std::to_string(backdrop.width) + " " + std::to_string(backdrop.height) + "\n", size)
        << "the backdrop covers the host screen";
    EXPECT_EQ(boxOf(*tve2e::topLevel(first, "kback")).right, backdrop.width);
    std::vector<std::string> stack;
    auto at = [&](const std::string& id) { return std::find(stack.begin(), stack.end(), id) - stack.begin(); };
    eventually([&] {
        stack = server.stacking();
        return at(manager.id) < at(backdrop.id) && at(backdrop.id) < at(setup.id);
    });
    EXPECT_LT(at(manager.id), at(backdrop.id));
    EXPECT_LT(at(backdrop.id), at(setup.id)) << "Setup in front";

    // C:\中文 typed into "To:" through the host's keyboard, and Enter.
    Box to = boxOf(*tve2e::child(*tve2e::topLevel(first, "ksetup"), 205));
    brindle.click(to.midX(), to.midY());
    brindle.key("End shift+Home");
    brindle.type("C:\\中文");
    brindle.key("Return");
    std::string status, typed;
    bool ended = eventually([&] {
        json = views.take();
        if (json.empty()) return true;
        tvjson::Value now = tvjson::parse(json);
        const tvjson::Value* s = tve2e::topLevel(now, "ksetup");
        if (!s) return true;
        status = tve2e::textOf(*s, 203);
        typed = tve2e::textOf(*s, 205);
        return status == "Install completed!";
    }, 30000) && status == "Install completed!";
    ASSERT_TRUE(ended) << "the installation did not end: \"" << status << "\", To: " << typed << "\n"
                       << w16test::readFile(work + "/boxes.log");
    EXPECT_TRUE(fs::is_regular_file(w16test::driveC() + "/中文/tarvolex.exe"))
        << "the host folder is named in UTF-8";
}

}  // namespace
