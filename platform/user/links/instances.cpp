// Windows of other programs on the same root. Every program listens on a local socket in the
// runtime folder, "win-<pid>.sock", watched by the host's wait. FindWindow that finds nothing
// here asks each live program in turn; a window found there gets a local proxy handle, and
// SetWindowPos, ShowWindow, BringWindowToTop, GetLastActivePopup, IsWindow, GetWindowText and
// PostMessage on a proxy are carried out by the program that owns the window.
//
// The protocol: one request per connection, one reply. Each is a frame of a 4-byte
// little-endian length and a payload of fields separated by NUL bytes. Requests (numbers in
// decimal text, window handles the owner's own):
//   find <hasClass 0|1> <class> <hasTitle 0|1> <title>   -> <hwnd or 0>
//   pos <hwnd> <insertAfter> <x> <y> <cx> <cy> <flags>  -> <BOOL>
//   show <hwnd> <cmd>                                    -> <previous visibility>
//   top <hwnd>                                           -> 1
//   popup <hwnd>                                         -> <hwnd>
//   alive <hwnd>                                         -> <BOOL>
//   text <hwnd>                                          -> <text>
//   post <hwnd> <msg> <wParam> <lParam>                  -> <BOOL>
// An insertAfter of another program's proxy is sent as the owner's handle when both belong to
// the same program, else as HWND_TOP.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"
#include "kernel/kernel.h"
#include "user/core/core_internal.h"

namespace w16user {

namespace {

constexpr int kReplyTimeoutMs = 3000;

struct Remote {
    int pid = 0;
    HWND hwnd = 0;
};
std::map<HWND, Remote> g_proxies;
std::map<std::pair<int, HWND>, HWND> g_proxyOf;
int g_listen = -1;
std::string g_socketPath;

using Fields = std::vector<std::string>;

std::string socketPathFor(int pid) { return w16::runtimeDir() + "/win-" + std::to_string(pid) + ".sock"; }

bool writeAll(int fd, const void* data, size_t n) {
    const char* p = (const char*)data;
    while (n > 0) {
        ssize_t k = send(fd, p, n, MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= (size_t)k;
    }
    return true;
}

bool readAll(int fd, void* data, size_t n, int timeoutMs) {
    char* p = (char*)data;
    while (n > 0) {
        pollfd pf{fd, POLLIN, 0};
        int r = poll(&pf, 1, timeoutMs);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        ssize_t k = recv(fd, p, n, 0);
        if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (k <= 0) return false;
        p += k;
        n -= (size_t)k;
    }
    return true;
}

bool sendFrame(int fd, const Fields& fields) {
    std::string payload;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) payload.push_back('\0');
        payload += fields[i];
    }
    uint32_t len = (uint32_t)payload.size();
    unsigned char head[4] = {(unsigned char)len, (unsigned char)(len >> 8), (unsigned char)(len >> 16),
                             (unsigned char)(len >> 24)};
    return writeAll(fd, head, 4) && writeAll(fd, payload.data(), payload.size());
}

bool readFrame(int fd, Fields& fields, int timeoutMs) {
    unsigned char head[4];
    if (!readAll(fd, head, 4, timeoutMs)) return false;
    uint32_t len = head[0] | (head[1] << 8) | (head[2] << 16) | ((uint32_t)head[3] << 24);
    if (len > (1u << 20)) return false;
    std::string payload(len, '\0');
    if (len && !readAll(fd, payload.data(), len, timeoutMs)) return false;
    fields.clear();
    size_t start = 0;
    for (;;) {
        size_t z = payload.find('\0', start);
        fields.push_back(payload.substr(start, z == std::string::npos ? std::string::npos : z - start));
        if (z == std::string::npos) break;
        start = z + 1;
    }
    return true;
}

long num(const Fields& f, size_t i) { return i < f.size() ? strtol(f[i].c_str(), nullptr, 10) : 0; }
std::string str(long v) { return std::to_string(v); }

Fields handle(const Fields& req) {
    const std::string& op = req.empty() ? std::string() : req[0];
    HWND h = (HWND)num(req, 1);
    if (op == "find") {
        const char* cls = num(req, 1) ? req.at(2).c_str() : nullptr;
        const char* title = num(req, 3) ? req.at(4).c_str() : nullptr;
        for (HWND t : topLevelWindows()) {
            Window* w = win(t);
            if (!w || w->destroying) continue;
            if (cls && lstrcmpi(w->cls->name.c_str(), cls) != 0) continue;
            if (title && w->text != title) continue;
            return {str(t)};
        }
        return {"0"};
    }
    if (!win(h)) return {"0"};
    if (op == "pos") {
        // Another start of the program brings this one forward: the host window too.
        if (!(num(req, 7) & SWP_NOZORDER)) w16host::raiseHostWindow();
        return {str(SetWindowPos(h, (HWND)num(req, 2), (int)num(req, 3), (int)num(req, 4),
                                 (int)num(req, 5), (int)num(req, 6), (UINT)num(req, 7)))};
    }
    if (op == "show") return {str(ShowWindow(h, (int)num(req, 2)))};
    if (op == "top") {
        BringWindowToTop(h);
        w16host::raiseHostWindow();
        return {"1"};
    }
    if (op == "popup") return {str(GetLastActivePopup(h))};
    if (op == "alive") return {"1"};
    if (op == "text") {
        char buf[1024];
        GetWindowText(h, buf, sizeof buf);
        return {buf};
    }
    if (op == "post")
        return {str(PostMessage(h, (UINT)num(req, 2), (WPARAM)num(req, 3), (LPARAM)num(req, 4)))};
    return {"0"};
}

void serveOne(int conn) {
    Fields req;
    if (readFrame(conn, req, 1000)) {
        setInRemoteRequest(true);
        Fields reply = handle(req);
        setInRemoteRequest(false);
        sendFrame(conn, reply);
    }
    close(conn);
}

void acceptPending() {
    for (;;) {
        int conn = accept4(g_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) return;
        serveOne(conn);
    }
}

// Sends one request to a program and waits for its reply, answering requests made of this
// program meanwhile (two programs asking each other at once must not wait for each other).
bool ask(int pid, const Fields& req, Fields& reply) {
    std::string path = socketPathFor(pid);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) {
        close(fd);
        return false;
    }
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (connect(fd, (sockaddr*)&addr, sizeof addr) != 0) {
        // Nobody listens: a program that ended without tidying up.
        if (errno == ECONNREFUSED && kill(pid, 0) != 0 && errno == ESRCH) unlink(path.c_str());
        close(fd);
        return false;
    }
    bool ok = sendFrame(fd, req);
    if (ok) {
        int waited = 0;
        ok = false;
        while (waited < kReplyTimeoutMs) {
            pollfd pf[2] = {{fd, POLLIN, 0}, {g_listen, POLLIN, 0}};
            int n = poll(pf, g_listen >= 0 ? 2 : 1, 50);
            if (n < 0 && errno != EINTR) break;
            if (n > 0 && g_listen >= 0 && (pf[1].revents & POLLIN)) acceptPending();
            if (n > 0 && (pf[0].revents & (POLLIN | POLLHUP))) {
                ok = readFrame(fd, reply, 1000) && !reply.empty();
                break;
            }
            waited += 50;
        }
    }
    close(fd);
    return ok;
}

std::vector<int> otherPrograms() {
    std::vector<int> pids;
    DIR* d = opendir(w16::runtimeDir().c_str());
    if (!d) return pids;
    while (dirent* e = readdir(d)) {
        int pid = 0;
        char tail[16] = {0};
        if (sscanf(e->d_name, "win-%d.so%15s", &pid, tail) == 2 && strcmp(tail, "ck") == 0 &&
            pid != getpid())
            pids.push_back(pid);
    }
    closedir(d);
    return pids;
}

HWND proxyFor(int pid, HWND remote) {
    if (!remote) return 0;
    auto key = std::make_pair(pid, remote);
    auto it = g_proxyOf.find(key);
    if (it != g_proxyOf.end()) return it->second;
    HWND h = allocHandle();
    if (!h) return 0;
    g_proxies[h] = Remote{pid, remote};
    g_proxyOf[key] = h;
    return h;
}

const Remote* remoteOf(HWND h) {
    auto it = g_proxies.find(h);
    return it == g_proxies.end() ? nullptr : &it->second;
}

bool askAbout(HWND proxy, const std::string& op, const Fields& args, Fields& reply) {
    const Remote* r = remoteOf(proxy);
    if (!r) return false;
    Fields req{op, str(r->hwnd)};
    req.insert(req.end(), args.begin(), args.end());
    return ask(r->pid, req, reply);
}

}  // namespace

bool isRemote(HWND hwnd) { return hwnd && remoteOf(hwnd) != nullptr; }

void startInstanceSocket() {
    const std::string& dir = w16::runtimeDir();
    if (dir.empty()) return;
    g_socketPath = socketPathFor(getpid());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (g_socketPath.size() >= sizeof addr.sun_path) {
        close(fd);
        return;
    }
    memcpy(addr.sun_path, g_socketPath.c_str(), g_socketPath.size() + 1);
    unlink(g_socketPath.c_str());
    if (bind(fd, (sockaddr*)&addr, sizeof addr) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return;
    }
    g_listen = fd;
    w16::removeAtExit(g_socketPath);   // also when a signal ends the program
    w16host::watchFd(fd, [] { acceptPending(); });
}

HWND findRemoteOrLocal(LPCSTR className, LPCSTR windowName) {
    if (className && IS_INTRESOURCE(className)) return 0;
    Fields req{"find", className ? "1" : "0", className ? className : "", windowName ? "1" : "0",
               windowName ? windowName : ""};
    for (int pid : otherPrograms()) {
        Fields reply;
        if (!ask(pid, req, reply)) continue;
        HWND remote = (HWND)num(reply, 0);
        if (remote) return proxyFor(pid, remote);
    }
    return 0;
}

bool remoteSetWindowPos(HWND proxy, HWND after, int x, int y, int cx, int cy, UINT flags) {
    HWND sentAfter = after;
    if (after != HWND_TOP && after != HWND_BOTTOM && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        const Remote* a = remoteOf(after);
        const Remote* self = remoteOf(proxy);
        sentAfter = (a && self && a->pid == self->pid) ? a->hwnd : HWND_TOP;
    }
    Fields reply;
    return askAbout(proxy, "pos", {str(sentAfter), str(x), str(y), str(cx), str(cy), str(flags)}, reply) &&
           num(reply, 0);
}

BOOL remoteShowWindow(HWND proxy, int cmd) {
    Fields reply;
    return askAbout(proxy, "show", {str(cmd)}, reply) && num(reply, 0);
}

BOOL remoteBringToTop(HWND proxy) {
    Fields reply;
    return askAbout(proxy, "top", {}, reply);
}

HWND remoteLastActivePopup(HWND proxy) {
    Fields reply;
    if (!askAbout(proxy, "popup", {}, reply)) return 0;
    const Remote* r = remoteOf(proxy);
    return r ? proxyFor(r->pid, (HWND)num(reply, 0)) : 0;
}

BOOL remoteIsWindow(HWND proxy) {
    Fields reply;
    return askAbout(proxy, "alive", {}, reply) && num(reply, 0);
}

int remoteGetText(HWND proxy, LPSTR out, int size) {
    Fields reply;
    out[0] = 0;
    if (!askAbout(proxy, "text", {}, reply)) return 0;
    int n = std::min((int)reply[0].size(), size - 1);
    memcpy(out, reply[0].data(), n);
    out[n] = 0;
    return n;
}

BOOL remotePostMessage(HWND proxy, UINT msg, WPARAM wParam, LPARAM lParam) {
    Fields reply;
    return askAbout(proxy, "post", {str(msg), str(wParam), str((long)lParam)}, reply) && num(reply, 0);
}

}  // namespace w16user
