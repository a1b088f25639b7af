// The status line of the setup window and the warning boxes, from the string table.
#include <filesystem>

#include "globals.h"
#include "install_script.h"
#include "installer_test.h"
#include "status.h"
#include "w16res.h"

using namespace insttest;

namespace {

// Loads a four-entry string table, makes a parent window with a child control 203, and reads that
// control's text back after showStatus or installEntry has run. Neither call is given a window, so
// setupWindow has to be set before a test body starts. The warning test instead looks at the list
// of boxes that the base fixture records.
const w16res::Resources strings = {
    .strings = {{6, "can only run in windows 3.1"},
                {152, "Please select directory"},
                {153, "Copy file %s..."},
                {160, "%d of %s"}},
};

class StatusLine : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        w16res::registerResources(&strings);
        setupWindow = CreateWindow("static", "Setup", WS_POPUP, 0, 0, 380, 264, 0, 0, 0, nullptr);
        ASSERT_NE(setupWindow, 0);
        ASSERT_NE(CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 20, 186, 200, 24, setupWindow,
                               (HMENU)203, 0, nullptr),
                  0);
    }
    std::string statusText() {
        char text[300] = {};
        GetDlgItemText(setupWindow, 203, text, sizeof text);
        return text;
    }
};

TEST_F(StatusLine, ShowsTheFormattedString) {
    showStatus(152);
    EXPECT_EQ(statusText(), "Please select directory");
    showStatus(160, 3, "seven");
    EXPECT_EQ(statusText(), "3 of seven");
    showStatus(999);   // no such string: the line is emptied
    EXPECT_EQ(statusText(), "");
}

TEST_F(StatusLine, NamesTheFileBeingInstalled) {
    std::string c = w16test::driveC();
    w16test::writeFile(c + "/src/tarvolex.exe", "MZ");
    std::filesystem::create_directories(c + "/dst");
    // The 2 is the size of the source, the two bytes "MZ".
    EXPECT_EQ(installEntry("C:\\DST\\", "tarvolex.exe", "C:\\SRC\\", "tarvolex.exe"), 2u);
    EXPECT_EQ(statusText(), "Copy file tarvolex.exe...");
    // an expansion shows its destination's name as well
    EXPECT_EQ(installEntry("C:\\DST\\", "readme.wri", "C:\\SRC\\", "readme.wr_"), 0u);
    // No readme.wr_ was written, so the expansion gives 0 bytes, yet the line already names the
    // destination: the name appears even when nothing is copied.
    EXPECT_EQ(statusText(), "Copy file readme.wri...");
}

TEST_F(StatusLine, WarningIsATaskModalExclamationBox) {
    // showWarning takes only an owner and a string number, so the box's title has to come from
    // this global.
    strcpy(installerCaption, "Velmora shell");
    showWarning(setupWindow, 6);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "can only run in windows 3.1");
    EXPECT_EQ(boxes[0].caption, "Velmora shell");
    EXPECT_EQ(boxes[0].owner, setupWindow);
    EXPECT_EQ(boxes[0].style, MB_TASKMODAL | MB_ICONEXCLAMATION);
}

}  // namespace
