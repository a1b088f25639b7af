// The links join the window system: they speak for the windows of other programs through the
// core's seam, and give the host the automation's hooks.
#include "links_internal.h"
#include "user/core/core_internal.h"

namespace w16user {

void registerLinks() {
    RemoteWindows remote;
    remote.names = isRemote;
    remote.isWindow = remoteIsWindow;
    remote.getText = remoteGetText;
    remote.postMessage = remotePostMessage;
    remote.setWindowPos = remoteSetWindowPos;
    remote.showWindow = remoteShowWindow;
    remote.bringToTop = remoteBringToTop;
    remote.lastActivePopup = remoteLastActivePopup;
    remote.find = findRemoteOrLocal;
    remote.switchable = remoteSwitchable;
    remote.switchTo = remoteSwitchTo;
    // At the window system's start: the reader's bridge, then the requests of other programs.
    remote.listen = [] {
        registerAccess();
        startInstanceSocket();
    };
    setRemoteWindows(remote);
    registerAutomation();
}

}  // namespace w16user
