// What an edit control shows and how it takes the mouse: the frame, the selection colours,
// grey text when disabled, horizontal scrolling, and clicks, drags and double clicks.
#include "fixture.h"

namespace ctltest {
namespace {

// Each test makes its own control, because style, size and starting text are what differ between
// them.
class EditView : public ControlTest {};

RECT clientOf(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

TEST_F(EditView, BorderIsABlackLineAroundAWhiteField) {
    HWND edit = make("edit", "", WS_BORDER | ES_AUTOHSCROLL, 20, 20, 100, 24);
    RECT w;
    GetWindowRect(edit, &w);
    POINT o{0, 0};
    // pixel() takes client coordinates, but a border lies outside the client area. The window
    // corner less the client origin gives an offset of zero or below, from which the frame can be
    // probed.
    ClientToScreen(edit, &o);
    // In client coordinates, the window's top left corner and its centre.
    int fx = w.left - o.x, fy = w.top - o.y;
    EXPECT_EQ(pixel(edit, fx, fy + 10), kBlack);
    EXPECT_EQ(pixel(edit, fx + 50, fy), kBlack);
    // The window is 100 by 24, so 99 and 23 are its last column and row.
    EXPECT_EQ(pixel(edit, fx + 99, fy + 10), kBlack);
    EXPECT_EQ(pixel(edit, fx + 50, fy + 23), kBlack);
    EXPECT_EQ(pixel(edit, fx + 50, fy + 12), kWhite);
    EXPECT_EQ(pixel(edit, fx + 1, fy + 1), kWhite);
    HWND bare = make("edit", "", ES_AUTOHSCROLL, 20, 60, 100, 24, 101);
    EXPECT_EQ(count(bare, clientOf(bare), kBlack), 0) << "no border without WS_BORDER";
}

TEST_F(EditView, TextIsBlackOnWhiteAndTheSelectionHighlightedOnlyWithTheFocus) {
    HWND edit = make("edit", "WWWW", ES_AUTOHSCROLL, 20, 20, 100, 20);
    HWND other = make("edit", "", ES_AUTOHSCROLL, 20, 60, 100, 20, 101);
    RECT r = clientOf(edit);
    EXPECT_GT(count(edit, r, kBlack), 20);
    EXPECT_EQ(count(edit, r, kNavy), 0);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 2));
    // The colours are read straight off the screen, so the repaint after a focus or selection
    // change has to be pumped through first.
    pump();
    int navy = count(edit, r, kNavy);
    // Two eight-pixel characters are 16 wide. Eight full rows is a low floor, since the glyphs
    // themselves take pixels away from the navy.
    EXPECT_GE(navy, 16 * 8) << "two selected characters on the highlight colour";
    EXPECT_GT(count(edit, RECT{r.left, r.top, r.left + 17, r.bottom}, kWhite), 10)
        << "the selected text in the highlight text colour";
    SetFocus(other);
    pump();
    EXPECT_EQ(count(edit, r, kNavy), 0) << "hidden without the focus";

    // This control is never given the focus, so any navy in it is due to the style.
    HWND keeps = make("edit", "WWWW", ES_AUTOHSCROLL | ES_NOHIDESEL, 20, 100, 100, 20, 102);
    SendMessage(keeps, EM_SETSEL, 0, MAKELPARAM(0, 2));
    pump();
    EXPECT_GE(count(keeps, clientOf(keeps), kNavy), 16 * 8) << "ES_NOHIDESEL shows it anyway";
}

TEST_F(EditView, DisabledEditIsGreyAndTakesNoFocus) {
    HWND edit = make("edit", "WWWW", ES_AUTOHSCROLL, 20, 20, 100, 20);
    HWND other = make("edit", "", ES_AUTOHSCROLL, 20, 60, 100, 20, 101);
    // The focus is parked on the other control first, so that a click getting through would show
    // as a change of focus.
    SetFocus(other);
    EnableWindow(edit, FALSE);
    pump();
    RECT r = clientOf(edit);
    EXPECT_EQ(count(edit, r, kBlack), 0);
    EXPECT_GT(count(edit, r, kGray), 20) << "the text in the grey text colour";
    click(edit, 5, 5);
    EXPECT_EQ(GetFocus(), other) << "a click does not reach it";
    // Even handed the focus it takes no typing.
    SetFocus(edit);
    // Typing and Delete reach a control by different routes, a character and a key, so both are
    // tried.
    type("x");
    key(VK_DELETE);
    EXPECT_EQ(text(edit), "WWWW");
    EnableWindow(edit, TRUE);
    pump();
    EXPECT_GT(count(edit, r, kBlack), 20) << "black again once enabled";
}

TEST_F(EditView, AutoHScrollKeepsTheCaretInView) {
    // 100 pixels, no border: 98 for text, room for 12 eight-pixel characters.
    HWND edit = make("edit", "", ES_AUTOHSCROLL, 20, 20, 100, 20);
    SetFocus(edit);
    // 36 characters need 288 pixels, so without scrolling the caret would end at 1 + 288 = 289,
    // far outside the control.
    type("0123456789abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(text(edit), "0123456789abcdefghijklmnopqrstuvwxyz");
    POINT caret;
    GetCaretPos(&caret);
    EXPECT_GT(caret.x, 0);
    EXPECT_LT(caret.x, 100);
    // The last characters are drawn just left of the caret.
    EXPECT_GT(count(edit, RECT{caret.x - 16, 0, caret.x, 20}, kBlack), 0);
    key(VK_HOME);
    GetCaretPos(&caret);
    EXPECT_EQ(caret.x, 1) << "scrolled back to the start";
    key(VK_END);
    GetCaretPos(&caret);
    // End has to scroll again after Home; the caret lands in the right half, not at a fixed pixel.
    EXPECT_LT(caret.x, 100);
    EXPECT_GT(caret.x, 50);
}

TEST_F(EditView, WithoutAutoHScrollTextStopsAtTheEdge) {
    HWND edit = make("edit", "", 0, 20, 20, 100, 20);
    SetFocus(edit);
    // Drops what creation and focus sent, so that a limit code found below comes from the typing.
    notes().clear();
    type("0123456789abcdefghij");
    // 12 * 8 = 96 fits into 98, while a thirteenth character would need 104.
    EXPECT_EQ(text(edit), "0123456789ab") << "twelve characters fill 98 pixels";
    std::vector<WORD> codes = codesFrom(edit);
    // Searched for rather than compared as a whole list, since the accepted characters send codes
    // of their own.
    EXPECT_NE(std::find(codes.begin(), codes.end(), (WORD)EN_MAXTEXT), codes.end());
    type("\xe4\xb8\xad");   // 中 does not fit either
    EXPECT_EQ(text(edit), "0123456789ab");
}

TEST_F(EditView, CaretFollowsBig5Widths) {
    HWND edit = make("edit", "", ES_AUTOHSCROLL, 20, 20, 200, 20);
    SetFocus(edit);
    type("a\xe4\xb8\xad" "b");   // a中b
    POINT caret;
    GetCaretPos(&caret);
    // The left margin, then a, 中 at double width, and b: 33.
    EXPECT_EQ(caret.x, 1 + 8 + 16 + 8);
    // The first Left goes back over b to 25, the second over both bytes of 中 to 9.
    key(VK_LEFT);
    key(VK_LEFT);
    GetCaretPos(&caret);
    EXPECT_EQ(caret.x, 1 + 8);
}

TEST_F(EditView, ClickDragAndDoubleClick) {
    HWND edit = make("edit", "alpha beta \xa4\xa4\xa4\xe5", ES_AUTOHSCROLL, 20, 20, 300, 20);
    // Characters start at x = 1: "beta" is bytes 6..9 at x 49..81, 中文 bytes 11..14 at x 89..121.
    click(edit, 250, 10);
    EXPECT_EQ(GetFocus(), edit) << "a click gives the focus";
    EXPECT_EQ(sel(edit), MAKELONG(15, 15)) << "past the text: the end";
    // x = 19 is two pixels into the third character, which spans 17 to 25, so the boundary at 17
    // is nearer.
    click(edit, 1 + 8 * 2 + 2, 10);
    EXPECT_EQ(sel(edit), MAKELONG(2, 2)) << "the nearest boundary";
    // x = 99 lies in 中, which spans 89 to 105 with its middle at 97. Byte 12 is its trail byte, so
    // the caret may only land on 11 or 13.
    click(edit, 1 + 11 * 8 + 10, 10);
    EXPECT_EQ(sel(edit), MAKELONG(13, 13)) << "on the right half of 中: after it";
    // From x 49, byte 6, to x 81, byte 10. The moves come between press and release because
    // mouseUp() sends none itself.
    mouseDown(edit, 1 + 6 * 8, 10);
    mouseMove(edit, 1 + 9 * 8, 10);
    mouseMove(edit, 1 + 10 * 8, 10);
    mouseUp(edit, 1 + 10 * 8, 10);
    EXPECT_EQ(sel(edit), MAKELONG(6, 10)) << "a drag selects \"beta\"";
    EXPECT_EQ(GetCapture(), 0);
    doubleClick(edit, 1 + 2 * 8, 10);
    EXPECT_EQ(sel(edit), MAKELONG(0, 5)) << "a double click selects the word";
    // Builds on the double click before it: the anchor stays at 0 while the other end goes from 5
    // to 3, at x = 25.
    click(edit, 1 + 3 * 8, 10, w16host::ModShift);
    EXPECT_EQ(sel(edit), MAKELONG(0, 3)) << "Shift+click moves the caret end only";
}

}  // namespace
}  // namespace ctltest
