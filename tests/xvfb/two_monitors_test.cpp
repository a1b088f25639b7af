// The dictionary on two monitors side by side (mutter's dummy monitors of 800x600, through its
// Xwayland), as a person uses it there: windows dragged by their captions across the edge
// between the monitors, a message box that comes up on the monitor its owner is on, and work
// that goes on after each.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pixels.h"
#include "programs.h"

using namespace xvfbtest;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMonitor = 800;   // each monitor's width
constexpr uint32_t kActiveCaption = 0x000080;

class TwoMonitors : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.ok()) GTEST_SKIP() << "no X display for the compositor: " << server.whyNot();
        mutter = std::make_unique<xvfb::Compositor>(server, xvfb::Compositor::Mutter, 2);
        if (!mutter->ok()) GTEST_SKIP() << "no compositor: " << mutter->whyNot();
        app = std::make_unique<xvfb::App>(
            x(), dict.folder + "/tarvolex", dict.folder, dict.root,
            std::vector<std::string>{"W16_PRESENTER=seamless", "W16_SCALE=1", "W16_SCRIPT=" + views.script(),
                                     "XDG_RUNTIME_DIR=" + mutter->xwaylandEnvironment()[1].substr(16)});
        app->seamless(1);
        std::string json = views.take(nullptr, 20000);
        ASSERT_FALSE(json.empty()) << app->errors();
        start = tvjson::parse(json);
        ASSERT_EQ(start["screen"][0].integer(), 2 * kMonitor) << "two monitors side by side";
    }
    const xvfb::Server& x() const { return mutter->xwayland(); }
    const tvjson::Value& top(const tvjson::Value& dump, const char* cls) {
        static const tvjson::Value none;
        const tvjson::Value* w = tve2e::topLevel(dump, cls);
        return w ? *w : none;
    }
    // The program's dumps, asked for until one shows what the test waits for (or 10 s pass).
    template <class F>
    tvjson::Value viewWhen(F shows) {
        tvjson::Value last;
        auto until = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < until) {
            std::string now = views.take();
            if (now.empty()) break;
            last = tvjson::parse(now);
            if (shows(last)) break;
        }
        return last;
    }
    // The host window of the given size, once the window manager has it at x (at most 10 s).
    xvfb::HostWindow hostWindowAt(const Box& b) {
        xvfb::HostWindow found;
        auto until = Clock::now() + std::chrono::seconds(10);
        while (found.x != b.left && Clock::now() < until) {
            for (const xvfb::HostWindow& w : x().windowsOf(app->pid()))
                if (w.width == b.right - b.left && w.height == b.bottom - b.top) found = w;
            if (found.x != b.left) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return found;
    }
    // A search typed into the panel's field runs: the first row found is checked.
    void searchRuns(const tvjson::Value& dump, const char* phrase) {
        Box field = boxOf(*tve2e::child(top(dump, "tvDict"), 6));
        app->click(field.midX(), field.midY());
        app->key("End shift+Home");
        app->type(phrase);
        app->key("Return");
        tvjson::Value found = viewWhen([&](const tvjson::Value& v) {
            return tve2e::rowOf(top(v, "TARVOLEX"), 0).checked && tve2e::textOf(top(v, "tvDict"), 6) == phrase;
        });
        EXPECT_EQ(tve2e::textOf(top(found, "tvDict"), 6), phrase);
        EXPECT_TRUE(tve2e::rowOf(top(found, "TARVOLEX"), 0).checked) << "the search ran: " << app->errors();
    }

    xvfb::Server server;
    std::unique_ptr<xvfb::Compositor> mutter;
    Dictionary dict;
    xvfb::Views views{dict.work, 400};
    std::unique_ptr<xvfb::App> app;
    tvjson::Value start;
};

// The program's screen covers both monitors: the panel dragged by its caption onto the second
// goes there, its host window too, and takes a search there; the table, maximized on the first
// monitor, fills that monitor alone.
TEST_F(TwoMonitors, ThePanelGoesOntoTheSecondAndAMaximizedTableFillsTheFirst) {
    EXPECT_EQ(start["screen"][1].integer(), 600);
    Box p = boxOf(top(start, "tvDict"));
    app->drag(p.left + 80, p.top + 9, p.left + 80 + kMonitor, p.top + 9);
    tvjson::Value moved = viewWhen([&](const tvjson::Value& v) { return boxOf(top(v, "tvDict")).left == p.left + kMonitor; });
    Box there = boxOf(top(moved, "tvDict"));
    EXPECT_EQ(there.left, p.left + kMonitor) << "on the second monitor";
    EXPECT_EQ(hostWindowAt(there).x, there.left) << "its host window went there too";
    searchRuns(moved, "apple");

    Box t = boxOf(top(start, "TARVOLEX"));
    app->moveTo(t.left + 100, t.top + 9);
    x().x({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"});   // a double click maximizes
    tvjson::Value zoomed = viewWhen([&](const tvjson::Value& v) {
        return (top(v, "TARVOLEX")["style"].integer() & WS_MAXIMIZE) != 0;
    });
    Box z = boxOf(top(zoomed, "TARVOLEX"));
    Box c = boxOf(top(zoomed, "TARVOLEX"), "client");
    EXPECT_TRUE((top(zoomed, "TARVOLEX")["style"].integer() & WS_MAXIMIZE) != 0);
    EXPECT_LE(z.left, 0) << "its frame just past the monitor's edges";
    EXPECT_GE(c.left, 0);
    EXPECT_LE(c.right, kMonitor) << "the first monitor alone";
    EXPECT_GE(z.right, kMonitor);
}

// The table dragged by its caption across the edge onto the second monitor and back, in the
// steps of a hand and in one sweep: each time it ends where it was dropped, its host window too,
// and a search still runs.
TEST_F(TwoMonitors, TheTableDraggedAcrossTheEdgeEndsWhereItWasDropped) {
    Box t = boxOf(top(start, "TARVOLEX"));
    struct Drag {
        int by;
        bool sweep;   // one motion to the end, as a quick flick gives
    };
    int grab = 100;
    for (Drag d : {Drag{kMonitor, false}, Drag{-kMonitor, false}, Drag{kMonitor, true}}) {
        Box from = t;
        grab += 40;   // not where the last drag left the pointer: xdotool waits on a move to there
        if (d.sweep) {
            app->moveTo(from.left + grab, from.top + 9);
            x().x({"xdotool", "mousedown", "1"});
            app->moveTo(from.left + grab + d.by, from.top + 9);
            x().x({"xdotool", "mouseup", "1"});
        } else {
            app->drag(from.left + grab, from.top + 9, from.left + grab + d.by, from.top + 9);
        }
        tvjson::Value moved = viewWhen([&](const tvjson::Value& v) {
            return boxOf(top(v, "TARVOLEX")).left == from.left + d.by && v["capture"].integer() == 0;
        });
        t = boxOf(top(moved, "TARVOLEX"));
        EXPECT_EQ(t.left, from.left + d.by) << "dragged by " << d.by << (d.sweep ? " in one sweep" : "");
        EXPECT_EQ(t.top, from.top);
        EXPECT_EQ(moved["capture"].integer(), 0) << "the drag ended with the button";
        EXPECT_EQ(hostWindowAt(t).x, t.left) << "its host window there too";
    }
    searchRuns(start, "apple");
}

// The table on the second monitor opens Help's Content, a message box: it comes up in the
// middle of that monitor, whole on it (not on the edge between the two), drawn there; a click
// on its OK ends it, and the panel takes a search again.
TEST_F(TwoMonitors, AMessageBoxComesUpOnItsOwnersMonitor) {
    Box t = boxOf(top(start, "TARVOLEX"));
    app->drag(t.left + 100, t.top + 9, t.left + 100 + kMonitor, t.top + 9);
    viewWhen([&](const tvjson::Value& v) {
        return boxOf(top(v, "TARVOLEX")).left == t.left + kMonitor && top(v, "TARVOLEX")["active"].boolean;
    });
    app->key("alt+h c");
    tvjson::Value shown = viewWhen([&](const tvjson::Value& v) { return top(v, "#32770").find("rect"); });
    ASSERT_TRUE(top(shown, "#32770").find("rect")) << "no message box: " << app->errors();
    Box b = boxOf(top(shown, "#32770"));
    EXPECT_GE(b.left, kMonitor) << "on the second monitor, as its owner";
    EXPECT_LE(b.right, 2 * kMonitor);
    EXPECT_NEAR(b.midX(), kMonitor + kMonitor / 2, 1) << "in its middle";
    EXPECT_NEAR(b.midY(), 300, 20);

    xvfb::HostWindow host = hostWindowAt(b);
    EXPECT_EQ(host.x, b.left) << "its host window there";
    // Its host window's own picture (Xwayland has none of its whole screen): the box as drawn.
    xvfb::Picture shot;
    auto caption = [&] { return shot.width > 0 ? shot.at((b.right - b.left) / 2, 4) : 0u; };
    auto until = Clock::now() + std::chrono::seconds(10);
    do {
        shot = x().screenshot(host.id);
    } while (shot.width > 0 && caption() != kActiveCaption && Clock::now() < until);
    ASSERT_EQ(shot.width, b.right - b.left);
    EXPECT_EQ(caption(), kActiveCaption) << "its caption shows, active";

    Box ok = boxOf(*tve2e::child(top(shown, "#32770"), IDOK));
    app->click(ok.midX(), ok.midY());
    tvjson::Value gone = viewWhen([&](const tvjson::Value& v) { return !top(v, "#32770").find("rect"); });
    EXPECT_FALSE(top(gone, "#32770").find("rect")) << "OK ended it";
    searchRuns(gone, "apple");
}

}  // namespace
