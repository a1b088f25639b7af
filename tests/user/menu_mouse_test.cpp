// The menu bar with the mouse, and how the bar and an open popup look on the screen.
#include <gtest/gtest.h>

#include "dialog_testkit.h"
#include "gdi/gdi_internal.h"
#include "glyph_reading.h"
#include "menu_resources.h"

namespace {

// Bar items are their text (8 pixels a character) with 8 pixels on each side: "File(F)" and
// "Edit(E)" are 72 pixels wide. The bar is one line of 18 pixels over a black line; popup
// items are 18 pixels high below a 1-pixel frame, separators 8.
constexpr int kItemW = 72;

// Aims queued mouse events at screen points worked out from the menu's fixed measures, then checks
// the commands posted or the pixels drawn. The points can be computed before a popup exists
// because its place follows from the bar item, so whole gestures are queued ahead of one pump.
// Looks are harder, since pump returns only after the menu has closed: a timer procedure runs
// inside the menu's loop, stores its readings in g_look, and queues the keys that let the loop
// end. A change to the menu's font, item height or frame means changing the arithmetic here.
struct MenuMouse : ::testing::Test {
    HWND window = 0;
    POINT client{};   // the client area's origin on the screen
    void SetUp() override {
        w16test::freshRoot();
        w16res::registerResources(&kit::menuResources());
        window = kit::spyWindow("TVTOOLMENU");
        ClientToScreen(window, &client);
        kit::pump();
        kit::heard().clear();
    }
    // For item 1 this is 72 + 36 = 108 pixels right of the client origin. The bar's 18 rows run
    // from 19 to 2 above the client area, so 10 above is their middle. The sum relies on the items
    // before i being kItemW wide.
    POINT barItem(int i) { return {client.x + kItemW * i + kItemW / 2, client.y - 10}; }
    // The middle of item i (no separator above it) of the popup of bar item b.
    POINT popupItem(int b, int i) { return {client.x + kItemW * b + 30, client.y - 1 + 1 + 18 * i + 9}; }
    std::vector<int> commands() {
        std::vector<int> ids;
        for (auto& h : kit::heardOf(WM_COMMAND)) ids.push_back(h.wParam);
        return ids;
    }
};

// Cut is item 1 of Edit, so its point lies 18 + 9 = 27 pixels below the client origin, the popup's
// top being on the bar's black line.
TEST_F(MenuMouse, AClickOpensAPopupAndAClickOnAnItemChoosesIt) {
    POINT edit = barItem(1), cut = popupItem(1, 1);
    kit::click(edit.x, edit.y);
    kit::click(cut.x, cut.y);
    kit::pump();
    EXPECT_EQ(commands(), std::vector<int>{202});
    EXPECT_EQ(GetCapture(), 0);
}

// The button stays down from File to Copy. The press opens File's popup, crossing to Edit replaces
// it, and the release over item 2 chooses 203; hence two WM_INITMENUPOPUP, for positions 0 and 1.
TEST_F(MenuMouse, DraggingAcrossTheBarSwitchesPopupsAndReleasingChooses) {
    POINT file = barItem(0), edit = barItem(1), copy = popupItem(1, 2);
    kit::mouse(kit::EventKind::MouseMove, file.x, file.y);
    kit::mouse(kit::EventKind::ButtonDown, file.x, file.y);
    kit::mouse(kit::EventKind::MouseMove, edit.x, edit.y);
    kit::mouse(kit::EventKind::MouseMove, copy.x, copy.y);
    kit::mouse(kit::EventKind::ButtonUp, copy.x, copy.y);
    kit::pump();
    EXPECT_EQ(commands(), std::vector<int>{203});
    auto popups = kit::heardOf(WM_INITMENUPOPUP);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0].wParam, GetSubMenu(GetMenu(window), 0));
    EXPECT_EQ(popups[1].wParam, GetSubMenu(GetMenu(window), 1));
}

TEST_F(MenuMouse, AClickElsewhereClosesTheMenuAndIsNotPassedOn) {
    POINT edit = barItem(1);
    kit::click(edit.x, edit.y);
    kit::click(client.x + 350, client.y + 200);
    // Typed after the closing click to probe the state: an open menu would use the x itself, a
    // closed one lets it reach the window as WM_CHAR.
    kit::type('x');
    kit::pump();
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(kit::heardOf(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(kit::heardOf(WM_CHAR).size(), 1u) << "the menu had closed before x was typed";
}

TEST_F(MenuMouse, AClickOnTheOpenItemClosesIt) {
    POINT edit = barItem(1);
    kit::click(edit.x, edit.y);
    kit::click(edit.x, edit.y);
    kit::type('x');
    kit::pump();
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(kit::heardOf(WM_CHAR).size(), 1u);
}

TEST_F(MenuMouse, AClickOnTheSystemBoxOpensTheSystemMenuWhichStaysOpen) {
    RECT wr;
    GetWindowRect(window, &wr);
    // A press and release on the box must leave the menu open, or the c that follows could not
    // choose Close.
    kit::click(wr.left + 12, wr.top + 12);
    kit::type('c');
    kit::pump();
    std::vector<int> sys;
    // Leaves out the requests that open a menu. The low four bits of a system command are for the
    // system's own use, here the part of the frame that was hit, so they are masked off before the
    // comparison with SC_MOUSEMENU.
    for (auto& h : kit::heardOf(WM_SYSCOMMAND))
        if (h.wParam != SC_KEYMENU && (h.wParam & 0xFFF0) != SC_MOUSEMENU) sys.push_back(h.wParam);
    EXPECT_EQ(sys, std::vector<int>{SC_CLOSE});
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(MenuMouse, TrackPopupMenuRunsALonePopupWithMouseOrKeys) {
    HMENU edit = GetSubMenu(GetMenu(window), 1);
    POINT at = {client.x + 100, client.y + 50};
    // TrackPopupMenu runs its loop before it returns, so its input has to be queued ahead of the
    // call. A lone popup starts with no item selected: the first Down selects 201 and the second
    // 202.
    kit::press(VK_DOWN);
    kit::press(VK_DOWN);
    kit::press(VK_RETURN);
    EXPECT_TRUE(TrackPopupMenu(edit, 0, at.x, at.y, 0, window, nullptr));
    kit::pump();
    EXPECT_EQ(commands(), std::vector<int>{202});

    // Without this the 202 of the first run would be counted with the second.
    kit::heard().clear();
    // The popup's corner is at the given point, so item 3 has its middle 1 + 54 + 9 = 64 pixels
    // below it.
    kit::click(at.x + 30, at.y + 1 + 18 * 3 + 9);   // Paste
    EXPECT_TRUE(TrackPopupMenu(edit, 0, at.x, at.y, 0, window, nullptr));
    kit::pump();
    EXPECT_EQ(commands(), std::vector<int>{204});
    EXPECT_FALSE(TrackPopupMenu(0x1234, 0, at.x, at.y, 0, window, nullptr));
}

TEST_F(MenuMouse, TheBarUnderlinesTheMnemonic) {
    // "File(F)": the F in parentheses, the sixth character, is underlined; the first is not.
    int left = client.x + 8, top = client.y - 19;
    // A whole cell of 8 black pixels marks an underline.
    auto fullRow = [&](int x0, int y) {
        for (int x = x0; x < x0 + 8; ++x)
            if (kit::pixel(x, y) != 0) return false;
        return true;
    };
    int underline = -1;
    // Goes on to the last match, so the lowest full row wins. The F is character 5 counted from 0,
    // which puts its cell 40 pixels into the text.
    for (int y = top; y < top + 18; ++y)
        if (fullRow(left + 5 * 8, y)) underline = y;
    ASSERT_GE(underline, top + 12) << "a line below the letter";
    EXPECT_FALSE(fullRow(left, underline));
    // The closing parenthesis, character 6, shows that the line ends with the F's cell.
    EXPECT_FALSE(fullRow(left + 6 * 8, underline));
}

// What the screen shows while the Edit popup is open, read from a timer that the menu loop
// dispatches.
struct Look {
    uint32_t openItem, otherItem, barLine, popupFrame, popupInside, shadow;
    RECT popup;
    int checkInked, uncheckedInked, grayInked, blackInGray;
    w16test::Points moreArrow;
} g_look;

// Runs as a timer procedure, which gets no pointer of the test's own, so the readings go out
// through g_look. It only reads and stores; the test compares them once the menu is closed.
void inspect(HWND hwnd, UINT, UINT id, DWORD) {
    // The timer would otherwise fire again and overwrite the readings, perhaps with the popup
    // already gone.
    KillTimer(hwnd, id);
    POINT c{};
    ClientToScreen(hwnd, &c);
    // Two pixels into the item and two rows below the bar's top, in the margin before the text, so
    // the background is read and not a letter.
    g_look.openItem = kit::pixel(c.x + kItemW + 2, c.y - 17);
    g_look.otherItem = kit::pixel(c.x + 2, c.y - 17);
    g_look.barLine = kit::pixel(c.x + 300, c.y - 1);
    HWND popup = FindWindow("#32768", nullptr);
    GetWindowRect(popup, &g_look.popup);
    RECT& r = g_look.popup;
    g_look.popupFrame = kit::pixel(r.left, r.top + 5);
    g_look.popupInside = kit::pixel(r.left + 3, r.top + 3);
    g_look.shadow = kit::pixel(r.right - 1, r.bottom - 4);
    // Counts the pixels of one colour in an item's 18 rows between x0 and x1; the tests ask for a
    // minimum of ink and not an exact shape.
    auto inked = [&](int top, int x0, int x1, uint32_t colour) {
        int n = 0;
        for (int y = top; y < top + 18; ++y)
            for (int x = x0; x < x1; ++x) n += kit::pixel(x, y) == colour;
        return n;
    };
    uint32_t black = 0, gray = kit::rgbOf(w16gdi::sysColor(COLOR_GRAYTEXT));
    int left = r.left + 1;
    g_look.checkInked = inked(r.top + 1 + 18 * 2, left, left + 16, black);   // Copy, checked
    g_look.uncheckedInked = inked(r.top + 1, left, left + 16, black);        // Undo
    // Four items of 18 and the separator's 8 come before Clear, so it starts 80 pixels below the
    // frame's top line.
    int clearTop = r.top + 1 + 18 * 4 + 8;
    // Skips the 16-pixel check column on the left and 20 pixels on the right, which keeps the
    // frame and shadow out of the count.
    g_look.grayInked = inked(clearTop, left + 16, r.right - 20, gray);
    g_look.blackInGray = inked(clearTop, left + 16, r.right - 20, black);
    int moreTop = clearTop + 18;   // More, which opens a popup of its own
    // Left of the frame's black line and its shadow.
    g_look.moreArrow = w16test::pointing({r.right - 16, moreTop + 1, r.right - 4, moreTop + 17}, black);
    // One Escape for the popup and one for the bar; without them the menu's loop would not end and
    // the test would hang in pump.
    kit::press(VK_ESCAPE);
    kit::press(VK_ESCAPE);
}

TEST_F(MenuMouse, TheOpenItemIsHighlightedAndThePopupFramedWithChecksAndGreyText) {
    CheckMenuItem(GetMenu(window), 203, MF_BYCOMMAND | MF_CHECKED);
    POINT edit = barItem(1);
    kit::click(edit.x, edit.y);
    // Set before pump so that it comes due while the menu's loop is running.
    SetTimer(window, 5, 20, inspect);
    kit::pump();
    EXPECT_EQ(g_look.openItem, kit::rgbOf(w16gdi::sysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(g_look.otherItem, kit::rgbOf(w16gdi::sysColor(COLOR_MENU)));
    EXPECT_EQ(g_look.barLine, 0u);
    EXPECT_EQ(g_look.popup.left, client.x + kItemW);
    // The popup's top frame line lies on the bar's black line, one pixel above the client area.
    EXPECT_EQ(g_look.popup.top, client.y - 1);
    EXPECT_EQ(g_look.popupFrame, 0u);
    EXPECT_EQ(g_look.popupInside, kit::rgbOf(w16gdi::sysColor(COLOR_MENU)));
    EXPECT_EQ(g_look.shadow, kit::rgbOf(w16gdi::sysColor(COLOR_BTNSHADOW)));
    EXPECT_GT(g_look.checkInked, 6) << "a check mark left of Copy";
    EXPECT_EQ(g_look.uncheckedInked, 0);
    EXPECT_GT(g_look.grayInked, 10) << "Clear is grey";
    EXPECT_EQ(g_look.blackInGray, 0);
    EXPECT_STREQ(w16test::nameOf(g_look.moreArrow), "right") << "a nested popup's arrow";
    EXPECT_EQ(FindWindow("#32768", nullptr), 0);
    EXPECT_EQ(kit::pixel(client.x + kItemW + 2, client.y - 17),
              kit::rgbOf(w16gdi::sysColor(COLOR_MENU)))
        << "the bar item is plain again";
}

}  // namespace
