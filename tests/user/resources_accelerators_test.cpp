// Accelerator tables: keys that become WM_COMMAND before a message is dispatched.
#include <gtest/gtest.h>

#include "dialog_testkit.h"

namespace {

// Queues key presses and checks which of them a loaded accelerator table turns into WM_COMMAND.
// The fixture registers the set below, makes a spy window and loads the table. The key tests then
// push keys and hand table and window to kit::pump, and commands() reads the resulting ids from
// what the window heard.
const w16res::Resources kAccel = {
    {}, {}, {}, {{"ksetup", {{FVIRTKEY, VK_F1, 102}, {FVIRTKEY | FCONTROL, 'Z', 201},
                             {FVIRTKEY | FALT, 'X', 109}, {0, 'q', 300}}}}};

struct Accelerators : ::testing::Test {
    HWND window = 0;
    HACCEL table = 0;
    void SetUp() override {
        w16test::freshRoot();
        w16res::registerResources(&kAccel);
        // With a system menu: Alt let go after Alt+X must not open it.
        window = kit::spyWindow();
        table = LoadAccelerators(w16::programInstance(), "KSETUP");
        ASSERT_NE(table, 0);
        kit::pump();
        // Messages from creating the window are drained by the pump above and forgotten here, so
        // that a test sees just what its own keys cause.
        kit::heard().clear();
    }
    std::vector<int> commands() {
        std::vector<int> ids;
        for (auto& h : kit::heardOf(WM_COMMAND)) {
            // The high word 1 marks an accelerator; a menu choice carries 0 there.
            EXPECT_EQ(h.lParam, MAKELPARAM(0, 1)) << "an accelerator's command says so";
            ids.push_back(h.wParam);
        }
        return ids;
    }
};

TEST_F(Accelerators, F1SendsCommand102ToTheGivenWindow) {
    kit::press(VK_F1);
    kit::pump(0, nullptr, table, window);
    EXPECT_EQ(commands(), std::vector<int>{102});
    EXPECT_TRUE(kit::heardOf(WM_KEYDOWN).empty()) << "the key was taken, not dispatched";
}

// Z alone gives nothing because its entry wants FCONTROL, and Shift+F1 nothing because the F1
// entry lacks FSHIFT. The q entry has no FVIRTKEY, so it is matched by the typed character.
TEST_F(Accelerators, ModifiersMustMatchTheEntry) {
    struct Case {
        const char* name;
        void (*keys)();
        std::vector<int> expected;
    } cases[] = {
        {"Ctrl+Z", [] { kit::keyDown(VK_CONTROL, w16host::ModCtrl); kit::press('Z', w16host::ModCtrl); kit::keyUp(VK_CONTROL); }, {201}},
        {"Z alone", [] { kit::type('z'); }, {}},
        {"Shift+F1", [] { kit::pressShift(VK_F1); }, {}},
        {"Alt+X", [] { kit::altChord('x'); }, {109}},
        {"q typed", [] { kit::type('q'); }, {300}},
    };
    for (const Case& c : cases) {
        kit::heard().clear();
        c.keys();
        // Should a menu open, these close it rather than leave the test waiting.
        kit::press(VK_ESCAPE);
        kit::press(VK_ESCAPE);
        kit::pump(0, nullptr, table, window);
        EXPECT_EQ(commands(), c.expected) << c.name;
        EXPECT_TRUE(kit::heardOf(WM_INITMENU).empty()) << c.name << " opened a menu";
    }
}

TEST_F(Accelerators, LoadingTwiceGivesOneTableAndAMissingNameNone) {
    EXPECT_EQ(LoadAccelerators(w16::programInstance(), "ksetup"), table);
    EXPECT_EQ(LoadAccelerators(w16::programInstance(), "other"), 0);
    // The table does hold F1, so the zeros below come from the null table and the null window
    // alone.
    MSG m{window, WM_KEYDOWN, VK_F1, 0};
    EXPECT_EQ(TranslateAccelerator(window, 0, &m), 0);
    EXPECT_EQ(TranslateAccelerator(0, table, &m), 0);
}

}  // namespace
