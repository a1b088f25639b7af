// The automation script, run as the window system runs it: one step per idle call, its input
// read back from the host's queue.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "event_text.h"
#include "testroot.h"

using namespace w16host;

namespace {

// Gives each test a fresh root with a folder for its script, log and output. A test first installs
// any hooks and calls useScript, then calls idle() once per expected step; as idle() empties the
// host's queue, its result holds that step's input alone. Lines that don't parse take no idle call
// of their own, so a test counts only the valid ones.
struct ScriptFixture : ::testing::Test {
    std::string folder;
    void SetUp() override {
        folder = w16test::freshRoot() + "/script";
        mkdir(folder.c_str(), 0755);
    }
    // Writes the script and points W16_SCRIPT (and the log) at it.
    void useScript(const std::string& text) {
        // Both paths are absolute, so they hold even when a test changes the working folder.
        w16test::writeFile(folder + "/steps.txt", text);
        setenv("W16_SCRIPT", (folder + "/steps.txt").c_str(), 1);
        setenv("W16_SCRIPT_LOG", (folder + "/log.txt").c_str(), 1);
    }
    // One idle call: whether it said input came, and the input.
    std::string idle(bool* gaveInput = nullptr) {
        // The step has to run before the queue is drained. Its return value is kept apart from the
        // text because a step such as touch succeeds without giving input.
        bool gave = automationIdle();
        if (gaveInput) *gaveInput = gave;
        return hosttest::drainQueue();
    }
    bool exists(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
};

struct Case {
    const char* line;
    const char* events;   // what the step puts in the queue; null: the line is an error
};

// Some rules the rows pin down: modifiers go up in the reverse of the order they went down, and
// each one's own down event already includes it while its up event no longer does. Keys held with
// Ctrl or Alt give no text event. In "ctrl++" the last plus is the key, and it brings its own
// Shift. A drag moves in four equal parts, so 0,0 to 100,40 passes 25,10 first. Points must lie on
// the screen: 639,479 passes and x = 640 is an error.
const Case kCases[] = {
    {"# a comment", ""},   // (comments and blank lines are no steps: see below)
    {"type Ab", "down:SHIFT/S down:A/S text:A/S up:A/S up:SHIFT down:B text:b up:B"},
    {"type  x!", "down:SPACE text:  up:SPACE down:X text:x up:X "
                 "down:SHIFT/S down:1/S text:!/S up:1/S up:SHIFT"},
    {"type a\"/", "down:A text:a up:A down:SHIFT/S down:0xDE/S text:\"/S up:0xDE/S up:SHIFT "
                  "down:0xBF text:/ up:0xBF"},
    // 中文 as one commit of an input method, between two typed letters.
    {"type z\xe4\xb8\xad\xe6\x96\x87z",
     "down:Z text:z up:Z text:\xe4\xb8\xad\xe6\x96\x87 down:Z text:z up:Z"},
    {"key Return", "down:RETURN up:RETURN"},
    {"key shift+Tab", "down:SHIFT/S down:TAB/S up:TAB/S up:SHIFT"},
    {"key alt+F4", "down:ALT/A down:0x73/A up:0x73/A up:ALT"},
    {"key ctrl+c", "down:CTRL/C down:C/C up:C/C up:CTRL"},
    {"key CTRL+SHIFT+home", "down:CTRL/C down:SHIFT/SC down:0x24/SC up:0x24/SC up:SHIFT/C up:CTRL"},
    {"key space", "down:SPACE text:  up:SPACE"},
    {"key alt+s", "down:ALT/A down:S/A up:S/A up:ALT"},
    {"key Down Escape", "down:0x28 up:0x28 down:ESC up:ESC"},
    {"key a shift+a ?", "down:A text:a up:A down:SHIFT/S down:A/S text:A/S up:A/S up:SHIFT "
                        "down:SHIFT/S down:0xBF/S text:?/S up:0xBF/S up:SHIFT"},
    {"key ctrl++", "down:CTRL/C down:SHIFT/SC down:0xBB/SC up:0xBB/SC up:SHIFT/C up:CTRL"},
    {"key F12 PageUp Next Del Ins BackSpace",
     "down:0x7B up:0x7B down:0x21 up:0x21 down:0x22 up:0x22 down:0x2E up:0x2E down:0x2D up:0x2D "
     "down:BACK up:BACK"},
    {"click 10 20", "move:10,20 press1:10,20 release1:10,20"},
    {"rclick 639 479", "move:639,479 press2:639,479 release2:639,479"},
    {"dblclick 5 6", "move:5,6 press1:5,6 release1:5,6 press1:5,6 release1:5,6"},
    {"mousedown 1 2", "move:1,2 press1:1,2"},
    {"mouseup 3 4", "move:3,4 release1:3,4"},
    {"move 7 8", "move:7,8"},
    {"drag 0 0 100 40", "move:0,0 press1:0,0 move:25,10 move:50,20 move:75,30 move:100,40 "
                        "release1:100,40"},
    {"close", "close"},
    {"wait-idle", ""},
    {"wait", ""},
    {"sleep 0", ""},
    // Errors: each is reported and left out, and the script goes on.
    {"frobnicate 1", nullptr},
    {"click 10", nullptr},
    {"click 640 0", nullptr},
    {"click -1 0", nullptr},
    {"click 1x 2", nullptr},
    {"sleep soon", nullptr},
    {"key", nullptr},
    {"key ctrl+Frob", nullptr},
    {"key a+b", nullptr},
    {"key F13", nullptr},
    {"touch", nullptr},
    {"exit 300", nullptr},
    {"wait now", nullptr},
    {"snap", nullptr},
    // A first word that is not a number names a class; it needs exactly one id after it.
    {"click Button", nullptr},
    {"click Button 1 2", nullptr},
    {"click Button one", nullptr},
    {"click edit 70000", nullptr},
    {"click edit -40000", nullptr},
    {"type done", "down:D text:d up:D down:O text:o up:O down:N text:n up:N down:E text:e up:E"},
};

}  // namespace

// Runs the whole table as a single script, so a bad line must also leave the lines after it
// working. The CR LF endings check that the carriage return doesn't become part of a step.
TEST_F(ScriptFixture, EachLineGivesItsInputOrIsReported) {
    std::string script = "\n   \n";   // blank lines first: line numbers count them
    for (const Case& c : kCases) script += std::string(c.line) + "\r\n";
    useScript(script);

    ::testing::internal::CaptureStderr();
    std::vector<std::string> steps;
    // A wake time of -1 means the script is over. The guard ends the loop after 200 calls if that
    // never comes, so a stuck script fails the checks below instead of hanging.
    for (int guard = 0; guard < 200 && automationWakeTime() != -1; ++guard) steps.push_back(idle());
    std::string errors = ::testing::internal::GetCapturedStderr();

    // The last idle call only ends the script.
    ASSERT_FALSE(steps.empty());
    // This extra call has to be removed, or the count at the end would be one too high.
    EXPECT_EQ(steps.back(), "");
    steps.pop_back();
    size_t next = 0;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        std::string lineTag = "line " + std::to_string(i + 3) + ":";
        if (!c.events) {
            EXPECT_NE(errors.find(lineTag), std::string::npos) << c.line << "\n" << errors;
            continue;
        }
        EXPECT_EQ(errors.find(lineTag), std::string::npos) << c.line << "\n" << errors;
        // A comment must raise no error, but it has no entry in steps to compare with, so next
        // stays where it is.
        if (c.line[0] == '#') continue;
        ASSERT_LT(next, steps.size()) << c.line;
        EXPECT_EQ(steps[next], c.events) << c.line;
        ++next;
    }
    // Catches surplus steps, for instance a rejected line that used up an idle call of its own.
    EXPECT_EQ(next, steps.size());
}

TEST_F(ScriptFixture, LogsEachStepAndTheEndThenDoesNothingMore) {
    useScript("# start\nkey Tab\nbogus\n\ntouch made\n");
    bool gave = false;
    EXPECT_EQ(idle(&gave), "down:TAB up:TAB");
    EXPECT_TRUE(gave);
    EXPECT_EQ(w16test::readFile(folder + "/log.txt"), "2: key Tab\n");
    EXPECT_EQ(idle(&gave), "");
    EXPECT_FALSE(gave);
    EXPECT_EQ(idle(), "");
    EXPECT_EQ(w16test::readFile(folder + "/log.txt"), "2: key Tab\n5: touch made\nend\n");
    // Once the script has ended, further idle calls must neither give input nor write "end" again.
    EXPECT_EQ(automationWakeTime(), -1);
    EXPECT_FALSE(automationIdle());
    EXPECT_EQ(w16test::readFile(folder + "/log.txt"), "2: key Tab\n5: touch made\nend\n");
}

TEST_F(ScriptFixture, RelativePathsAreTakenFromTheStartingFolder) {
    ASSERT_EQ(chdir(folder.c_str()), 0);
    useScript("touch signal\n");
    // Replaces the absolute path set by useScript with a bare name, which can be found only
    // through the working folder chosen above. The log path stays absolute.
    setenv("W16_SCRIPT", "steps.txt", 1);
    idle();
    ASSERT_EQ(chdir("/"), 0);   // the program's own chdir does not move the script's files
    EXPECT_TRUE(exists(folder + "/signal"));
}

// The hooks record every question in asked, which shows both what the script passes on and which
// lines never reach a hook. A control that isn't found uses up an idle call, gives no input and is
// reported.
TEST_F(ScriptFixture, ClicksOnControlsFoundByTheWindowSystem) {
    std::vector<std::string> asked;
    AutomationHooks hooks;
    hooks.findControl = [&](int id, const std::string& text, int& x, int& y) {
        asked.push_back(std::to_string(id) + "/" + text);
        if (id == 7) { x = 100; y = 50; return true; }
        // A search by text arrives with id -1, and a search by id with empty text, so one hook
        // serves both commands.
        if (id < 0 && text == "\xe7\xa2\xba\xe5\xae\x9a") { x = 30; y = 40; return true; }   // 確定
        return false;
    };
    // The class name arrives as the script spells it ("edit" stays in lower case), and -1 is
    // accepted as an id.
    hooks.findControlOfClass = [&](const std::string& cls, int id, int& x, int& y) {
        asked.push_back(cls + "#" + std::to_string(id));
        if (cls == "BUTTON" && id == 1) { x = 200; y = 90; return true; }
        return false;
    };
    setAutomationHooks(hooks);
    useScript("click-id 7\nclick-id 8\nclick-text \xe7\xa2\xba\xe5\xae\x9a\nclick-text Cancel\n"
              "click-id seven\nclick BUTTON 1\nclick edit 3\nclick static -1\n");
    ::testing::internal::CaptureStderr();
    bool gave = false;
    EXPECT_EQ(idle(&gave), "move:100,50 press1:100,50 release1:100,50");
    EXPECT_TRUE(gave);
    EXPECT_EQ(idle(&gave), "");
    EXPECT_FALSE(gave);
    EXPECT_EQ(idle(), "move:30,40 press1:30,40 release1:30,40");
    EXPECT_EQ(idle(), "");
    EXPECT_EQ(idle(&gave), "move:200,90 press1:200,90 release1:200,90");
    EXPECT_TRUE(gave);
    EXPECT_EQ(idle(&gave), "");
    EXPECT_FALSE(gave);
    EXPECT_EQ(idle(), "");
    std::string errors = ::testing::internal::GetCapturedStderr();
    // No entry for "seven": an id that is not a number is refused before any hook is asked.
    EXPECT_EQ(asked, (std::vector<std::string>{"7/", "8/", "-1/\xe7\xa2\xba\xe5\xae\x9a", "-1/Cancel",
                                               "BUTTON#1", "edit#3", "static#-1"}));
    EXPECT_NE(errors.find("line 2:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("line 4:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("line 5:"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("line 6:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("line 7:"), std::string::npos) << errors;
}

TEST_F(ScriptFixture, DumpSnapshotAndClipboardGoThroughTheirHooks) {
    std::string clip;
    AutomationHooks hooks;
    hooks.dumpTree = [] { return std::string("{\"windows\":[]}"); };
    hooks.setClipboard = [&](const std::string& utf8) { clip = utf8; };
    setAutomationHooks(hooks);
    Surface& s = screen();
    // The pixel at x 5, y 3 has to be set before the first idle call so that both snapshots
    // contain it. Its three colour bytes all differ, so swapped channels would show up in the
    // check at the end.
    s.row(3)[5] = 0x123456;
    useScript("dump tree.json\nsnapshot " + folder + "/shot.png\nclipboard apple \xe8\x98\x8b\n"
              "snap also.png\nclipboard-file copied.txt\nclipboard-file missing.txt\n");
    w16test::writeFile(folder + "/copied.txt", "apple pie\r\n");
    // The bare file names in the script are looked up from here, so this must come before the
    // first idle call.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    idle();
    EXPECT_EQ(w16test::readFile(folder + "/tree.json"), "{\"windows\":[]}");
    idle();
    idle();
    idle();
    EXPECT_EQ(w16test::readFile(folder + "/also.png"), w16test::readFile(folder + "/shot.png"))
        << "snap is snapshot";
    EXPECT_EQ(clip, "apple \xe8\x98\x8b");   // headless: the window system's clipboard
    idle();
    EXPECT_EQ(clip, "apple pie\r\n");   // a file's text, its line end kept
    ::testing::internal::CaptureStderr();
    idle();
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("line 6:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("cannot read missing.txt"), std::string::npos) << errors;
    // A failed read leaves the clipboard with the text of the step before.
    EXPECT_EQ(clip, "apple pie\r\n");

    // The snapshot is the screen, pixel for pixel.
    png_image image = {};
    // libpng's simplified reader requires the version to be filled in before the read begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (folder + "/shot.png").c_str()));
    EXPECT_EQ((int)image.width, s.width);
    EXPECT_EQ((int)image.height, s.height);
    // The format must be chosen before the buffer is made, because PNG_IMAGE_SIZE works out the
    // byte count from it. RGB takes three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    // Rows are packed without padding, so the offset is row times width plus column, times three.
    // On a screen 640 wide that is (3 * 640 + 5) * 3 = 5775.
    const unsigned char* px = &rgb[(3 * s.width + 5) * 3];
    EXPECT_EQ(px[0], 0x12);
    EXPECT_EQ(px[1], 0x34);
    EXPECT_EQ(px[2], 0x56);
}

// Real time passes here, so the checks allow for a slow machine: the step after the sleep may
// legitimately run on either of two idle calls.
TEST_F(ScriptFixture, SleepAndWaitFileHoldTheNextStepBack) {
    useScript("sleep 150\nkey a\nwait-file " + folder + "/go\nkey b\n");
    // The ticks read on both sides of the call bracket the moment the sleep began, so the wake
    // time must lie between before + 150 and after + 150, give or take a tick.
    long before = (long)GetTickCount();
    EXPECT_EQ(idle(), "");   // the sleep starts
    long after = (long)GetTickCount();
    long wake = automationWakeTime();
    EXPECT_GE(wake, before + 149);   // a tick of rounding either way
    EXPECT_LE(wake, after + 151);
    // Too soon: whatever the machine's load, a step that ended before the wake time held back.
    std::string early = idle();
    // The clock is read after the idle call. If the wake time is still ahead now, it was ahead
    // during the call too, and the key must have been held back.
    if ((long)GetTickCount() + 2 < wake) {
        EXPECT_EQ(early, "");
    }
    if (!early.empty()) {
        EXPECT_EQ(early, "down:A text:a up:A");
    }
    while ((long)GetTickCount() <= wake + 1)   // the wake time is whole milliseconds, cut down
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // If the key has already come, another idle call here would start wait-file early and put the
    // checks below one step out.
    if (early.empty()) {
        EXPECT_EQ(idle(), "down:A text:a up:A");
    }

    EXPECT_EQ(idle(), "");   // starts waiting for the file
    // While waiting for a file the script still gives a wake time in the future, so that the
    // window system comes back to look again.
    EXPECT_GT(automationWakeTime(), (long)GetTickCount());
    EXPECT_EQ(idle(), "");
    w16test::writeFile(folder + "/go", "");
    // An empty file is enough, and the call that finds it also runs the next step.
    EXPECT_EQ(idle(), "down:B text:b up:B");
}

// EXPECT_EXIT runs the block in a child process, so the exit step ends that child and not the test
// run. Five idle calls are more than the three steps need; status 99 would mean that exit did not
// stop the process.
TEST_F(ScriptFixture, ExitEndsTheProcessWithItsCode) {
    useScript("touch " + folder + "/before\nexit 7\ntouch " + folder + "/after\n");
    EXPECT_EXIT(
        {
            for (int i = 0; i < 5; ++i) automationIdle();
            _exit(99);
        },
        ::testing::ExitedWithCode(7), "");
    // The files are how the parent sees the child's progress: the step before exit ran and the one
    // after it did not.
    EXPECT_TRUE(exists(folder + "/before"));
    EXPECT_FALSE(exists(folder + "/after"));
}

// With W16_SCRIPT unset the wake time is -1, the same answer a finished script gives.
TEST_F(ScriptFixture, NoScriptMeansNothingToDo) {
    unsetenv("W16_SCRIPT");
    EXPECT_EQ(automationWakeTime(), -1);
    EXPECT_FALSE(automationIdle());
    EXPECT_EQ(hosttest::drainQueue(), "");
}

TEST_F(ScriptFixture, AMissingScriptIsReported) {
    // Set directly, without useScript, so that no file exists at that path. The idle call reports
    // no input, and the message has to name the file.
    setenv("W16_SCRIPT", (folder + "/nowhere.txt").c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(automationIdle());
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("nowhere.txt"), std::string::npos) << errors;
}
