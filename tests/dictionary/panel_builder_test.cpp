// The panel builder: controls from description strings, left to right in lines, and the
// separator line.
#include <gtest/gtest.h>

#include "../common/box_recorder.h"
#include "app_support.h"
#include "panel/builder.h"

using namespace apptest;

namespace {

// Drives buildPanelControl with description strings and checks the windows it makes and the global
// panelCursor it leaves behind. The first character picks the kind and the rest becomes the
// control's text. A control goes at the cursor, which then moves right by 125, and "\n" takes it
// back to x 5 on a new line. The cursor outlives the call, so the tests begin with "!", which puts
// it back to the start.
struct Builder : ::testing::Test {
    HWND parent = 0;
    void SetUp() override {
        startProgram();
        parent = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, 0, 0,
                              appInstance, nullptr);
    }
    // Position and size in the parent's client area.
    RECT placeOf(HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        POINT tl{r.left, r.top};
        ScreenToClient(parent, &tl);
        // Just the top left corner needs converting: the size is the same in screen and client
        // coordinates.
        return {tl.x, tl.y, tl.x + r.right - r.left, tl.y + r.bottom - r.top};
    }
    std::string classOf(HWND control) {
        char name[32];
        GetClassName(control, name, sizeof name);
        return name;
    }
};

// Controls are 120 wide with a gap of 5, so left edges fall at 5, 130 and 255. The next line
// starts 8 below the last control, not the tallest one: on the second line the 20-high button
// gives 33 + 20 + 8 = 61, although the field beside it reaches 58.
TEST_F(Builder, TheKindsMakeTheirControlsLeftToRightInLines) {
    struct Case {
        const char* description;
        int id;
        const char* className;
        DWORD style;
        RECT place;
        const char* text;
    } cases[] = {
        {"!", 0, nullptr, 0, {}, nullptr},
        {"&Phrase <Enter>:", 1, "static", SS_CENTER, {5, 5, 125, 20}, "Phrase <Enter>:"},
        {"#from clipboard", 18, "button", BS_PUSHBUTTON, {130, 5, 250, 25}, "from clipboard"},
        {"\n", 0, nullptr, 0, {}, nullptr},
        {"$", 6, "tvEdit", WS_BORDER | ES_AUTOHSCROLL, {5, 33, 125, 58}, ""},
        {"#find", 9, "button", BS_PUSHBUTTON, {130, 33, 250, 53}, "find"},
        {"\n", 0, nullptr, 0, {}, nullptr},
        {"@push", 30, "tvButton", BS_PUSHBUTTON, {5, 61, 125, 81}, "push"},
        {"*radio", 31, "tvButton", BS_RADIOBUTTON, {130, 61, 250, 81}, "radio"},
        {"^cross", 32, "tvCross", BS_CHECKBOX, {255, 61, 375, 81}, "cross"},
        {"\n", 0, nullptr, 0, {}, nullptr},
        {"-plain", 33, "edit", WS_BORDER | ES_AUTOHSCROLL, {5, 89, 125, 114}, "plain"},
        {"=many",
         34,
         "tvEdit",
         WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE,
         {130, 89, 250, 114},
         "many"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        HWND control = buildPanelControl(parent, c.description, c.id);
        // A null className marks a row that moves the cursor and makes no window, so 0 is the
        // right result there.
        if (!c.className) {
            EXPECT_EQ(control, 0);
            continue;
        }
        ASSERT_NE(control, 0);
        EXPECT_EQ(classOf(control), c.className);
        EXPECT_EQ(GetDlgCtrlID(control), c.id);
        EXPECT_EQ(GetParent(control), parent);
        DWORD style = (DWORD)GetWindowLong(control, GWL_STYLE);
        EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), (DWORD)(WS_CHILD | WS_VISIBLE));
        // The low 16 bits hold the control's own styles and must match exactly. Border and scroll
        // bars are in the high word and are picked out by mask, so further window styles there go
        // uncompared.
        EXPECT_EQ(style & 0xFFFF, c.style & 0xFFFF);
        EXPECT_EQ(style & (WS_BORDER | WS_VSCROLL | WS_HSCROLL),
                  c.style & (WS_BORDER | WS_VSCROLL | WS_HSCROLL));
        RECT at = placeOf(control);
        EXPECT_TRUE(EqualRect(&at, &c.place))
            << at.left << "," << at.top << " " << at.right - at.left << "x" << at.bottom - at.top;
        EXPECT_EQ(text(control), c.text);
        // Placing controls leaves y alone; it changes at the line break that follows.
        if (c.id == 9) {
            EXPECT_EQ(panelCursor.y, 33);
        }
    }
}

TEST_F(Builder, TheSecondLineOfThePanelEndsAt61) {
    const char* list[] = {"!", "&Phrase <Enter>:", "#from clipboard", "\n", "$", "#find", "\n"};
    for (const char* d : list) buildPanelControl(parent, d, 1);
    EXPECT_EQ(panelCursor.y, 61);
    EXPECT_EQ(panelCursor.x, 5);
    EXPECT_EQ(panelCursor.lineStartX, 5);
}

TEST_F(Builder, ASeparatorIsABlackLineBelowTheLineAcrossItsControlsAndPlus20) {
    const char* list[] = {"!", "&Phrase <Enter>:", "#from clipboard", "\n", "$", "#find", "\n-"};
    for (const char* d : list) buildPanelControl(parent, d, 1);
    // The separator has id -1, although the loop passes 1 for it as for the others.
    HWND separator = GetDlgItem(parent, -1);
    ASSERT_NE(separator, 0);
    EXPECT_EQ(GetWindowLong(separator, GWL_STYLE) & 0xFF, SS_BLACKFRAME);
    RECT at = placeOf(separator);
    // The top is 4 below the last control, 33 + 20 + 4 = 57. The right end is the cursor's x after
    // two controls, 255, plus 20.
    EXPECT_EQ(at.left, 0);
    EXPECT_EQ(at.top, 57);
    EXPECT_EQ(at.right, 275);
    EXPECT_EQ(at.bottom, 58);
    EXPECT_EQ(panelCursor.y, 66);
    // The pixels are read from the screen, so painting has to be finished first.
    UpdateWindow(parent);
    pump();
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    EXPECT_EQ(pixel(origin.x + 1, origin.y + 57), 0x000000u);
    // The right edge is exclusive: 274 is the last black column of a line that ends at 275.
    EXPECT_EQ(pixel(origin.x + 274, origin.y + 57), 0x000000u);
    EXPECT_NE(pixel(origin.x + 276, origin.y + 57), 0x000000u);
    HWND next = buildPanelControl(parent, "#next", 2);
    EXPECT_EQ(placeOf(next).top, 66);
}

TEST_F(Builder, AnUnknownKindIsReportedAndMakesNothing) {
    buildPanelControl(parent, "!", 0);
    buildPanelControl(parent, "#one", 1);
    BoxRecorder boxes;
    boxes.answer = IDOK;
    EXPECT_EQ(buildPanelControl(parent, "?x", 7), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "undef type ?x");
    EXPECT_EQ(boxes.boxes[0].style, (UINT)(MB_OK | MB_ICONHAND));
    EXPECT_EQ(GetDlgItem(parent, 7), 0);
    // The cursor still stands where "#one" left it, 5 + 125, so an unknown kind leaves no gap.
    EXPECT_EQ(panelCursor.x, 130);
    EXPECT_EQ(panelCursor.lastHeight, 20);
}

TEST_F(Builder, AControlThatCannotBeMadeStillTakesItsPlace) {
    buildPanelControl(parent, "!", 0);
    // No window can be a child of a window that is not there.
    EXPECT_EQ(buildPanelControl((HWND)0x7FFE, "$field", 6), 0);
    // Unlike an unknown kind, a failed field moves the cursor by its full 125 and leaves its
    // height of 25, so the controls after it keep their places.
    EXPECT_EQ(panelCursor.x, 130);
    EXPECT_EQ(panelCursor.lastHeight, 25);
}

}  // namespace
