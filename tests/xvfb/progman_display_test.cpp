// Program Manager on a real display, its group the one the installer makes (here from a group
// file, its Tarvolex item pointing at the dictionary): the group is a window within Program
// Manager with a system-menu box, minimize and maximize buttons and a sizing frame. A person
// maximizes and restores it, sizes it by its frame (and it keeps that size when Program Manager
// is sized), minimizes it to an icon inside Program Manager and opens it again, and
// double-clicks the item to start the dictionary; while that is active, the group's caption is
// drawn inactive with Program Manager's.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>

#include "journeys.h"
#include "programs.h"

using namespace xvfbtest;

namespace {

const tvjson::Value* groupIn(const tvjson::Value& dump) {
    const tvjson::Value* pm = tve2e::topLevel(dump, "Progman");
    if (!pm) return nullptr;
    for (const tvjson::Value& c : (*pm)["children"].items)
        if (c["class"].text == "PMGroup") return &c;
    return nullptr;
}
bool same(const Box& a, const Box& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Program Manager's group "velmora" with the Tarvolex item, as the installer leaves it.
void writeGroup(const std::string& dictionary) {
    std::string windows = w16test::driveC() + "/WINDOWS";
    std::filesystem::create_directories(windows);
    w16test::writeFile(windows + "/PROGMAN.INI",
                       "[Groups]\r\nGroup1=C:\\WINDOWS\\VELMORA.GRP\r\n[Settings]\r\nOrder= 1\r\n");
    w16test::writeFile(windows + "/VELMORA.GRP",
                       "[Program Manager Group]\r\nName=velmora\r\nItem=Tarvolex\r\nCommandLine=" +
                           dictionary + "\r\nIconPath=\r\nIconIndex=0\r\nPosition=\r\nDirectory=\r\n"
                                        "HotKey=0\r\nMinimize=0\r\n");
}

class ProgramManager : public ::testing::TestWithParam<Presenter> {
protected:
    void SetUp() override {
        if (!desk.server.ok()) GTEST_SKIP() << "no X display for the test: " << desk.server.whyNot();
        writeGroup("C:\\DICT\\TARVOLEX.EXE");
        start = desk.start(std::string(W16_BIN_DIR) + "/progman", dict.root, dict.root, dict.work, "PROGMAN");
        ASSERT_TRUE(groupIn(start)) << "no group window: " << desk.app->errors();
    }
    Box group(const tvjson::Value& v) { return groupIn(v) ? boxOf(*groupIn(v)) : Box{}; }
    int style(const tvjson::Value& v) { return groupIn(v) ? (*groupIn(v))["style"].integer() : 0; }
    // The caption's buttons, Windows 3.1's: the maximize (or restore) button at the right, the
    // minimize button left of it, the system-menu box at the left.
    POINT button(const Box& g, int fromRight) {
        int frame = GetSystemMetrics(SM_CXFRAME), size = GetSystemMetrics(SM_CXSIZE);
        return {g.right - frame - fromRight * size - size / 2, g.top + frame + GetSystemMetrics(SM_CYCAPTION) / 2};
    }
    POINT captionMiddle(const Box& g) {
        return {g.midX(), g.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    }
    // The programs Program Manager started end with the test, whatever became of it.
    void TearDown() override {
        std::string ids;
        desk.server.x({"xdotool", "search", "--name", "."}, &ids);
        std::istringstream lines(ids);
        for (std::string id; std::getline(lines, id);) {
            std::string pid;
            desk.server.x({"xdotool", "getwindowpid", id}, &pid);
            if (atoi(pid.c_str()) > 0 && atoi(pid.c_str()) != desk.app->pid()) kill(atoi(pid.c_str()), SIGTERM);
        }
    }
    template <class F>
    tvjson::Value groupWhen(F holds) {
        return desk.viewWhen([&](const tvjson::Value& v) { return groupIn(v) && holds(v); });
    }

    Dictionary dict;
    Desk desk{GetParam()};
    tvjson::Value start;
};

TEST_P(ProgramManager, TheGroupMaximizesRestoresSizesAndMinimizesWithinIt) {
    Box normal = group(start);
    Box client = boxOf(*tve2e::topLevel(start, "Progman"), "client");

    POINT max = button(normal, 0);
    desk.app->click(max.x, max.y);
    tvjson::Value zoomed = groupWhen([&](const tvjson::Value& v) { return style(v) & WS_MAXIMIZE; });
    ASSERT_TRUE(style(zoomed) & WS_MAXIMIZE) << "the maximize button";
    Box big = group(zoomed);
    int frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(big.left, client.left - frame) << "fills Program Manager's client area, its frame outside";
    EXPECT_EQ(big.right, client.right + frame);
    EXPECT_EQ(big.bottom, client.bottom + frame);

    POINT restore = button(big, 0);
    desk.app->click(restore.x, restore.y);
    tvjson::Value back = groupWhen([&](const tvjson::Value& v) { return !(style(v) & WS_MAXIMIZE); });
    EXPECT_TRUE(same(group(back), normal)) << "the restore button puts it back";

    // Its lower right corner dragged in and down.
    desk.app->drag(normal.right - 2, normal.bottom - 2, normal.right - 120, normal.bottom + 100);
    tvjson::Value sized = groupWhen([&](const tvjson::Value& v) { return group(v).bottom == normal.bottom + 102; });
    Box s = group(sized);
    EXPECT_EQ(s.left, normal.left);
    EXPECT_EQ(s.top, normal.top);
    EXPECT_EQ(s.right, normal.right - 118);
    EXPECT_EQ(s.bottom, normal.bottom + 102);

    // Program Manager sized by its right edge: the group keeps the size it was given.
    Box pm = boxOf(*tve2e::topLevel(sized, "Progman"));
    desk.app->drag(pm.right - 2, pm.midY(), pm.right - 42, pm.midY());
    tvjson::Value narrower = desk.viewWhen([&](const tvjson::Value& v) {
        return boxOf(*tve2e::topLevel(v, "Progman")).right == pm.right - 40;
    });
    EXPECT_EQ(boxOf(*tve2e::topLevel(narrower, "Progman")).right, pm.right - 40);
    EXPECT_TRUE(same(group(narrower), s)) << "the group lost the size it was given";

    // Minimized: an icon inside Program Manager, with its title; a double click opens it again.
    POINT min = button(s, 1);
    desk.app->click(min.x, min.y);
    tvjson::Value small = groupWhen([&](const tvjson::Value& v) { return style(v) & WS_MINIMIZE; });
    ASSERT_TRUE(style(small) & WS_MINIMIZE) << "the minimize button";
    Box icon = group(small);
    Box inside = boxOf(*tve2e::topLevel(small, "Progman"), "client");
    EXPECT_EQ(icon.right - icon.left, 32);
    EXPECT_TRUE(icon.inside(inside)) << "within Program Manager's client area";
    bool titled = false;
    for (const tvjson::Value& c : (*tve2e::topLevel(small, "Progman"))["children"].items)
        titled = titled || (c["class"].text == "#32772" && c["text"].text == "velmora" && c["visible"].boolean);
    EXPECT_TRUE(titled) << "its title below it";
    desk.server.x({"xdotool", "mousemove", "--sync", std::to_string(desk.app->rootX(icon.midX())),
                   std::to_string(desk.app->rootY(icon.midY())), "click", "--repeat", "2", "--delay", "80", "1"});
    tvjson::Value open = groupWhen([&](const tvjson::Value& v) { return !(style(v) & WS_MINIMIZE); });
    EXPECT_TRUE(same(group(open), s)) << "opened at the size it had";
}

// Program Manager beside the dictionary it starts, each program's windows host windows of their
// own: another program's window is activated, and raised, through the window manager.
class ProgramManagerAmongPrograms : public ProgramManager {};

// The group's caption follows Program Manager's frame: active while it is, inactive while the
// dictionary that its item started is the active program, active again once that has ended and
// Program Manager is active again. The dictionary's windows lie over Program Manager's, so the
// caption is read in Program Manager's own picture of what it drew.
TEST_P(ProgramManagerAmongPrograms, ADoubleClickedItemStartsAndTheGroupCaptionGoesInactiveWithTheFrame) {
    Box g = group(start);
    POINT caption{g.left + 60, captionMiddle(g).y};
    uint32_t active = sysColour(COLOR_ACTIVECAPTION), inactive = sysColour(COLOR_INACTIVECAPTION);
    auto captionIs = [&](uint32_t colour) {
        return [&, colour](const tve2e::Picture& p) { return p.at(caption.x, caption.y) == colour; };
    };
    EXPECT_EQ(desk.pictureWhen(captionIs(active)).at(caption.x, caption.y), active)
        << "the current group's caption, drawn active";
    xvfb::Picture shown = desk.shotWhen([&](const xvfb::Picture& s) { return desk.at(s, caption.x, caption.y) == active; });
    EXPECT_EQ(desk.at(shown, caption.x, caption.y), active) << "and so on the display";

    // The item: the first cell of the group's client area.
    Box client = boxOf(*groupIn(start), "client");
    desk.server.x({"xdotool", "mousemove", "--sync", std::to_string(desk.app->rootX(client.left + 40)),
                   std::to_string(desk.app->rootY(client.top + 20)), "click", "--repeat", "2", "--delay", "80", "1"});
    std::string started;
    ASSERT_TRUE(eventually([&] {
        desk.server.x({"xdotool", "search", "--onlyvisible", "--name", "^panel$"}, &started);
        return !started.empty();
    }, 20000)) << "the dictionary did not start";
    tvjson::Value away = desk.viewWhen([&](const tvjson::Value& v) { return !(*tve2e::topLevel(v, "Progman"))["active"].boolean; }, 15000);
    EXPECT_FALSE((*tve2e::topLevel(away, "Progman"))["active"].boolean) << "the dictionary is the active program";
    EXPECT_EQ(desk.pictureWhen(captionIs(inactive)).at(caption.x, caption.y), inactive)
        << "the group's caption drawn inactive with the frame";

    // Alt+F4 ends the dictionary; Program Manager is active again, and its group with it.
    desk.app->key("alt+F4");
    ASSERT_TRUE(eventually([&] {
        std::string out;
        desk.server.x({"xdotool", "search", "--onlyvisible", "--name", "^panel$"}, &out);
        return out.empty();
    }, 15000)) << "the dictionary did not end";
    EXPECT_EQ(desk.pictureWhen(captionIs(active)).at(caption.x, caption.y), active)
        << "active again with the frame";
    shown = desk.shotWhen([&](const xvfb::Picture& s) { return desk.at(s, caption.x, caption.y) == active; });
    EXPECT_EQ(desk.at(shown, caption.x, caption.y), active) << "and so on the display";
}

// The Task List lists every program's windows, as Windows 3.1's does: from the dictionary that
// Program Manager started, Program Manager is chosen and takes the keys; from Program Manager,
// the dictionary's panel is chosen and what is typed then looks the word up.
TEST_P(ProgramManagerAmongPrograms, TheTaskListSwitchesBetweenThePrograms) {
    Box client = boxOf(*groupIn(start), "client");
    desk.server.x({"xdotool", "mousemove", "--sync", std::to_string(desk.app->rootX(client.left + 40)),
                   std::to_string(desk.app->rootY(client.top + 20)), "click", "--repeat", "2", "--delay", "80", "1"});
    auto hostWindow = [&](const std::string& name) {
        std::string out;
        desk.server.x({"xdotool", "search", "--onlyvisible", "--name", name}, &out);
        return out.substr(0, out.find('\n'));
    };
    auto focused = [&] {
        std::string out;
        desk.server.x({"xdotool", "getactivewindow"}, &out);
        return out.substr(0, out.find('\n'));
    };
    std::string panel;
    ASSERT_TRUE(eventually([&] { return !(panel = hostWindow("^panel$")).empty() && focused() == panel; }, 20000))
        << "the dictionary did not start with its panel active";

    // In the dictionary: its two windows, then Program Manager, the last row.
    desk.app->key("ctrl+Escape");
    ASSERT_TRUE(eventually([&] { return !hostWindow("^Task List$").empty(); })) << "no Task List";
    desk.app->key("End");
    desk.app->key("Return");
    tvjson::Value here = desk.viewWhen([&](const tvjson::Value& v) { return (*tve2e::topLevel(v, "Progman"))["active"].boolean; });
    EXPECT_TRUE((*tve2e::topLevel(here, "Progman"))["active"].boolean) << "Program Manager, chosen";
    std::string manager = hostWindow("^Program Manager$");
    EXPECT_TRUE(eventually([&] { return focused() == manager; })) << "with the keyboard";

    // In Program Manager: itself first, then the dictionary's panel (on top) and table.
    desk.app->key("ctrl+Escape");
    tvjson::Value up = desk.viewWhen([&](const tvjson::Value& v) { return activeIn(v, taskList(v)); });
    ASSERT_TRUE(taskList(up));
    Box list = boxOf(*tve2e::child(*taskList(up), 100));
    Rows rows;
    desk.shotWhen([&](const xvfb::Picture& shot) {
        rows = rowsShown(desk, shot, list);
        return rows.written == 3 && rows.selected == 0;
    });
    EXPECT_EQ(rows.written, 3) << "Program Manager and the dictionary's two windows";
    EXPECT_EQ(rows.selected, 0) << "Program Manager's row selected";
    desk.app->key("Down");
    desk.app->key("Return");
    EXPECT_TRUE(eventually([&] { return focused() == panel; })) << "the panel has the keyboard";
    desk.app->type("apple");
    desk.app->key("Return");
    EXPECT_TRUE(eventually([&] { return !hostWindow("found: apple$").empty(); }, 15000))
        << "the dictionary looked up what was typed";
    desk.app->key("alt+F4");
}

INSTANTIATE_TEST_SUITE_P(Presenters, ProgramManager,
                         ::testing::Values(Presenter{"Screen", false, 1}, Presenter{"Seamless", true, 1},
                                           Presenter{"SeamlessAtScale2", true, 2}),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(Presenters, ProgramManagerAmongPrograms,
                         ::testing::Values(Presenter{"Seamless", true, 1}, Presenter{"SeamlessAtScale2", true, 2}),
                         nameOf);

}  // namespace
