// Chinese typed into tarvolex's phrase field as a person types it, through the input methods
// Debian has (ibus with libpinyin and chewing, fcitx5 with pinyin and chewing), real keys from
// xdotool on an X server of the test's own, and on the Wayland desktops people have (GNOME
// Shell, which runs ibus itself, and weston, nested in that X server), natively and through
// Xwayland: the composition shows at the caret before the commit, the candidate window lies
// just below the caret, the commit is the field's text, and what Big5 cannot hold is refused
// with a beep.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "input_method.h"
#include "pixels.h"
#include "programs.h"

using namespace xvfbtest;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kField = 6;   // the panel's phrase field

// tarvolex in C:\DICT with a few entries a Chinese-speaking person looks up in place of the
// sample's general ones.
struct ChineseDictionary : Dictionary {
    ChineseDictionary() {
        std::string plain = work + "/plain";
        fs::create_directories(plain);
        w16test::writeFile(plain + "/general.txt",
                           "hello#你好\napple#蘋果\napple pie#蘋果派\nafterwards#以後\n"
                           "taipei#台北\ngood morning#早安\nthank you#謝謝\neh?#呃？\n");
        w16test::writeFile(plain + "/index.txt", "food#食物\n");
        w16test::writeFile(plain + "/food.txt", "rice#米飯\nnoodles#麵條\n");
        std::string command = std::string(W16_BIN_DIR) + "/tvl pack-dir '" + plain + "' '" + folder + "'";
        EXPECT_EQ(system(command.c_str()), 0) << command;
    }
};

// Where the program runs: on the X server itself, or in a compositor shown on it, as its
// Wayland client or its Xwayland's.
enum Desktop { OnX, GnomeWayland, GnomeXwayland, WestonWayland, WestonXwayland, MutterWayland };

struct Setting {
    xvfb::InputMethod::Framework framework;
    const char* engine;
    const char* presenter;   // "screen" or "seamless"
    int scale;
    Desktop desktop = OnX;
};
// Printed by its engine and presenter: a test's full name must not hold addresses, which
// change each build.
void PrintTo(const Setting& s, std::ostream* os) { *os << s.engine << " " << s.presenter << " x" << s.scale; }

bool gnome(Desktop d) { return d == GnomeWayland || d == GnomeXwayland; }
bool native(Desktop d) { return d == GnomeWayland || d == WestonWayland || d == MutterWayland; }

std::string nameOf(const ::testing::TestParamInfo<Setting>& info) {
    const Setting& s = info.param;
    const char* desktops[] = {"", "gnome_", "gnome_xwayland_", "weston_", "weston_xwayland_", "mutter_"};
    return desktops[s.desktop] + std::string(s.framework == xvfb::InputMethod::IBus ? "ibus_" : "fcitx5_") +
           s.engine + "_" + s.presenter + "_x" + std::to_string(s.scale);
}

// GNOME Shell's view of the program's window (by its title: its surface, without the
// decorations) and of its candidate popup, in the stage's points: "x y width height" of each,
// "" for none.
constexpr const char* kWindowActor =
    "(() => { const a = global.get_window_actors().find(w => w.meta_window.get_title() === 'TARVOLEX');"
    " if (!a) return ''; const r = a.meta_window.get_buffer_rect();"
    " return [r.x, r.y, r.width, r.height].join(' '); })()";
// The popup, and the cursor's rectangle ibus gave it (kept as an actor of the shell's own).
constexpr const char* kCandidatePopup =
    "(() => { const p = imports.misc.ibusManager.getIBusManager()._candidatePopup;"
    " if (!p || !p.visible || !p.mapped) return ''; const c = p._dummyCursor;"
    " const [x, y] = p.get_transformed_position(); const [w, h] = p.get_transformed_size();"
    " return [x, y, w, h, c.x, c.y, c.width, c.height].map(Math.round).join(' '); })()";

std::vector<int> numbers(const std::string& text) {
    std::vector<int> out;
    std::istringstream in(text);
    for (int n; in >> n;) out.push_back(n);
    return out;
}

class Typing : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override {
        const Setting& s = GetParam();
        if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
        const xvfb::Server* display = &server;   // the program's X server, the input method's
        if (s.desktop == OnX) {
            im = std::make_unique<xvfb::InputMethod>(server, s.framework, s.engine);
        } else {
            session = std::make_unique<xvfb::Session>();
            if (!session->ok()) GTEST_SKIP() << "no session: " << session->whyNot();
            bool shellsOwn = gnome(s.desktop) && s.framework == xvfb::InputMethod::IBus;
            // The person's input source, as GNOME's settings keep it: the shell turns ibus to it.
            if (shellsOwn) {
                ASSERT_EQ(session->tool({"gsettings", "set", "org.gnome.desktop.input-sources", "sources",
                                         std::string("[('ibus', '") + s.engine + "')]"},
                                        {}),
                          0);
            }
            compositor = std::make_unique<xvfb::Compositor>(
                server,
                gnome(s.desktop)              ? xvfb::Compositor::GnomeShell
                : s.desktop == MutterWayland ? xvfb::Compositor::Mutter
                                              : xvfb::Compositor::Weston,
                1, session->environment(), "1280x1000");
            if (!compositor->ok()) GTEST_SKIP() << "no compositor: " << compositor->whyNot();
            display = &compositor->xwayland();
            im = std::make_unique<xvfb::InputMethod>(*display, s.framework, s.engine, *session,
                                                     shellsOwn ? xvfb::InputMethod::Desktops
                                                               : xvfb::InputMethod::Ours);
        }
        if (!im->ok()) GTEST_SKIP() << "no input method: " << im->whyNot();
        std::string before = im->focus();
        std::vector<std::string> env = im->environment();
        env.push_back("W16_PRESENTER=" + std::string(s.presenter));
        env.push_back("W16_SCALE=" + std::to_string(s.scale));
        env.push_back("W16_SCRIPT=" + views.script());
        if (native(s.desktop)) {
            // A Wayland session's programs have its Xwayland's display too (where SDL looks
            // for ibus's address when it speaks to ibus itself).
            for (const std::string& v : compositor->xwaylandEnvironment())
                if (v.rfind("XDG_RUNTIME_DIR=", 0) != 0) env.push_back(v);
            for (const std::string& v : compositor->waylandEnvironment()) env.push_back(v);
            env.push_back("SDL_VIDEODRIVER=wayland");
        }
        // Keys and clicks go to the X server a person's keyboard is on: the one the nested
        // compositor's window is on, for its own clients.
        app = std::make_unique<xvfb::App>(display == &server || native(s.desktop) ? server : *display,
                                          dict.folder + "/tarvolex", dict.folder, dict.root, env);
        if (std::string(s.presenter) == "seamless") app->seamless(s.scale);
        else if (native(s.desktop)) ASSERT_NO_FATAL_FAILURE(findNativeWindow());
        else ASSERT_TRUE(app->findWindow("TARVOLEX")) << app->errors();
        last = until([](const tvjson::Value& d) { return tve2e::topLevel(d, "tvDict") != nullptr; });
        ASSERT_TRUE(tve2e::topLevel(last, "tvDict")) << "no panel: " << app->errors();
        if (std::string(s.presenter) == "seamless") {
            // The panel's host window is there before a click can reach the field.
            xvfb::HostWindow panel;
            ASSERT_TRUE(display->waitForWindow(app->pid(), (*tve2e::topLevel(last, "tvDict"))["text"].text, panel));
        }
        // weston and mutter alone tell no client's place: their window has the keyboard, the
        // field the focus as the panel opens.
        if (!native(s.desktop) || gnome(s.desktop)) {
            Box f = boxOf(field(last));
            app->click(f.midX(), f.midY());
        }
        last = until([](const tvjson::Value& d) { return field(d)["focus"].boolean; });
        ASSERT_TRUE(field(last)["focus"].boolean) << "the click did not focus the field";
        // (mutter's own text input reaches no ibus context of the program's to wait for.)
        if (s.desktop == MutterWayland) return composesAtAll();   // a skip, when it does not
        // As a person waits for the input method's indicator before typing.
        ready = im->waitForProgram(before);
        focusSeen = im->focus();
        focusBefore = before;
    }

    // mutter alone offers text-input-v3, so SDL speaks to no input method itself, and has
    // none behind it (GNOME Shell is what gives it ibus): a key typed comes raw. Seen, that
    // is mutter's limit, not a fault of the program's.
    void composesAtAll() {
        app->type("a");
        last = until([](const tvjson::Value& d) { return !composing(d).empty() || textOf(d) == "a"; });
        if (textOf(last) == "a" && composing(last).empty())
            GTEST_SKIP() << "mutter without GNOME Shell has no input method behind text-input-v3, the one "
                            "SDL2 2.26 speaks on Wayland: \"a\" came raw";
        app->key("Escape");
        last = until([](const tvjson::Value& d) { return composing(d).empty() && textOf(d).empty(); });
    }

    void TearDown() override {
        // What the compositor said of it (a key its input method dropped, say).
        if (HasFailure() && compositor) {
            std::string log = compositor->log();
            fprintf(stderr, "the compositor's log ends:\n%s\n", log.substr(log.size() > 4000 ? log.size() - 4000 : 0).c_str());
        }
    }

    // The nested compositor's window: the X server's largest (its only one, with no window
    // manager there).
    xvfb::HostWindow nestedWindow() const {
        std::string tree;
        server.x({"xwininfo", "-root", "-children"}, &tree);
        xvfb::HostWindow biggest;
        std::istringstream lines(tree);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            for (std::string word; words >> word;) {
                xvfb::HostWindow w;
                if (sscanf(word.c_str(), "%dx%d+%d+%d", &w.width, &w.height, &w.x, &w.y) == 4 &&
                    w.width * w.height > biggest.width * biggest.height)
                    biggest = w;
            }
        }
        return biggest;
    }

    // A native Wayland window is the compositor's alone: GNOME Shell says where it put it, in
    // its window on the X server; weston says nothing (its window gets the pointer, so that
    // the X server gives it the keys).
    void findNativeWindow() {
        if (!gnome(GetParam().desktop)) {
            xvfb::HostWindow nested = nestedWindow();
            ASSERT_GT(nested.width, 0) << "no window of weston's on the X server";
            server.x({"xdotool", "mousemove", std::to_string(nested.x + 200), std::to_string(nested.y + 200)});
            return;
        }
        // Where it stays: the shell places a new window after it maps it.
        std::vector<int> actor, before;
        auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline) {
            std::string where;
            compositor->eval(kWindowActor, &where);
            before = actor;
            actor = numbers(where);
            if (actor.size() == 4 && actor[2] > 0 && actor == before) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_EQ(actor.size(), 4u) << "the shell shows no window TARVOLEX: " << app->errors();
        ASSERT_EQ(actor, before) << "the window did not come to rest";
        xvfb::HostWindow nested = nestedWindow();
        ASSERT_GT(nested.width, 0) << "no window of the shell's on the X server";
        stageX = nested.x;
        stageY = nested.y;
        ASSERT_TRUE(app->placed(stageX + actor[0], stageY + actor[1], actor[2], actor[3]))
            << "a window of " << actor[2] << "x" << actor[3];
    }

    static const tvjson::Value& field(const tvjson::Value& dump) {
        return *tve2e::child(*tve2e::topLevel(dump, "tvDict"), kField);
    }
    static std::string textOf(const tvjson::Value& d) { return field(d)["text"].text; }
    static std::string composing(const tvjson::Value& d) { return field(d)["composition"].text; }
    static bool found(const tvjson::Value& d, const std::string& chinese) {
        tve2e::Row first = tve2e::rowOf(*tve2e::topLevel(d, "TARVOLEX"), 0);
        return first.enabled && first.chinese == chinese;
    }

    // Types keys that compose. Right after the input method started, its engine may answer
    // the first key so late that SDL takes it as it is (and the engine composes it all the
    // same): a person sees the stray letter, cancels, deletes it and types again.
    void compose(const std::string& keys) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::string before = textOf(last);
            app->type(keys.substr(0, 1));
            last = until([&](const tvjson::Value& d) { return !composing(d).empty() || textOf(d) != before; });
            if (!composing(last).empty() && textOf(last) == before) {
                app->type(keys.substr(1));
                return;
            }
            if (composing(last).empty() && textOf(last) == before) break;
            if (!composing(last).empty()) {
                app->key("Escape");
                last = until([](const tvjson::Value& d) { return composing(d).empty(); });
            }
            app->key("BackSpace");
            last = until([&](const tvjson::Value& d) { return textOf(d) == before; });
        }
        ADD_FAILURE() << "the input method took no key (its focus: \"" << focusSeen << "\", before the program \""
                      << focusBefore << "\", " << (ready ? "" : "never ") << "the program's)";
    }

    // Dumps until one shows what is awaited (at most 15 s): that one, or the last.
    tvjson::Value until(const std::function<bool(const tvjson::Value&)>& holds) {
        auto deadline = Clock::now() + std::chrono::seconds(15);
        tvjson::Value d;
        do {
            std::string json = views.take();
            if (json.empty()) break;
            d = tvjson::parse(json);
            if (holds(d)) break;
        } while (Clock::now() < deadline);
        return d;
    }

    // The candidate window lies just below the caret, its left edge at the caret's.
    void expectCandidatesBelowTheCaret(const tvjson::Value& d) {
        const tvjson::Value* caret = d.find("caret");
        ASSERT_TRUE(caret) << "no caret";
        Box c = boxOf(*caret);
        int x = app->rootX(c.left), bottom = app->rootY(c.bottom);
        if (GetParam().desktop == GnomeWayland) {
            // As the shell has the window now.
            ASSERT_NO_FATAL_FAILURE(findNativeWindow());
            x = app->rootX(c.left);
            bottom = app->rootY(c.bottom);
        }
        if (gnome(GetParam().desktop) && GetParam().framework == xvfb::InputMethod::IBus)
            return expectShellsCandidatesAt(x - stageX, app->rootY(c.top) - stageY, bottom - stageY);
        if (GetParam().desktop == WestonWayland) {
            // SDL hands the caret to ibus in the window's place on the screen, which a Wayland
            // client is never told (SDL takes 0,0): the candidates lie where the window would
            // be at the screen's corner.
            unchecked = "the candidates' place: on weston a Wayland client knows no place of its own for ibus's candidates, "
                                  "and weston offers no text-input-v3 for SDL2 to give the compositor the caret";
            return;
        }
        xvfb::HostWindow w;
        auto deadline = Clock::now() + std::chrono::seconds(10);
        // The input method moves its window there once it has the caret's place.
        bool placed = false;
        while (!placed && Clock::now() < deadline) {
            placed = im->candidates(w) && std::abs(w.x - x) <= 12 && w.y >= bottom - 2 && w.y <= bottom + 12;
            if (!placed) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(placed) << "candidates at " << w.x << "," << w.y << " " << w.width << "x" << w.height
                            << "; the caret's bottom left at " << x << "," << bottom;
    }

    // GNOME Shell draws ibus's candidates itself, below the rectangle ibus was given for the
    // cursor: that rectangle is the caret's (in the stage's points), the popup just below it.
    void expectShellsCandidatesAt(int left, int top, int bottom) {
        std::vector<int> p;
        auto deadline = Clock::now() + std::chrono::seconds(10);
        bool placed = false;
        while (!placed && Clock::now() < deadline) {
            std::string popup;
            compositor->eval(kCandidatePopup, &popup);
            p = numbers(popup);
            placed = p.size() == 8 && std::abs(p[4] - left) <= 2 && std::abs(p[5] - top) <= 2 &&
                     std::abs(p[5] + p[7] - bottom) <= 2 && p[1] >= bottom - 2 && p[1] <= bottom + 16 &&
                     p[0] <= left + 4 && p[0] + p[2] > left;
            if (!placed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::ostringstream seen;
        for (int n : p) seen << n << " ";
        EXPECT_TRUE(placed) << "the shell's popup and cursor (x y w h, x y w h): " << seen.str()
                            << "; the caret's left, top and bottom at " << left << "," << top << "," << bottom;
    }

    ChineseDictionary dict;
    xvfb::Server server{GetParam().desktop == OnX && std::string(GetParam().presenter) == "seamless"};
    std::unique_ptr<xvfb::Session> session;
    std::unique_ptr<xvfb::Compositor> compositor;
    xvfb::Views views{dict.work, 400};
    std::unique_ptr<xvfb::InputMethod> im;
    std::unique_ptr<xvfb::App> app;
    tvjson::Value last;
    bool ready = false;
    std::string focusSeen, focusBefore;
    std::string unchecked;   // what the desktop keeps the test from seeing, for a skip at the end
    int stageX = 0, stageY = 0;   // the nested compositor's window on the X server
};

// ---- pinyin: the composition, its candidates, the commit, the look-up -------------------------

class Pinyin : public Typing {};

TEST_P(Pinyin, TheCompositionShowsAtTheCaretAndItsCommitFindsTheEntries) {
    compose("pingguo");
    // ibus-libpinyin composes the characters (Simplified, shown as Big5 has them), fcitx5's
    // pinyin the syllables.
    std::string shown = GetParam().framework == xvfb::InputMethod::IBus ? "蘋果" : "ping guo";
    last = until([&](const tvjson::Value& d) { return composing(d) == shown; });
    EXPECT_EQ(composing(last), shown);
    EXPECT_EQ(textOf(last), "") << "the composition is not the field's text";
    expectCandidatesBelowTheCaret(last);

    app->key("space");
    // The commit and the composition's end come as two events: a view between them shows both.
    last = until([](const tvjson::Value& d) { return textOf(d) == "蘋果" && composing(d).empty(); });
    EXPECT_EQ(textOf(last), "蘋果");
    EXPECT_EQ(composing(last), "");
    EXPECT_FALSE(found(last, "蘋果")) << "the commit alone does not look up";

    app->key("Return");
    last = until([](const tvjson::Value& d) { return found(d, "蘋果"); });
    EXPECT_TRUE(found(last, "蘋果"));
    if (!unchecked.empty()) GTEST_SKIP() << "all else passed; unchecked: " << unchecked;
}

// Pinyin typed while the table window itself has the keyboard (its caption clicked): the
// composition has no place there, the rows stay as they were, and back in the field the next
// word is composed and found.
TEST_P(Pinyin, ComposedOverTheTableLeavesItsRowsAndTheFieldGoesOn) {
    if (native(GetParam().desktop))
        GTEST_SKIP() << "a native Wayland window's caption is not where this test can click it "
                        "(the compositor places the window, and weston's or GNOME's bar may cover it)";
    const tvjson::Value* table = tve2e::topLevel(last, "TARVOLEX");
    ASSERT_TRUE(table);
    tve2e::Row before = tve2e::rowOf(*table, 0);
    Box t = boxOf(*table);
    app->click(t.left + 120, t.top + 9);
    last = until([](const tvjson::Value& d) { return (*tve2e::topLevel(d, "TARVOLEX"))["active"].boolean; });
    ASSERT_TRUE((*tve2e::topLevel(last, "TARVOLEX"))["active"].boolean) << "the table was not activated";
    app->type("ni");
    app->key("Escape");
    last = until([](const tvjson::Value&) { return true; });
    ASSERT_TRUE(last.find("windows")) << "the program ended: " << app->errors();
    tve2e::Row after = tve2e::rowOf(*tve2e::topLevel(last, "TARVOLEX"), 0);
    EXPECT_EQ(after.english, before.english);
    EXPECT_EQ(after.chinese, before.chinese);

    Box f = boxOf(field(last));
    app->click(f.midX(), f.midY());
    last = until([](const tvjson::Value& d) { return field(d)["focus"].boolean; });
    compose("pingguo");
    std::string shown = GetParam().framework == xvfb::InputMethod::IBus ? "蘋果" : "ping guo";
    last = until([&](const tvjson::Value& d) { return composing(d) == shown; });
    app->key("space");
    last = until([](const tvjson::Value& d) { return textOf(d) == "蘋果" && composing(d).empty(); });
    app->key("Return");
    last = until([](const tvjson::Value& d) { return found(d, "蘋果"); });
    EXPECT_TRUE(found(last, "蘋果")) << app->errors();
}

TEST_P(Pinyin, SimplifiedIsLookedUpAsTraditionalAndWhatBig5LacksIsRefused) {
    // 以后 committed as ibus-libpinyin types it (Simplified) is 以後 in the field.
    compose("yihou");
    last = until([](const tvjson::Value& d) { return !composing(d).empty(); });
    app->key("space");
    last = until([](const tvjson::Value& d) { return textOf(d) == "以後"; });
    EXPECT_EQ(textOf(last), "以後");
    app->key("Return");
    last = until([](const tvjson::Value& d) { return found(d, "以後"); });
    EXPECT_TRUE(found(last, "以後"));

    // 𠀀 has no Big5 form: a beep, and the field stays as it was.
    if (GetParam().desktop == WestonWayland) {
        unchecked = "weston makes its keyboard map from the X server's layout names, not from the map "
                    "the test gives a key for 𠀀 in: no key types it there";
    } else {
        int beeps = last["beeps"].integer();
        app->type("\xf0\xa0\x80\x80");
        last = until([&](const tvjson::Value& d) { return d["beeps"].integer() > beeps; });
        EXPECT_EQ(last["beeps"].integer(), beeps + 1);
        EXPECT_EQ(textOf(last), "以後");
    }

    // 台北 is Traditional writing's too: it stays as typed, over the field's text selected.
    app->key("End");
    app->key("shift+Home");
    last = until([](const tvjson::Value& d) {
        return field(d)["selection"][0].integer() == 0 && field(d)["selection"][1].integer() == 4;
    });
    compose("taibei");
    last = until([](const tvjson::Value& d) { return !composing(d).empty(); });
    app->key("space");
    last = until([](const tvjson::Value& d) { return textOf(d) == "台北"; });
    EXPECT_EQ(textOf(last), "台北");
    app->key("Return");
    last = until([](const tvjson::Value& d) { return found(d, "台北"); });
    EXPECT_TRUE(found(last, "台北"));
    if (!unchecked.empty()) GTEST_SKIP() << "all else passed; unchecked: " << unchecked;
}

// ---- chewing: Enter commits, and Shift still works ------------------------------------------

class Chewing : public Typing {};

TEST_P(Chewing, EnterCommitsWithoutLookingUpAndShiftHomeSelects) {
    compose("su3cl3");   // 你好 on the standard zhuyin keyboard
    last = until([](const tvjson::Value& d) { return composing(d) == "你好"; });
    EXPECT_EQ(composing(last), "你好");
    EXPECT_EQ(textOf(last), "");
    // (Chewing shows candidates only when asked for them; pinyin's tests place them.)

    app->key("Return");
    last = until([](const tvjson::Value& d) { return textOf(d) == "你好" && composing(d).empty(); });
    EXPECT_EQ(textOf(last), "你好");
    EXPECT_EQ(composing(last), "");
    // The Enter went to the input method: nothing was looked up.
    last = until([](const tvjson::Value&) { return true; });
    EXPECT_FALSE(found(last, "你好"));

    app->key("shift+Home");
    last = until([](const tvjson::Value& d) {
        return field(d)["selection"][0].integer() == 0 && field(d)["selection"][1].integer() == 4;
    });
    EXPECT_EQ(field(last)["selection"][0].integer(), 0);
    EXPECT_EQ(field(last)["selection"][1].integer(), 4) << "both characters selected";

    app->key("Return");
    last = until([](const tvjson::Value& d) { return found(d, "你好"); });
    EXPECT_TRUE(found(last, "你好"));
}

const Setting kPinyin[] = {
    {xvfb::InputMethod::IBus, "libpinyin", "screen", 1},
    {xvfb::InputMethod::IBus, "libpinyin", "screen", 2},
    {xvfb::InputMethod::IBus, "libpinyin", "seamless", 2},
    {xvfb::InputMethod::Fcitx5, "pinyin", "screen", 1},
    {xvfb::InputMethod::Fcitx5, "pinyin", "seamless", 2},
};
const Setting kChewing[] = {
    {xvfb::InputMethod::IBus, "chewing", "seamless", 1},
    {xvfb::InputMethod::Fcitx5, "chewing", "screen", 1},
};

INSTANTIATE_TEST_SUITE_P(InputMethods, Pinyin, ::testing::ValuesIn(kPinyin), nameOf);
INSTANTIATE_TEST_SUITE_P(InputMethods, Chewing, ::testing::ValuesIn(kChewing), nameOf);

const Setting kWaylandPinyin[] = {
    {xvfb::InputMethod::IBus, "libpinyin", "screen", 1, GnomeWayland},
    {xvfb::InputMethod::IBus, "libpinyin", "screen", 2, GnomeWayland},
    {xvfb::InputMethod::IBus, "libpinyin", "screen", 1, GnomeXwayland},
    {xvfb::InputMethod::IBus, "libpinyin", "seamless", 2, GnomeXwayland},
    {xvfb::InputMethod::Fcitx5, "pinyin", "screen", 1, GnomeXwayland},
    {xvfb::InputMethod::IBus, "libpinyin", "screen", 1, WestonWayland},
    {xvfb::InputMethod::Fcitx5, "pinyin", "screen", 1, WestonXwayland},
};
const Setting kWaylandChewing[] = {
    {xvfb::InputMethod::IBus, "chewing", "screen", 1, GnomeWayland},
    {xvfb::InputMethod::IBus, "chewing", "seamless", 1, GnomeXwayland},
    {xvfb::InputMethod::Fcitx5, "chewing", "screen", 1, WestonWayland},
    {xvfb::InputMethod::IBus, "chewing", "screen", 1, MutterWayland},
};
INSTANTIATE_TEST_SUITE_P(Wayland, Pinyin, ::testing::ValuesIn(kWaylandPinyin), nameOf);
INSTANTIATE_TEST_SUITE_P(Wayland, Chewing, ::testing::ValuesIn(kWaylandChewing), nameOf);

}  // namespace
