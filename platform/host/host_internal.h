// Between the files of the host room: the SDL presenter as the event queue and the presenter
// choice see it. Nothing outside platform/host includes this.
#pragma once

#include <SDL.h>

#include <deque>
#include <string>
#include <vector>

#include "host/host.h"

namespace w16host {

// Adds presenter input to the queue, in arrival order (events.cpp).
void queueEvent(const Event& e);

// The presenter this process uses (W16_PRESENTER and whether SDL has video here).
enum class PresenterKind { Headless, Screen, Seamless };
PresenterKind presenterKind();
// The caret's rectangle as setTextInputSpot last gave it (screen coordinates); false for none
// yet. A presenter gives it to SDL again when the host window under it moves or takes focus.
bool textInputSpot(RECT& screenRect);
// The window system's top-level windows, as setTopWindowsSource gave them (none without one).
std::vector<TopWindow> topWindows();

namespace sdl {
// Starts SDL's video; false when it has none here (then the presenter is headless).
bool initVideo();
// The host's displays (sdl_desktop.cpp), each with its work area (the display less the shell's
// bars), the first the primary; the rectangle that covers them all, which the seamless
// presenter's screen is; the primary's work area; and the scale the density asks for.
struct HostDisplay {
    SDL_Rect bounds, work;
};
const std::vector<HostDisplay>& displays();
SDL_Rect desktop();
SDL_Rect workArea();
int densityScale();
// Whether SDL's video is the driver named so ("x11", "wayland").
bool driverIs(const char* name);
// Whether host windows go where they are put (not on Wayland, where the compositor places them).
bool placesWindows();
// The connection to the display is gone (the compositor or X server ended): nothing more is
// shown, and the program has been told to close.
bool lost();
// Ends the program as if closed when the connection of this window's display is lost.
void watchConnection(SDL_Window* window);
// On Wayland, hears the compositor's modifiers beside SDL (see waylandModifiers).
void watchModifiers(SDL_Window* window);
// The modifiers held as the Wayland compositor last said (Mod* bits; 0 elsewhere), and as
// they were when the last key went down.
unsigned waylandModifiers();
unsigned waylandModifiersAtKey();
// The program holds the mouse (SetCapture): the host keeps sending the pointer outside its
// windows.
void capture(bool on);
// Opens the host window (or, seamless, gets ready for one a window); false when it can't.
bool start(bool seamless);
void present();
void raise();
// Shows a frame that present held back: now (force) or once its interval has passed.
void flush(bool force);
// Moves pending SDL input into the queue; true when any came.
bool pump();
// Waits at most ms for SDL input and moves it into the queue; true when any came.
bool waitInput(int ms);
void setTextInputSpot(const RECT& screenRect);
RECT hostRectOf(const RECT& screenRect, bool window);   // the one host window's
// Wakes waitInput from another thread.
void wake();
bool setClipboard(const std::string& utf8);
bool getClipboard(std::string& utf8);
}  // namespace sdl

// The seamless presenter (sdl_windows.cpp): a host window for each top-level window.
namespace sdl::windows {
void present();
void flush(bool force);
void raise();
void setTextInputSpot(const RECT& screenRect);
RECT hostRectOf(const RECT& screenRect, uintptr_t top, bool window);
// The program's screen point of the pointer for an event of host window windowId, and the
// top-level window that host window shows (0 for none of ours).
void pointerOf(Uint32 windowId, int wx, int wy, int& x, int& y, uintptr_t& window);
// An X event as SDL read it: where on the host's screen the pointer was at that moment.
void hostEvent(const SDL_SysWMmsg* msg);
// A button (1 left, 2 right, 3 middle) went down or up on a host window; the last one up ends
// a press.
void pressed(int button, bool down);
// The SDL window of one of our host windows' X window; 0 for none of ours.
Uint32 windowIdOf(unsigned long xwindow);
// While a press lasts: a release the X server had and we never got ends the press now; true
// when one did. SDL holds the pointer for the window with the keyboard, so a press on another
// of ours moves its hold there once that window is activated, and a release meanwhile, with the
// pointer off our windows, goes to whatever lies under it.
bool checkRelease();
// A window manager's doing to one host window, turned into the host's events; true when any.
bool windowEvent(const SDL_WindowEvent& ev);
// Another program of the host took the keyboard a while ago: an Activate of no window.
bool checkFocus();
}  // namespace sdl::windows

// The Windows virtual key of an SDL key (keycode first, then the key's place), 0 for none.
int virtualKeyOfSdl(int sdlKeycode, int sdlScancode);

}  // namespace w16host
