// Dialogs from templates: where the controls land in pixels, what the dialog procedure hears
// while the dialog is made, dialogs served by a class of the program, and DefDlgProc.
#include <gtest/gtest.h>

#include "dialog_resources.h"
#include "dialog_testkit.h"
#include "gdi/gdi_internal.h"

namespace {

std::vector<kit::Heard> g_dlg;   // what the dialog procedure heard

// Records every message before answering. For WM_USER + 5 it stores a result in the dialog and
// returns TRUE, since its own return value only says whether the message was handled.
BOOL recordingProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_dlg.push_back({dlg, msg, wParam, lParam});
    if (msg == WM_USER + 5) {
        SetWindowLong(dlg, DWL_MSGRESULT, 1234);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

// Copies the records of one message, keeping their order, so a test can check how often it came
// and with what.
std::vector<kit::Heard> dlgHeard(UINT msg) {
    std::vector<kit::Heard> out;
    for (auto& h : g_dlg)
        if (h.msg == msg) out.push_back(h);
    return out;
}

struct Dialogs : ::testing::Test {
    HINSTANCE inst = 0;
    // The logs are emptied last, so nothing from the test before or from setting up is counted.
    void SetUp() override {
        w16test::freshRoot();
        w16res::registerResources(&kit::dialogResources());
        inst = w16::programInstance();
        g_dlg.clear();
        kit::heard().clear();
    }
    // GetWindowRect gives screen coordinates, so both corners are converted to get a rectangle
    // that compares directly with the template's.
    RECT inClient(HWND dlg, HWND ctl) {
        RECT r;
        GetWindowRect(ctl, &r);
        POINT a = {r.left, r.top}, b = {r.right, r.bottom};
        ScreenToClient(dlg, &a);
        ScreenToClient(dlg, &b);
        return {a.x, a.y, b.x, b.y};
    }
};

TEST_F(Dialogs, ControlsLieWhereTheirDialogUnitsSayInPixelsOfTwo) {
    HWND dlg = CreateDialog(inst, MAKEINTRESOURCE(5), 0, recordingProc);
    ASSERT_NE(dlg, 0);
    RECT client;
    GetClientRect(dlg, &client);
    // The size in the template is that of the client area: 190 by 132 units at two pixels each
    // make 380 by 264.
    EXPECT_EQ(client.right, 380);
    EXPECT_EQ(client.bottom, 264);
    EXPECT_FALSE(IsWindowVisible(dlg)) << "the template has no WS_VISIBLE";
    char text[32];
    GetWindowText(dlg, text, sizeof text);
    EXPECT_STREQ(text, "Setup");
    // The first child is the template's first control, so the loop can walk the list and the
    // windows in step.
    HWND ctl = GetWindow(dlg, GW_CHILD);
    for (const auto& c : kit::setupControls()) {
        ASSERT_NE(ctl, 0) << "control " << c.id << " missing";
        RECT r = inClient(dlg, ctl);
        // For "From:" at 7, 56 with size 24 by 12 this expects left 14, top 112, right 62 and
        // bottom 136.
        EXPECT_EQ(r.left, 2 * c.x) << c.id;
        EXPECT_EQ(r.top, 2 * c.y) << c.id;
        EXPECT_EQ(r.right, 2 * (c.x + c.cx)) << c.id;
        EXPECT_EQ(r.bottom, 2 * (c.y + c.cy)) << c.id;
        // Control ids are 16 bits wide, so the -1 of the labels reads back as 65535.
        EXPECT_EQ(GetDlgCtrlID(ctl), (int)(WORD)c.id);
        char cls[16];
        GetClassName(ctl, cls, sizeof cls);
        // Compared without case, because the template may spell a class name differently from the
        // way it was registered.
        EXPECT_STRCASEEQ(cls, c.className);
        DWORD style = (DWORD)GetWindowLong(ctl, GWL_STYLE);
        // The entries in the template have neither style; both are added when the dialog is made.
        EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), (DWORD)(WS_CHILD | WS_VISIBLE)) << c.id;
        EXPECT_EQ(style & WS_TABSTOP, c.style & WS_TABSTOP) << c.id;
        ctl = GetWindow(ctl, GW_HWNDNEXT);
    }
    // Nothing may be left after the last entry, so the dialog has no controls beyond those in the
    // template.
    EXPECT_EQ(ctl, 0);
    EXPECT_EQ(GetDlgItem(dlg, 205), GetNextDlgTabItem(dlg, GetDlgItem(dlg, 204), FALSE));
    DestroyWindow(dlg);
}

TEST_F(Dialogs, InitDialogComesLastWithTheFirstTabStopAndTheParameter) {
    HWND dlg = CreateDialogParam(inst, MAKEINTRESOURCE(5), 0, recordingProc, 77);
    ASSERT_NE(dlg, 0);
    auto init = dlgHeard(WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    // wParam is the control about to get the focus. The label "From:" comes first in the template
    // but has no tab stop, so it is 204.
    EXPECT_EQ(init[0].wParam, GetDlgItem(dlg, 204));
    EXPECT_EQ(init[0].lParam, 77);
    auto font = dlgHeard(WM_SETFONT);
    ASSERT_EQ(font.size(), 1u) << "the template names a font";
    EXPECT_EQ(font[0].wParam, w16gdi::systemFont());
    EXPECT_EQ(g_dlg.back().msg, WM_INITDIALOG);
    for (auto& h : g_dlg) EXPECT_NE(h.msg, WM_CREATE) << "the procedure starts with the dialog made";
    // Every control got the system font.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        EXPECT_EQ((HFONT)SendMessage(c, WM_GETFONT, 0, 0), w16gdi::systemFont());
    // The procedure said TRUE: once shown, the first tab stop has the focus.
    ShowWindow(dlg, SW_SHOWNORMAL);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 204));
    DestroyWindow(dlg);
}

TEST_F(Dialogs, AVisibleTemplateShowsAndFocusesItsFirstTabStop) {
    // The template is called "SHOWN", so names are matched without regard to case.
    HWND dlg = CreateDialog(inst, "shown", 0, nullptr);
    ASSERT_NE(dlg, 0);
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_EQ(GetActiveWindow(), dlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 11));
    // The dialog class paints with the window colour.
    UpdateWindow(dlg);
    // At two pixels a unit the client area is 200 by 120 and the OK button ends at (160, 88), so
    // this point lies on bare background.
    POINT p = {150, 100};
    ClientToScreen(dlg, &p);
    EXPECT_EQ(kit::pixel(p.x, p.y), kit::rgbOf(w16gdi::sysColor(COLOR_WINDOW)));
}

TEST_F(Dialogs, APopupTemplateIsPlacedInItsOwnersClientArea) {
    HWND owner = kit::spyWindow();
    HWND dlg = CreateDialog(inst, MAKEINTRESOURCE(1), owner, recordingProc);
    ASSERT_NE(dlg, 0);
    // The template puts the box at 20, 70 in units, which is 40, 140 in pixels, counted from the
    // client area of the owner.
    POINT origin = {0, 0}, expected = {40, 140};
    ClientToScreen(owner, &expected);
    ClientToScreen(dlg, &origin);
    RECT wr;
    GetWindowRect(dlg, &wr);
    // It is the outer corner of the box, frame included, that lands on that point, not the corner
    // of its client area.
    EXPECT_EQ(wr.left, expected.x);
    EXPECT_EQ(wr.top, expected.y);
    EXPECT_EQ(GetWindow(dlg, GW_OWNER), owner);
    // The answer holds the id in the low word and DC_HASDEFID in the high word, which tells a real
    // default from none.
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(1, DC_HASDEFID));
}

// A window procedure, not a dialog procedure, so it has to call DefDlgProc itself for the dialog
// manager to work. It keeps WM_COMMAND to itself, so a click is recorded and has no other effect.
LRESULT setupClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    w16test::hear(hwnd, msg, wParam, lParam);
    if (msg == WM_COMMAND) return 0;
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

// The size of the extra bytes is a parameter so that a test can also register a class with too few
// of them.
void registerClass(const char* name, int extra) {
    WNDCLASS wc{};
    wc.lpfnWndProc = setupClassProc;
    wc.cbWndExtra = extra;
    wc.hInstance = w16::programInstance();
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClass(&wc), 0);
}

TEST_F(Dialogs, AModelessDialogIsServedByTheProcedureOfItsClass) {
    registerClass("TestSetup", DLGWINDOWEXTRA);
    HWND dlg = CreateDialog(inst, MAKEINTRESOURCE(7), 0, nullptr);
    ASSERT_NE(dlg, 0);
    char cls[16];
    GetClassName(dlg, cls, sizeof cls);
    EXPECT_STREQ(cls, "TestSetup");
    // WM_CREATE is heard here, unlike in recordingProc: the procedure of a class is in place from
    // the start, while a dialog procedure joins once the dialog is made.
    auto create = kit::heardOf(WM_CREATE);
    auto init = kit::heardOf(WM_INITDIALOG);
    ASSERT_EQ(create.size(), 1u);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].wParam, GetDlgItem(dlg, 204));
    EXPECT_FALSE(IsWindowVisible(dlg));
    ShowWindow(dlg, SW_SHOWNORMAL);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 204));
    // Drops what showing and focusing caused, which may include WM_COMMAND from the edit, so that
    // exactly one command can be expected below.
    kit::heard().clear();
    kit::press(VK_RETURN);
    kit::pump(dlg);
    auto cmd = kit::heardOf(WM_COMMAND);
    ASSERT_EQ(cmd.size(), 1u);
    EXPECT_EQ(cmd[0].wParam, 1);
    EXPECT_EQ(cmd[0].lParam, MAKELPARAM(GetDlgItem(dlg, 1), BN_CLICKED));
}

TEST_F(Dialogs, AClassWithoutTheDialogsExtraBytesServesNoDialog) {
    // 4 is less than DLGWINDOWEXTRA, so the dialog manager has no room for its data and the
    // creation must fail, although both class and template exist.
    registerClass("SmallExtra", 4);
    EXPECT_EQ(CreateDialog(inst, "TOOSMALL", 0, nullptr), 0);
    EXPECT_EQ(CreateDialog(inst, "NOSUCH", 0, nullptr), 0);
    // DialogBox reports failure as -1, where CreateDialog gives 0.
    EXPECT_EQ(DialogBox(inst, "NOSUCH", 0, nullptr), -1);
}

TEST_F(Dialogs, DefDlgProcAnswersCloseDefaultsAndResults) {
    HWND dlg = CreateDialog(inst, MAKEINTRESOURCE(5), 0, recordingProc);
    ASSERT_NE(dlg, 0);
    EXPECT_EQ(SendMessage(dlg, WM_USER + 5, 0, 0), 1234) << "DWL_MSGRESULT is the answer";
    g_dlg.clear();
    SendMessage(dlg, WM_CLOSE, 0, 0);
    EXPECT_TRUE(dlgHeard(WM_COMMAND).empty()) << "posted, not sent";
    kit::pump(dlg);
    auto cmd = dlgHeard(WM_COMMAND);
    ASSERT_EQ(cmd.size(), 1u);
    EXPECT_EQ(cmd[0].wParam, IDCANCEL);
    EXPECT_EQ(cmd[0].lParam, MAKELPARAM(GetDlgItem(dlg, IDCANCEL), BN_CLICKED));
    // recordingProc returns FALSE for the command and nothing else acts on it, so closing only
    // asks; the program has to end the dialog itself.
    EXPECT_TRUE(IsWindow(dlg));

    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(1, DC_HASDEFID));
    // Changes more than the stored id: the new button takes the default look and the old one loses
    // it.
    SendMessage(dlg, DM_SETDEFID, 102, 0);
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(102, DC_HASDEFID));
    EXPECT_EQ(GetWindowLong(GetDlgItem(dlg, 102), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLong(GetDlgItem(dlg, 1), GWL_STYLE) & 0x0F, BS_PUSHBUTTON);

    ShowWindow(dlg, SW_SHOWNORMAL);
    // With TRUE in lParam, wParam is the handle of the control to focus.
    SendMessage(dlg, WM_NEXTDLGCTL, GetDlgItem(dlg, 205), TRUE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 205));
    // With FALSE, wParam is a direction: 0 goes to the next tab stop, from 205 to 102, and the 1
    // further down goes back again.
    SendMessage(dlg, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 102));
    SendMessage(dlg, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 205));
}

TEST_F(Dialogs, ItemCallsReachControlsById) {
    HWND dlg = CreateDialog(inst, MAKEINTRESOURCE(6), 0, recordingProc);
    ASSERT_NE(dlg, 0);
    // Blanks around a number are accepted, but letters after it, a minus sign when unsigned, and
    // an empty text are not. Values must fit 16 bits: 65535 passes unsigned, while 40000 fails
    // signed because it is above 32767.
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    } cases[] = {
        {"123", FALSE, 123, TRUE},   {" -5 ", TRUE, (UINT)-5, TRUE}, {"-5", FALSE, 0, FALSE},
        {"12a", FALSE, 0, FALSE},    {"65535", FALSE, 65535, TRUE},  {"70000", FALSE, 0, FALSE},
        {"40000", TRUE, 0, FALSE},   {"", FALSE, 0, FALSE},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dlg, 320, c.text);
        // Starts as neither TRUE nor FALSE, so the check fails if the call leaves it unset.
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(dlg, 320, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    char text[16];
    SetDlgItemInt(dlg, 320, (UINT)-12, TRUE);
    EXPECT_EQ(GetDlgItemText(dlg, 320, text, sizeof text), 3);
    EXPECT_STREQ(text, "-12");
    SetDlgItemInt(dlg, 320, (UINT)-12, FALSE);
    GetDlgItemText(dlg, 320, text, sizeof text);
    // The same 16 bits read as unsigned: 65536 - 12 = 65524.
    EXPECT_STREQ(text, "65524");
    // The buffer still holds "65524" from the call before, so the empty string shows that a
    // missing control clears it.
    EXPECT_EQ(GetDlgItemText(dlg, 999, text, sizeof text), 0);
    EXPECT_STREQ(text, "");

    CheckRadioButton(dlg, 301, 303, 302);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 301), 0);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 302), 1);
    CheckDlgButton(dlg, 303, 1);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 303), 1);
    EXPECT_EQ(SendDlgItemMessage(dlg, 999, BM_GETCHECK, 0, 0), 0);

    // A unit is a quarter of the base width and an eighth of the base height: 190 * 8 / 4 = 380
    // and 132 * 16 / 8 = 264. All four fields are scaled, whether they stand for places or sizes.
    RECT r = {190, 132, 10, 8};
    MapDialogRect(dlg, &r);
    EXPECT_EQ(r.left, 380);
    EXPECT_EQ(r.top, 264);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 16);
    EXPECT_EQ(GetDialogBaseUnits(), (DWORD)MAKELONG(8, 16));
}

}  // namespace
