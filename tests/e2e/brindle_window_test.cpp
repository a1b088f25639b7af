// The installer's windows as a person meets them: the Setup window over its backdrop, the
// About box, the keys of the dialog, and a second start while the first one runs.
#include <set>

#include "brindle_support.h"

using namespace bre2e;

namespace {

const tvjson::Value* aboutBoxOf(const tvjson::Value& dump) {
    for (const tvjson::Value& w : dump["windows"].items)
        if (w["text"].text == "About" && w["visible"].boolean) return &w;
    return nullptr;
}

}  // namespace

TEST(BrindleWindow, StartsWithTheSetupWindowCentredOverTheTiledBackdrop) {
    Session s;
    Exit e = s.runInstaller({"dump " + s.path("start.json"), "snapshot " + s.path("start.png"),
                             "key Escape"});
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);

    tvjson::Value dump = s.dump("start.json");
    EXPECT_EQ(dump["module"]["name"].text, "BRINDLE");
    EXPECT_EQ(dump["module"]["description"].text, "Korimo4 Installer");
    const tvjson::Value* setup = setupWindowOf(dump);
    const tvjson::Value* backdrop = e2e::topLevel(dump, "kback");
    ASSERT_TRUE(setup && backdrop);
    EXPECT_EQ((*setup)["text"].text, "Setup");
    EXPECT_TRUE((*setup)["active"].boolean);
    EXPECT_LT((*setup)["z"].integer(), (*backdrop)["z"].integer()) << "the backdrop lies behind";
    EXPECT_FALSE((*backdrop)["enabled"].boolean);
    EXPECT_EQ(e2e::rectOf(*backdrop), (std::vector<int>{0, 0, 640, 480}));
    // 190 x 132 dialog units, centred by its client area
    std::vector<int> client;
    for (const tvjson::Value& v : (*setup)["client"].items) client.push_back(v.integer());
    EXPECT_EQ(client[2] - client[0], 380);
    EXPECT_EQ(client[3] - client[1], 264);
    std::vector<int> frame = e2e::rectOf(*setup);
    EXPECT_EQ(frame[0], (640 - 380) / 2);
    EXPECT_EQ(frame[1], (480 - 264) / 2);

    EXPECT_EQ(e2e::textOf(*setup, 203), "Please select directory");
    EXPECT_EQ(e2e::textOf(*setup, 205), "c:\\hanshell\\");
    EXPECT_EQ(e2e::textOf(*setup, 204), dosFolderOf(diskFolder()));
    EXPECT_TRUE((*e2e::child(*setup, 205))["focus"].boolean);

    // The backdrop repeats its 200 x 120 tile from the screen's corner.
    e2e::Picture pic = e2e::readPicture(s.path("start.png"));
    ASSERT_EQ(pic.width, 640);
    std::set<uint32_t> colours;
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 200; x++) {
            colours.insert(pic.at(x, y));
            ASSERT_EQ(pic.at(x, y), pic.at(x + 400, y)) << x << "," << y;   // above the window
            if (x < 130) {
                ASSERT_EQ(pic.at(x, y), pic.at(x, y + 240)) << x << "," << y;   // beside it
            }
        }
    EXPECT_GT(colours.size(), 1u) << "a picture, not a plain colour";
}

// The About box opens with F1 (the accelerator) and with the About button, shows its date,
// and any of its commands closes it; Esc then presses Exit.
TEST(BrindleWindow, F1AndTheAboutButtonOpenTheAboutBoxWithItsDate) {
    Session s;
    Exit e = s.runInstaller({"key F1", "dump " + s.path("f1.json"), "key Return",
                             "dump " + s.path("closed.json"), "click-id 102",
                             "dump " + s.path("button.json"), "key Escape",
                             "dump " + s.path("escaped.json"), "key Escape"});
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);

    for (const char* name : {"f1.json", "button.json"}) {
        SCOPED_TRACE(name);
        tvjson::Value dump = s.dump(name);
        const tvjson::Value* about = aboutBoxOf(dump);
        ASSERT_TRUE(about);
        EXPECT_TRUE((*about)["active"].boolean);
        EXPECT_EQ(e2e::textOf(*about, 101), "Oct 31 1998");
        EXPECT_EQ(e2e::textOf(*about, 1), "確定");
        EXPECT_FALSE((*setupWindowOf(dump))["enabled"].boolean) << "the box is modal";
    }
    for (const char* name : {"closed.json", "escaped.json"}) {
        SCOPED_TRACE(name);
        tvjson::Value dump = s.dump(name);
        EXPECT_FALSE(aboutBoxOf(dump));
        EXPECT_TRUE((*setupWindowOf(dump))["enabled"].boolean);
    }
}

// A second start finds the first one's setup window, brings it above the first one's open box
// and ends at once, without a window of its own.
TEST(BrindleWindow, ASecondStartBringsTheFirstForwardAndEnds) {
    Session s;
    // The first one runs from a disk without setup.ini: its error box stays open in front.
    std::string disk = s.root + "/emptydisk";
    fs::create_directories(disk);
    fs::copy_file(diskFolder() + "/brindle", disk + "/brindle");
    std::string second = s.path("second.done");
    Running first = s.startInstaller(
        {"click-id 1", "dump " + s.path("boxed.json"), "touch " + s.path("first.ready"),
         "wait-file " + second, "dump " + s.path("raised.json"), "exit 0"},
        "first", "", disk);
    ASSERT_TRUE(e2e::Workspace::waitForFile(s.path("first.ready")));

    Exit e = s.runInstaller({"dump " + s.path("second.json")}, "second", "", disk);
    EXPECT_TRUE(e.exited) << "the second start ends of itself";
    EXPECT_EQ(e.code, 0);
    EXPECT_FALSE(fs::exists(s.path("second.json"))) << "it never ran a message loop";
    w16test::writeFile(second, "");

    Exit firstExit = first.wait();
    ASSERT_TRUE(firstExit.exited);
    EXPECT_EQ(firstExit.code, 0);

    tvjson::Value boxed = s.dump("boxed.json");
    const tvjson::Value* box = e2e::topLevel(boxed, "#32770");
    ASSERT_TRUE(box) << "the error box of the first";
    EXPECT_LT((*box)["z"].integer(), (*setupWindowOf(boxed))["z"].integer());

    tvjson::Value raised = s.dump("raised.json");
    const tvjson::Value* setup = setupWindowOf(raised);
    ASSERT_TRUE(setup);
    EXPECT_EQ((*setup)["z"].integer(), 0) << "the setup window is on top";
    EXPECT_TRUE((*setup)["active"].boolean);
}
