// Icons on a real display, in the screen presenter (seamless, the window manager keeps minimized
// windows): a window minimized with its minimize button is its 32x32 icon with its title below
// it in the small font, no wider than its text, on what lay there before (nothing blanked
// around it); only the active icon's title wraps; a double click opens the icon again with the
// focus where typing works, unless the window refuses (WM_QUERYOPEN FALSE): then it stays one.
#include <gtest/gtest.h>

#include "journeys.h"
#include "programs.h"

using namespace xvfbtest;

namespace {

constexpr int kIconSize = 32, kIconSpacing = 72, kBlankHeight = 86;

const tvjson::Value* titleOf(const tvjson::Value& dump, const std::string& caption) {
    for (const tvjson::Value& w : dump["windows"].items)
        if (w["class"].text == "#32772" && w["text"].text == caption && w["visible"].boolean) return &w;
    return nullptr;
}

// The minimize button of a window's caption, as Windows 3.1 places it.
POINT minimizeButton(const Box& window) {
    int frame = GetSystemMetrics(SM_CXFRAME), size = GetSystemMetrics(SM_CXSIZE);
    return {window.right - frame - size - size / 2, window.top + frame + GetSystemMetrics(SM_CYCAPTION) / 2};
}

void doubleClick(const Desk& desk, int x, int y) {
    desk.server.x({"xdotool", "mousemove", "--sync", std::to_string(desk.app->rootX(x) + desk.app->scale() / 2),
                   std::to_string(desk.app->rootY(y) + desk.app->scale() / 2), "click", "--repeat", "2",
                   "--delay", "80", "1"});
}

class Icons : public ::testing::TestWithParam<Presenter> {
protected:
    void SetUp() override {
        if (!desk.server.ok()) GTEST_SKIP() << "no X display for the test: " << desk.server.whyNot();
    }
    Desk desk{GetParam()};
};

TEST_P(Icons, MinimizedWindowsAreIconsWithTitlesAndADoubleClickBringsOneBack) {
    Dictionary dict;
    tvjson::Value start = desk.start(dict.folder + "/tarvolex", dict.folder, dict.root, dict.work, "TARVOLEX");
    ASSERT_TRUE(tve2e::topLevel(start, "TARVOLEX") && tve2e::topLevel(start, "tvDict")) << desk.app->errors();
    auto panelOf = [](const tvjson::Value& v) { return tve2e::topLevel(v, "tvDict"); };
    auto tableOf = [](const tvjson::Value& v) { return tve2e::topLevel(v, "TARVOLEX"); };
    Box panelWas = boxOf(*panelOf(start));
    xvfb::Picture before = desk.shotWhen([](const xvfb::Picture&) { return true; });

    POINT button = minimizeButton(panelWas);
    desk.app->click(button.x, button.y);
    tvjson::Value small = desk.viewWhen([&](const tvjson::Value& v) {
        return iconic(panelOf(v)) && titleOf(v, "panel");
    });
    ASSERT_TRUE(iconic(panelOf(small))) << "the minimize button made no icon";
    Box icon = boxOf(*panelOf(small));
    EXPECT_EQ(icon.right - icon.left, kIconSize);
    EXPECT_EQ(icon.bottom - icon.top, kIconSize);
    ASSERT_TRUE(titleOf(small, "panel")) << "no title below the icon";
    Box title = boxOf(*titleOf(small, "panel"));
    EXPECT_GE(title.top, icon.bottom) << "below the icon";
    EXPECT_LT(title.right - title.left, kIconSpacing / 2) << "as wide as \"panel\", no wider";
    EXPECT_NEAR(title.midX(), icon.midX(), 1) << "centred under it";
    EXPECT_LE(title.bottom - title.top, 16) << "one line of the small font";

    // What lay around the icon (the table's rows and scroll bar) is still there, where a blanked
    // 72x86 area would have covered it.
    Box around{std::max(0, icon.midX() - kIconSpacing / 2), std::max(0, icon.top - 4),
               icon.midX() + kIconSpacing / 2, std::min(480, icon.top - 4 + kBlankHeight)};
    // Once the title shows its text: ink that is not the desktop's colour.
    xvfb::Picture shot = desk.shotWhen([&](const xvfb::Picture& s) {
        int area = (title.right - title.left) * (title.bottom - title.top);
        return area - count(s, *desk.app, title, sysColour(COLOR_BACKGROUND)) > 10;
    });
    int changed = 0, compared = 0;
    for (int y = around.top; y < around.bottom; y++)
        for (int x = around.left; x < around.right; x++) {
            auto in = [&](const Box& b) { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; };
            if (in(icon) || in(title)) continue;
            compared++;
            changed += desk.at(shot, x, y) != desk.at(before, x, y);
        }
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(changed, 0) << "pixels around the icon changed";

    // The table too; its title is wider than an icon's place, on one line while inactive and
    // wrapped within the icon's place once its icon is clicked (active).
    Box tableWas = boxOf(*tableOf(start));
    button = minimizeButton(tableWas);
    desk.app->click(button.x, button.y);
    std::string caption = (*tableOf(start))["text"].text;
    tvjson::Value both = desk.viewWhen([&](const tvjson::Value& v) {
        return iconic(tableOf(v)) && titleOf(v, caption);
    });
    ASSERT_TRUE(iconic(tableOf(both)));
    Box line = boxOf(*titleOf(both, caption));
    EXPECT_GT(line.right - line.left, kIconSpacing) << "the whole caption on one line";
    EXPECT_LE(line.bottom - line.top, 16);
    Box tableIcon = boxOf(*tableOf(both));
    desk.app->click(tableIcon.midX(), tableIcon.midY());
    tvjson::Value chosen = desk.viewWhen([&](const tvjson::Value& v) {
        const tvjson::Value* t = titleOf(v, caption);
        return (*tableOf(v))["active"].boolean && t && boxOf(*t).bottom - boxOf(*t).top > 16;
    });
    ASSERT_TRUE(titleOf(chosen, caption));
    Box wrapped = boxOf(*titleOf(chosen, caption));
    EXPECT_LE(wrapped.right - wrapped.left, kIconSpacing) << "wrapped within the icon's place";
    EXPECT_GT(wrapped.bottom - wrapped.top, 16) << "on more than one line";
    Box panelTitle = boxOf(*titleOf(chosen, "panel"));
    shot = desk.shotWhen([&](const xvfb::Picture& s) {
        return count(s, *desk.app, wrapped, sysColour(COLOR_ACTIVECAPTION)) > 50 &&
               count(s, *desk.app, panelTitle, sysColour(COLOR_ACTIVECAPTION)) == 0;
    });
    EXPECT_GT(count(shot, *desk.app, wrapped, sysColour(COLOR_ACTIVECAPTION)), 50) << "drawn active";
    EXPECT_EQ(count(shot, *desk.app, panelTitle, sysColour(COLOR_ACTIVECAPTION)), 0)
        << "the panel's title no longer";

    // A double click on the panel's icon: the panel where it was, and typing goes to its field.
    doubleClick(desk, icon.midX(), icon.midY());
    tvjson::Value back = desk.viewWhen([&](const tvjson::Value& v) {
        return !iconic(panelOf(v)) && (*panelOf(v))["active"].boolean;
    });
    ASSERT_FALSE(iconic(panelOf(back)));
    Box now = boxOf(*panelOf(back));
    EXPECT_TRUE(now.left == panelWas.left && now.top == panelWas.top && now.right == panelWas.right &&
                now.bottom == panelWas.bottom)
        << "at its place again";
    EXPECT_FALSE(titleOf(back, "panel")) << "its title gone with its icon";
    desk.app->type("apple");
    desk.app->key("Return");
    tvjson::Value typed = desk.viewWhen([&](const tvjson::Value& v) {
        return tve2e::textOf(*panelOf(v), 6) == "apple" && tve2e::rowOf(*tableOf(v), 0).checked;
    });
    EXPECT_EQ(tve2e::textOf(*panelOf(typed), 6), "apple") << "the keys went to the field";
    EXPECT_TRUE(tve2e::rowOf(*tableOf(typed), 0).checked);
}

// keepicon's "Kept" answers WM_QUERYOPEN FALSE: neither a double click on its icon nor the Task
// List's Switch To opens it; it stays the active icon, and Alt+F4 still closes it.
TEST_P(Icons, AnIconThatRefusesToOpenStaysAnIcon) {
    std::string root = w16test::freshRoot(), work = root + "/work";
    std::filesystem::create_directories(work);
    tvjson::Value start = desk.start(std::string(W16_BIN_DIR) + "/keepicon", root, root, work, "KEEPICON");
    const tvjson::Value* kept = captioned(start, "Kept");
    ASSERT_TRUE(kept && iconic(kept)) << "keepicon starts as an icon: " << desk.app->errors();
    Box icon = boxOf(*kept);

    doubleClick(desk, icon.midX(), icon.midY());
    // Ctrl+Esc after the double click: once the Task List is up, the click has been taken.
    desk.app->key("ctrl+Escape");
    tvjson::Value listed = desk.viewWhen([&](const tvjson::Value& v) { return activeIn(v, captioned(v, "Task List")); });
    ASSERT_TRUE(captioned(listed, "Task List"));
    EXPECT_TRUE(iconic(captioned(listed, "Kept"))) << "the double click opened it";
    // The Task List opened on the active window, the icon: Enter switches to it.
    desk.app->key("Return");
    tvjson::Value after = desk.viewWhen([&](const tvjson::Value& v) {
        return !captioned(v, "Task List") && activeIn(v, captioned(v, "Kept"));
    });
    EXPECT_TRUE(activeIn(after, captioned(after, "Kept")));
    EXPECT_TRUE(iconic(captioned(after, "Kept"))) << "Switch To opened it";
    Box still = boxOf(*captioned(after, "Kept"));
    EXPECT_TRUE(still.left == icon.left && still.top == icon.top) << "in its place";

    desk.app->key("alt+F4");
    EXPECT_EQ(desk.app->wait(10000), 0) << desk.app->errors();
}

INSTANTIATE_TEST_SUITE_P(Presenters, Icons,
                         ::testing::Values(Presenter{"Screen", false, 1}, Presenter{"ScreenAtScale2", false, 2}),
                         nameOf);

}  // namespace
