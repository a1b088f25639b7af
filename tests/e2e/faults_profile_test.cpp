// Faults around WIN.INI, with tarvolex as a person runs it: a profile that is damaged, and one
// that another program holds locked while the panel keeps its settings on closing. Either way
// the program goes on, and nothing of the profile is lost or half-written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <regex>

#include "kernel/kernel_internal.h"
#include "tarvolex_support.h"
#include "windows.h"

using namespace tve2e;

namespace {

const DataFiles kData = {{"general", {"apple#蘋果", "tea#茶"}}};

std::string winIni() { return w16test::driveC() + "/WINDOWS/WIN.INI"; }

// The lines of a file without their ends (LF, or CR LF).
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < bytes.size();) {
        size_t nl = bytes.find('\n', start);
        std::string line = bytes.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (nl != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = nl == std::string::npos ? bytes.size() : nl + 1;
    }
    return lines;
}

// The profile's lines as they were before the panel kept its settings: the lines less those the
// panel owns (its eight keys in [tvlook]; the section's heading and the blank line before it
// when the panel made it).
std::vector<std::string> withoutPanelLines(const std::string& bytes, bool panelMadeTheSection) {
    static const std::regex key("(enable|ontop|corner|cnumber|tvx|tvy|tvxl|tvyl)=-?[0-9]+");
    std::vector<std::string> kept;
    std::string section;
    for (const std::string& line : linesOf(bytes)) {
        if (!line.empty() && line[0] == '[' && line.find(']') != std::string::npos)
            section = line.substr(1, line.find(']') - 1);
        if (section != "tvlook") {
            kept.push_back(line);
        } else if (panelMadeTheSection && line == "[tvlook]") {
            if (!kept.empty() && kept.back().empty()) kept.pop_back();
        } else if (!std::regex_match(line, key)) {
            kept.push_back(line);
        }
    }
    return kept;
}

void expectPanelSettings(const std::vector<int>& values) {
    const char* keys[] = {"enable", "ontop", "corner", "cnumber", "tvx", "tvy", "tvxl", "tvyl"};
    for (int i = 0; i < 8; i++) EXPECT_EQ((int)GetProfileInt("tvlook", keys[i], -1), values[i]) << keys[i];
}

// The defaults, and the panel's first place: just large enough for its controls, in the lower
// right corner of the table window (10, 10, 620 x 450), 24 pixels in.
const std::vector<int> kDefaults = {1, 1, 0, 0, 343, 338, 263, 98};
const std::vector<int> kFirstPlace = {343, 338, 606, 436};

// ---- a damaged WIN.INI -------------------------------------------------------------------------

struct Damage {
    const char* name;
    std::string (*make)();
    bool hasPanelSection;
};

std::string garbage(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, 0);
    for (char& c : bytes) c = (char)random();
    return bytes;
}

const Damage kDamages[] = {
    {"BinaryGarbage", [] { return garbage(20000, 1); }, false},
    {"GarbageBetweenSections",
     [] { return "[windows]\r\nload=\r\n" + garbage(5000, 2) + "\r\n[fonts]\r\nArial=ARIAL.FOT\r\n"; },
     false},
    {"LinesWithoutEquals",
     [] {
         return std::string("[windows]\r\nload\r\nrun = \r\nno equals sign here\r\n=\r\n") +
                "[tvlook]\r\ntvx 330\r\ntvy\r\n= 20\r\ntvxl:300\r\n[tvlook\r\n\r\n[desktop]\r\nPattern=(None)\r\n";
     },
     true},
    {"HugeLines",
     [] {
         return "[windows]\r\n" + std::string(3 << 20, 'x') + "\r\nload=" + std::string(70000, 'y') +
                "\r\n[tvlook]\r\n" + std::string(1 << 20, 'z') + "\r\n";
     },
     true},
    {"NoLineEndAtTheEnd", [] { return std::string("[windows]\r\nload=\r\n[fonts]"); }, false},
    {"UnixLineEnds", [] { return std::string("[windows]\nload=\nrun=\n\n[fonts]\nArial=ARIAL.FOT\n"); }, false},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedProfile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedProfile, ThePanelStartsWithDefaultsAndKeepsTheRestOfTheFileOnClosing) {
    Program program(kData);
    const std::string before = GetParam().make();
    w16test::writeFile(winIni(), before);
    Exit exit = program.run({"dump opened.json", "close"});
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    EXPECT_TRUE(program.boxes().empty());
    tvjson::Value opened = program.dump("opened.json");
    const tvjson::Value* panel = topLevel(opened, "tvDict");
    ASSERT_TRUE(panel);
    EXPECT_EQ(rectOf(*panel), kFirstPlace);

    expectPanelSettings(kDefaults);
    std::string after = w16test::readFile(winIni());
    // Every other line is kept byte for byte; the kernel writes every line end as CR LF.
    EXPECT_TRUE(withoutPanelLines(after, !GetParam().hasPanelSection) == linesOf(before))
        << "the other lines of WIN.INI changed (" << before.size() << " bytes before, "
        << after.size() << " after)";
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedProfile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- WIN.INI locked by another program ---------------------------------------------------------

const char kOtherContent[] = "[windows]\r\nload=\r\nrun=\r\n\r\n[fonts]\r\nArial=ARIAL.FOT\r\n";

// The program closes its panel while the profile's lock is held: it waits, and WIN.INI stays
// exactly as it was while it waits.
pid_t closeWhileLocked(Program& program) {
    w16test::writeFile(winIni(), kOtherContent);
    pid_t pid = program.start({"touch closing", "close"});
    EXPECT_TRUE(Program::waitForFile(program.path("closing")));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the program did not wait for the lock";
    EXPECT_EQ(w16test::readFile(winIni()), kOtherContent);
    return pid;
}

TEST(Faults, ALockedProfileIsWrittenOnceItsHolderLetsGoWithBothChangesKept) {
    Program program(kData);
    pid_t pid;
    {
        w16::HostLock held(w16::lockPathFor(winIni()));
        pid = closeWhileLocked(program);
        // The holder changes the profile as every writer does, under the lock.
        std::vector<std::string> lines = w16::iniReadLines(winIni());
        w16::iniSet(lines, "holder", "wrote", "yes");
        ASSERT_TRUE(w16::iniReplaceFile(winIni(), lines));
    }
    Exit exit = Program::wait(pid, 10000);
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    expectPanelSettings(kDefaults);
    char wrote[8];
    GetProfileString("holder", "wrote", "", wrote, sizeof wrote);
    EXPECT_STREQ(wrote, "yes");
    std::string after = w16test::readFile(winIni());
    EXPECT_EQ(after.find(kOtherContent), 0u);
}

TEST(Faults, ALockedProfileIsWrittenOnceItsHolderIsKilled) {
    Program program(kData);
    std::string ready = program.path("holding");
    pid_t holder = fork();
    if (holder == 0) {
        w16::HostLock held(w16::lockPathFor(winIni()));
        w16test::writeFile(ready, "");
        for (;;) pause();
    }
    ASSERT_TRUE(Program::waitForFile(ready));
    pid_t pid = closeWhileLocked(program);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    Exit exit = Program::wait(pid, 10000);
    ASSERT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    expectPanelSettings(kDefaults);
    EXPECT_EQ(withoutPanelLines(w16test::readFile(winIni()), true), linesOf(kOtherContent));
}

}  // namespace

namespace {

// ---- a profile or drive map the user keeps as it suits them -------------------------------------

std::string modeOf(const std::string& path) {
    struct stat st {};
    char text[8] = "none";
    if (stat(path.c_str(), &st) == 0) snprintf(text, sizeof text, "%03o", st.st_mode & 0777);
    return text;
}

// Rewritten by a program as a person runs it: WIN.INI by the panel keeping its place on
// closing, drives.ini by a program started from a folder under no drive, which gets a letter.
// The file keeps its mode, and a symbolic link stays a link, the file it names rewritten.
TEST(Faults, ARewrittenProfileOrDriveMapKeepsItsModeAndItsLink) {
    Program program(kData);
    struct Case {
        const char* file;
        bool linked;
        mode_t mode;
    } cases[] = {
        {"WIN.INI", false, 0600}, {"WIN.INI", false, 0640}, {"WIN.INI", true, 0600},
        {"drives.ini", false, 0600}, {"drives.ini", true, 0640},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.linked ? ", a link" : ", a file"));
        bool winIniCase = std::string(c.file) == "WIN.INI";
        std::string path = winIniCase ? winIni() : program.root + "/drives.ini";
        std::string target = path;
        if (c.linked) {
            target = program.root + "/kept/" + std::to_string(n) + "-" + c.file;
            fs::create_directories(program.root + "/kept");
            if (!fs::is_symlink(path)) fs::rename(path, target);
            else fs::copy_file(fs::canonical(path), target);
            fs::remove(path);
            fs::create_symlink(fs::relative(target, fs::path(path).parent_path()), path);
        }
        if (winIniCase) w16test::writeFile(target, kOtherContent);   // no panel settings yet
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        std::string before = w16test::readFile(target);
        if (winIniCase) {
            ASSERT_EQ(program.run({"close"}, "close" + std::to_string(n)).code, 0);
        } else {
            std::string folder = program.root + "/unmapped-" + std::to_string(n);
            fs::create_directories(folder);
            fs::copy_file(std::string(W16_BIN_DIR) + "/hanshell", folder + "/hanshell");
            w16test::writeFile(program.path("exit.script"), "exit 0\n");
            std::vector<std::string> env = programEnvironment(program.root);
            env.push_back("W16_SCRIPT=" + program.path("exit.script"));
            Exit e = Workspace::wait(spawnProgram(folder + "/hanshell", program.work, env, program.path("shell.stderr")));
            ASSERT_EQ(e.code, 0) << w16test::readFile(program.path("shell.stderr"));
        }
        std::string after = w16test::readFile(target);
        EXPECT_NE(after, before) << "the program wrote nothing there";
        EXPECT_EQ(fs::is_symlink(path), c.linked);
        char mode[8];
        snprintf(mode, sizeof mode, "%03o", c.mode);
        EXPECT_EQ(modeOf(target), mode);
        ++n;
    }
}

}  // namespace
