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
//   tops                                                 -> <hwnd>...  (the Task List's rows)
//   switch <hwnd>                                        -> 1  (chosen in another's Task List)
// Every field is checked (frames.cpp): a request that is not one of these, or any of whose
// fields is not what it takes, gets the reply  error <reason>.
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
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"
#include "kernel/kernel.h"
#include "user/core/core_internal.h"
#include "user/links/frames.h"
#include "w16ime.h"

namespace w16user {

namespace {

// A program that has not answered by then counts as absent: it may be stopped, or its queue of
// connections full; one that never answers must not hold up another's start.
constexpr int kPeerLimitMs = 750;
constexpr int kFanOutLimitMs = 1500;

struct Remote {
    int pid = 0;
    HWND hwnd = 0;
};
std::map<HWND, Remote> g_proxies;
std::map<std::pair<int, HWND>, HWND> g_proxyOf;
int g_listen = -1;
std::string g_socketPath;

std::string socketPathFor(int pid) { return w16::runtimeDir() + "/win-" + std::to_string(pid) + ".sock"; }

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t n = bytes.size();
    while (n > 0) {
        ssize_t k = ::send(fd, p, n, MSG_NOSIGNAL);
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

std::string str(long v) { return std::to_string(v); }

// A bad request is said once on standard error, not once a frame: whoever sends them may send
// many.
void logBadRequest(const std::string& why) {
    static bool said = false;
    if (said) return;
    said = true;
    std::string shown;
    for (unsigned char c : why) shown += c >= 0x20 && c < 0x7F ? (char)c : '?';
    fprintf(stderr, "%s: refused a bad request on %s: %s (later ones are not logged)\n",
            w16::moduleName().c_str(), g_socketPath.c_str(), shown.c_str());
}

// A message whose wParam or lParam the receiver reads as an address in its own memory: posted
// by another program it would point nowhere (Windows refuses such posts across processes too).
bool carriesPointer(Window* w, UINT msg) {
    switch (msg) {
    case WM_CREATE: case WM_NCCREATE: case WM_SETTEXT: case WM_GETTEXT: case WM_WININICHANGE:
    case WM_GETMINMAXINFO: case WM_DRAWITEM: case WM_WINDOWPOSCHANGING: case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE: case WM_GETDLGCODE: case WM_ACCESSTABLE: case WM_W16_COMPOSITION:
        return true;
    }
    // The edit's requests that take a rectangle or a text.
    if (lstrcmpi(w->cls->name.c_str(), "edit") == 0)
        return msg == EM_GETRECT || msg == EM_SETRECT || msg == EM_SETRECTNP ||
               msg == EM_REPLACESEL || msg == EM_GETLINE;
    return false;
}

Fields handle(const Request& r) {
    if (r.op == Request::Find) {
        for (HWND t : topLevelWindows()) {
            Window* w = win(t);
            if (!w || w->destroying) continue;
            if (r.hasClass && lstrcmpi(w->cls->name.c_str(), r.className.c_str()) != 0) continue;
            if (r.hasTitle && w->text != r.title) continue;
            return {str(t)};
        }
        return {"0"};
    }
    if (r.op == Request::Tops) {
        Fields tops;
        for (HWND t : switchableWindows()) tops.push_back(str(t));
        return tops;
    }
    HWND h = r.hwnd;
    const long* a = r.args;
    if (!win(h)) return {"0"};
    switch (r.op) {
    case Request::Pos:
        // Another start of the program brings this one forward: the host window too.
        if (!(a[5] & SWP_NOZORDER)) w16host::raiseHostWindow();
        return {str(SetWindowPos(h, (HWND)a[0], (int)a[1], (int)a[2], (int)a[3], (int)a[4], (UINT)a[5]))};
    case Request::Show: return {str(ShowWindow(h, (int)a[0]))};
    case Request::Top:
        BringWindowToTop(h);
        w16host::raiseHostWindow();
        return {"1"};
    case Request::Popup: return {str(GetLastActivePopup(h))};
    case Request::Alive: return {"1"};
    case Request::Text: {
        char buf[1024];
        GetWindowText(h, buf, sizeof buf);
        return {buf};
    }
    case Request::Post:
        if (carriesPointer(win(h), (UINT)a[0])) return {"0"};
        return {str(PostMessage(h, (UINT)a[0], (WPARAM)a[1], (LPARAM)a[2]))};
    case Request::Switch:
        // As this program's own Task List switches: its last active popup up, an icon opened;
        // then its host window takes the keyboard.
        SetActiveWindow(GetLastActivePopup(h));
        if (IsIconic(h)) ShowWindow(h, SW_RESTORE);
        w16host::raiseHostWindow();
        return {"1"};
    default: return {"0"};
    }
}

// One request, one reply: a frame that is too long or any of whose fields is not what its
// request takes gets the reply "error" and the reason.
void serveOne(int conn) {
    unsigned char head[4];
    if (readAll(conn, head, 4, kPeerLimitMs)) {
        uint32_t len = head[0] | (head[1] << 8) | (head[2] << 16) | ((uint32_t)head[3] << 24);
        std::string payload(len <= kMaxFramePayload ? len : 0, '\0');
        Request request;
        std::string why;
        if (len > kMaxFramePayload) why = "a frame of " + std::to_string(len) + " bytes";
        if (why.empty() && !(len == 0 || readAll(conn, payload.data(), len, kPeerLimitMs)))
            why = "a frame cut short";
        if (why.empty()) parseRequest(splitPayload(payload), request, why);
        if (!why.empty()) {
            logBadRequest(why);
            writeAll(conn, encodeFrame({"error", why}));
        } else {
            setInRemoteRequest(true);
            Fields reply = handle(request);
            setInRemoteRequest(false);
            writeAll(conn, encodeFrame(reply));
        }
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

// One request on its way to one program: connected without waiting, sent and read as the
// socket lets.
struct Asking {
    int pid = 0;
    int fd = -1;
    std::string out, in;
    size_t sent = 0;
    bool done = false;
    Fields reply;   // empty: no answer
};

void connectTo(Asking& a) {
    std::string path = socketPathFor(a.pid);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    a.done = true;
    if (path.size() >= sizeof addr.sun_path) return;
    memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    a.fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (a.fd < 0) return;
    if (connect(a.fd, (sockaddr*)&addr, sizeof addr) != 0 && errno != EINPROGRESS) {
        // Nobody listens: a program that ended without tidying up. (EAGAIN: its queue is full.)
        if (errno == ECONNREFUSED && kill(a.pid, 0) != 0 && errno == ESRCH) unlink(path.c_str());
        return;
    }
    a.done = false;
}

// Reads what the socket has; done once a whole frame or the end has come.
void readSome(Asking& a) {
    char buf[4096];
    for (;;) {
        ssize_t k = recv(a.fd, buf, sizeof buf, MSG_DONTWAIT);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0 && errno == EAGAIN) return;
        if (k <= 0) break;
        a.in.append(buf, (size_t)k);
        if (a.in.size() >= 4) {
            const unsigned char* h = (const unsigned char*)a.in.data();
            uint32_t len = h[0] | (h[1] << 8) | (h[2] << 16) | ((uint32_t)h[3] << 24);
            if (len > kMaxFramePayload) break;
            if (a.in.size() >= 4 + (size_t)len) {
                a.reply = splitPayload(a.in.substr(4, len));
                if (a.reply.size() >= 1 && a.reply[0] == "error") a.reply.clear();
                break;
            }
        }
    }
    a.done = true;
}

// Sends the request to each program at once and waits for their replies, answering requests
// made of this program meanwhile (two programs asking each other at once must not wait for each
// other). Stops at the first reply that `enough` accepts, when each has answered or counts as
// absent, or at the limit of the whole.
void askEach(std::vector<Asking>& asked, const Fields& req, bool (*enough)(const Fields&)) {
    std::string frame = encodeFrame(req);
    for (Asking& a : asked) {
        a.out = frame;
        connectTo(a);
    }
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    auto peerUntil = start + std::chrono::milliseconds(kPeerLimitMs);
    auto allUntil = start + std::chrono::milliseconds(kFanOutLimitMs);
    for (;;) {
        std::vector<pollfd> pf;
        std::vector<Asking*> of;
        for (Asking& a : asked) {
            if (a.done) continue;
            pf.push_back({a.fd, (short)(a.sent < a.out.size() ? POLLOUT : POLLIN), 0});
            of.push_back(&a);
        }
        if (pf.empty()) break;
        auto now = Clock::now();
        if (now >= peerUntil || now >= allUntil) break;
        size_t peers = pf.size();
        if (g_listen >= 0) pf.push_back({g_listen, POLLIN, 0});
        int wait = (int)std::chrono::duration_cast<std::chrono::milliseconds>(std::min(peerUntil, allUntil) - now).count();
        int n = poll(pf.data(), pf.size(), std::max(wait, 1));
        if (n < 0 && errno != EINTR) break;
        if (n <= 0) continue;
        for (size_t i = 0; i < peers; ++i) {
            Asking& a = *of[i];
            if (pf[i].revents & POLLOUT) {
                ssize_t k = ::send(a.fd, a.out.data() + a.sent, a.out.size() - a.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (k > 0) a.sent += (size_t)k;
                else if (k < 0 && errno != EAGAIN && errno != EINTR) a.done = true;
            } else if (pf[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                readSome(a);
                if (!a.reply.empty() && enough && enough(a.reply)) goto finished;
            }
        }
        if (peers < pf.size() && (pf[peers].revents & POLLIN)) acceptPending();
    }
finished:
    for (Asking& a : asked)
        if (a.fd >= 0) close(a.fd);
}

bool ask(int pid, const Fields& req, Fields& reply) {
    std::vector<Asking> asked(1);
    asked[0].pid = pid;
    askEach(asked, req, nullptr);
    reply = asked[0].reply;
    return !reply.empty();
}

// A reply's one number, 0 when it is none.
long num(const Fields& reply, long low = LONG_MIN, long high = LONG_MAX) {
    long v = 0;
    return reply.size() == 1 && numberField(reply[0], low, high, v) ? v : 0;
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
    std::vector<Asking> asked;
    for (int pid : otherPrograms()) {
        asked.emplace_back();
        asked.back().pid = pid;
    }
    askEach(asked, req, [](const Fields& reply) { return num(reply, 0, 65535) != 0; });
    for (const Asking& a : asked)
        if (HWND remote = (HWND)num(a.reply, 0, 65535)) return proxyFor(a.pid, remote);
    return 0;
}

std::vector<HWND> remoteSwitchable() {
    std::vector<Asking> asked;
    for (int pid : otherPrograms()) {
        asked.emplace_back();
        asked.back().pid = pid;
    }
    askEach(asked, {"tops"}, nullptr);
    std::vector<HWND> out;
    for (const Asking& a : asked)
        for (const std::string& f : a.reply) {
            long remote = 0;
            if (numberField(f, 1, 65535, remote))
                if (HWND proxy = proxyFor(a.pid, (HWND)remote)) out.push_back(proxy);
        }
    return out;
}

BOOL remoteSwitchTo(HWND proxy) {
    Fields reply;
    return askAbout(proxy, "switch", {}, reply);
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
    return r ? proxyFor(r->pid, (HWND)num(reply, 0, 65535)) : 0;
}

BOOL remoteIsWindow(HWND proxy) {
    Fields reply;
    return askAbout(proxy, "alive", {}, reply) && num(reply, 0);
}

int remoteGetText(HWND proxy, LPSTR out, int size) {
    Fields reply;
    out[0] = 0;
    if (!askAbout(proxy, "text", {}, reply) || reply.size() != 1) return 0;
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
