// brindle's installation as a person watches it on a real X display, with the presenters people
// use: Install clicked with the pointer, the bar read off the display's pixels while the run
// goes, each "[continue?]" box of a file missing from the disk answered with a click on its
// button, and the stop that a No makes, shown before the program ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "../e2e/icon_places.h"
#include "pixels.h"
#include "programs.h"
#include "waiting.h"

using namespace xvfbtest;
namespace fs = std::filesystem;

namespace {

constexpr int kStatus = 203, kDestination = 205, kBar = 206;
constexpr int kMessageText = -1;   // the box's text, 0xFFFF as a dialog item's id

struct Presentation {
    const char* presenter;   // "screen" or "seamless"
    int scale;
};

std::string nameOf(const ::testing::TestParamInfo<Presentation>& info) {
    return std::string(info.param.presenter) + "_x" + std::to_string(info.param.scale);
}
void PrintTo(const Presentation& p, std::ostream* os) { *os << p.presenter << " x" << p.scale; }

// Null also for no view at all (the program ended before it gave one).
const tvjson::Value* setupOf(const tvjson::Value& dump) {
    return dump.find("windows") ? e2e::topLevel(dump, "ksetup") : nullptr;
}
const tvjson::Value* boxOn(const tvjson::Value& dump) {
    return dump.find("windows") ? e2e::topLevel(dump, "#32770") : nullptr;
}
std::string statusOf(const tvjson::Value& dump) {
    const tvjson::Value* s = setupOf(dump);
    return s ? e2e::textOf(*s, kStatus) : "";
}

class Installing : public ::testing::TestWithParam<Presentation> {
protected:
    bool seamless() const { return std::string(GetParam().presenter) == "seamless"; }

    // brindle from the disk, its Setup window on the display: its first view and picture.
    void start() {
        ASSERT_TRUE(disk.made()) << "no installation disk: build the disk target";
        if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
        app = std::make_unique<xvfb::App>(
            server, disk.folder + "/brindle", disk.folder, disk.root,
            std::vector<std::string>{"W16_PRESENTER=" + std::string(GetParam().presenter),
                                     "W16_SCALE=" + std::to_string(GetParam().scale),
                                     "W16_SCRIPT=" + views.script(), "W16_MSGBOX_LOG=" + boxLog()});
        if (seamless()) app->seamless(GetParam().scale);
        else ASSERT_TRUE(app->findWindow("BRINDLE")) << app->errors();
        std::string snapshot;
        first = viewWhen(views, [](const tvjson::Value& v) { return setupOf(v) != nullptr; }, 15000,
                         &snapshot);
        ASSERT_TRUE(setupOf(first)) << "brindle gave no view: " << app->errors();
        if (seamless()) {
            xvfb::HostWindow setup;
            ASSERT_TRUE(server.waitForWindow(app->pid(), "Setup", setup)) << app->errors();
        }
        status = boxOf(*e2e::child(*setupOf(first), kStatus));
        bar = boxOf(*e2e::child(*setupOf(first), kBar));
        firstShot = shown(snapshot, status);
        ASSERT_GT(firstShot.width, 0);
    }

    // The display once it shows the area as the program's picture has it (the presenter shows
    // a change a moment after the program made it); the last picture when it never does.
    xvfb::Picture shown(const std::string& snapshot, const Box& area) {
        e2e::Picture own = e2e::readPicture(snapshot);
        xvfb::Picture shot;
        eventually([&] {
            shot = server.screenshot();
            return shot.width > 0 && own.width > 0 && differences(shot, *app, own, area) == 0;
        });
        return shot;
    }

    // The person clicks the middle of a control of a window of the dump.
    void press(const tvjson::Value& window, int id) {
        const tvjson::Value* control = e2e::child(window, id);
        ASSERT_TRUE(control) << "no control " << id;
        Box b = boxOf(*control);
        app->click(b.midX(), b.midY());
    }

    // The grey part of the bar on the display, from its first pixel inside the frame.
    int greyWidth(const xvfb::Picture& shot) const {
        int n = 0;
        while (bar.left + 1 + n < bar.right && app->pixel(shot, bar.left + 1 + n, bar.midY()) == kLightGray) n++;
        return n;
    }
    int fullWidth() const { return bar.right - bar.left - 1; }
    // The status line's pixels on the display, as one value to compare.
    size_t lineOf(const xvfb::Picture& shot) const {
        std::string pixels;
        for (int y = status.top; y < status.bottom; y++)
            for (int x = status.left; x < status.right; x++) pixels += std::to_string(app->pixel(shot, x, y)) + ",";
        return std::hash<std::string>()(pixels);
    }

    std::string boxLog() const { return disk.work + "/boxes.log"; }
    size_t boxesShown() const {
        std::string log = w16test::readFile(boxLog());
        return (size_t)std::count(log.begin(), log.end(), '\n');
    }
    // The view once the nth box of the run is on the screen, with the program's picture.
    tvjson::Value viewOfBox(size_t nth, std::string& snapshot) {
        return viewWhen(views, [&](const tvjson::Value& v) { return boxOn(v) && boxesShown() == nth; },
                        60000, &snapshot);
    }
    // The view once the run has ended: its status line says so and Exit has the focus.
    tvjson::Value viewOfEnd(const std::string& line, std::string& snapshot) {
        return viewWhen(views, [&](const tvjson::Value& v) {
            return !boxOn(v) && statusOf(v) == line && (*e2e::child(*setupOf(v), IDCANCEL))["focus"].boolean;
        }, 60000, &snapshot);
    }

    SetupDisk disk;
    xvfb::Server server{seamless()};
    xvfb::Views views{disk.work, 4000};
    std::unique_ptr<xvfb::App> app;
    tvjson::Value first;
    xvfb::Picture firstShot;
    Box status, bar;
};

// The whole disk, Install clicked: read again and again while the run goes, the bar only
// grows, and at the end it is full under "Install completed!". Then the person edits the destination for another run, and the line no longer
// says so.
TEST_P(Installing, TheBarGrowsAsTheRunGoesAndIsFullAtItsEnd) {
    start();
    if (IsSkipped() || HasFatalFailure()) return;
    EXPECT_EQ(greyWidth(firstShot), 0) << "the bar is empty before the run";

    // What the display shows of the status line and the bar while the run goes: each change.
    struct Seen {
        size_t line;
        int width;
    };
    std::vector<Seen> seen;
    std::atomic<bool> watching{true};
    std::thread watcher([&] {
        Box both = {status.left, status.top, bar.right + 1, bar.bottom};
        while (watching) {
            xvfb::Picture shot = server.grab(app->rootX(both.left), app->rootY(both.top),
                                             (both.right - both.left) * app->scale(),
                                             (both.bottom - both.top) * app->scale());
            if (shot.width == 0) continue;
            Seen now = {lineOf(shot), greyWidth(shot)};
            if (seen.empty() || seen.back().line != now.line || seen.back().width != now.width)
                seen.push_back(now);
        }
    });
    press(*setupOf(first), IDOK);
    std::string snapshot;
    tvjson::Value end = viewOfEnd("Install completed!", snapshot);
    // watched until the display, a moment behind the program, shows that end too
    xvfb::Picture shot = shown(snapshot, {status.left, status.top, bar.right, bar.bottom});
    watching = false;
    watcher.join();
    ASSERT_EQ(statusOf(end), "Install completed!") << app->errors();

    EXPECT_EQ(greyWidth(shot), fullWidth()) << "full at the end";
    EXPECT_GT(count(shot, *app, status, kBlack), 20) << "the status line is drawn";
    EXPECT_EQ(differences(shot, *app, e2e::readPicture(snapshot), bar), 0);

    // Growing only, and full (within the pixel of the last step) once the line says the run is
    // complete. (What lies between, the display shows every few hundredths of a second: a run
    // of a tenth of a second shows one or two widths, and the boxes' test below pins them.)
    size_t before = lineOf(firstShot), after = lineOf(shot);
    if (seen.empty() || seen.back().line != after) seen.push_back({after, greyWidth(shot)});
    std::string story;
    for (const Seen& s : seen)
        story += std::string(s.line == before ? "first" : s.line == after ? "last" : "other") + ":" +
                 std::to_string(s.width) + " ";
    for (size_t i = 1; i < seen.size(); i++)
        EXPECT_GE(seen[i].width, seen[i - 1].width) << "the bar shrank: " << story;
    for (const Seen& s : seen)
        EXPECT_TRUE(s.line != after || s.width >= fullWidth() - 1) << "not full at the end: " << story;
    EXPECT_EQ(w16test::readFile(boxLog()), "");

    // Another folder typed into "To:": the line asks for a directory again.
    Box to = boxOf(*e2e::child(*setupOf(end), kDestination));
    app->click(to.midX(), to.midY());
    app->key("End");
    app->type("2");
    tvjson::Value edited = viewWhen(views, [](const tvjson::Value& v) {
        return statusOf(v) != "Install completed!";
    }, 10000, &snapshot);
    ASSERT_EQ(statusOf(edited), "Please select directory") << app->errors();
    EXPECT_EQ(e2e::textOf(*setupOf(edited), kDestination), "c:\\hanshell\\2");
    shot = shown(snapshot, status);
    EXPECT_EQ(differences(shot, *app, e2e::readPicture(snapshot), status), 0);
    int unlike = 0;
    for (int y = status.top; y < status.bottom; y++)
        for (int x = status.left; x < status.right; x++)
            unlike += app->pixel(shot, x, y) != app->pixel(firstShot, x, y);
    EXPECT_EQ(unlike, 0) << "the line as it was before the run";

    press(*setupOf(end), IDCANCEL);   // Exit
    EXPECT_EQ(app->wait(10000), 0) << app->errors();
}

// Three files that can't be installed stop the run in a "[continue?]" box each: two missing
// from the disk, early and in the middle, and the last one, whose place in the destination is
// taken by a folder. Each time the bar on the display is the share of the run counted so far
// (within a pixel of the installer's arithmetic over the whole run's total), not yet full at
// the last file; the person clicks Yes, and at the end the bar is full.
TEST_P(Installing, AtEachFileThatFailsTheBarIsItsShareOfTheRun) {
    const std::vector<std::string> failing = {"chem.tv_", "index.txt", "hansh.ttf"};
    for (const std::string& name : {failing[0], failing[1]})
        ASSERT_TRUE(fs::remove(disk.folder + "/" + name)) << name;
    fs::create_directories(w16test::driveC() + "/hanshell/" + failing[2]);
    std::vector<uint64_t> before;
    for (const std::string& name : failing) before.push_back(disk.countBefore(name));
    uint64_t total = disk.countBefore();
    start();
    if (IsSkipped() || HasFatalFailure()) return;

    press(*setupOf(first), IDOK);
    int last = 0;
    for (size_t i = 0; i < failing.size(); i++) {
        SCOPED_TRACE(failing[i]);
        std::string snapshot;
        tvjson::Value asked = viewOfBox(i + 1, snapshot);
        const tvjson::Value* box = boxOn(asked);
        ASSERT_TRUE(box) << "no box for the file: " << app->errors();
        std::string text = e2e::textOf(*box, kMessageText);
        EXPECT_EQ(text.rfind("[continue?]", 0), 0u) << text;
        EXPECT_NE(text.find(failing[i]), std::string::npos) << text;
        Box shownBox = boxOf(*box);
        ASSERT_FALSE(shownBox.overlaps(bar)) << "the box hides the bar";
        xvfb::Picture shot = shown(snapshot, shownBox);
        EXPECT_EQ(differences(shot, *app, e2e::readPicture(snapshot), shownBox), 0) << "the box on the display";
        EXPECT_EQ(differences(shot, *app, e2e::readPicture(snapshot), bar), 0) << "the bar on the display";
        // the bar shows the count before the step under way: the last block before the box
        int width = greyWidth(shot);
        EXPECT_NEAR(width, bre2e::barWidthFor(fullWidth() + 1, before[i] - bre2e::kExpansionBlock, total), 1.0)
            << before[i] << " of " << total << " bytes counted";
        EXPECT_GT(width, last) << "the bar grew since the last box";
        EXPECT_LT(width, fullWidth()) << "full before the file";
        last = width;
        press(*box, IDYES);
    }
    // The font of the shell was the last file: its box too, answered OK.
    std::string snapshot;
    tvjson::Value font = viewOfBox(failing.size() + 1, snapshot);
    ASSERT_TRUE(boxOn(font)) << w16test::readFile(boxLog());
    EXPECT_EQ(e2e::textOf(*boxOn(font), kMessageText).rfind("can't make font res.", 0), 0u);
    press(*boxOn(font), IDOK);
    tvjson::Value end = viewOfEnd("3 file(s) not installed.", snapshot);
    ASSERT_EQ(statusOf(end), "3 file(s) not installed.") << w16test::readFile(boxLog());
    EXPECT_EQ(boxesShown(), failing.size() + 1) << w16test::readFile(boxLog());
    xvfb::Picture shot = shown(snapshot, status);
    EXPECT_EQ(greyWidth(shot), fullWidth());
    press(*setupOf(end), IDCANCEL);   // Exit
    EXPECT_EQ(app->wait(10000), 0) << app->errors();
}

// A file missing from the disk, and No clicked in its box: the status line says the run
// stopped, and a box says so and names the files installed, both on the display; Enter
// answers it, and the program ends with 123.
TEST_P(Installing, ANoStopsTheRunWhereThePersonSeesItAndEndsWith123) {
    const std::string missing = "readme.wri";
    ASSERT_TRUE(fs::remove(disk.folder + "/" + missing));
    start();
    if (IsSkipped() || HasFatalFailure()) return;

    press(*setupOf(first), IDOK);
    std::string snapshot;
    tvjson::Value asked = viewOfBox(1, snapshot);
    ASSERT_TRUE(boxOn(asked)) << app->errors();
    ASSERT_EQ(e2e::textOf(*boxOn(asked), kMessageText),
              "[continue?]can't open file " + bre2e::dosFolderOf(disk.folder) + missing);
    press(*boxOn(asked), IDNO);

    tvjson::Value stopped = viewOfBox(2, snapshot);
    const tvjson::Value* box = boxOn(stopped);
    ASSERT_TRUE(box) << "no box after the No: " << app->errors();
    std::string installed;
    for (const bre2e::DiskEntry& entry : bre2e::diskEntries()) {
        if (entry.onDisk == missing) break;
        installed += (installed.empty() ? "" : ", ") + entry.installed;
    }
    EXPECT_EQ(e2e::textOf(*box, kMessageText),
              "The installation was stopped. Installed in c:\\hanshell\\: " + installed + ".");
    EXPECT_EQ(statusOf(stopped), "Installation stopped.");
    Box shownBox = boxOf(*box);
    xvfb::Picture shot = shown(snapshot, shownBox);
    e2e::Picture own = e2e::readPicture(snapshot);
    EXPECT_EQ(differences(shot, *app, own, shownBox), 0) << "the stop's box on the display";
    EXPECT_GT(count(shot, *app, boxOf(*e2e::child(*box, kMessageText)), kBlack), 50) << "its text drawn";
    EXPECT_EQ(differences(shot, *app, own, status), 0) << "the status line on the display";
    int unlike = 0;
    for (int y = status.top; y < status.bottom; y++)
        for (int x = status.left; x < status.right; x++)
            unlike += app->pixel(shot, x, y) != app->pixel(firstShot, x, y);
    EXPECT_GT(unlike, 20) << "the status line is not the first one";

    app->key("Return");
    EXPECT_EQ(app->wait(15000), 123) << app->errors();
    EXPECT_FALSE(fs::exists(w16test::driveC() + "/hanshell/" + missing));
    EXPECT_FALSE(fs::exists(w16test::driveC() + "/hanshell/velmora.wri")) << "nothing after the No";
}

// A destination with no drive, typed and Install clicked: one box says why on the display; Enter
// answers it, the person is back in "To:" to mend it, and no folder was made.
TEST_P(Installing, ADestinationWithNoDriveIsRefusedInABoxOnTheDisplay) {
    start();
    if (IsSkipped() || HasFatalFailure()) return;
    Box to = boxOf(*e2e::child(*setupOf(first), kDestination));
    app->click(to.midX(), to.midY());
    app->key("End shift+Home");
    app->type("hanshell");
    press(*setupOf(first), IDOK);
    std::string snapshot;
    tvjson::Value refused = viewOfBox(1, snapshot);
    const tvjson::Value* box = boxOn(refused);
    ASSERT_TRUE(box) << app->errors();
    EXPECT_EQ(e2e::textOf(*box, kMessageText).rfind("The folder hanshell\\ does not begin at a drive's root", 0), 0u)
        << e2e::textOf(*box, kMessageText);
    Box shownBox = boxOf(*box);
    xvfb::Picture shot = shown(snapshot, shownBox);
    EXPECT_EQ(differences(shot, *app, e2e::readPicture(snapshot), shownBox), 0) << "the box on the display";
    EXPECT_GT(count(shot, *app, boxOf(*e2e::child(*box, kMessageText)), kBlack), 50) << "its text drawn";

    app->key("Return");
    tvjson::Value back = viewWhen(views, [](const tvjson::Value& v) {
        return setupOf(v) && !boxOn(v) && (*e2e::child(*setupOf(v), kDestination))["focus"].boolean;
    });
    ASSERT_TRUE(setupOf(back)) << app->errors();
    EXPECT_FALSE(boxOn(back)) << "the box is still there";
    EXPECT_TRUE((*e2e::child(*setupOf(back), kDestination))["focus"].boolean) << "back in To:";
    EXPECT_EQ(statusOf(back), "Please select directory");
    EXPECT_EQ(boxesShown(), 1u) << w16test::readFile(boxLog());
    EXPECT_FALSE(fs::exists(w16test::driveC() + "/hanshell"));
    EXPECT_FALSE(fs::exists(disk.folder + "/hanshell")) << "made where the installer runs";
    press(*setupOf(back), IDCANCEL);
    EXPECT_EQ(app->wait(10000), 0) << app->errors();
}

// At start the display shows the program's whole screen as the program drew it: the backdrop's
// tile to the screen's edges, the Setup window over it.
TEST_P(Installing, TheBackdropFillsTheScreenUnderTheSetupWindow) {
    start();
    if (IsSkipped() || HasFatalFailure()) return;
    const tvjson::Value* back = e2e::topLevel(first, "kback");
    ASSERT_TRUE(back);
    Box screen = boxOf(*back), setup = boxOf(*setupOf(first));
    std::string snapshot;
    viewWhen(views, [](const tvjson::Value&) { return true; }, 10000, &snapshot);
    e2e::Picture own = e2e::readPicture(snapshot);
    ASSERT_EQ(screen.left, 0);
    ASSERT_EQ(screen.right, own.width) << "the backdrop is as wide as the screen";
    ASSERT_EQ(screen.bottom, own.height);
    xvfb::Picture shot = shown(snapshot, screen);
    EXPECT_EQ(differences(shot, *app, own, screen), 0) << "the screen on the display";
    std::set<uint32_t> colours;
    for (int y = 0; y < setup.top; y += 3)
        for (int x = 0; x < screen.right; x += 3) colours.insert(app->pixel(shot, x, y));
    EXPECT_GE(colours.size(), 2u) << "the tile, not a plain fill, above the Setup window";
    EXPECT_TRUE(setup.inside(screen) && setup.left > 0 && setup.top > 0) << "Setup within the backdrop";
    EXPECT_GT(count(shot, *app, status, kBlack), 20) << "Setup drawn over it";
}

// Program Manager beside the installer, each seamless: once the run has ended and the person
// has left the installer, the "velmora" group is on the display as Program Manager drew it,
// with its six items: Tarvolex's book, the shell's
// seal, Write's page for the three notes and Help's book for Korimo.
// (Two programs on one display: seamless, each with host windows of its own.)
class InstallingBesideProgramManager : public Installing {};

TEST_P(InstallingBesideProgramManager, ItsGroupComesWithItsSixItems) {
    if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
    xvfb::Views managerViews(disk.work, 400);
    xvfb::App manager(server, std::string(W16_BIN_DIR) + "/progman", disk.root, disk.root,
                      {"W16_PRESENTER=seamless", "W16_SCALE=" + std::to_string(GetParam().scale),
                       "W16_SCRIPT=" + managerViews.script()});
    manager.seamless(GetParam().scale);
    xvfb::HostWindow managerWindow;
    ASSERT_TRUE(server.waitForWindow(manager.pid(), "Program Manager", managerWindow)) << manager.errors();
    ASSERT_FALSE(managerViews.take().empty()) << "Program Manager serves: " << manager.errors();
    start();
    if (HasFatalFailure()) return;

    press(*setupOf(first), IDOK);
    std::string snapshot;
    tvjson::Value end = viewOfEnd("Install completed!", snapshot);
    ASSERT_EQ(statusOf(end), "Install completed!") << w16test::readFile(boxLog());
    // The installer's backdrop covers the screen while it runs: the person leaves it first.
    press(*setupOf(end), IDCANCEL);
    EXPECT_EQ(app->wait(10000), 0) << app->errors();
    auto groupOf = [](const tvjson::Value& v) -> const tvjson::Value* {
        const tvjson::Value* main = v.find("windows") ? e2e::topLevel(v, "Progman") : nullptr;
        if (main)
            for (const tvjson::Value& c : (*main)["children"].items)
                if (c["class"].text == "PMGroup" && c["text"].text == "velmora") return &c;
        return nullptr;
    };
    tvjson::Value shown = viewWhen(managerViews, [&](const tvjson::Value& v) { return groupOf(v) != nullptr; },
                                   10000, &snapshot);
    const tvjson::Value* group = groupOf(shown);
    ASSERT_TRUE(group) << "no group velmora: " << manager.errors();
    Box area = boxOf(*group);
    e2e::Picture own = e2e::readPicture(snapshot);
    xvfb::Picture shot;
    eventually([&] {
        shot = server.screenshot();
        return shot.width > 0 && own.width > 0 && differences(shot, manager, own, area) == 0;
    });
    ASSERT_GT(shot.width, 0);
    EXPECT_EQ(differences(shot, manager, own, area), 0) << "the group on the display";

    // the group's area, read off the display a screen point a pixel
    e2e::Picture seen{area.right - area.left, area.bottom - area.top, {}};
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++) {
            uint32_t c = manager.pixel(shot, x, y);
            seen.rgb.insert(seen.rgb.end(), {(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c});
        }
    struct Case {
        const char* icon;
        const char* picture;
        int items;
    } cases[] = {
        {"tarvolex's", "dictionary/app/pictures/tvicon.bmp", 1},
        {"hanshell's", "platform/programs/hanshell/pictures/hanshell.bmp", 1},
        {"Write's", "platform/shell/pictures/write.bmp", 3},
        {"Help's", "platform/shell/pictures/winhelp.bmp", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e2e::placesOf(seen, e2e::onWhite(e2e::iconOfPicture(c.picture))), c.items) << c.icon;
}

INSTANTIATE_TEST_SUITE_P(Presenters, Installing,
                         ::testing::Values(Presentation{"screen", 1}, Presentation{"seamless", 1},
                                           Presentation{"seamless", 2}),
                         nameOf);

INSTANTIATE_TEST_SUITE_P(Presenters, InstallingBesideProgramManager,
                         ::testing::Values(Presentation{"seamless", 1}, Presentation{"seamless", 2}),
                         nameOf);

}  // namespace
