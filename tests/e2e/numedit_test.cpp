// numedit, the platform's program that subclasses an edit control through GWL_WNDPROC as a
// Win16 program does, used as a person uses it: typed letters never reach the field, digits
// do, Backspace still edits (passed on with CallWindowProc), and Enter, which a plain edit
// ignores, shows the number; closed, it ends cleanly with the field's own procedure back.
#include <gtest/gtest.h>

#include "program_support.h"

namespace {

using namespace e2e;

constexpr int kField = 11, kResult = 12;

struct NumEdit : Workspace {
    Exit run(const std::vector<std::string>& script) {
        std::string text;
        for (const std::string& line : script) text += line + "\n";
        w16test::writeFile(path("run.script"), text);
        std::vector<std::string> env = programEnvironment(root);
        env.push_back("W16_SCRIPT=" + path("run.script"));
        env.push_back("W16_SCRIPT_LOG=" + path("run.log"));
        return wait(spawnProgram(std::string(W16_BIN_DIR) + "/numedit", work, env,
                                 path("run.stderr")));
    }
    const tvjson::Value& window(const tvjson::Value& d) {
        const tvjson::Value* w = topLevel(d, "numedit");
        if (!w) throw std::runtime_error("no numedit window in the dump");
        return *w;
    }
};

TEST(NumEditProgram, TheSubclassedFieldTakesDigitsOnlyAndAnswersEnter) {
    NumEdit p;
    Exit e = p.run({"type 4x2-y", "dump " + p.path("typed.json"), "key BackSpace", "type 7",
                    "key Return", "dump " + p.path("entered.json"), "type 5",
                    "dump " + p.path("more.json"), "close"});
    ASSERT_TRUE(e.exited) << w16test::readFile(p.path("run.stderr"));
    EXPECT_EQ(e.code, 0) << w16test::readFile(p.path("run.stderr"));

    tvjson::Value typed = p.dump("typed.json");
    EXPECT_EQ(textOf(p.window(typed), kField), "42") << "letters and signs are filtered out";
    EXPECT_EQ(textOf(p.window(typed), kResult), "");

    tvjson::Value entered = p.dump("entered.json");
    EXPECT_EQ(textOf(p.window(entered), kField), "47") << "Backspace reaches the edit";
    EXPECT_EQ(textOf(p.window(entered), kResult), "The number is 47.");

    tvjson::Value more = p.dump("more.json");
    EXPECT_EQ(textOf(p.window(more), kField), "475") << "the field goes on working";
}

}  // namespace
