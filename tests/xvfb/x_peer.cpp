/*
 * Opens its own X connection, polls until CLIPBOARD has an owner, then sends that owner a
 * hand-built SelectionRequest whose requestor window is already destroyed.
 */
#include "x_peer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace xpeer {

bool askClipboardForAGoneWindow(const std::string& display, int timeoutMs) {
    Display* peer = XOpenDisplay(display.c_str());
    if (!peer) return false;
    Atom clipboard = XInternAtom(peer, "CLIPBOARD", False);
    ::Window owner = None;
    // The owner is asked for before the deadline is checked, so even a timeout of 0 gets one try.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
         (owner = XGetSelectionOwner(peer, clipboard)) == None;
         std::this_thread::sleep_for(std::chrono::milliseconds(25)))
        if (std::chrono::steady_clock::now() > until) {
            XCloseDisplay(peer);
            return false;
        }
    ::Window gone = XCreateSimpleWindow(peer, DefaultRootWindow(peer), 0, 0, 1, 1, 0, 0, 0);
    // The server handles one connection's requests in order, so the id is dead before the event
    // goes out.
    XDestroyWindow(peer, gone);
    XEvent ask = {};
    XSelectionRequestEvent& r = ask.xselectionrequest;
    r.type = SelectionRequest;
    r.owner = owner;
    r.requestor = gone;
    r.selection = clipboard;
    r.target = XInternAtom(peer, "UTF8_STRING", False);
    r.property = XInternAtom(peer, "W16_PEER", False);
    r.time = CurrentTime;
    // With an empty event mask, the event goes to the client that created the owner window.
    XSendEvent(peer, owner, False, NoEventMask, &ask);
    XSync(peer, False);
    XCloseDisplay(peer);
    return true;
}

}  // namespace xpeer
