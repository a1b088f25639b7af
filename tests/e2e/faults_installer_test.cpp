// Faults during an installation from the build's disk, as a person meets them: a disk that
// fills up, read-only files in the destination, and a Program Manager that hangs or dies in
// the middle of a conversation. The installation ends each time, says what went wrong where it
// says anything, and leaves what it wrote whole.
#include <sys/resource.h>

#include <regex>

#include "brindle_support.h"

using namespace bre2e;

namespace {

const char kCompleted[] = "Install completed!";

std::string destination(const Session& s) { return s.driveC() + "/hanshell"; }

const tvjson::Value& setupOf(const tvjson::Value& dump) {
    const tvjson::Value* setup = setupWindowOf(dump);
    if (!setup) throw std::runtime_error("no setup window in the dump");
    return *setup;
}

// The run has ended as a run ends: the last status line, and the focus on Exit.
void expectEnded(const tvjson::Value& dump, const std::string& status = kCompleted) {
    const tvjson::Value& setup = setupOf(dump);
    EXPECT_EQ(e2e::textOf(setup, 203), status);
    const tvjson::Value* exitButton = e2e::child(setup, 2);
    ASSERT_TRUE(exitButton);
    EXPECT_TRUE((*exitButton)["focus"].boolean) << "the focus ends on Exit";
}

// ---- a full disk -------------------------------------------------------------------------------

// Programs started while it lives can make no file longer than `bytes`: a write past that
// fails with EFBIG, as on a disk that is full (SIGXFSZ ignored, so it does not end them).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = {bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_;
    sighandler_t oldSignal_;
};

TEST(Faults, AFullDiskIsReportedOnceForEachFileAndWhatWasWrittenStaysWhole) {
    Session s;
    constexpr size_t kRoom = 8 << 20;   // a multiple of the 16 KiB chunks
    Running installer = [&] {
        FileSizeLimit full(kRoom);
        return s.startInstaller({"click-id 1", "dump " + s.path("end.json"), "close"}, "brindle",
                                "auto");
    }();
    Exit e = installer.wait();
    ASSERT_TRUE(e.exited) << "the installer hung";
    EXPECT_EQ(e.code, 0) << "the installer did not end as it should (128 + a signal: it crashed)";

    // One "[continue?]" report for each file that did not fit whole, copy or expansion; the only
    // other box says that the cut font file makes no font.
    static const std::regex report(
        R"(\[continue\?\]write (-1|[0-9]+) byte \(required [0-9]+\) for file with handle [0-9]+)"
        R"(|\[continue\?\]can't write file c:\\hanshell\\.*)");
    const std::string fontReport =
        "can't make font res. <C:\\WINDOWS\\SYSTEM\\hansh.FOT> <c:\\hanshell\\hansh.TTF>";
    size_t expectedReports = 0;
    for (const DiskEntry& entry : diskEntries()) {
        std::string expected = installedBytes(entry);
        std::string installed = w16test::readFile(destination(s) + "/" + entry.installed);
        SCOPED_TRACE(entry.installed);
        if (expected.size() <= kRoom) {
            EXPECT_TRUE(installed == expected) << "a file that fits arrives whole";
            continue;
        }
        // What fitted is there, byte for byte; the rest is missing, not garbled.
        EXPECT_EQ(installed.size(), kRoom);
        EXPECT_TRUE(expected.compare(0, installed.size(), installed) == 0) << "its first bytes differ";
        expectedReports++;
    }
    ASSERT_GT(expectedReports, 0u) << "the disk has copies larger than the room";
    expectEnded(s.dump("end.json"), std::to_string(expectedReports) + " file(s) not installed.");
    std::vector<tvjson::Value> boxes = s.boxes();
    size_t reports = 0;
    for (const tvjson::Value& box : boxes) {
        const std::string& text = box["text"].text;
        if (text == fontReport) continue;
        EXPECT_TRUE(std::regex_match(text, report)) << text;
        EXPECT_EQ(box["style"].integer(), MB_YESNO | MB_ICONHAND);
        reports += std::regex_match(text, report);
    }
    EXPECT_EQ(reports, expectedReports);
    EXPECT_LE(boxes.size(), reports + 1);
}

// ---- read-only files in the destination ----------------------------------------------------------

struct ReadOnly {
    const char* file;
    const char* firstReport;   // the first box, or "" for none
};

void PrintTo(const ReadOnly& r, std::ostream* out) { *out << r.file; }

// A file whose destination can't be written is left as it is, and the installer says once that
// it can't open it; the status line counts it as not installed.
const ReadOnly kReadOnly[] = {
    {"tarvolex.exe", "[continue?]can't open file c:\\hanshell\\tarvolex.exe"},
    {"readme.wri", "[continue?]can't open file c:\\hanshell\\readme.wri"},
};

class ReadOnlyDestination : public ::testing::TestWithParam<ReadOnly> {};

TEST_P(ReadOnlyDestination, IsLeftAsItIsAndEveryOtherFileIsInstalled) {
    Session s;
    const std::string name = GetParam().file, old = "the version installed before\r\n";
    std::string kept = destination(s) + "/" + name;
    w16test::writeFile(kept, old);
    ASSERT_EQ(chmod(kept.c_str(), 0444), 0);
    Exit e = s.runInstaller({"click-id 1", "dump " + s.path("end.json"), "close"}, "brindle", "auto");
    ASSERT_TRUE(e.exited);
    EXPECT_EQ(e.code, 0);
    expectEnded(s.dump("end.json"), "1 file(s) not installed.");

    EXPECT_EQ(w16test::readFile(kept), old);
    for (const DiskEntry& entry : diskEntries()) {
        if (entry.installed != name) {
            EXPECT_TRUE(w16test::readFile(destination(s) + "/" + entry.installed) == installedBytes(entry))
                << entry.installed;
        }
    }

    std::vector<tvjson::Value> boxes = s.boxes();
    if (!*GetParam().firstReport) {
        EXPECT_TRUE(boxes.empty()) << w16test::readFile(s.path("boxes.log"));
        return;
    }
    ASSERT_EQ(boxes.size(), 1u) << "one box for the file";
    EXPECT_EQ(boxes.front()["text"].text, GetParam().firstReport);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadOnlyDestination, ::testing::ValuesIn(kReadOnly),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

// ---- Program Manager hangs, or dies in the middle of a conversation -----------------------------

std::string fontResource(const Session& s) { return s.driveC() + "/WINDOWS/SYSTEM/hansh.FOT"; }

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Stopped, Program Manager accepts the connection and never answers: each of the six items
// waits out its time and is left out, and the installation ends.
TEST(Faults, AHungProgramManagerCostsEachItemItsWaitAndTheInstallationEnds) {
    Session s;
    Running progman = s.startProgman();
    ASSERT_EQ(kill(progman.pid, SIGSTOP), 0);
    auto start = std::chrono::steady_clock::now();
    Exit e = s.runInstaller({"click-id 1", "wait-file " + fontResource(s), "dump " + s.path("end.json"),
                             "close"});
    ::testing::Test::RecordProperty("seconds", std::to_string(secondsSince(start)));
    ASSERT_TRUE(e.exited) << "the installer hung";
    EXPECT_EQ(e.code, 0);
    expectEnded(s.dump("end.json"));
    EXPECT_TRUE(s.boxes().empty()) << w16test::readFile(s.path("boxes.log"));
    EXPECT_FALSE(fs::exists(s.driveC() + "/WINDOWS/VELMORA.GRP")) << "a stopped server made a group";
    kill(progman.pid, SIGCONT);
}

// Killed while the installer waits for its answer in the items' conversations (every file is
// in, the font that follows the items is not): the conversation ends at once, the items left
// are left out at once, and the installation ends.
TEST(Faults, AProgramManagerKilledInTheMiddleOfAConversationEndsItAndTheInstallationEnds) {
    Session s;
    Running progman = s.startProgman();
    ASSERT_EQ(kill(progman.pid, SIGSTOP), 0);
    std::vector<DiskEntry> entries = diskEntries();
    ASSERT_FALSE(entries.empty());
    const DiskEntry& last = entries.back();
    const size_t lastSize = installedBytes(last).size();
    Running installer = s.startInstaller({"click-id 1", "wait-file " + fontResource(s),
                                          "dump " + s.path("end.json"), "close"},
                                         "brindle");
    std::error_code ec;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (fs::file_size(destination(s) + "/" + last.installed, ec) != lastSize || ec) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the files never arrived";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Into the first item's wait for an answer, which lasts a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_FALSE(fs::exists(fontResource(s))) << "the items were done before Program Manager was killed";
    ASSERT_EQ(kill(progman.pid, SIGKILL), 0);
    auto killed = std::chrono::steady_clock::now();
    Exit e = installer.wait(30000);
    ::testing::Test::RecordProperty("secondsAfterTheKill", std::to_string(secondsSince(killed)));
    ASSERT_TRUE(e.exited) << "the installer hung";
    EXPECT_EQ(e.code, 0);
    expectEnded(s.dump("end.json"));
    EXPECT_TRUE(s.boxes().empty()) << w16test::readFile(s.path("boxes.log"));
    EXPECT_FALSE(fs::exists(s.driveC() + "/WINDOWS/VELMORA.GRP")) << "a stopped server made a group";
    for (const DiskEntry& entry : entries)
        EXPECT_TRUE(w16test::readFile(destination(s) + "/" + entry.installed) == installedBytes(entry))
            << entry.installed;
}

}  // namespace
