// What the automation channel sees: the window tree as JSON, the host window's close, and the
// caret drawn by inversion on the screen.
#include <gtest/gtest.h>

#include "core_spy.h"
#include "user/core/core_internal.h"
#include "user/links/links_internal.h"

namespace {

// Checks the window system from inside the process: the dump is taken as a string and searched, a
// host close is pushed as an event, and the caret is judged by reading screen pixels. Each test
// calls spy::start before it makes windows. The spy's log and message handlers are shared state,
// so the close test clears the log before its event and the caret test removes its paint handler
// after use.
TEST(CoreAutomation, TheTreeDumpNamesClassesTextsChecksAndFocus) {
    spy::start();
    HWND w = spy::top("\xa4\x40\xaf\xeb" /* 一般 */, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    HWND box = CreateWindow("button", "&Mark", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 5, 5, 80, 20, w,
                            (HMENU)17, 0x100, nullptr);
    HWND cell = CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | WS_DISABLED, 5, 30, 80, 20, w,
                             (HMENU)100, 0x100, nullptr);
    SendMessage(box, BM_SETCHECK, 1, 0);
    SetFocus(box);
    std::string j = w16user::dumpTreeJson();
    // The searches cover the whole dump and tie no value to a window, so they look for values that
    // one window here gives: one checked box, one disabled cell, one id 17.
    EXPECT_NE(j.find("\"text\":\"\xe4\xb8\x80\xe8\x88\xac\""), std::string::npos) << "the text in UTF-8";
    EXPECT_NE(j.find("\"class\":\"button\""), std::string::npos);
    EXPECT_NE(j.find("\"id\":17"), std::string::npos);
    EXPECT_NE(j.find("\"checked\":1"), std::string::npos);
    EXPECT_NE(j.find("\"focus\":true"), std::string::npos);
    EXPECT_NE(j.find("\"enabled\":false"), std::string::npos) << "the disabled cell";
    EXPECT_NE(j.find("\"rect\":[10,10,310,210]"), std::string::npos);
    // Braces and brackets pair up.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < j.size(); ++i) {
        char c = j[i];
        if (inString) {
            // Skips the escaped character, so a \" inside a text does not end the string and
            // expose its brackets to the count.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') ++depth;
        else if (c == '}' || c == ']') --depth;
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    (void)cell;
}

// A window that destroys itself when the dump asks for its text is left out of the dump; the
// dump still holds its siblings and reads as JSON.
LRESULT CALLBACK goneOnAsking(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The window dies inside the dump's own SendMessage. It returns at once, since DefWindowProc
    // must not be given a destroyed handle.
    if (msg == WM_GETTEXTLENGTH) {
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(CoreAutomation, AWindowGoneWhileItIsDumpedIsLeftOut) {
    spy::start();
    WNDCLASS wc{};
    wc.lpfnWndProc = goneOnAsking;
    wc.hInstance = 0x100;
    wc.lpszClassName = "goneOnAsking";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND w = spy::top("Keeper", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    HWND gone = CreateWindow("goneOnAsking", "Gone", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, w,
                             (HMENU)21, 0x100, nullptr);
    CreateWindow("button", "Stays", WS_CHILD | WS_VISIBLE, 5, 30, 80, 20, w, (HMENU)22, 0x100,
                 nullptr);
    std::string j = w16user::dumpTreeJson();
    // Fails if the dump no longer sends WM_GETTEXTLENGTH, in which case the window would survive
    // and the case would go untested.
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_EQ(j.find("\"id\":21"), std::string::npos) << j;
    EXPECT_NE(j.find("\"text\":\"Stays\""), std::string::npos) << j;
    EXPECT_NE(j.find("\"text\":\"Keeper\""), std::string::npos) << j;
}

TEST(CoreAutomation, ClosingTheHostWindowClosesTheTopWindowFirst) {
    spy::start();
    HWND a = spy::top("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = spy::top("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    spy::log().clear();
    spy::push(w16host::EventKind::Close);
    spy::pump();
    auto closes = spy::of(WM_CLOSE);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[0].hwnd, b);
    EXPECT_EQ(closes[1].hwnd, a);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(b));
}

TEST(CoreAutomation, TheCaretInvertsItsPixelsAndHidesWhilePainting) {
    spy::start((HBRUSH)(COLOR_WINDOW + 1));
    HWND w = spy::top("w", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    spy::pump();
    ASSERT_EQ(spy::pixel(110, 110), 0xFFFFFFu);
    // The popup has no frame, so client (10, 10) is screen (110, 110). The caret, 2 wide and 16
    // high, covers x 110 to 111 and y 110 to 125; x 112 lies just outside.
    CreateCaret(w, 0, 2, 16);
    SetCaretPos(10, 10);
    EXPECT_EQ(spy::pixel(110, 110), 0xFFFFFFu) << "a new caret is hidden";
    ShowCaret(w);
    EXPECT_EQ(spy::pixel(110, 110), 0x000000u);
    EXPECT_EQ(spy::pixel(111, 125), 0x000000u);
    EXPECT_EQ(spy::pixel(112, 110), 0xFFFFFFu);
    // Starts as black, so the check for white below also fails if the handler never runs.
    uint32_t during = 0;
    spy::handlers()[WM_PAINT] = [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        during = spy::pixel(110, 110);
        EndPaint(h, &ps);
        return 0;
    };
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    // UpdateWindow has already painted, and the handler must go before during, which it holds by
    // reference, leaves scope.
    spy::handlers().clear();
    EXPECT_EQ(during, 0xFFFFFFu) << "hidden while the window paints";
    EXPECT_EQ(spy::pixel(110, 110), 0x000000u) << "back after EndPaint";
    SetCaretPos(20, 10);
    EXPECT_EQ(spy::pixel(110, 110), 0xFFFFFFu);
    EXPECT_EQ(spy::pixel(120, 110), 0x000000u);
    POINT p;
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 20);
    HideCaret(w);
    EXPECT_EQ(spy::pixel(120, 110), 0xFFFFFFu);
    // Shown again so that DestroyCaret has inverted pixels to restore; destroying a hidden caret
    // would prove nothing.
    ShowCaret(w);
    DestroyCaret();
    EXPECT_EQ(spy::pixel(120, 110), 0xFFFFFFu) << "nothing left behind";
}

}  // namespace
