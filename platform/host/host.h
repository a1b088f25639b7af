// The host room: the one virtual screen, the presenters (SDL2 window or headless), host input,
// the host clipboard, PNG snapshots, the automation script, and watched file descriptors.
// Only the platform uses it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/big5.h"
#include "windows.h"

namespace w16host {

// The program's screen: 0x00RRGGBB pixels, row-major, W16_SCREEN wide and high (640x480).
struct Surface {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t* row(int y) { return pixels.data() + (size_t)y * width; }
};
Surface& screen();
void markDirty(const RECT& screenRect);   // changed since the last present
RECT takeDirty();                         // what changed since the last call (empty rect: nothing)

// Close, Activate, Minimize, Restore and Move come from the host's window manager: for one
// window (window), or Close with window 0 for the whole program (its one host window closed),
// Activate with window 0 when another program of the host took the keyboard.
enum class EventKind {
    KeyDown, KeyUp, Text, Composition, MouseMove, ButtonDown, ButtonUp, Close, Activate,
    Minimize, Restore, Move
};
enum : unsigned { ModShift = 1, ModCtrl = 2, ModAlt = 4 };
struct Event {
    EventKind kind;
    int vk = 0;             // Windows virtual key (key events)
    unsigned mods = 0;      // modifiers held
    bool repeat = false;
    // KeyUp: let go because the host window lost the keyboard (the window manager took a key,
    // as Alt+Tab), not by the person: an Alt let go so was not tapped alone.
    bool lostKeyboard = false;
    // Key events: the key as the host names it (X11: its keysym, the keysym's name and the key
    // code), for a screen reader; 0 and "" where the host has no such names.
    unsigned keysym = 0;
    std::string keyName;
    int keycode = 0;
    std::string text;       // UTF-8 (Text), as a host IME or typing delivers it
    // Text carries printable characters only, typed without Ctrl or Alt (a key event comes
    // first when a key typed it; an IME's commit comes alone). The characters of Return, Tab,
    // BackSpace, Escape and Ctrl+letter come from the key events, as TranslateMessage makes them.
    // Composition: what the host's input method has typed and not yet committed, in text
    // (empty once committed or cancelled), its cursor and the run its candidates are for, in
    // characters of text.
    int cursor = 0, selected = 0;
    int x = 0, y = 0;       // screen coordinates (mouse events)
    int button = 0;         // 1 left, 2 right, 3 middle
    // The top-level window whose host window the event came to (seamless presenter), else 0.
    // For a button, the window under the pointer as the host stacks them; Move: its new place.
    uintptr_t window = 0;
};

// The presenter is chosen by W16_PRESENTER: seamless (a host window for each top-level
// window, on a screen the size of the host's work area), screen (one host window holding the
// whole screen; "sdl" is its older name) or headless; without it, seamless when a display
// exists, else headless. W16_SCALE (1..8) enlarges every host window by whole pixels; without
// it the display's density decides (2 from 144 dots an inch).
bool hasDisplay();
bool seamless();
int hostScale();
// A visible top-level window as the seamless presenter mirrors it.
struct TopWindow {
    uintptr_t id = 0;       // its HWND
    RECT rect{};            // screen coordinates
    std::string title;      // UTF-8
    bool topmost = false;   // WS_EX_TOPMOST: above the host's other windows
    bool active = false;
    bool iconic = false;    // minimized: the host window is iconic
    bool menu = false;      // a menu's popup: never takes the keyboard or activation
    bool owned = false;     // has an owner: no entry of its own in the host's task bar
    bool caption = false;   // has a caption, by which a person moves it
};
// The window system's visible top-level windows, top first; the seamless presenter asks for
// them each time it shows the screen.
void setTopWindowsSource(std::function<std::vector<TopWindow>()> source);
void present();                         // show what changed on the screen
// Brings the host window in front of the host's other windows (another start of the program
// asked for this one); nothing headless.
void raiseHostWindow();
bool pollEvent(Event& e);               // next input from the presenter or from pushEvent
void pushEvent(const Event& e);         // injected input (automation, tests)
void waitEvents(int timeoutMs);         // until input, a watched descriptor, or the timeout (-1)
void watchFd(int fd, std::function<void()> onReadable);
void unwatchFd(int fd);
// Work of another event loop served from the host's waits (the accessibility bridge's GLib
// context): it runs, without blocking, each time the program looks for input, and returns the
// longest the host may sleep after it (-1: no limit). Its descriptors it watches with watchFd.
void setWaitServer(std::function<int()> serve);
void beep(UINT type);
int beepCount();                        // beeps so far in this process (for tests)

// Where a rectangle of the screen is on the host's desktop (or, window, in the host window of
// the top-level window top): the host window's place and the scale taken into account.
RECT hostRectOf(const RECT& screenRect, uintptr_t top, bool window);
// The window system holds the mouse (SetCapture) or lets it go: while held, the pointer keeps
// coming when it leaves the host window, as Windows' capture has it.
void setCapture(bool on);
// The work area (the display less the shell's bars) of the host display that holds most of r,
// or the nearest one, in screen coordinates; the whole screen where there is one display.
RECT workAreaOf(const RECT& r);
// The primary display's work area (the whole screen where there is one display).
RECT primaryWorkArea();

// Where the caret is (screen rectangle), so that a host input method puts its candidates there;
// kept, and given again whenever a host window that could hold it is placed or focused.
void setTextInputSpot(const RECT& screenRect);
// The focus moved on: the host input method drops what it was composing.
void cancelComposition();

// Host clipboard as UTF-8; false when no display (then the platform keeps its own clipboard).
bool setHostClipboard(const std::string& utf8);
bool getHostClipboard(std::string& utf8);

// Big5 (code page 950) <-> UTF-8 at the platform's edges: the kernel's (kernel/big5.h).
using w16::big5ToUtf8;
using w16::utf8ToBig5;
// Text from the host (its input method, its clipboard) as the programs take it: text that reads
// as Simplified Chinese is made Traditional first, by phrase (simplified.cpp says which text and
// why), so that 以后 arrives as 以後; other text stays as typed. A character that still has no
// Big5 form is dropped, counted in *dropped (the caller beeps): nothing stands in for it.
std::string hostTextToBig5(std::string_view utf8, int* dropped = nullptr);
// The most host text the platform converts at once (a clipboard's text past it is left out),
// so that any clipboard is taken within a frame or two: OpenCC takes about 12 ms for 16 KiB
// of Simplified text and grows faster than the text (bench/host_text.cpp). 16 KiB is some
// 5,000 Chinese characters, far more than a phrase.
constexpr size_t kHostTextMax = 16 * 1024;
// The longest start of utf8 not over max bytes that ends on a character boundary.
std::string_view hostTextPrefix(std::string_view utf8, size_t max = kHostTextMax);
// The Unicode code point of one character of Big5 text at p (1 or 2 bytes, in *length).
uint32_t big5CodePoint(const unsigned char* p, size_t available, int* length);

bool writePng(const std::string& hostPath, const Surface& s);

// The automation channel. The window system registers what only it knows; the host runs the
// script of W16_SCRIPT, one step each time the program's queue is idle.
struct AutomationHooks {
    std::function<std::string()> dumpTree;   // the window tree as JSON
    // the screen point at the centre of the control with this id (or, id < 0, this text)
    std::function<bool(int id, const std::string& text, int& x, int& y)> findControl;
    // the same for the first visible window of a class (any case) with this control id, searched
    // from the top window down, depth first
    std::function<bool(const std::string& cls, int id, int& x, int& y)> findControlOfClass;
    // puts UTF-8 text on the window system's own clipboard (used when there is no display)
    std::function<void(const std::string& utf8)> setClipboard;
};
void setAutomationHooks(AutomationHooks hooks);
// Called by GetMessage when the queue is idle; returns true when a step produced input.
bool automationIdle();
// The next moment (GetTickCount) at which automationIdle has work, or -1 for none. A moment not
// later than now means: call automationIdle again before sleeping.
long automationWakeTime();

}  // namespace w16host
