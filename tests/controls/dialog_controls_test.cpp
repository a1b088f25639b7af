// The controls inside a dialog made from a template: a multi-line edit leaves Enter, Tab and
// Escape to the dialog manager unless it wants returns, and an icon static finds its icon by the
// name in its text.
#include <cstring>

#include "fixture.h"
#include "w16res.h"

namespace ctltest {
namespace {

// A 32x32 24-bit BMP: a black square on bright magenta (the transparent colour of icons).
std::vector<unsigned char> iconBmp() {
    // 54 is the 14-byte file header plus the 40-byte info header. A row takes 32 * 3 = 96 bytes,
    // already a multiple of 4 as BMP demands, so no padding is needed.
    const int w = 32, h = 32, row = w * 3, size = 54 + row * h;
    std::vector<unsigned char> b(size, 0);
    // BMP numbers are little-endian, and this copies v in the machine's own byte order, so it
    // relies on a little-endian machine. memcpy also copes with offsets such as 2 that are not
    // aligned for 32 bits.
    auto put32 = [&](int at, uint32_t v) { memcpy(&b[at], &v, 4); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    // The planes and bits-per-pixel fields are 16 bits wide. Their upper bytes are already zero,
    // so setting the lower ones is enough.
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &b[54 + y * row + x * 3];
            // Columns and rows 8 to 23. The square is centred, so it makes no difference that BMP
            // rows run from the bottom up.
            bool square = x >= 8 && x < 24 && y >= 8 && y < 24;
            p[0] = square ? 0 : 0xFF;   // blue
            p[1] = 0;                   // green
            p[2] = square ? 0 : 0xFF;   // red
        }
    return b;
}

const std::vector<unsigned char>& icon() {
    // Static, because the resource table keeps a bare pointer to these bytes and they must outlive
    // every dialog made from it.
    static std::vector<unsigned char> bytes = iconBmp();
    return bytes;
}

const w16res::Resources& resources() {
    static w16res::Resources r{
        {},
        {{"EDITS", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 160, 100, "Edits", nullptr, "System", 8,
          {{"edit", "", 40, WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, 4, 4, 100, 30},
           {"edit", "", 41, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 40, 100, 14},
           {"static", "TESTICON", 42, SS_ICON, 120, 4, 18, 20},
           {"button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 110, 70, 40, 14},
           {"button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 60, 70, 40, 14}}}},
        {},
        {},
        {{"TESTICON", w16res::Image::Icon, icon().data(), icon().size()}},
    };
    return r;
}

std::vector<int> g_clicked;

BOOL dialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The notification code is in the high word of lParam. The edits send WM_COMMAND too, but with
    // other codes, so just the button presses are recorded. Nothing closes the dialog here, which
    // lets a test press Enter and Escape in turn.
    if (msg == WM_COMMAND && HIWORD(lParam) == BN_CLICKED) {
        g_clicked.push_back(wParam);
        return TRUE;
    }
    // TRUE for WM_INITDIALOG lets the dialog manager set the first focus itself, and FALSE for
    // other messages leaves them to its default handling.
    return msg == WM_INITDIALOG;
}

class DialogControls : public ControlTest {
protected:
    HWND dlg = 0;
    void SetUp() override {
        ControlTest::SetUp();
        // Must come before CreateDialog, which looks up the template by name and creates the
        // static that looks for its icon.
        w16res::registerResources(&resources());
        dlg = CreateDialog(GetModuleHandle(nullptr), "EDITS", parent, dialogProc);
        ASSERT_NE(dlg, 0);
        pumpDialog();
        // Cleared after the first messages have run, so a test sees the presses it causes itself.
        g_clicked.clear();
    }
    void pumpDialog() {
        MSG msg;
        for (int guard = 0; guard < 100000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++guard) {
            // The dialog manager gets each message first. One that it handles must not be
            // dispatched as well, or the control with the focus would also act on the Tab or
            // Enter.
            if (IsDialogMessage(dlg, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void press(int vk) {
        w16host::Event down{w16host::EventKind::KeyDown}, up{w16host::EventKind::KeyUp};
        down.vk = up.vk = vk;
        w16host::pushEvent(down);
        w16host::pushEvent(up);
        pumpDialog();
    }
    void typeText(const char* utf8) {
        w16host::Event e{w16host::EventKind::Text};
        e.text = utf8;
        w16host::pushEvent(e);
        pumpDialog();
    }
    HWND item(int id) { return GetDlgItem(dlg, id); }
};

TEST_F(DialogControls, MultiLineEditLeavesEnterTabAndEscapeToTheDialog) {
    SetFocus(item(40));
    typeText("ab");
    press(VK_RETURN);
    EXPECT_EQ(text(item(40)), "ab") << "no line break without ES_WANTRETURN";
    // Enter presses IDOK because that is the dialog's default push button.
    EXPECT_EQ(g_clicked, std::vector<int>{IDOK});
    press(VK_ESCAPE);
    EXPECT_EQ(g_clicked, (std::vector<int>{IDOK, IDCANCEL}));
    // The focus follows the order of the template, so 41 comes after 40.
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), item(41));
    EXPECT_EQ(text(item(40)), "ab");
}

TEST_F(DialogControls, TabbingIntoAnEditSelectsAllOfIt) {
    SetDlgItemText(dlg, 41, "c:\\hanshell\\");
    SetFocus(item(40));
    press(VK_TAB);
    ASSERT_EQ(GetFocus(), item(41));
    // The text has 12 characters, and the low word is the start of the selection and the high word
    // its end.
    EXPECT_EQ(sel(item(41)), MAKELONG(0, 12));
}

TEST_F(DialogControls, IconStaticLoadsTheIconItsTextNamesAndTakesItsSize) {
    HWND s = item(42);
    HICON got = (HICON)SendMessage(s, STM_GETICON, 0, 0);
    ASSERT_NE(got, 0);
    RECT r;
    GetClientRect(s, &r);
    // The template gives the static 18 by 20 dialog units, but the size of the icon wins.
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
    // (16, 16) falls in the black square, while (2, 2) lies in the magenta border around it.
    EXPECT_EQ(pixel(s, 16, 16), kBlack) << "the icon's square";
    EXPECT_NE(pixel(s, 2, 2), 0xFF00FF) << "its transparent part shows the dialog";
}

}  // namespace
}  // namespace ctltest
