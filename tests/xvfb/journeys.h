// A person's journeys through the windows on a display of the test's own: a program of the
// platform in the screen presenter (no window manager) or seamless under openbox at a scale, its
// own view asked for until it shows what the test waits for, the display read the same way.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

#include "pixels.h"
#include "waiting.h"
#include "windows.h"

namespace xvfbtest {

inline uint32_t rgbOf(COLORREF c) {
    return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}
inline uint32_t sysColour(int index) { return rgbOf(GetSysColor(index)); }

struct Presenter {
    const char* name;
    bool seamless;
    int scale;
};
inline void PrintTo(const Presenter& p, std::ostream* os) { *os << p.name; }
inline std::string nameOf(const ::testing::TestParamInfo<Presenter>& info) { return info.param.name; }

// A top-level window of the dump by its caption (an icon's title, which shows the caption too,
// left out).
inline const tvjson::Value* captioned(const tvjson::Value& dump, const std::string& text) {
    if (const tvjson::Value* windows = dump.find("windows"))
        for (const tvjson::Value& w : windows->items)
            if (w["text"].text == text && w["class"].text != "#32772") return &w;
    return nullptr;
}
inline bool activeIn(const tvjson::Value& dump, const tvjson::Value* w) {
    return w && dump.find("active") && dump["active"].integer() == (*w)["hwnd"].integer();
}
inline bool iconic(const tvjson::Value* w) { return w && ((*w)["style"].integer() & WS_MINIMIZE); }

// One program on the desk, started as the presenter shows it, with its views on request.
class Desk {
public:
    explicit Desk(const Presenter& p) : presenter(p), server(p.seamless) {}

    // Starts exe in cwd on root; its first view, or an empty one (then the test fails) when
    // its window or its dump did not come.
    tvjson::Value start(const std::string& exe, const std::string& cwd, const std::string& root,
                        const std::string& work, const std::string& module,
                        std::vector<std::string> env = {}) {
        views = std::make_unique<xvfb::Views>(work, 1000);
        env.push_back("W16_SCRIPT=" + views->script());
        if (presenter.seamless) env.push_back("W16_PRESENTER=seamless");
        env.push_back("W16_SCALE=" + std::to_string(presenter.scale));
        app = std::make_unique<xvfb::App>(server, exe, cwd, root, env);
        if (presenter.seamless) app->seamless(presenter.scale);
        else if (!app->findWindow(module)) return {};
        std::string json = views->take();
        return json.empty() ? tvjson::Value{} : tvjson::parse(json);
    }

    // The program's views until one shows what the test waits for (or the deadline passes:
    // the last one then).
    template <class F>
    tvjson::Value viewWhen(F shows, int timeoutMs = 10000) {
        tvjson::Value last = xvfbtest::viewWhen(*views, shows, timeoutMs);
        if (!last.find("windows")) ADD_FAILURE() << "the program gave no view: " << app->errors();
        return last;
    }
    // The program's own pictures of its screen (taken with its views) until one shows what the
    // test waits for; the last one. What it drew, whatever lies over it on the display.
    template <class F>
    tve2e::Picture pictureWhen(F shows, int timeoutMs = 10000) {
        tve2e::Picture picture;
        eventually([&] {
            std::string snapshot;
            if (views->take(&snapshot).empty()) return true;
            picture = tve2e::readPicture(snapshot);
            return picture.width > 0 && shows(picture);
        }, timeoutMs);
        return picture;
    }
    // Pictures of the display until one shows what the test waits for; the last one.
    template <class F>
    xvfb::Picture shotWhen(F shows, int timeoutMs = 10000) {
        xvfb::Picture shot;
        eventually([&] {
            shot = server.screenshot();
            return shot.width > 0 && shows(shot);
        }, timeoutMs);
        return shot;
    }
    uint32_t at(const xvfb::Picture& shot, int x, int y) const { return app->pixel(shot, x, y); }

    const Presenter presenter;
    xvfb::Server server;
    std::unique_ptr<xvfb::Views> views;
    std::unique_ptr<xvfb::App> app;
};

// ---- the Task List --------------------------------------------------------------------------

constexpr int kRowHeight = 16;   // a row of the Task List's list

inline const tvjson::Value* taskList(const tvjson::Value& dump) { return captioned(dump, "Task List"); }

// The Task List's rows as the display shows them: how many hold text, and which one is drawn
// selected (-1: none).
struct Rows {
    int written = 0, selected = -1;
};
inline Rows rowsShown(const Desk& desk, const xvfb::Picture& shot, const Box& list) {
    Rows r;
    uint32_t highlight = sysColour(COLOR_HIGHLIGHT), text = sysColour(COLOR_WINDOWTEXT),
             chosenText = sysColour(COLOR_HIGHLIGHTTEXT);
    for (int row = 0; list.top + 1 + (row + 1) * kRowHeight <= list.bottom - 1; row++) {
        Box b{list.left + 1, list.top + 1 + row * kRowHeight, list.right - 1,
              list.top + 1 + (row + 1) * kRowHeight};
        bool lit = desk.at(shot, b.left + 1, b.midY()) == highlight;
        int ink = count(shot, *desk.app, b, lit ? chosenText : text);
        if (lit) r.selected = row;
        if (ink > 20) r.written++;
    }
    return r;
}

}  // namespace xvfbtest
