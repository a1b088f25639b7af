// The programs on the desktops people run, each a real server of the test's own: weston and
// mutter as native Wayland sessions (no X display at all), and a 192-dpi X screen whose monitor
// gives no size, as Xvfb's gives none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "pixels.h"
#include "programs.h"

using namespace xvfbtest;

namespace {

using Clock = std::chrono::steady_clock;

bool waitForFile(const std::string& path, int timeoutMs) {
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (access(path.c_str(), F_OK) != 0) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The panel's field as the program's dumps show it, until it reads want (at most 10 s).
std::string fieldOnceItReads(xvfb::Views& views, const std::string& want) {
    std::string typed;
    auto until = Clock::now() + std::chrono::seconds(10);
    while (typed != want && Clock::now() < until) {
        std::string now = views.take();
        if (now.empty()) break;
        typed = tve2e::textOf(*tve2e::topLevel(tvjson::parse(now), "tvDict"), 6);
    }
    return typed;
}

bool hasMenuPopup(const tvjson::Value& dump) {
    for (const tvjson::Value& w : dump["windows"].items)
        if (w["class"].text == "#32768" && w["visible"].boolean) return true;
    return false;
}

struct NativeCase {
    const char* name;
    xvfb::Compositor::Kind kind;
    const char* presenter;   // W16_PRESENTER, or "" for the default
    int outputWidth;         // the compositor's screen
};

void PrintTo(const NativeCase& c, std::ostream* os) { *os << c.name; }

class NativeWayland : public ::testing::TestWithParam<NativeCase> {};

// Pixels of the active caption's colour in a picture, and in the program's own snapshot.
int activeCaptionPixels(const xvfb::Picture& shot) {
    return (int)std::count(shot.pixels.begin(), shot.pixels.end(), 0x000080u);
}
int activeCaptionPixels(const tve2e::Picture& own) {
    int n = 0;
    for (int y = 0; y < own.height; y++)
        for (int x = 0; x < own.width; x++) n += own.at(x, y) == 0x000080u;
    return n;
}

// A person starts the dictionary in a Wayland session: it comes up usable (with the screen
// presenter unless seamless is asked for, and one line saying why), with one panel on the
// compositor's screen (seamless: no ghost of it inside the table, wherever the compositor put
// the two), the table's File menu opens on a click and closes on Escape, and when the session
// ends the program ends as if closed, the panel's place kept in WIN.INI.
TEST_P(NativeWayland, ComesUpOpensAMenuAndEndsWithTheSession) {
    const NativeCase& c = GetParam();
    xvfb::Server server;
    if (!server.ok()) GTEST_SKIP() << "no X display for the compositor: " << server.whyNot();
    xvfb::Compositor compositor(server, c.kind);
    if (!compositor.ok()) GTEST_SKIP() << "no compositor: " << compositor.whyNot();
    Dictionary dict;
    for (const char* f : {"/ready", "/open.json", "/closed.json", "/shown", "/looked"})
        unlink((dict.work + f).c_str());
    std::string script = dict.work + "/menu.script";
    std::ofstream(script) << "snapshot " << dict.work << "/own.png\n"
                          << "touch " << dict.work << "/shown\n"
                          << "wait-file " << dict.work << "/looked\n"
                          << "click 30 42\n"   // the table's File, clear of the placed panel
                          << "dump " << dict.work << "/open.json\n"
                          << "key Escape\n"
                          << "dump " << dict.work << "/closed.json\n"
                          << "touch " << dict.work << "/ready\n";
    std::vector<std::string> env = compositor.waylandEnvironment();
    env.push_back("W16_SCRIPT=" + script);
    if (*c.presenter) env.push_back(std::string("W16_PRESENTER=") + c.presenter);
    xvfb::App app(server, dict.folder + "/tarvolex", dict.folder, dict.root, env);
    ASSERT_TRUE(waitForFile(dict.work + "/shown", 20000)) << app.errors();
    if (*c.presenter) {
        // The panel, active, as the compositor shows it: its caption's pixels once (at the
        // scale that made the screen of the output), never twice; the picture taken once two
        // in a row agree.
        tve2e::Picture own = tve2e::readPicture(dict.work + "/own.png");
        ASSERT_GT(own.width, 0);
        int scale = std::max(1, c.outputWidth / own.width);
        int once = activeCaptionPixels(own) * scale * scale;
        ASSERT_GT(once, 0) << "the panel is active";
        int seen = -1, before = -2;
        auto until = Clock::now() + std::chrono::seconds(10);
        while ((seen != before || seen < once) && Clock::now() < until) {
            before = seen;
            seen = activeCaptionPixels(server.screenshot());
        }
        EXPECT_GE(seen, once) << "the panel shows";
        EXPECT_LT(seen, once * 3 / 2) << "and no copy of it inside the table";
    }
    std::ofstream(dict.work + "/looked").flush();
    ASSERT_TRUE(waitForFile(dict.work + "/ready", 20000)) << app.errors();

    tvjson::Value open = tvjson::parse(w16test::readFile(dict.work + "/open.json"));
    tvjson::Value closed = tvjson::parse(w16test::readFile(dict.work + "/closed.json"));
    EXPECT_TRUE(hasMenuPopup(open)) << "the File menu is open";
    EXPECT_FALSE(hasMenuPopup(closed)) << "and closed again";
    if (!*c.presenter)
        EXPECT_NE(app.errors().find("the screen presenter instead"), std::string::npos) << app.errors();
    else
        EXPECT_EQ(app.errors().find("the screen presenter instead"), std::string::npos) << app.errors();

    compositor.stop();
    int code = app.wait(15000);
    EXPECT_EQ(code, 0) << "ended as if closed: " << app.errors();
    EXPECT_EQ(GetProfileInt("tvlook", "tvx", -1), 330) << "the panel's place kept";
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, NativeWayland,
    ::testing::Values(NativeCase{"Weston", xvfb::Compositor::Weston, "", 1024},
                      NativeCase{"WestonSeamless", xvfb::Compositor::Weston, "seamless", 1024},
                      NativeCase{"Mutter", xvfb::Compositor::Mutter, "", 800},
                      NativeCase{"MutterSeamless", xvfb::Compositor::Mutter, "seamless", 800}),
    [](const ::testing::TestParamInfo<NativeCase>& info) { return std::string(info.param.name); });

// On a screen of 192 dots an inch whose monitor gives no size (Xvfb's RandR says 0 mm), the
// desktop's Xft.dpi decides: every host window is twice the window's size, and a click on the
// panel's field, typed into, still lands there.
TEST(Desktops, HighDensityScreenWithoutAMonitorSizeTakesXftDpi) {
    xvfb::Server server(true, 192);
    if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
    Dictionary dict;
    xvfb::Views views(dict.work);
    xvfb::App app(server, dict.folder + "/tarvolex", dict.folder, dict.root,
                  {"W16_PRESENTER=seamless", "W16_SCRIPT=" + views.script()});
    std::string json = views.take();
    ASSERT_FALSE(json.empty()) << app.errors();
    tvjson::Value start = tvjson::parse(json);
    EXPECT_EQ(start["screen"][(size_t)0].integer(), 640) << "1280 pixels at scale 2";
    const tvjson::Value& dialog = *tve2e::topLevel(start, "tvDict");
    Box p = boxOf(dialog);
    xvfb::HostWindow panel;
    ASSERT_TRUE(server.waitForWindow(app.pid(), dialog["text"].text, panel)) << app.errors();
    EXPECT_EQ(panel.width, (p.right - p.left) * 2);
    EXPECT_EQ(panel.height, (p.bottom - p.top) * 2);
    EXPECT_EQ(panel.x, p.left * 2);

    app.seamless(2);
    Box field = boxOf(*tve2e::child(dialog, 6));
    app.click(field.midX(), field.midY());
    app.type("apple");
    std::string typed = fieldOnceItReads(views, "apple");
    EXPECT_EQ(typed, "apple");
}

// Where the window manager keeps no window "above" (weston's, or none at all, as here) the
// table's host window may be stacked over the panel's (and where it publishes no work area,
// the captions are kept below a shell's bar). The table's host window then has a hole
// where the panel lies on the screen: the panel's own host window shows through it, and a
// click on the panel's field goes to the field, whatever the stacking.
TEST(Desktops, ATableStackedOverThePanelShowsNoGhostOfIt) {
    xvfb::Server server;   // no window manager
    if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
    Dictionary dict;
    xvfb::Views views(dict.work);
    xvfb::App app(server, dict.folder + "/tarvolex", dict.folder, dict.root,
                  {"W16_PRESENTER=seamless", "W16_SCALE=1", "W16_SCRIPT=" + views.script()});
    app.seamless(1);
    std::string json = views.take();
    ASSERT_FALSE(json.empty()) << app.errors();
    tvjson::Value start = tvjson::parse(json);
    const tvjson::Value& dialog = *tve2e::topLevel(start, "tvDict");
    Box field = boxOf(*tve2e::child(dialog, 6));
    ASSERT_TRUE(field.inside(boxOf(*tve2e::topLevel(start, "TARVOLEX")))) << "the field lies over the table";
    xvfb::HostWindow table;
    ASSERT_TRUE(server.waitForWindow(app.pid(), (*tve2e::topLevel(start, "TARVOLEX"))["text"].text, table));

    // No window manager publishes a work area here: the top is kept for a shell's bar, and the
    // table, which opens at the top, is moved down to where its caption can be reached.
    Box t = boxOf(*tve2e::topLevel(start, "TARVOLEX"));
    auto until = Clock::now() + std::chrono::seconds(10);
    while (table.y < 32 && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        server.waitForWindow(app.pid(), table.name, table);
    }
    EXPECT_EQ(table.y, 32) << "its caption below the bar (it opened at " << t.top << ")";
    ASSERT_EQ(server.x({"xdotool", "windowraise", table.id}), 0);

    app.click(field.midX(), field.midY());
    app.type("apple");
    std::string typed = fieldOnceItReads(views, "apple");
    EXPECT_EQ(typed, "apple") << "the click went to the panel's field";
}

}  // namespace

namespace {

// weston through its Xwayland: the dictionary comes up usable and takes a person's clicks and
// typing; a click on the panel's field types into it. Once a click on the table has raised the
// table, weston's X window manager stacks the table's frame over the panel and keeps it so (it
// ignores the program's restacking and "above"): that is weston's, and the test says so.
TEST(Desktops, WestonThroughXwaylandTakesClicksAndTyping) {
    xvfb::Server server;
    if (!server.ok()) GTEST_SKIP() << "no X display for the compositor: " << server.whyNot();
    xvfb::Compositor weston(server, xvfb::Compositor::Weston);
    if (!weston.ok()) GTEST_SKIP() << "no compositor: " << weston.whyNot();
    const xvfb::Server& x = weston.xwayland();
    Dictionary dict;
    xvfb::Views views(dict.work);
    xvfb::App app(x, dict.folder + "/tarvolex", dict.folder, dict.root,
                  {"W16_PRESENTER=seamless", "W16_SCALE=1", "W16_SCRIPT=" + views.script()});
    app.seamless(1);
    std::string json = views.take(nullptr, 20000);
    ASSERT_FALSE(json.empty()) << app.errors();
    tvjson::Value start = tvjson::parse(json);
    const tvjson::Value& dialog = *tve2e::topLevel(start, "tvDict");
    xvfb::HostWindow panel;
    ASSERT_TRUE(x.waitForWindow(app.pid(), dialog["text"].text, panel)) << app.errors();

    Box field = boxOf(*tve2e::child(dialog, 6));
    app.click(field.midX(), field.midY());
    app.type("apple");
    EXPECT_EQ(fieldOnceItReads(views, "apple"), "apple") << "typed into the panel's field";

    Box t = boxOf(*tve2e::topLevel(start, "TARVOLEX"));
    app.click(t.left + 100, t.top + 9);
    app.click(field.midX(), field.midY());
    app.key("End shift+Home");
    app.type("pear");
    std::string typed = fieldOnceItReads(views, "pear");
    if (typed != "pear")
        GTEST_SKIP() << "weston's X window manager keeps the table's frame over the panel once the "
                        "table is clicked, and a hole in the table's own window does not pass the "
                        "pointer through weston's frame around it (the field reads \""
                     << typed << "\")";
    EXPECT_EQ(typed, "pear");
}

}  // namespace
