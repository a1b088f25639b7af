// The Task List on a real display, as a person reaches it: Ctrl+Esc, or Switch To... at the foot
// of a window's system menu (opened with the mouse on its system-menu box, or Alt+Space). It
// lists the program's windows, the active one selected; the one chosen (arrows and Enter, or a
// double click) is active afterwards and takes what is typed. A menu opens on its first item
// that can be chosen: the greyed Restore at the top is never drawn highlighted.
#include <gtest/gtest.h>

#include "journeys.h"
#include "programs.h"

using namespace xvfbtest;

namespace {

constexpr int kMenuItemHeight = 18, kMenuShadow = 2;

const tvjson::Value* openMenu(const tvjson::Value& dump) {
    if (const tvjson::Value* windows = dump.find("windows"))
        for (const tvjson::Value& w : windows->items)
            if (w["class"].text == "#32768" && w["visible"].boolean) return &w;
    return nullptr;
}

// The windows a person can switch to, top first, as the view lists them: shown, with a caption.
std::vector<std::string> switchable(const tvjson::Value& dump) {
    std::vector<std::string> out;
    for (const tvjson::Value& w : dump["windows"].items)
        if (w["visible"].boolean && !w["text"].text.empty() && w["class"].text != "#32772")
            out.push_back(w["text"].text);
    return out;
}

// No highlight above the first item that can be chosen: the greyed item's row (its grey text
// there) is drawn as it is, and the highlight begins at the next row.
void expectGreyedTopItemUnlit(const Desk& desk, const xvfb::Picture& shot, const Box& menu) {
    uint32_t highlight = sysColour(COLOR_HIGHLIGHT), grey = sysColour(COLOR_GRAYTEXT);
    Box greyed{menu.left + 2, menu.top + 1, menu.right - kMenuShadow - 2, menu.top + 1 + kMenuItemHeight};
    Box next{greyed.left, greyed.bottom, greyed.right, greyed.bottom + kMenuItemHeight};
    EXPECT_EQ(count(shot, *desk.app, greyed, highlight), 0) << "the greyed Restore drawn highlighted";
    EXPECT_GT(count(shot, *desk.app, greyed, grey), 10) << "Restore shown greyed";
    EXPECT_GT(count(shot, *desk.app, next, highlight), 100) << "Move, the first that can be chosen";
}

class TaskList : public ::testing::TestWithParam<Presenter> {
protected:
    void SetUp() override {
        if (!desk.server.ok()) GTEST_SKIP() << "no X display for the test: " << desk.server.whyNot();
        start = desk.start(dict.folder + "/tarvolex", dict.folder, dict.root, dict.work, "TARVOLEX");
        ASSERT_TRUE(tve2e::topLevel(start, "TARVOLEX") && tve2e::topLevel(start, "tvDict"))
            << desk.app->errors();
        if (desk.presenter.seamless) {
            xvfb::HostWindow w;
            ASSERT_TRUE(desk.server.waitForWindow(desk.app->pid(), "panel", w)) << desk.app->errors();
        }
    }
    const tvjson::Value& table(const tvjson::Value& v) { return *tve2e::topLevel(v, "TARVOLEX"); }
    const tvjson::Value& panel(const tvjson::Value& v) { return *tve2e::topLevel(v, "tvDict"); }
    bool isActive(const tvjson::Value& v, const char* cls) {
        const tvjson::Value* w = tve2e::topLevel(v, cls);
        return w && (*w)["active"].boolean && !taskList(v);
    }
    // The table made the active window by a click on its caption, clear of the panel.
    void activateTable() {
        Box t = boxOf(table(start));
        desk.app->click(t.left + 100, t.top + 9);
        ASSERT_TRUE(isActive(desk.viewWhen([&](const tvjson::Value& v) { return isActive(v, "TARVOLEX"); }),
                             "TARVOLEX"));
    }
    // The Task List once it is up, with the display showing its rows: the view then.
    tvjson::Value taskListUp(const std::vector<std::string>& windows, int active) {
        tvjson::Value up = desk.viewWhen([&](const tvjson::Value& v) { return activeIn(v, taskList(v)); });
        const tvjson::Value* list = taskList(up);
        EXPECT_TRUE(list) << "no Task List";
        if (!list) return up;
        Box box = boxOf(*tve2e::child(*list, 100));
        Rows rows;
        desk.shotWhen([&](const xvfb::Picture& shot) {
            rows = rowsShown(desk, shot, box);
            return rows.written == (int)windows.size() && rows.selected == active;
        });
        EXPECT_EQ(rows.written, (int)windows.size()) << "a row for each window";
        EXPECT_EQ(rows.selected, active) << "the active window's row selected";
        return up;
    }
    int indexOf(const std::vector<std::string>& windows, const tvjson::Value& w) {
        return (int)(std::find(windows.begin(), windows.end(), w["text"].text) - windows.begin());
    }
    // A phrase typed and Enter: the panel's field holds it and its entries are marked.
    void expectTypingLooksUp(const char* phrase) {
        desk.app->type(phrase);
        desk.app->key("Return");
        tvjson::Value after = desk.viewWhen([&](const tvjson::Value& v) {
            return tve2e::textOf(panel(v), 6) == phrase && tve2e::rowOf(table(v), 0).checked;
        });
        EXPECT_EQ(tve2e::textOf(panel(after), 6), phrase) << "typed into the panel's field";
        EXPECT_TRUE(tve2e::rowOf(table(after), 0).checked);
    }
    // Page Down: the table scrolls, so the keys go to it.
    void expectPageDownScrollsTheTable() {
        desk.app->key("Next");
        tvjson::Value after = desk.viewWhen([&](const tvjson::Value& v) { return table(v)["vscroll"][(size_t)2].integer() > 0; });
        EXPECT_GT(table(after)["vscroll"][(size_t)2].integer(), 0) << "Page Down reached the table";
    }

    Dictionary dict;
    Desk desk{GetParam()};
    tvjson::Value start;
};

TEST_P(TaskList, CtrlEscListsTheWindowsAndEnterSwitchesToTheOneChosen) {
    activateTable();
    std::vector<std::string> windows = switchable(start);
    ASSERT_EQ(windows.size(), 2u) << "the table and the panel";
    int tableRow = indexOf(windows, table(start)), panelRow = indexOf(windows, panel(start));

    desk.app->key("ctrl+Escape");
    taskListUp(windows, tableRow);
    desk.app->key(panelRow < tableRow ? "Up" : "Down");
    desk.app->key("Return");
    tvjson::Value after = desk.viewWhen([&](const tvjson::Value& v) { return isActive(v, "tvDict"); });
    EXPECT_TRUE(isActive(after, "tvDict")) << "the panel, chosen";
    expectTypingLooksUp("apple");

    // And back to the table, the panel's row then selected.
    desk.app->key("ctrl+Escape");
    taskListUp(windows, panelRow);
    desk.app->key(tableRow < panelRow ? "Up" : "Down");
    desk.app->key("Return");
    EXPECT_TRUE(isActive(desk.viewWhen([&](const tvjson::Value& v) { return isActive(v, "TARVOLEX"); }), "TARVOLEX"));
    expectPageDownScrollsTheTable();
}

// Switch To... from the system menu, opened with the mouse on the box or with Alt+Space; the
// menu shows Restore greyed and unlit; a double click on a row switches to its window.
TEST_P(TaskList, SwitchToFromTheSystemMenuAndADoubleClickOnARow) {
    struct Way {
        const char* name;
        bool mouse;
    };
    for (Way way : {Way{"the system-menu box", true}, Way{"Alt+Space", false}}) {
        SCOPED_TRACE(way.name);
        // openbox keeps Alt+Space for its own window menu, as window managers do.
        if (!way.mouse && desk.presenter.seamless) continue;
        tvjson::Value now = desk.viewWhen([&](const tvjson::Value& v) { return !taskList(v) && !openMenu(v); });
        std::vector<std::string> windows = switchable(now);
        bool fromPanel = way.mouse;
        const tvjson::Value& from = fromPanel ? panel(now) : table(now);
        const tvjson::Value& to = fromPanel ? table(now) : panel(now);
        if (!fromPanel) activateTable();
        Box f = boxOf(from);
        int frame = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
        if (way.mouse) desk.app->click(f.left + frame + caption / 2, f.top + frame + caption / 2);
        else desk.app->key("alt+space");
        tvjson::Value opened = desk.viewWhen([&](const tvjson::Value& v) { return openMenu(v) != nullptr; });
        ASSERT_TRUE(openMenu(opened)) << "the system menu did not open";
        Box menu = boxOf(*openMenu(opened));
        xvfb::Picture shot = desk.shotWhen([&](const xvfb::Picture& s) {
            return count(s, *desk.app, menu, sysColour(COLOR_HIGHLIGHT)) > 100;
        });
        expectGreyedTopItemUnlit(desk, shot, menu);

        // Switch To..., the menu's last item.
        desk.app->click(menu.left + 30, menu.bottom - kMenuShadow - 1 - kMenuItemHeight / 2);
        tvjson::Value up = taskListUp(windows, indexOf(windows, from));
        ASSERT_TRUE(taskList(up));
        Box list = boxOf(*tve2e::child(*taskList(up), 100));
        int row = indexOf(windows, to);
        int x = desk.app->rootX(list.left + 40), y = desk.app->rootY(list.top + 1 + row * kRowHeight + kRowHeight / 2);
        desk.server.x({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y),
                       "click", "--repeat", "2", "--delay", "80", "1"});
        const char* cls = fromPanel ? "TARVOLEX" : "tvDict";
        EXPECT_TRUE(isActive(desk.viewWhen([&](const tvjson::Value& v) { return isActive(v, cls); }), cls))
            << "the window double-clicked in the list";
        if (fromPanel) expectPageDownScrollsTheTable();
        else expectTypingLooksUp("water");
    }
}

INSTANTIATE_TEST_SUITE_P(Presenters, TaskList,
                         ::testing::Values(Presenter{"Screen", false, 1}, Presenter{"Seamless", true, 1},
                                           Presenter{"SeamlessAtScale2", true, 2}),
                         nameOf);

}  // namespace
