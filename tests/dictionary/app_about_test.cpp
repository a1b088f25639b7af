// The about popups: where they open, their Close button, several at once, and painting that
// leaves no font behind.
#include <gtest/gtest.h>

#include "app_support.h"
#include "gdi/gdi_internal.h"

using namespace apptest;

namespace {

// Sends the about command to the table window and examines the popups it opens as windows on the
// screen: place, style, Close button, pixels and GDI counts. The fixture starts the program and
// opens a three-entry table; a test then sends the command, pumps the queue and collects the
// popups by walking the top-level windows from the top and comparing class names. The last test
// needs no window and looks at the font description alone.
std::vector<HWND> popups() {
    std::vector<HWND> found;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) {
        char name[32];
        GetClassName(h, name, sizeof name);
        if (std::string(name) == ABOUT_CLASS) found.push_back(h);
    }
    return found;
}

struct About : ::testing::Test {
    void SetUp() override {
        startProgram();
        useNumberedTable(3);
        openTable();
    }
};

TEST_F(About, OpensBesideTheTableWithCloseInItsTopRightCorner) {
    SendMessage(mainWindow, WM_COMMAND, CMD_ABOUT, 0);
    pump();
    std::vector<HWND> open = popups();
    ASSERT_EQ(open.size(), 1u);
    HWND popup = open[0];
    RECT r;
    GetWindowRect(popup, &r);
    // openTable puts the table's corner at 10, 10, so the popup lies 20 pixels further right and
    // down.
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), mainWindow);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so masking with it and finding WS_DLGFRAME
    // alone proves there is no title bar.
    EXPECT_EQ(GetWindowLong(popup, GWL_STYLE) & (WS_POPUP | WS_DLGFRAME | WS_CAPTION),
              WS_POPUP | WS_DLGFRAME);
    HWND close = GetDlgItem(popup, ABOUT_CLOSE_ID);
    ASSERT_NE(close, 0);
    EXPECT_EQ(text(close), "Close");
    RECT b;
    GetWindowRect(close, &b);
    POINT at{b.left, b.top};
    ScreenToClient(popup, &at);
    EXPECT_EQ(at.x, 235);
    EXPECT_EQ(at.y, 2);
    EXPECT_EQ(b.right - b.left, 50);
    EXPECT_EQ(b.bottom - b.top, 25);
}

TEST_F(About, EachUseOpensOneMoreAndCloseEndsOnlyItsOwn) {
    SendMessage(mainWindow, WM_COMMAND, CMD_ABOUT, 0);
    SendMessage(mainWindow, WM_COMMAND, CMD_ABOUT, 0);
    pump();
    std::vector<HWND> open = popups();
    ASSERT_EQ(open.size(), 2u);
    RECT a, b;
    GetWindowRect(open[0], &a);
    GetWindowRect(open[1], &b);
    // The two lie exactly on each other. The click below therefore has to aim at open[0], which
    // the walk from the top found first.
    EXPECT_TRUE(EqualRect(&a, &b));
    clickOn(GetDlgItem(open[0], ABOUT_CLOSE_ID));
    int quit = -1;
    EXPECT_FALSE(pump(&quit));
    EXPECT_FALSE(IsWindow(open[0]));
    EXPECT_TRUE(IsWindow(open[1]));
    EXPECT_TRUE(IsWindow(mainWindow));
    // Closing the table takes its popups with it.
    SendMessage(mainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(open[1]));
}

TEST_F(About, PaintsItsLinesInTheWhiteBackground) {
    SendMessage(mainWindow, WM_COMMAND, CMD_ABOUT, 0);
    pump();
    HWND popup = popups().at(0);
    POINT origin{0, 0};
    ClientToScreen(popup, &origin);
    // Some dark pixels in each line's band, white below the last line.
    for (int line = 0; line < 7; line++) {
        int dark = 0;
        for (int y = 10 + 20 * line; y < 10 + 20 * line + 18; y++)
            for (int x = 10; x < 230; x++)
                if ((pixel(origin.x + x, origin.y + y) & 0xFF) < 0x80) dark++;
        EXPECT_GT(dark, 10) << "line " << line;
    }
    EXPECT_EQ(pixel(origin.x + 150, origin.y + 185), 0xFFFFFFu);
}

TEST_F(About, RepaintingManyTimesLeavesNoFontBehind) {
    SendMessage(mainWindow, WM_COMMAND, CMD_ABOUT, 0);
    pump();
    HWND popup = popups().at(0);
    int objects = w16gdi::liveObjectCount(), dcs = w16gdi::liveDCCount();
    for (int i = 0; i < 200; i++) {
        InvalidateRect(popup, nullptr, TRUE);
        // Paints at once; without it the 200 invalidations would merge into one paint and a font
        // lost per paint would hardly show.
        UpdateWindow(popup);
    }
    EXPECT_EQ(w16gdi::liveObjectCount(), objects);
    EXPECT_EQ(w16gdi::liveDCCount(), dcs);
}

TEST(AboutFont, IsArialAtTheGivenHeightHalfAsWide) {
    LOGFONT lf;
    // Filled with a nonzero pattern so that a field initLogFont forgets cannot pass for a zero.
    memset(&lf, 0x5A, sizeof lf);
    initLogFont(&lf, "arial", 18);
    EXPECT_EQ(lf.lfHeight, 18);
    EXPECT_EQ(lf.lfWidth, 9);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfItalic + lf.lfUnderline + lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, 1);
    EXPECT_EQ(lf.lfOutPrecision, 7);
    EXPECT_EQ(lf.lfClipPrecision + lf.lfQuality + lf.lfPitchAndFamily, 0);
    EXPECT_STREQ(lf.lfFaceName, "arial");
    initLogFont(&lf, "arial", 17);
    // Half of 17 is rounded down.
    EXPECT_EQ(lf.lfWidth, 8);
}

}  // namespace
