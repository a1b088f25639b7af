/*
 * Stands in for both the host and the parent window of the controls under test. Input is pushed as
 * host events and pumped through the message loop before a helper returns, so a test can check the
 * result on its next line. Results are read back from the screen surface, by messages, and from
 * one list of WM_COMMAND notes that all tests share. SetUp has to run before make(), which needs
 * the parent, and it empties that list last.
 */
#include "fixture.h"

#include <cstring>

#include "input.h"

namespace ctltest {

namespace {

LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        // The low word of lParam is the control and the high word its notification code; wParam is
        // the id.
        HWND from = (HWND)LOWORD(lParam);
        LRESULT check = 0;
        char cls[16] = "";
        // The check state is asked for during the notification, so the note holds it as it was
        // then, whatever happens later. Other classes are not asked, and their notes keep 0.
        if (IsWindow(from) && GetClassName(from, cls, sizeof cls) && lstrcmpi(cls, "button") == 0)
            check = SendMessage(from, BM_GETCHECK, 0, 0);
        notes().push_back({wParam, from, HIWORD(lParam), check});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

w16host::Event mouseEvent(w16host::EventKind kind, HWND hwnd, int x, int y, unsigned mods = 0) {
    POINT p{x, y};
    // Host events carry a screen position and no window handle, so hwnd serves only to convert the
    // point.
    ClientToScreen(hwnd, &p);
    w16host::Event e{kind};
    e.x = p.x;
    e.y = p.y;
    e.button = 1;
    e.mods = mods;
    return e;
}

}  // namespace

// Returned by reference so that callers can clear it; notes pile up until someone does.
std::vector<Note>& notes() {
    static std::vector<Note> n;
    return n;
}

std::vector<WORD> codesFrom(HWND control) {
    std::vector<WORD> codes;
    for (const Note& n : notes())
        if (n.from == control) codes.push_back(n.code);
    return codes;
}

void ControlTest::SetUp() {
    w16test::freshRoot();
    WNDCLASS wc{};
    wc.lpfnWndProc = parentProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "CtlTestParent";
    RegisterClass(&wc);
    parent = CreateWindow("CtlTestParent", "controls", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, 0, 0,
                          wc.hInstance, nullptr);
    // A fatal failure here keeps the test body from running without a parent.
    ASSERT_NE(parent, 0);
    pump();
    notes().clear();
}

void ControlTest::TearDown() {
    // Destroying the parent takes its child controls along. The check covers a failed SetUp.
    if (IsWindow(parent)) DestroyWindow(parent);
}

HWND ControlTest::make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
                       int id) {
    HWND hwnd = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             (HMENU)id, GetModuleHandle(nullptr), nullptr);
    EXPECT_NE(hwnd, 0) << cls;
    pump();
    return hwnd;
}

void ControlTest::pump() {
    MSG msg;
    // Characters that TranslateMessage posts are picked up by the same loop. The guard ends the
    // loop if handling messages keeps producing new ones.
    for (int guard = 0; guard < 100000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++guard) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void ControlTest::keyDown(int vk, unsigned mods) {
    w16test::keyEvent(w16host::EventKind::KeyDown, vk, mods);
    pump();
}

void ControlTest::keyUp(int vk, unsigned mods) {
    w16test::keyEvent(w16host::EventKind::KeyUp, vk, mods);
    pump();
}

void ControlTest::key(int vk, unsigned mods) {
    keyDown(vk, mods);
    keyUp(vk, mods);
}

void ControlTest::type(const std::string& utf8) {
    w16host::Event e{w16host::EventKind::Text};
    // The whole string goes in as one event, with no key events; keys such as Backspace need
    // key().
    e.text = utf8;
    w16host::pushEvent(e);
    pump();
}

void ControlTest::mouseMove(HWND hwnd, int x, int y) {
    w16host::pushEvent(mouseEvent(w16host::EventKind::MouseMove, hwnd, x, y));
    pump();
}

void ControlTest::mouseDown(HWND hwnd, int x, int y) {
    // Puts the pointer in place before the press.
    mouseMove(hwnd, x, y);
    w16host::pushEvent(mouseEvent(w16host::EventKind::ButtonDown, hwnd, x, y));
    pump();
}

void ControlTest::mouseUp(HWND hwnd, int x, int y) {
    w16host::pushEvent(mouseEvent(w16host::EventKind::ButtonUp, hwnd, x, y));
    pump();
}

void ControlTest::click(HWND hwnd, int x, int y, unsigned mods) {
    // All three events are queued before the pump, so code that waits for the release while
    // handling the press will find it.
    w16host::pushEvent(mouseEvent(w16host::EventKind::MouseMove, hwnd, x, y, mods));
    w16host::pushEvent(mouseEvent(w16host::EventKind::ButtonDown, hwnd, x, y, mods));
    w16host::pushEvent(mouseEvent(w16host::EventKind::ButtonUp, hwnd, x, y, mods));
    pump();
}

void ControlTest::doubleClick(HWND hwnd, int x, int y) {
    w16host::pushEvent(mouseEvent(w16host::EventKind::MouseMove, hwnd, x, y));
    // Nothing is pumped or moved between the presses, which keeps them close together in time and
    // at one spot, as a double click requires.
    for (int i = 0; i < 2; ++i) {
        w16host::pushEvent(mouseEvent(w16host::EventKind::ButtonDown, hwnd, x, y));
        w16host::pushEvent(mouseEvent(w16host::EventKind::ButtonUp, hwnd, x, y));
    }
    pump();
}

COLORREF ControlTest::pixel(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    w16host::Surface& s = w16host::screen();
    // Colours are masked to 24 bits below, so this value for a point off the screen cannot equal
    // one of them.
    if (p.x < 0 || p.y < 0 || p.x >= s.width || p.y >= s.height) return 0xFFFFFFFF;
    return s.row(p.y)[p.x] & 0xFFFFFF;
}

int ControlTest::count(HWND hwnd, RECT r, COLORREF colour) {
    int n = 0;
    // The right and bottom edges are exclusive, so an empty rectangle gives 0.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (pixel(hwnd, x, y) == colour) ++n;
    return n;
}

std::string ControlTest::text(HWND hwnd) {
    char buf[4096];
    int n = (int)SendMessage(hwnd, WM_GETTEXT, sizeof buf, (LPARAM)buf);
    // Built from the returned length; text too long for the buffer is cut.
    return std::string(buf, n > 0 ? n : 0);
}

void putClipboard(const std::string& big5) {
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (DWORD)big5.size() + 1);
    char* p = (char*)GlobalLock(h);
    memcpy(p, big5.c_str(), big5.size() + 1);
    GlobalUnlock(h);
    // The clipboard owns the block from here on, so it is not freed.
    SetClipboardData(CF_TEXT, h);
    CloseClipboard();
}

std::string clipboardText() {
    std::string s;
    if (!OpenClipboard(0)) return "<not opened>";
    HGLOBAL h = GetClipboardData(CF_TEXT);
    if (h) {
        // Copied while locked, as the block still belongs to the clipboard. The bracketed results
        // tell a failure or missing text from an empty string.
        s = (const char*)GlobalLock(h);
        GlobalUnlock(h);
    } else {
        s = "<none>";
    }
    CloseClipboard();
    return s;
}

}  // namespace ctltest
