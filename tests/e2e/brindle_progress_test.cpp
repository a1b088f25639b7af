// The bar as a person watches it during an installation from the build's disk: it grows with
// the bytes installed, in proportion to what the whole run will count, and is full at the end;
// the status line forgets the run once the destination is edited for another.
#include "brindle_support.h"

using namespace bre2e;

namespace {

constexpr uint32_t kLightGrey = 0xC0C0C0;

// The grey part's width in pixels along the middle of the bar.
int greyWidth(const e2e::Picture& pic, const std::vector<int>& bar) {
    int y = (bar[1] + bar[3]) / 2, n = 0;
    while (bar[0] + 1 + n < pic.width && pic.at(bar[0] + 1 + n, y) == kLightGrey) n++;
    return n;
}

bool overlap(const std::vector<int>& a, const std::vector<int>& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

}  // namespace

// Three files taken from the disk stop the run in a "[continue?]" box each, early, in the middle
// and late; each time the bar is as wide as the bytes counted so far make it of the whole run's
// total (within a pixel), and after the last file it is full.
TEST(BrindleProgress, TheBarGrowsWithTheBytesInstalledAndIsFullAtTheEnd) {
    Session s;
    std::string disk = copyOfDisk(s);
    const std::vector<std::string> missing = {"chem.tv_", "index.txt", "hanshell.exe"};
    for (const std::string& name : missing) ASSERT_TRUE(fs::remove(disk + "/" + name)) << name;

    std::vector<std::string> script = {"click-id 1"};
    for (size_t i = 0; i < missing.size(); i++) {
        std::string box = s.path("box" + std::to_string(i));
        script.insert(script.end(), {"snapshot " + box + ".png", "dump " + box + ".json", "key Return"});
    }
    script.insert(script.end(), {"snapshot " + s.path("end.png"), "dump " + s.path("end.json")});
    std::vector<std::string> edit = typeInto(205, "C:\\OTHER");
    script.insert(script.end(), edit.begin(), edit.end());
    script.insert(script.end(), {"dump " + s.path("edited.json"), "exit 0"});
    Exit e = s.runInstaller(script, "brindle", "", disk);
    ASSERT_TRUE(e.exited);

    // the counts before each missing file, and the run's total
    uint64_t total = 0;
    std::vector<uint64_t> before;
    for (const DiskEntry& entry : diskEntries()) {
        for (const std::string& name : missing)
            if (entry.onDisk == name) before.push_back(total);
        total += progressCountOf(disk, entry);
    }
    ASSERT_EQ(before.size(), missing.size());

    for (size_t i = 0; i < missing.size(); i++) {
        SCOPED_TRACE(missing[i]);
        std::string box = s.path("box" + std::to_string(i));
        tvjson::Value dump = s.dump("box" + std::to_string(i) + ".json");
        const tvjson::Value* setup = setupWindowOf(dump);
        const tvjson::Value* shown = e2e::topLevel(dump, "#32770");
        ASSERT_TRUE(setup && shown) << "the box of the missing file";
        std::vector<int> bar = e2e::rectOf(*e2e::child(*setup, 206));
        ASSERT_FALSE(overlap(bar, e2e::rectOf(*shown))) << "the box hides the bar";
        int width = bar[2] - bar[0];
        // the bar shows the count before the step under way, the last block of the expansion
        // before the box
        EXPECT_NEAR(greyWidth(e2e::readPicture(box + ".png"), bar),
                    barWidthFor(width, before[i] - kExpansionBlock, total), 1.0)
            << before[i] << " of " << total << " bytes counted";
    }

    tvjson::Value end = s.dump("end.json");
    const tvjson::Value* setup = setupWindowOf(end);
    ASSERT_TRUE(setup);
    EXPECT_EQ(e2e::textOf(*setup, 203), "3 file(s) not installed.");
    std::vector<int> bar = e2e::rectOf(*e2e::child(*setup, 206));
    EXPECT_EQ(greyWidth(e2e::readPicture(s.path("end.png")), bar), bar[2] - bar[0]) << "full";

    EXPECT_EQ(e2e::textOf(*setupWindowOf(s.dump("edited.json")), 203), "Please select directory")
        << "the last run's outcome, once the destination is edited";
}
