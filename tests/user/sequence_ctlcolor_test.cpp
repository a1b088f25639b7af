// WM_CTLCOLOR against what Windows 3.1 sends: before a dialog and its controls paint, the
// dialog asks itself (CTLCOLOR_DLG) as it erases, then each control asks its parent with its
// DC in wParam and MAKELONG(control, CTLCOLOR_x) in lParam; they paint with the brush and the
// colours the answer gives. A message box asks its owner (CTLCOLOR_MSGBOX). A parent that
// leaves it to DefWindowProc gets the window colours.
#include <gtest/gtest.h>

#include <set>

#include "dialog_testkit.h"
#include "sequence.h"

namespace {

using namespace w16test;

constexpr COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0);
constexpr uint32_t kYellowPixel = 0xFFFF00, kRedPixel = 0xFF0000, kWhitePixel = 0xFFFFFF;

// Every kind of control that asks, in one dialog.
const w16res::Resources& resources() {
    static const w16res::Resources r = {
        {},
        {{40, WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 200, 120, "Colours", nullptr, "System", 8,
          {{"static", "WWWW", 401, SS_LEFT, 4, 4, 80, 10},
           {"edit", "WWWW", 402, WS_BORDER, 4, 18, 80, 12},
           {"button", "WWWW", 403, BS_CHECKBOX, 4, 34, 80, 10},
           {"button", "WWWW", 404, BS_RADIOBUTTON, 4, 48, 80, 10},
           {"button", "WWWW", 405, BS_GROUPBOX, 100, 4, 90, 40},
           {"button", "OK", IDOK, BS_DEFPUSHBUTTON, 100, 60, 40, 14}}}},
    };
    return r;
}

HBRUSH g_yellow = 0;
bool g_answer = true;

BOOL colouringProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    hear(dlg, msg, wParam, lParam);
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_CTLCOLOR && g_answer) {
        SetTextColor((HDC)wParam, kRed);
        SetBkColor((HDC)wParam, kYellow);
        return (BOOL)g_yellow;
    }
    return FALSE;
}

Expected asks(HWND dlg, HWND from, int type) {
    return {dlg, WM_CTLCOLOR, sent | lparam, 0, MAKELPARAM(from, type)};
}

struct ControlColours : ::testing::Test {
    HWND dlg = 0;
    void SetUp() override {
        freshRoot();
        w16res::registerResources(&resources());
        g_yellow = CreateSolidBrush(kYellow);
        g_answer = true;
        heard().clear();
    }
    void TearDown() override {
        if (IsWindow(dlg)) DestroyWindow(dlg);
        DeleteObject(g_yellow);
    }
    void open() {
        dlg = CreateDialog(w16::programInstance(), MAKEINTRESOURCE(40), 0, colouringProc);
        ASSERT_NE(dlg, 0);
        kit::pump(dlg);
    }
    HWND item(int id) { return GetDlgItem(dlg, id); }
    uint32_t at(int id, int x, int y) {
        POINT p{x, y};
        ClientToScreen(item(id), &p);
        return kit::rgbOf(GetPixel(GetDC(0), p.x, p.y));
    }
    // Whether a pixel of this colour lies in the control.
    bool shows(int id, uint32_t colour) {
        RECT r;
        GetClientRect(item(id), &r);
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                if (at(id, x, y) == colour) return true;
        return false;
    }
};

TEST_F(ControlColours, TheDialogAndEachControlAskBeforePaintingWithTheirDC) {
    open();
    Watch watch{{WM_CTLCOLOR}, {{dlg, "dialog"}}};
    // Windows 3.1: the dialog erases first (asking itself), then each child asks once as it
    // paints. The order among the children is the painting's, which the table leaves open.
    std::vector<Heard> got = watched(watch);
    ASSERT_FALSE(got.empty());
    EXPECT_TRUE(matches(asks(dlg, dlg, CTLCOLOR_DLG), got[0])) << "the dialog asks first";
    std::multiset<std::pair<HWND, int>> asked, expected = {
        {dlg, CTLCOLOR_DLG},       {item(401), CTLCOLOR_STATIC}, {item(402), CTLCOLOR_EDIT},
        {item(403), CTLCOLOR_BTN}, {item(404), CTLCOLOR_BTN},    {item(405), CTLCOLOR_BTN},
        {item(IDOK), CTLCOLOR_BTN}};
    for (const Heard& h : got) {
        asked.insert({(HWND)LOWORD(h.lParam), HIWORD(h.lParam)});
        EXPECT_NE(h.wParam, 0) << "wParam is the DC the control paints with";
    }
    EXPECT_EQ(asked, expected);
}

TEST_F(ControlColours, EachPaintsWithTheBrushAndTheTextColourTheParentGives) {
    open();
    struct Case {
        int id;
        const char* what;
        int x, y;          // a point of the background
        bool textInRed;    // the text takes the answer's text colour
    } cases[] = {
        {401, "static", 150, 8, true},    {402, "edit", 150, 10, true},
        {403, "check box", 150, 8, true}, {404, "radio", 150, 8, true},
        {405, "group box", 170, 4, true}, {IDOK, "push button's corner", 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(at(c.id, c.x, c.y), kYellowPixel) << c.what;
        EXPECT_EQ(shows(c.id, kRedPixel), c.textInRed) << c.what;
    }
    // The dialog's own background, and the push button's face keeps the button colours.
    POINT p{380, 200};
    ClientToScreen(dlg, &p);
    EXPECT_EQ(kit::rgbOf(GetPixel(GetDC(0), p.x, p.y)), kYellowPixel) << "dialog";
    EXPECT_EQ(at(IDOK, 5, 5), kit::rgbOf(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(ControlColours, AParentThatLeavesItToDefWindowProcGetsTheWindowColours) {
    g_answer = false;
    open();
    EXPECT_EQ(at(401, 150, 8), kWhitePixel);
    EXPECT_EQ(at(402, 150, 10), kWhitePixel);
    EXPECT_FALSE(shows(401, kRedPixel));
    EXPECT_TRUE(shows(401, kit::rgbOf(GetSysColor(COLOR_WINDOWTEXT))));
}

// The owner of a message box, answering CTLCOLOR_MSGBOX; it reads the box from a timer that
// the box's own loop dispatches, then ends it.
uint32_t g_boxPixel = 0;
LRESULT ownerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    hear(hwnd, msg, wParam, lParam);
    if (msg == WM_CTLCOLOR) {
        SetTextColor((HDC)wParam, kRed);
        return (LRESULT)g_yellow;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
void readBox(HWND hwnd, UINT, UINT id, DWORD) {
    KillTimer(hwnd, id);
    RECT r;
    HWND box = GetActiveWindow();
    GetClientRect(box, &r);
    POINT p{r.right - 3, 3};
    ClientToScreen(box, &p);
    g_boxPixel = kit::rgbOf(GetPixel(GetDC(0), p.x, p.y));
    kit::press(VK_RETURN);
}

TEST_F(ControlColours, AMessageBoxAsksItsOwner) {
    WNDCLASS wc{};
    wc.lpfnWndProc = ownerProc;
    wc.hInstance = w16::programInstance();
    wc.lpszClassName = "boxowner";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND owner = CreateWindow("boxowner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                              200, 0, 0, wc.hInstance, nullptr);
    kit::pump();
    heard().clear();
    SetTimer(owner, 1, 10, readBox);
    EXPECT_EQ(MessageBox(owner, "Coloured?", "Box", MB_OK), IDOK);
    EXPECT_EQ(g_boxPixel, kYellowPixel);
    std::vector<Heard> asked = heardOf(WM_CTLCOLOR, owner);
    ASSERT_FALSE(asked.empty());
    for (const Heard& h : asked) EXPECT_EQ(HIWORD(h.lParam), CTLCOLOR_MSGBOX);
    DestroyWindow(owner);
}

}  // namespace
