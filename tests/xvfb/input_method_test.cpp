// Chinese typed into tarvolex's phrase field as a person types it, through the input methods
// Debian has (ibus with libpinyin and chewing, fcitx5 with pinyin and chewing), real keys from
// xdotool on an X server of the test's own: the composition shows at the caret before the
// commit, the candidate window lies just below the caret, the commit is the field's text, and
// what Big5 cannot hold is refused with a beep.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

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

struct Setting {
    xvfb::InputMethod::Framework framework;
    const char* engine;
    const char* presenter;   // "screen" or "seamless"
    int scale;
};
// Printed by its engine and presenter: a test's full name must not hold addresses, which
// change each build.
void PrintTo(const Setting& s, std::ostream* os) { *os << s.engine << " " << s.presenter << " x" << s.scale; }

std::string nameOf(const ::testing::TestParamInfo<Setting>& info) {
    const Setting& s = info.param;
    return std::string(s.framework == xvfb::InputMethod::IBus ? "ibus_" : "fcitx5_") + s.engine +
           "_" + s.presenter + "_x" + std::to_string(s.scale);
}

class Typing : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override {
        const Setting& s = GetParam();
        if (!server.ok()) GTEST_SKIP() << "no X display for the test: " << server.whyNot();
        im = std::make_unique<xvfb::InputMethod>(server, s.framework, s.engine);
        if (!im->ok()) GTEST_SKIP() << "no input method: " << im->whyNot();
        std::string before = im->focus();
        std::vector<std::string> env = im->environment();
        env.push_back("W16_PRESENTER=" + std::string(s.presenter));
        env.push_back("W16_SCALE=" + std::to_string(s.scale));
        env.push_back("W16_SCRIPT=" + views.script());
        app = std::make_unique<xvfb::App>(server, dict.folder + "/tarvolex", dict.folder, dict.root, env);
        if (std::string(s.presenter) == "seamless") app->seamless(s.scale);
        else ASSERT_TRUE(app->findWindow("TARVOLEX")) << app->errors();
        last = until([](const tvjson::Value& d) { return tve2e::topLevel(d, "tvDict") != nullptr; });
        ASSERT_TRUE(tve2e::topLevel(last, "tvDict")) << "no panel: " << app->errors();
        if (std::string(s.presenter) == "seamless") {
            // The panel's host window is there before a click can reach the field.
            xvfb::HostWindow panel;
            ASSERT_TRUE(server.waitForWindow(app->pid(), (*tve2e::topLevel(last, "tvDict"))["text"].text, panel));
        }
        Box f = boxOf(field(last));
        app->click(f.midX(), f.midY());
        last = until([](const tvjson::Value& d) { return field(d)["focus"].boolean; });
        ASSERT_TRUE(field(last)["focus"].boolean) << "the click did not focus the field";
        // As a person waits for the input method's indicator before typing.
        ready = im->waitForProgram(before);
        focusSeen = im->focus();
        focusBefore = before;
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

    ChineseDictionary dict;
    xvfb::Server server{std::string(GetParam().presenter) == "seamless"};
    xvfb::Views views{dict.work, 400};
    std::unique_ptr<xvfb::InputMethod> im;
    std::unique_ptr<xvfb::App> app;
    tvjson::Value last;
    bool ready = false;
    std::string focusSeen, focusBefore;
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
    last = until([](const tvjson::Value& d) { return textOf(d) == "蘋果"; });
    EXPECT_EQ(textOf(last), "蘋果");
    EXPECT_EQ(composing(last), "");
    EXPECT_FALSE(found(last, "蘋果")) << "the commit alone does not look up";

    app->key("Return");
    last = until([](const tvjson::Value& d) { return found(d, "蘋果"); });
    EXPECT_TRUE(found(last, "蘋果"));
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
    int beeps = last["beeps"].integer();
    app->type("\xf0\xa0\x80\x80");
    last = until([&](const tvjson::Value& d) { return d["beeps"].integer() > beeps; });
    EXPECT_EQ(last["beeps"].integer(), beeps + 1);
    EXPECT_EQ(textOf(last), "以後");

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
    last = until([](const tvjson::Value& d) { return textOf(d) == "你好"; });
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

}  // namespace
