// The panel's eight settings in WIN.INI, [tvlook].
#include <gtest/gtest.h>

#include "app_support.h"
#include "panel/settings.h"

namespace {

// Reads the file itself instead of asking the profile functions, so the tests see the text that
// was really written.
std::string winIni() { return w16test::readFile(w16test::driveC() + "/WINDOWS/WIN.INI"); }

TEST(PanelSettings, WithoutASectionTheDefaultsApply) {
    w16test::freshRoot();
    // Zeroes whatever an earlier load left in the global array, so the six nonzero defaults can
    // only come from this load.
    for (int16_t& s : panelSettings) s = 0;
    loadPanelSettings();
    std::vector<int16_t> got(panelSettings, panelSettings + SETTING_COUNT);
    EXPECT_EQ(got, (std::vector<int16_t>{1, 1, 0, 0, 10, 10, 500, 400}));
}

TEST(PanelSettings, SavingWritesEveryKeyAsDecimalTextAndLoadingReadsItBack) {
    w16test::freshRoot();
    loadPanelSettings();
    // Each value differs from its default, so a key that was not written or not read back shows
    // up; -2 also covers the sign.
    const int16_t values[SETTING_COUNT] = {0, 0, 3, -2, 123, 45, 280, 100};
    for (int i = 0; i < SETTING_COUNT; i++) panelSettings[i] = values[i];
    savePanelSettings();
    std::string ini = winIni();
    size_t section = ini.find("[tvlook]");
    ASSERT_NE(section, std::string::npos) << ini;
    // The search starts at the section's heading, so the same text earlier in the file does not
    // count.
    for (const char* line : {"enable=0", "ontop=0", "corner=3", "cnumber=-2", "tvx=123", "tvy=45",
                             "tvxl=280", "tvyl=100"})
        EXPECT_NE(ini.find(line, section), std::string::npos) << line;
    for (int16_t& s : panelSettings) s = 0;
    loadPanelSettings();
    std::vector<int16_t> got(panelSettings, panelSettings + SETTING_COUNT);
    EXPECT_EQ(got, std::vector<int16_t>(values, values + SETTING_COUNT));
}

TEST(PanelSettings, AMissingKeyGivesItsDefaultBesideTheOthers) {
    w16test::freshRoot();
    WriteProfileString("tvlook", "tvx", "300");
    WriteProfileString("tvlook", "ontop", "0");
    loadPanelSettings();
    EXPECT_EQ(panelSettings[SETTING_X], 300);
    EXPECT_EQ(panelSettings[SETTING_ONTOP], 0);
    EXPECT_EQ(panelSettings[SETTING_Y], 10);
    EXPECT_EQ(panelSettings[SETTING_WIDTH], 500);
}

TEST(PanelSettings, WriteProfileNumberWritesOneKey) {
    w16test::freshRoot();
    // The lowest 16-bit value: its magnitude, 32768, does not fit in an int16_t, so a conversion
    // that negates it in 16 bits would go wrong.
    EXPECT_EQ(writeProfileNumber("other", "n", -32768), 1);
    char value[20];
    GetProfileString("other", "n", "", value, sizeof value);
    EXPECT_STREQ(value, "-32768");
}

}  // namespace
