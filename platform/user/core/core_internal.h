// Between the files of the window core: classes, the window tree, the queue, focus, painting,
// the non-client area and scroll bars; what the menus, the dialogs and the links to other
// programs build on, and the seams they fill at start. Nothing outside platform/user includes
// this, and this includes nothing of the rooms above it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "user_start.h"
#include "w16hooks.h"
#include "windows.h"

namespace w16host {
struct Event;
}

namespace w16user {

// ---- classes -------------------------------------------------------------------------------
struct Class {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0, wndExtra = 0;
    HINSTANCE instance = 0;   // 0 for the system's classes
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;    // a brush, or COLOR_x + 1
    std::string menuName;     // "" with menuId < 0: none
    int menuId = -1;          // a class menu named by number
    std::vector<uint8_t> extra;
    int windows = 0;          // live windows of the class
};
// The class a window of this instance gets: the program's own first, then the system's.
Class* findClass(LPCSTR name, HINSTANCE instance);
Class* registerInternalClass(const WNDCLASS& wc);   // the desktop's and the like
// A class's background as a brush (COLOR_x + 1 resolved); 0 for none.
HBRUSH brushOf(HBRUSH background);

// ---- windows -------------------------------------------------------------------------------
struct ScrollBar {
    int min = 0, max = 100, pos = 0;
    int trackPos = 0;
    bool tracking = false;   // the thumb follows the mouse at trackPos
    int pressed = 0;         // the part held down (HT-like codes of scrollbar.cpp), 0 none
};

struct Window {
    HWND hwnd = 0;
    Class* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0, exStyle = 0;
    std::string text;
    Window* parent = nullptr;   // the desktop for top-level windows; null for the desktop
    HWND owner = 0;
    WORD id = 0;                // control id of a child; the menu of a top-level window
    HINSTANCE instance = 0;
    RECT rect{};                // screen coordinates
    RECT client{};              // screen coordinates
    std::vector<Window*> children;   // z-order, top first
    std::vector<uint8_t> extra;
    // Painting: the update region in client coordinates.
    std::vector<RECT> update;
    bool erase = false;         // WM_ERASEBKGND due at the next BeginPaint
    bool frameDirty = false;    // WM_NCPAINT due
    bool internalPaint = false; // a WM_PAINT due with nothing to update (RDW_INTERNALPAINT)
    HWND lastActivePopup = 0;
    RECT normal{};              // the restored rectangle (parent client coordinates)
    bool hasNormal = false;
    ScrollBar vbar, hbar;
    bool created = false;       // WM_NCCREATE has been answered
    bool destroying = false;
    bool active = false;        // the caption is drawn active (WM_NCACTIVATE)
    HWND iconTitle = 0;         // the title shown below it while it is an icon
};

Window* win(HWND hwnd);        // null for no live window (remote proxies included)
Window* desktop();
bool isTopLevel(const Window* w);   // a child of the desktop
Window* topLevelOf(Window* w);      // the top-level window holding w (w itself when top-level)
bool isAncestor(const Window* ancestor, const Window* w);   // ancestor == w counts
bool reallyVisible(const Window* w);    // it and all its ancestors are visible
template <class F>
void forEachDescendant(Window* w, F&& f) {
    for (Window* c : std::vector<Window*>(w->children)) {
        f(c);
        forEachDescendant(c, f);
    }
}
// A window held across a message. Its procedure, or one it calls, may destroy any window
// during a send, so a Window* kept over one may dangle: the reference keeps the handle and
// looks the record up again at each use. gone() once the window was destroyed (get() is then
// null). A window not yet in the table counts as gone. Passed on as a Window*, it is resolved
// at the call.
class WindowRef {
public:
    WindowRef() = default;
    WindowRef(const Window* w) : hwnd_(w ? w->hwnd : 0) {}
    explicit WindowRef(HWND hwnd) : hwnd_(hwnd) {}
    HWND hwnd() const { return hwnd_; }
    Window* get() const { return win(hwnd_); }
    operator Window*() const { return get(); }
    Window* operator->() const { return get(); }
    bool gone() const { return !get(); }

private:
    HWND hwnd_ = 0;
};

std::vector<HWND> topLevelWindows();   // z-order, top first
// Those a person can switch to (a Task List's rows): shown, owned by none, with a caption.
std::vector<HWND> switchableWindows();
void offsetTree(Window* w, int dx, int dy);   // moves a window and its descendants (screen)
POINT clientOrigin(const Window* w);          // of the parent's client area, for positions

// ---- position and z-order ----------------------------------------------------------------
// Recomputes the client rectangle through WM_NCCALCSIZE: with FALSE and the window rectangle
// at creation; with TRUE and NCCALCSIZE_PARAMS when SetWindowPos moves, sizes or changes the
// frame (move, and the window and client rectangles before it, on the screen). True when the
// client rectangle changed.
bool recalcClient(Window* w, WINDOWPOS* move = nullptr, const RECT* oldWindow = nullptr,
                  const RECT* oldClient = nullptr);
// WM_GETMINMAXINFO asked of w, from Windows' defaults: maximized, its frame just outside the
// parent's client area (the screen for a top-level window); tracked up to the screen and its
// sizing frame. Positions are in the parent's client coordinates. w may be gone afterwards.
MINMAXINFO askMinMax(Window* w);
// A size kept within the tracking sizes of mmi.
SIZE trackedSize(const MINMAXINFO& mmi, int cx, int cy);
// Places w in its parent's list as SetWindowPos's insert-after says (HWND_TOP, HWND_BOTTOM,
// HWND_TOPMOST, HWND_NOTOPMOST or a sibling), keeping top-most windows above the others and
// owned windows above their owners.
void placeInZOrder(Window* w, HWND insertAfter);
// Invalidates what lies under the screen rectangles in every window (frames included) and the
// desktop, except the subtree of skip.
void exposeScreen(const std::vector<RECT>& screenRects, Window* skip = nullptr);

// ---- the queue -----------------------------------------------------------------------------
LRESULT send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
// Told of each message a window procedure has answered, once it has (the accessibility link
// sets one while a reader is connected); none by default.
using SentObserver = void (*)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void setSentObserver(SentObserver observer);
// Shown each host key before it becomes messages (the accessibility link sets one while a
// reader is connected): true when the observer took the key, which then goes no further.
using KeyObserver = bool (*)(const w16host::Event& key);
void setKeyObserver(KeyObserver observer);
void postInput(const MSG& msg);              // into the input queue
bool coalesceMove(const MSG& msg);           // replaces a mouse move still waiting; false if none
void dropMessagesFor(HWND hwnd);             // a window is gone
// Internal timers: callbacks run from the idle loop, never seen as WM_TIMER.
int addSystemTimer(UINT elapseMs, std::function<void()> fire);
void removeSystemTimer(int id);
void killTimersOf(HWND hwnd);
DWORD now();
// Modal tracking loops (moving, sizing, scroll bars): the next mouse or key input message,
// painting what needs it while waiting; false when timeoutMs passed first (-1: no timeout).
bool nextTrackingInput(MSG& msg, int timeoutMs);
// Paints every window that needs it now (frames, background, WM_PAINT), parents first.
void paintAllNow();
bool inRemoteRequest();
void setInRemoteRequest(bool on);

// ---- input ---------------------------------------------------------------------------------
bool convertHostEvent();      // one host event into messages; false when none waited
void setKeyDown(int vk, bool down);
POINT cursorPos();
bool altTapped();             // the last Alt key released had nothing pressed while it was held
DWORD lastMessagePos();
void setLastMessage(const MSG& msg);
HCURSOR classCursorOr(Window* w, HCURSOR fallback);
HCURSOR stockCursor(LPCSTR name);
// The caret's window and its rectangle on the screen; false for no caret.
bool caretOnScreen(HWND* hwnd, RECT* r);
// The host input method's composition (composition.cpp): a change of it, for the focus.
void compositionEvent(const w16host::Event& e);
// Ends the composition of the window that shows it (committed, or the focus moved on: then
// cancelHost makes the input method drop it as well).
void endComposition(bool cancelHost);
// The composition the window shows now (Big5; empty for none).
std::string compositionShownBy(HWND hwnd);

// ---- focus and activation ------------------------------------------------------------------
HWND focusWindow();
HWND activeWindow();
HWND captureWindow();
void activate(HWND hwnd, int how);     // WA_ACTIVE or WA_CLICKACTIVE; 0 deactivates all
// A window is going away or hiding: move focus, activation and capture off its subtree.
void windowLeaving(Window* w, bool destroying);
void activateOtherThan(Window* w);

// ---- painting ------------------------------------------------------------------------------
// Screen rectangles of the window (client or whole) that may be drawn on.
std::vector<RECT> visibleRegion(const Window* w, bool clientOnly);
void invalidate(Window* w, const RECT* clientRect, bool erase, bool frame = false);
void invalidateWhole(Window* w);                  // frame and client, children too
bool needsPaint(const Window* w);
void sendPaintNow(Window* w);                     // NCPAINT and WM_PAINT if due
void retargetDCs();                               // windows moved: every DC handed out follows
void releaseDCsOf(HWND hwnd);

// ---- the non-client area -------------------------------------------------------------------
struct Frame {
    int left = 0, top = 0, right = 0, bottom = 0;   // widths of the frame (border) on each side
    int caption = 0;                                 // caption height below the top frame
};
Frame frameOf(DWORD style, DWORD exStyle);
// Client rectangle for a window rectangle (both relative to anything), menu and bars included.
RECT clientFor(Window* w, const RECT& windowRect);
void paintNonClient(Window* w);
int hitTest(Window* w, POINT screen);
RECT captionRect(Window* w);         // window coordinates, empty without a caption
RECT iconRect();                     // size of a minimized window: its icon
// ---- icon titles (icontitle.cpp) -----------------------------------------------------------
// A minimized window's title is a window of its own below the icon, in the small icon-title
// font: one line as wide as its text, wrapped to the icon spacing while the icon is active.
constexpr int kIconSpacing = 72;     // the width each icon and its wrapped title take
int iconTitleHeight();               // one line of the title
// Shows, places and repaints w's title while w is a visible icon; removes it otherwise.
void syncIconTitle(Window* w);
void redrawFrame(Window* w);         // at once, outside WM_NCPAINT
// Holds a minimize or maximize box down until the mouse is let go; true when let go over it.
bool trackCaptionButton(Window* w, int hit);
// Drawing pieces of the Windows 3.1 look (window DC coordinates).
void fillColor(HDC hdc, const RECT& r, int sysColor);
void drawRaised(HDC hdc, const RECT& r, bool pressed);   // black outline, 3-D face inside
enum class Arrow { Up, Down, Left, Right };
void drawArrow(HDC hdc, const RECT& r, Arrow dir, int sysColor);

// ---- scroll bars ---------------------------------------------------------------------------
ScrollBar& barOf(Window* w, int bar);
bool barShown(const Window* w, int bar);
RECT barRect(Window* w, int bar);    // screen coordinates, empty when not shown
void paintScrollBars(Window* w, HDC windowDC);
void trackScrollBar(Window* w, int bar, POINT screen);

// ---- caret ---------------------------------------------------------------------------------
void caretHideForDrawing();          // takes the caret's pixels off the screen
void caretRestoreAfterDrawing();
void caretWindowGone(HWND hwnd);
void caretHide(HWND hwnd);
void caretShow(HWND hwnd);

// ---- menu and dialog texts ------------------------------------------------------------------
// The text of a menu item or control split at its tab, with the mnemonic's position in the
// shown text.
struct Label {
    std::string shown;      // without '&' marks ("&&" shows one '&')
    int mnemonic = -1;      // byte offset of the marked character in shown, -1 for none
    std::string keys;       // the text after the tab, right-aligned in popups
};
Label labelOf(const std::string& text);
// The marked character, folded to upper case for ASCII; 0 for none.
unsigned mnemonicOf(const std::string& text);
unsigned foldKey(unsigned ch);
// The top-level window whose menu bar or system menu a child's keys belong to.
HWND frameWindowOf(HWND hwnd);

// ---- host windows (the seamless presenter) ---------------------------------------------------
// Gives the presenter the visible top-level windows; what its window manager does to one host
// window (w16host::Event with a window) done to that window.
void registerHostWindows();
void hostWindowEvent(const w16host::Event& e);

// ---- the seams the rooms above fill at start (seams.cpp) -----------------------------------
// Windows of other programs: a handle may be a proxy for one, and what the API does with a
// proxy, the links carry out. Until they fill this in, no handle is a proxy; the rest is asked
// only about a handle that names says is one.
struct RemoteWindows {
    bool (*names)(HWND hwnd) = [](HWND) { return false; };
    BOOL (*isWindow)(HWND proxy) = nullptr;
    int (*getText)(HWND proxy, LPSTR out, int size) = nullptr;
    BOOL (*postMessage)(HWND proxy, UINT msg, WPARAM wParam, LPARAM lParam) = nullptr;
    bool (*setWindowPos)(HWND proxy, HWND after, int x, int y, int cx, int cy, UINT flags) = nullptr;
    BOOL (*showWindow)(HWND proxy, int cmd) = nullptr;
    BOOL (*bringToTop)(HWND proxy) = nullptr;
    HWND (*lastActivePopup)(HWND proxy) = nullptr;
    // FindWindow among their top-level windows: a proxy, or 0.
    HWND (*find)(LPCSTR className, LPCSTR windowName) = [](LPCSTR, LPCSTR) -> HWND { return 0; };
    // The windows of theirs a Task List offers (proxies), and the switch to one, which its
    // program carries out as its own Task List would.
    std::vector<HWND> (*switchable)() = [] { return std::vector<HWND>{}; };
    BOOL (*switchTo)(HWND proxy) = nullptr;
    void (*listen)() = [] {};   // takes their requests from the window system's start on
};
void setRemoteWindows(const RemoteWindows& remote);
const RemoteWindows& remoteWindows();
// What a handle names, in one lookup: a window of this program, a window of another program (and
// who speaks for it), or nothing (both null).
struct Named {
    Window* local = nullptr;
    const RemoteWindows* remote = nullptr;
};
Named lookup(HWND hwnd);

// What a frame holds beyond the core's own parts: the menu bar, which the menus fill in. Until
// they do, no window has a bar or a menu.
struct FrameExtras {
    // Height of the bar of a window whose bar is this wide, 0 without a menu.
    int (*barHeight)(HWND hwnd, int width) = [](HWND, int) { return 0; };
    // Paints the bar into a window DC (window coordinates) at barRect.
    void (*paintBar)(HWND hwnd, HDC windowDC, const RECT& barRect) = [](HWND, HDC, const RECT&) {};
    // The menu loop, then WM_COMMAND for the chosen item: from a click in the bar (HTMENU) at a
    // screen point, or from Alt or F10 (key 0) or Alt and a mnemonic.
    void (*trackBar)(HWND hwnd, POINT screenPt) = [](HWND, POINT) {};
    void (*keyActivate)(HWND hwnd, UINT key) = [](HWND, UINT) {};
    // A class's menu for a new window, as LoadMenu gives it.
    HMENU (*loadMenu)(HINSTANCE instance, LPCSTR name) = [](HINSTANCE, LPCSTR) -> HMENU { return 0; };
    // Frees the menu of a window being destroyed.
    void (*destroyWindowMenu)(HWND hwnd) = [](HWND) {};
};
void setFrameExtras(const FrameExtras& extras);
const FrameExtras& frameExtras();

// The Task List that SC_TASKLIST opens, a dialog: the dialogs' own, once the start has joined
// them; until then the command does nothing.
void setTaskList(void (*show)(HWND from));
void openTaskList(HWND from);

// Handles of windows and remote proxies share one space.
HWND allocHandle();
void freeHandle(HWND h);

}  // namespace w16user
