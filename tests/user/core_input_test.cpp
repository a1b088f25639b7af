// Input from the host: keys to the focus, characters from TranslateMessage and from text
// events (Big5, lead byte first), the mouse to the window under it, click activation, disabled
// windows, capture and double clicks.
#include <gtest/gtest.h>

#include "core_spy.h"

namespace {

using K = w16host::EventKind;

// The bytes are joined in log order, so a Big5 character adds two chars to the string, one for
// each WM_CHAR. With a null window the characters of every window are mixed.
std::string charsOf(HWND only) {
    std::string s;
    for (const spy::Msg& m : spy::log())
        if (m.msg == WM_CHAR && (!only || m.hwnd == only)) s.push_back((char)m.wParam);
    return s;
}

// The focus is on the child c, and the counts below are taken for c alone, so a key that went to
// the active top-level window instead would fail the case.
TEST(CoreInput, TranslateMessageMakesCharacters) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND c = spy::child(w, 1, WS_VISIBLE, 0, 0, 50, 50);
    SetFocus(c);
    const unsigned S = w16host::ModShift, C = w16host::ModCtrl;
    // In ch, -1 stands for a key that must make no WM_CHAR at all. Ctrl+C gives 3, the control
    // character for the third letter.
    struct {
        int vk;
        unsigned mods;
        int ch;
    } table[] = {{'A', 0, 'a'},     {'A', S, 'A'},           {'1', S, '!'},         {'9', 0, '9'},
                 {'C', C, 3},       {VK_RETURN, 0, 13},      {VK_TAB, 0, 9},        {VK_ESCAPE, 0, 27},
                 {VK_BACK, 0, 8},   {VK_SPACE, 0, ' '},      {0xBD, S, '_'},        {0xBE, 0, '.'},
                 {VK_NUMPAD0 + 7, 0, '7'}, {VK_LEFT, 0, -1}, {VK_F1, 0, -1}};
    for (auto& t : table) {
        // Each row starts with an empty log, so the counts of one belong to this key and not to
        // the rows before it.
        spy::log().clear();
        spy::key(t.vk, true, t.mods);
        spy::key(t.vk, false, t.mods);
        spy::pump();
        auto downs = spy::of(WM_KEYDOWN, c);
        ASSERT_EQ(downs.size(), 1u) << "key " << t.vk;
        EXPECT_EQ(downs[0].wParam, t.vk);
        EXPECT_EQ(spy::of(WM_KEYUP, c).size(), 1u);
        std::string want = t.ch < 0 ? "" : std::string(1, (char)t.ch);
        EXPECT_EQ(charsOf(c), want) << "key " << t.vk << " mods " << t.mods;
    }
    // Caps Lock turns the letters round, Shift turns them back.
    spy::key(VK_CAPITAL, true);
    spy::key(VK_CAPITAL, false);
    spy::pump();
    // The low bit of GetKeyState is the toggle, which stays on after the key is let go. The high
    // bit would only say that the key is down.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    spy::log().clear();
    spy::key('Q', true);
    // With Caps Lock on, the plain press gives 'Q' and the shifted one 'q'. No release comes
    // between them, and each press still makes its own character.
    spy::key('Q', true, S);
    spy::pump();
    EXPECT_EQ(charsOf(c), "Qq");
}

TEST(CoreInput, KeyStateFollowsTheKeys) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Zero is not negative, so the check below also fails if the handler never sees the 'A'.
    int shiftDuringA = 0;
    // The state is read while the message is being answered, because what counts is how Shift
    // stood when 'A' went down. The press of Shift comes through here too and is passed over.
    spy::handlers()[WM_KEYDOWN] = [&](HWND, UINT, WPARAM wp, LPARAM) -> LRESULT {
        if (wp == 'A') shiftDuringA = GetKeyState(VK_SHIFT);
        return 0;
    };
    spy::key(VK_SHIFT, true, w16host::ModShift);
    spy::key('A', true, w16host::ModShift);
    spy::pump();
    EXPECT_LT(shiftDuringA, 0) << "held: the high bit";
    spy::key('A', false, w16host::ModShift);
    spy::key(VK_SHIFT, false);
    spy::pump();
    // Only the sign is tested: the return value is a short whose high bit means held, while the
    // toggle bit may be left at 1 after a single press of Shift.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState('A'), 0);
    // The handler holds a reference to the local shiftDuringA and the handler map is static, so it
    // has to be emptied before the test returns.
    spy::handlers().clear();
    (void)w;
}

TEST(CoreInput, TextEventsArriveAsBig5Characters) {
    spy::start();
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(w);
    w16host::Event e;
    e.kind = K::Text;
    // The literal is split before the last letter because a hex escape swallows every hex digit
    // after it: written together, \xac and a would be read as one escape.
    e.text = "\xe4\xb8\x80\xe8\x88\xac" "a";   // 一般a in UTF-8
    w16host::pushEvent(e);
    spy::pump();
    // Seven bytes of UTF-8 go in and five WM_CHAR come out: A4 40, AF EB and then the plain
    // letter.
    EXPECT_EQ(charsOf(w), "\xa4\x40\xaf\xeb" "a") << "lead byte first, then the trail byte";

    // A host that reports a typed key twice (the key and then its text) gives one character.
    spy::log().clear();
    // The text event is queued between the press and the release of its key, and nothing is
    // dispatched until all three wait. This case can't tell which of the two made the 'b', only
    // that there is one.
    spy::key('B', true);
    e.text = "b";
    w16host::pushEvent(e);
    spy::key('B', false);
    spy::pump();
    EXPECT_EQ(charsOf(w), "b");

    // The host's text wins over what the key would give here: its layout, its Caps Lock.
    spy::log().clear();
    spy::key('B', true);
    e.text = "B";
    w16host::pushEvent(e);
    spy::key('B', false);
    // This key would make a character of its own, so the check for a lone "B" also shows that a
    // text without a Big5 form doesn't bring the key's own character back.
    spy::key(0xDE, true);
    e.text = "\xc3\xa4";   // an a with umlaut from another layout: no Big5 for it
    // The counter runs on over the whole process, so it is read before the event and only the
    // difference is compared.
    int beeps = w16host::beepCount();
    w16host::pushEvent(e);
    spy::pump();
    EXPECT_EQ(charsOf(w), "B") << "left out, nothing in its place";
    EXPECT_EQ(w16host::beepCount(), beeps + 1);
}

TEST(CoreInput, AltKeysAreSystemKeysAndAltF4Closes) {
    spy::start();
    HWND w = spy::top("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    const unsigned A = w16host::ModAlt;
    spy::key(VK_MENU, true, A);
    spy::key('X', true, A);
    spy::key('X', false, A);
    spy::pump();
    // Two, because the press of Alt is itself a system key, followed by 'X'.
    EXPECT_EQ(spy::of(WM_SYSKEYDOWN, w).size(), 2u);
    auto sc = spy::of(WM_SYSCHAR, w);
    ASSERT_EQ(sc.size(), 1u);
    EXPECT_EQ(sc[0].wParam, 'x');
    EXPECT_TRUE(spy::of(WM_CHAR).empty());
    spy::log().clear();
    // Alt was never released, so F4 arrives as a system key. No handler is set, which leaves the
    // whole way from WM_SYSCOMMAND through WM_CLOSE to the destroyed window to DefWindowProc.
    spy::key(VK_F4, true, A);
    spy::pump();
    auto cmds = spy::of(WM_SYSCOMMAND, w);
    ASSERT_EQ(cmds.size(), 1u);
    // The low four bits of wParam are for the system's own use in WM_SYSCOMMAND and must be masked
    // off before comparing.
    EXPECT_EQ(cmds[0].wParam & 0xFFF0, SC_CLOSE);
    EXPECT_EQ(spy::of(WM_CLOSE, w).size(), 1u);
    EXPECT_FALSE(IsWindow(w));
}

TEST(CoreInput, ClicksActivateThenArrive) {
    spy::start();
    HWND a = spy::top("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    HWND b = spy::top("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 200);
    HWND bc = spy::child(b, 1, WS_VISIBLE, 10, 10, 50, 50);
    spy::pump();
    // b was created last and is active by now. Without this call the click would find its window
    // active already and there would be no change of activation to record.
    SetActiveWindow(a);
    spy::log().clear();
    POINT p{20, 20};
    ClientToScreen(bc, &p);
    spy::click(p.x, p.y);
    spy::pump();
    std::vector<UINT> keep = {WM_MOUSEACTIVATE, WM_NCACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP};
    // WM_MOUSEACTIVATE appears twice because DefWindowProc hands a child's message on to its
    // parent. The old window must be told it is inactive before the new one is activated, and the
    // button message comes only after all of that.
    std::vector<std::pair<HWND, UINT>> expect = {
        {bc, WM_MOUSEACTIVATE}, {b, WM_MOUSEACTIVATE}, {a, WM_NCACTIVATE}, {a, WM_ACTIVATE},
        {b, WM_NCACTIVATE},     {b, WM_ACTIVATE},      {bc, WM_LBUTTONDOWN}, {bc, WM_LBUTTONUP}};
    EXPECT_EQ(spy::pairs(keep), expect);
    auto act = spy::of(WM_ACTIVATE, b);
    EXPECT_EQ(act[0].wParam, WA_CLICKACTIVE);
    auto down = spy::of(WM_LBUTTONDOWN, bc);
    EXPECT_EQ(down[0].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ((short)LOWORD(down[0].lParam), 20);
    EXPECT_EQ((short)HIWORD(down[0].lParam), 20);
    // The key flags describe the state after the event, so the button is no longer set in its own
    // release.
    EXPECT_EQ(spy::of(WM_LBUTTONUP, bc)[0].wParam & MK_LBUTTON, 0);
    EXPECT_FALSE(spy::of(WM_SETCURSOR, bc).empty());

    // A click in the caption is a non-client message with the hit code.
    spy::log().clear();
    RECT r;
    GetWindowRect(a, &r);
    // Press and release are both queued before anything is dispatched, so a move loop begun by the
    // press on the caption would find the release waiting.
    spy::push(K::ButtonDown, r.left + 100, r.top + 10);
    spy::push(K::ButtonUp, r.left + 100, r.top + 10);
    spy::pump();
    auto nc = spy::of(WM_NCLBUTTONDOWN, a);
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(nc[0].wParam, HTCAPTION);
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST(CoreInput, DisabledWindowsTakeNoClicks) {
    spy::start();
    HWND owner = spy::top("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    HWND kid = spy::child(owner, 1, WS_VISIBLE | WS_DISABLED, 10, 10, 50, 50);
    spy::pump();
    spy::log().clear();
    POINT p{5, 5};
    ClientToScreen(kid, &p);
    spy::click(p.x, p.y);
    spy::pump();
    // No window is named here, so the enabled parent under the disabled child is covered as well:
    // the click is lost, not passed up to it.
    for (UINT m : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCHITTEST, WM_MOUSEACTIVATE})
        EXPECT_TRUE(spy::of(m).empty()) << "message " << m << " went somewhere";

    // A disabled top-level window brings its active popup forward instead.
    HWND dialog = spy::top("dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 400, 300, 100, 100, owner);
    EnableWindow(owner, FALSE);
    HWND other = spy::top("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 350, 0, 100, 100);
    ASSERT_EQ(GetActiveWindow(), other);
    spy::log().clear();
    // The point lies in owner alone: kid ends far above it, other starts at x 350 and dialog at x
    // 400.
    spy::click(150, 200);
    spy::pump();
    EXPECT_TRUE(spy::of(WM_LBUTTONDOWN, owner).empty());
    EXPECT_TRUE(spy::of(WM_MOUSEACTIVATE, owner).empty());
    EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST(CoreInput, CaptureTakesTheMouseAnywhere) {
    spy::start();
    HWND a = spy::top("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = spy::top("b", WS_POPUP | WS_VISIBLE, 200, 200, 100, 100);
    spy::pump();
    SetCapture(a);
    spy::log().clear();
    // The point is inside b and far outside a. A popup without a border has its client area at its
    // own corner, so for a at 0,0 the client and screen coordinates are the same.
    spy::push(K::MouseMove, 250, 260);
    spy::pump();
    auto moves = spy::of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, a);
    EXPECT_EQ((short)LOWORD(moves[0].lParam), 250);
    EXPECT_EQ((short)HIWORD(moves[0].lParam), 260);
    EXPECT_TRUE(spy::of(WM_NCHITTEST, b).empty());
    ReleaseCapture();
    spy::log().clear();
    spy::push(K::MouseMove, 251, 260);
    spy::pump();
    moves = spy::of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, b);
    // b starts at x 200, so screen 251 is 51 in its client area.
    EXPECT_EQ((short)LOWORD(moves[0].lParam), 51);
    POINT cur;
    GetCursorPos(&cur);
    EXPECT_EQ(cur.x, 251);
}

TEST(CoreInput, DoubleClicksOnlyForClassesThatAsk) {
    spy::start();
    HWND plain = spy::top("plain", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Made directly because spy::top only makes windows of the class "spy", which lacks
    // CS_DBLCLKS.
    HWND dbl = CreateWindow("spydbl", "", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, 0, 0, 0x100, nullptr);
    spy::pump();
    spy::log().clear();
    spy::click(10, 10);
    spy::click(10, 10);
    spy::click(210, 10);
    spy::click(210, 10);
    spy::pump();
    EXPECT_EQ(spy::of(WM_LBUTTONDOWN, plain).size(), 2u);
    EXPECT_TRUE(spy::of(WM_LBUTTONDBLCLK, plain).empty());
    // The second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, not in addition to
    // it, hence one of each. The plain window gets two ordinary presses from the same clicks.
    EXPECT_EQ(spy::of(WM_LBUTTONDOWN, dbl).size(), 1u);
    EXPECT_EQ(spy::of(WM_LBUTTONDBLCLK, dbl).size(), 1u);
}

}  // namespace
