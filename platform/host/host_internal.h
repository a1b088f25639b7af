// Between the files of the host room: the SDL presenter as the event queue and the presenter
// choice see it. Nothing outside platform/host includes this.
#pragma once

#include <deque>
#include <string>

#include "host/host.h"

namespace w16host {

// Adds presenter input to the queue, in arrival order (events.cpp).
void queueEvent(const Event& e);

namespace sdl {
// Opens the host window; false when SDL has no video here (then the presenter is headless).
bool start();
void present();
void raise();
// Shows a frame that present held back: now (force) or once its interval has passed.
void flush(bool force);
// Moves pending SDL input into the queue; true when any came.
bool pump();
// Waits at most ms for SDL input and moves it into the queue; true when any came.
bool waitInput(int ms);
void setTextInputSpot(const RECT& screenRect);
// Wakes waitInput from another thread.
void wake();
bool setClipboard(const std::string& utf8);
bool getClipboard(std::string& utf8);
}  // namespace sdl

// The Windows virtual key of an SDL key (keycode first, then the key's place), 0 for none.
int virtualKeyOfSdl(int sdlKeycode, int sdlScancode);

}  // namespace w16host
