// What the control tests share: a fresh platform, a top-level parent window that records the
// notifications its controls send, real host input pumped through the message loop, and the
// screen's pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "testroot.h"
#include "windows.h"

namespace ctltest {

struct Note {
    WORD id;
    HWND from;
    WORD code;
    LRESULT check = 0;   // BM_GETCHECK of the sender as the parent got the notification
    bool operator==(const Note& o) const { return id == o.id && from == o.from && code == o.code; }
};

// The parent's WM_COMMAND messages, in order.
std::vector<Note>& notes();
std::vector<WORD> codesFrom(HWND control);   // the notification codes one control sent

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000, kLightGray = 0xC0C0C0,
                   kGray = 0x808080, kNavy = 0x000080;

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A child control of the parent window at (x, y) in its client area.
    HWND make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h,
              int id = 100);
    // Runs the queue until nothing is left: input, posted messages, painting.
    void pump();
    void key(int vk, unsigned mods = 0);          // pressed and released
    void keyDown(int vk, unsigned mods = 0);
    void keyUp(int vk, unsigned mods = 0);
    void type(const std::string& utf8);           // as a host IME delivers it
    void click(HWND hwnd, int x, int y, unsigned mods = 0);   // client coordinates
    void doubleClick(HWND hwnd, int x, int y);
    void mouseDown(HWND hwnd, int x, int y);
    void mouseMove(HWND hwnd, int x, int y);
    void mouseUp(HWND hwnd, int x, int y);
    // The screen pixel (0x00RRGGBB) at a client point of hwnd.
    COLORREF pixel(HWND hwnd, int x, int y);
    // How many pixels of the client rectangle r of hwnd have this colour.
    int count(HWND hwnd, RECT r, COLORREF colour);
    std::string text(HWND hwnd);
    DWORD sel(HWND hwnd) { return (DWORD)SendMessage(hwnd, EM_GETSEL, 0, 0); }

    HWND parent = 0;
};

// A single-line edit with the focus, its notifications so far forgotten.
class FocusedEditTest : public ControlTest {
protected:
    HWND edit = 0;
    void SetUp() override {
        ControlTest::SetUp();
        edit = make("edit", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24);
        SetFocus(edit);
        pump();
        notes().clear();
    }
};

// Puts text on the clipboard / reads it, through the clipboard calls.
void putClipboard(const std::string& big5);
std::string clipboardText();

}  // namespace ctltest
