// Buttons: clicks by mouse and Space, checks, radio groups, the style a dialog switches, dialog
// codes, and how push buttons, check boxes and superclassed backgrounds look on the screen.
#include "fixture.h"

namespace ctltest {
namespace {

class Button : public ControlTest {};

// The bit of BM_GETSTATE that is set while the button is drawn pressed. It lies above the two
// lowest bits, which hold the check state.
constexpr int kHighlightState = 0x0004;

TEST_F(Button, AClickSendsBnClickedWithTheIdAndTheWindow) {
    HWND b = make("button", "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 7);
    click(b, 40, 12);
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0], (Note{7, b, BN_CLICKED}));
    EXPECT_EQ(GetFocus(), b) << "a click gives the button the focus";
    // A capture kept after the click would go on sending the mouse to this button instead of the
    // window under the pointer.
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(Button, LettingGoOutsideIsNoClick) {
    HWND b = make("button", "OK", BS_PUSHBUTTON, 10, 10, 80, 24);
    mouseDown(b, 40, 12);
    // The capture is what lets the button hear of moves and of the release while the pointer is
    // outside its 80 by 24 pixels.
    EXPECT_EQ(GetCapture(), b);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & kHighlightState);
    mouseMove(b, 200, 100);
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & kHighlightState) << "pops up outside";
    mouseMove(b, 41, 12);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & kHighlightState) << "and down again inside";
    // The move before this one brought the pointer back inside, so it has to leave again for the
    // release to count as outside.
    mouseMove(b, 200, 100);
    mouseUp(b, 200, 100);
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(Button, SpaceDownAndUpClicks) {
    HWND b = make("button", "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 9);
    // Keys go to the window with the focus, so without this the Space would never reach the
    // button.
    SetFocus(b);
    keyDown(VK_SPACE);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & kHighlightState);
    EXPECT_TRUE(notes().empty()) << "nothing until the key comes up";
    keyUp(VK_SPACE);
    EXPECT_EQ(notes(), (std::vector<Note>{{9, b, BN_CLICKED}}));
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & kHighlightState);
}

TEST_F(Button, CheckBoxesKeepTheirCheckAndAutoOnesToggleBeforeNotifying) {
    HWND plain = make("button", "plain", BS_CHECKBOX, 10, 10, 120, 20, 1);
    HWND automatic = make("button", "auto", BS_AUTOCHECKBOX, 10, 40, 120, 20, 2);
    click(plain, 6, 10);
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), 0) << "the owner checks a plain one";
    SendMessage(plain, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), 1);
    // The mask keeps the check bits and drops the pressed and focus bits, which the click before
    // may have changed.
    EXPECT_EQ(SendMessage(plain, BM_GETSTATE, 0, 0) & 3, 1);
    click(automatic, 6, 10);
    click(automatic, 6, 10);
    // One note comes from the plain box and two from the automatic one. BM_SETCHECK adds none,
    // since it is the program and not the user that changes the check.
    ASSERT_EQ(notes().size(), 3u);
    EXPECT_EQ(notes()[0].code, BN_CLICKED);
    // The check in a note is the state at the time the parent was told, so it proves the order:
    // toggle first, notify second.
    EXPECT_EQ(notes()[1].check, 1) << "already checked when the parent hears of it";
    EXPECT_EQ(notes()[2].check, 0);
}

TEST_F(Button, CheckMarkIsDrawnAndCleared) {
    HWND box = make("button", "", BS_CHECKBOX, 10, 10, 60, 20);
    RECT inside{2, 5, 11, 14};   // the 13x13 box sits at (0, 3); its inside without the frame
    EXPECT_EQ(count(box, inside, kBlack), 0);
    SendMessage(box, BM_SETCHECK, 1, 0);
    pump();
    // The inside is 9 by 9 pixels, so one full diagonal already gives 9 black ones.
    EXPECT_GE(count(box, inside, kBlack), 9) << "the cross";
    SendMessage(box, BM_SETCHECK, 0, 0);
    pump();
    EXPECT_EQ(count(box, inside, kBlack), 0);
}

TEST_F(Button, AutoRadioButtonClearsItsGroupOnly) {
    HWND r1 = make("button", "one", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 100, 20, 1);
    HWND r2 = make("button", "two", BS_AUTORADIOBUTTON, 10, 30, 100, 20, 2);
    HWND r3 = make("button", "three", BS_AUTORADIOBUTTON, 10, 50, 100, 20, 3);
    // WS_GROUP starts a new group, so the first group runs from r1 to r3 in the order of creation
    // and ends before this button.
    HWND other = make("button", "other", BS_AUTORADIOBUTTON | WS_GROUP, 10, 80, 100, 20, 4);
    SendMessage(r1, BM_SETCHECK, 1, 0);
    SendMessage(other, BM_SETCHECK, 1, 0);
    click(r2, 5, 10);
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1) << "another group is left alone";
}

// The dialog manager goes by these codes when it moves the default frame between push buttons or
// treats radio buttons as a group, so a wrong one breaks keyboard handling in dialogs.
TEST_F(Button, DialogCodes) {
    struct Case {
        DWORD style;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    int id = 1;
    for (const Case& c : cases) {
        HWND b = make("button", "x", c.style, 10, 10, 60, 20, id++);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        // All cases use the same spot, so each button goes before the next one is made.
        DestroyWindow(b);
    }
}

// ---- pixels ----------------------------------------------------------------------------------

TEST_F(Button, PushButtonIs3DWithARoundedBlackFrame) {
    HWND b = make("button", "", BS_PUSHBUTTON, 10, 10, 80, 24);
    EXPECT_EQ(pixel(b, 0, 0), kWhite) << "corner left out: the background shows";
    // An 80 by 24 button has its last column at 79 and its last row at 23.
    EXPECT_EQ(pixel(b, 79, 23), kWhite);
    EXPECT_EQ(pixel(b, 1, 0), kBlack);
    EXPECT_EQ(pixel(b, 0, 12), kBlack);
    EXPECT_EQ(pixel(b, 79, 12), kBlack);
    EXPECT_EQ(pixel(b, 40, 23), kBlack);
    EXPECT_EQ(pixel(b, 40, 1), kWhite) << "highlight along the top";
    EXPECT_EQ(pixel(b, 1, 12), kWhite) << "and the left";
    EXPECT_EQ(pixel(b, 40, 22), kGray) << "two-pixel shadow along the bottom";
    EXPECT_EQ(pixel(b, 40, 21), kGray);
    EXPECT_EQ(pixel(b, 78, 12), kGray) << "and the right";
    EXPECT_EQ(pixel(b, 77, 12), kGray);
    EXPECT_EQ(pixel(b, 40, 12), kLightGray) << "the face";
    // Held down: sunken, the shadow at the top left.
    mouseDown(b, 40, 12);
    EXPECT_EQ(pixel(b, 40, 1), kGray);
    EXPECT_EQ(pixel(b, 40, 22), kLightGray);
    mouseUp(b, 40, 12);
    EXPECT_EQ(pixel(b, 40, 1), kWhite);
}

TEST_F(Button, DefaultPushButtonHasAHeavierFrameAndTheStyleSwitchesIt) {
    HWND def = make("button", "", BS_DEFPUSHBUTTON, 10, 10, 80, 24, 1);
    HWND plain = make("button", "", BS_PUSHBUTTON, 10, 50, 80, 24, 2);
    // These points lie one pixel inside the outer frame, where a plain button shows its highlight
    // or shadow. Black here means that the frame is two pixels thick.
    for (POINT p : {POINT{40, 1}, POINT{1, 12}, POINT{78, 12}, POINT{40, 22}, POINT{1, 1}})
        EXPECT_EQ(pixel(def, p.x, p.y), kBlack) << p.x << "," << p.y;
    EXPECT_EQ(pixel(def, 0, 0), kWhite) << "still rounded";
    EXPECT_EQ(pixel(def, 40, 2), kWhite) << "the highlight inside the heavier frame";
    EXPECT_EQ(pixel(plain, 40, 1), kWhite);

    // The last argument asks for a redraw, and the pump below lets the painting happen before
    // pixels are read.
    SendMessage(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessage(plain, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    pump();
    EXPECT_EQ(pixel(def, 40, 1), kWhite);
    EXPECT_EQ(pixel(plain, 40, 1), kBlack);
    EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // The low four bits of the style hold the kind of button, so the mask leaves the general
    // window bits out of the comparison.
    EXPECT_EQ(GetWindowLong(plain, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
}

TEST_F(Button, FocusRectangleAroundTheText) {
    HWND b = make("button", "OK", BS_PUSHBUTTON, 10, 10, 80, 24);
    RECT around{20, 3, 60, 21};
    // Counted before the focus arrives, so the pixels covered by the letters are the same in both
    // counts and cancel out.
    int face = count(b, around, kLightGray);
    SetFocus(b);
    pump();
    EXPECT_LT(count(b, around, kLightGray), face - 10) << "dotted rectangle over the face";
    SetFocus(parent);
    pump();
    // Exactly the first count again: losing the focus must remove the whole rectangle.
    EXPECT_EQ(count(b, around, kLightGray), face);
}

// The window procedure of the system class. It must be set before a window of the new class is
// made, because passOn is called during creation.
WNDPROC g_baseButton = nullptr;
// Adds no behaviour, so a difference in looks can come from the class brush alone.
LRESULT passOn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProc(g_baseButton, hwnd, message, wParam, lParam);
}

TEST_F(Button, ASuperclassWithALightGrayBrushErasesLightGray) {
    WNDCLASS wc{};
    // Starting from the system class's own data keeps the extra window bytes that its procedure
    // may rely on.
    ASSERT_TRUE(GetClassInfo(0, "button", &wc));
    // Saved before the next line replaces it. The other way round, passOn would call itself
    // without end.
    g_baseButton = wc.lpfnWndProc;
    wc.lpfnWndProc = passOn;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = "GrayButton";
    ASSERT_TRUE(RegisterClass(&wc));

    HWND grayBox = make("GrayButton", "ab", BS_CHECKBOX, 10, 10, 120, 20, 1);
    HWND whiteBox = make("button", "ab", BS_CHECKBOX, 10, 40, 120, 20, 2);
    EXPECT_EQ(pixel(grayBox, 110, 10), kLightGray) << "behind the text";
    // Just right of the 13-pixel box and above the text, so it shows bare background.
    EXPECT_EQ(pixel(grayBox, 14, 1), kLightGray);
    EXPECT_EQ(pixel(whiteBox, 110, 10), kWhite) << "the system class shows the parent's white";
    // The middle of the box, which covers columns 0 to 12 and rows 3 to 15.
    EXPECT_EQ(pixel(grayBox, 6, 9), kWhite) << "the box itself stays white";

    HWND grayPush = make("GrayButton", "", BS_PUSHBUTTON, 10, 70, 80, 24, 3);
    EXPECT_EQ(pixel(grayPush, 0, 0), kLightGray) << "the rounded corner shows the class brush";
    EXPECT_EQ(pixel(grayPush, 40, 1), kWhite) << "the face is painted over it";
}

TEST_F(Button, GroupBoxFramesWithoutPaintingOverWhatItHolds) {
    HWND group = make("button", "Group", BS_GROUPBOX, 10, 10, 200, 100, 1);
    HWND inside = make("button", "inside", BS_CHECKBOX, 20, 40, 120, 20, 2);
    EXPECT_EQ(pixel(group, 150, 8), kBlack) << "the top line, half a text line down";
    EXPECT_EQ(pixel(group, 0, 50), kBlack);
    EXPECT_EQ(pixel(group, 199, 50), kBlack);
    EXPECT_EQ(pixel(group, 100, 99), kBlack);
    EXPECT_NE(pixel(group, 20, 8), kBlack) << "the line stops for the text";
    // HTTRANSPARENT hands the mouse to the window beneath, which is how controls inside the frame
    // can be clicked.
    EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    // The new text makes the group box repaint while the check box already stands inside it.
    // Erasing its whole area would wipe the check box out.
    SetWindowText(group, "G");
    pump();
    EXPECT_EQ(pixel(inside, 0, 3), kBlack) << "the check box inside is still there";
    EXPECT_EQ(pixel(group, 40, 8), kBlack) << "the shorter text gives the line back";
}

TEST_F(Button, AClickPassesThroughAGroupBoxListedBeforeWhatItHolds) {
    // Templates list the group box first, which puts it above its radio buttons.
    make("button", "Size", BS_GROUPBOX, 10, 10, 200, 100, 1);
    HWND radio = make("button", "Large", BS_AUTORADIOBUTTON, 20, 40, 120, 20, 2);
    // The point is (50, 50) in the parent, which lies inside both windows. The group box is on top
    // and has to let the click through.
    click(radio, 30, 10);
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0], (Note{2, radio, BN_CLICKED}));
    EXPECT_EQ(SendMessage(radio, BM_GETCHECK, 0, 0), 1);
}

TEST_F(Button, DisabledButtonHasGreyTextAndTakesNoClick) {
    HWND b = make("button", "WWW", BS_PUSHBUTTON, 10, 10, 80, 24);
    // The area stays clear of the frame and of the shadow on rows 21 and 22, so black or gray
    // pixels here belong to the text.
    RECT text{20, 4, 60, 20};
    EXPECT_GT(count(b, text, kBlack), 10);
    EnableWindow(b, FALSE);
    pump();
    EXPECT_EQ(count(b, text, kBlack), 0);
    EXPECT_GT(count(b, text, kGray), 10);
    click(b, 40, 12);
    EXPECT_TRUE(notes().empty());
}

}  // namespace
}  // namespace ctltest
