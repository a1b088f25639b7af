// Two tarvolex started at the same moment, or one a little after the other while the first is
// still starting: exactly one runs, the other ends with 0 at once, again and again.
#include <gtest/gtest.h>

#include "tarvolex_support.h"

using namespace tve2e;

namespace {

const DataFiles kData = {{"general", {"apple#蘋果", "tea#茶"}}};

// Each round starts two processes on the one root, waits for either to end, checks the other
// through its script's files, then releases it so the next round begins with none running.
TEST(Faults, TwoStartsAtOnceLeaveExactlyOneRunning) {
    Program program(kData);
    int round = 0;
    for (int delayMs : {0, 0, 0, 1, 3, 10, 30, 100}) {
        SCOPED_TRACE("round " + std::to_string(round) + ", the second " + std::to_string(delayMs) +
                     " ms after the first");
        // Rounds share one folder, so the number keeps names apart (a0, b0, stop0, then a1, b1,
        // stop1); a leftover stop0 would otherwise release the next round's program at once.
        std::string r = std::to_string(round++), stop = "stop" + r;
        // The .up file proves that a start got as far as running its script; the wait then holds
        // it open until the test has made its checks.
        auto script = [&](const std::string& name) {
            return std::vector<std::string>{"touch " + name + ".up", "wait-file " + stop,
                                            "dump " + name + ".json", "close"};
        };
        std::string a = "a" + r, b = "b" + r;
        pid_t pa = program.start(script(a), a);
        if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        pid_t pb = program.start(script(b), b);

        // One of them ends by itself; the other runs on.
        pid_t ended = -1;
        int status = 0;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ended <= 0 && std::chrono::steady_clock::now() < until) {
            // Either start may be the one that gives way, so both are polled without blocking.
            // Once one is reaped, the guard keeps the other from being reaped too and overwriting
            // status.
            for (pid_t p : {pa, pb})
                if (ended <= 0 && waitpid(p, &status, WNOHANG) == p) ended = p;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_GT(ended, 0) << "neither start ended by itself";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        pid_t survivor = ended == pa ? pb : pa;
        const std::string& runs = ended == pa ? b : a;
        const std::string& gave = ended == pa ? a : b;
        ASSERT_TRUE(Program::waitForFile(program.path(runs + ".up"), 20000)) << runs << " does not run";
        // With WNOHANG, 0 means the child still runs; its pid would mean it has ended.
        EXPECT_EQ(waitpid(survivor, nullptr, WNOHANG), 0) << "both ended";
        EXPECT_FALSE(fs::exists(program.path(gave + ".up"))) << "both ran their scripts";

        w16test::writeFile(program.path(stop), "");
        Exit exit = Program::wait(survivor);
        ASSERT_TRUE(exit.exited);
        EXPECT_EQ(exit.code, 0);
        tvjson::Value d = program.dump(runs + ".json");
        int tables = 0, panels = 0;
        for (const tvjson::Value& w : d["windows"].items) {
            // Each comparison adds 0 or 1, so these count the survivor's windows by class.
            tables += w["class"].text == "TARVOLEX";
            panels += w["class"].text == "tvDict";
        }
        EXPECT_EQ(tables, 1);
        EXPECT_EQ(panels, 1);
        EXPECT_TRUE(program.boxes().empty());
    }
}

}  // namespace
