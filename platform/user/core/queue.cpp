// The program's message queue: posted messages, input made from the host's events when they are
// needed, WM_QUIT once nothing is posted, WM_PAINT when nothing else waits (parents before
// children), WM_TIMER last. SendMessage is a direct, nested call of the window procedure.
#include <algorithm>
#include <deque>
#include <functional>

#include "host/host.h"
#include "core_internal.h"
#include "w16hooks.h"

namespace w16user {

namespace {

std::deque<MSG> g_posted;
std::deque<MSG> g_input;
bool g_quit = false;
int g_quitCode = 0;
int g_remoteDepth = 0;

struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    DWORD due = 0;
    bool system = false;
    int systemId = 0;
    std::function<void()> fire;
};
std::vector<Timer> g_timers;
int g_nextSystemTimer = 1;
UINT g_nextFreeTimerId = 1;

bool inRange(UINT msg, UINT first, UINT last) {
    if (first == 0 && last == 0) return true;
    return msg >= first && msg <= last;
}

bool forWindow(HWND target, HWND filter) {
    if (!filter) return true;
    if (target == filter) return true;
    Window* t = win(target);
    Window* f = win(filter);
    return t && f && isAncestor(f, t);
}

bool matches(const MSG& m, HWND filter, UINT first, UINT last) {
    return forWindow(m.hwnd, filter) && inRange(m.message, first, last);
}

bool takeFrom(std::deque<MSG>& q, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!matches(*it, filter, first, last)) continue;
        *out = *it;
        if (remove) q.erase(it);
        return true;
    }
    return false;
}

// The first window needing paint in tree order (parents first, bottom sibling first, so that
// a sibling above paints over one below).
Window* findPaint(Window* w, HWND filter) {
    if (!(w->style & WS_VISIBLE)) return nullptr;
    if (needsPaint(w) && forWindow(w->hwnd, filter)) return w;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Window* p = findPaint(*it, filter)) return p;
    return nullptr;
}

// Milliseconds to the next timer this fetch could take (system timers always), -1 for none.
long nextTimerWait(HWND filter = 0, UINT first = 0, UINT last = 0) {
    if (g_timers.empty()) return -1;
    DWORD t = now();
    long best = -1;
    for (const Timer& tm : g_timers) {
        if (!tm.system && (!forWindow(tm.hwnd, filter) || !inRange(WM_TIMER, first, last))) continue;
        long wait = (long)(int32_t)(tm.due - t);
        if (wait < 0) wait = 0;
        if (best < 0 || wait < best) best = wait;
    }
    return best;
}

// Runs system timers that are due; returns a program timer that is due as a message.
bool dueTimer(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    DWORD t = now();
    for (size_t i = 0; i < g_timers.size(); ++i) {
        Timer& tm = g_timers[i];
        if ((int32_t)(tm.due - t) > 0) continue;
        if (tm.system) {
            tm.due = t + tm.elapse;
            auto fire = tm.fire;   // the callback may change the list
            fire();
            return dueTimer(out, filter, first, last, remove);
        }
        if (!forWindow(tm.hwnd, filter) || !inRange(WM_TIMER, first, last)) continue;
        *out = MSG{tm.hwnd, WM_TIMER, (WPARAM)tm.id, (LPARAM)(intptr_t)tm.proc, t, cursorPos()};
        if (remove) tm.due = t + tm.elapse;
        return true;
    }
    return false;
}

// The idle moment: the automation script, the screen shown, then a sleep until input, a
// watched descriptor, a timer or the script's next step.
void idleWait(HWND filter = 0, UINT first = 0, UINT last = 0) {
    if (w16host::automationIdle()) return;
    w16host::present();
    long wait = nextTimerWait(filter, first, last);
    long script = w16host::automationWakeTime();
    if (script >= 0) {
        long s = (long)(int32_t)((DWORD)script - now());
        if (s < 0) s = 0;
        wait = wait < 0 ? s : std::min(wait, s);
    }
    if (wait > 0 || wait < 0) w16host::waitEvents(wait < 0 ? -1 : (int)wait);
}

bool fetch(MSG* out, HWND filter, UINT first, UINT last, UINT flags, bool wait) {
    ensureStarted();
    bool remove = (flags & PM_REMOVE) != 0;
    bool yielded = false;
    for (;;) {
        if (takeFrom(g_posted, out, filter, first, last, remove)) {
            if (remove) setLastMessage(*out);
            return true;
        }
        if (takeFrom(g_input, out, filter, first, last, remove)) {
            if (remove) setLastMessage(*out);
            return true;
        }
        if (convertHostEvent()) continue;
        if (g_quit && inRange(WM_QUIT, first, last)) {
            *out = MSG{0, WM_QUIT, (WPARAM)g_quitCode, 0, now(), cursorPos()};
            if (remove) g_quit = false;
            return true;
        }
        Window* p = inRange(WM_PAINT, first, last) ? findPaint(desktop(), filter) : nullptr;
        if (p) {
            if (p->frameDirty && p->update.empty() && !p->internalPaint) {
                // Only the frame: no WM_PAINT is needed for it.
                sendPaintNow(p);
                continue;
            }
            *out = MSG{p->hwnd, WM_PAINT, 0, 0, now(), cursorPos()};
            return true;
        }
        if (dueTimer(out, filter, first, last, remove)) return true;
        if (!wait) {
            if (!yielded) {
                // Other programs get their answers before PeekMessage says there is nothing.
                yielded = true;
                w16host::waitEvents(0);
                continue;
            }
            // Not idle: a program that peeks is busy between its looks, so the automation
            // script waits for GetMessage or WaitMessage.
            w16host::present();
            return false;
        }
        idleWait(filter, first, last);
    }
}

}  // namespace

DWORD now() { return GetTickCount(); }

namespace {
SentObserver g_sentObserver = nullptr;
}

void setSentObserver(SentObserver observer) { g_sentObserver = observer; }

LRESULT send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!w || !w->proc) return 0;
    HWND hwnd = w->hwnd;
    LRESULT r = w->proc(hwnd, msg, wParam, lParam);
    if (g_sentObserver) g_sentObserver(hwnd, msg, wParam, lParam);
    return r;
}

void postInput(const MSG& msg) { g_input.push_back(msg); }

bool coalesceMove(const MSG& msg) {
    // Moves not yet taken are worth only their last position.
    if (g_input.empty()) return false;
    MSG& last = g_input.back();
    if (last.message != WM_MOUSEMOVE || last.hwnd != msg.hwnd || last.wParam != msg.wParam) return false;
    last = msg;
    return true;
}

void dropMessagesFor(HWND hwnd) {
    auto drop = [hwnd](std::deque<MSG>& q) {
        q.erase(std::remove_if(q.begin(), q.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                q.end());
    };
    drop(g_posted);
    drop(g_input);
}

int addSystemTimer(UINT elapseMs, std::function<void()> fire) {
    Timer t;
    t.system = true;
    t.systemId = g_nextSystemTimer++;
    t.elapse = std::max<UINT>(elapseMs, 1);
    t.due = now() + t.elapse;
    t.fire = std::move(fire);
    g_timers.push_back(std::move(t));
    return g_timers.back().systemId;
}

void removeSystemTimer(int id) {
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(),
                                  [id](const Timer& t) { return t.system && t.systemId == id; }),
                   g_timers.end());
}

void killTimersOf(HWND hwnd) {
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(),
                                  [hwnd](const Timer& t) { return !t.system && t.hwnd == hwnd; }),
                   g_timers.end());
}

bool nextTrackingInput(MSG& msg, int timeoutMs) {
    DWORD deadline = now() + (DWORD)std::max(timeoutMs, 0);
    for (;;) {
        for (auto it = g_input.begin(); it != g_input.end(); ++it) {
            bool mouse = it->message >= WM_MOUSEFIRST && it->message <= WM_MOUSELAST;
            bool ncMouse = it->message >= WM_NCMOUSEMOVE && it->message <= WM_NCRBUTTONUP + 1;
            bool key = it->message >= WM_KEYFIRST && it->message <= WM_KEYLAST;
            if (!mouse && !ncMouse && !key) continue;
            msg = *it;
            g_input.erase(it);
            setLastMessage(msg);
            return true;
        }
        if (convertHostEvent()) continue;
        paintAllNow();
        if (timeoutMs >= 0 && (int32_t)(deadline - now()) <= 0) return false;
        if (w16host::automationIdle()) continue;
        w16host::present();
        long wait = timeoutMs >= 0 ? (long)(int32_t)(deadline - now()) : -1;
        long script = w16host::automationWakeTime();
        if (script >= 0) {
            long s = std::max<long>((long)(int32_t)((DWORD)script - now()), 0);
            wait = wait < 0 ? s : std::min(wait, s);
        }
        if (wait != 0) w16host::waitEvents(wait < 0 ? -1 : (int)wait);
    }
}

void paintAllNow() {
    for (int guard = 0; guard < 256; ++guard) {
        Window* p = findPaint(desktop(), 0);
        if (!p) return;
        sendPaintNow(p);
        if (needsPaint(p)) return;   // the window does not validate: leave it to the queue
    }
}

bool inRemoteRequest() { return g_remoteDepth > 0; }
void setInRemoteRequest(bool on) { g_remoteDepth += on ? 1 : -1; }

}  // namespace w16user

using namespace w16user;

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    MSG m{};
    fetch(&m, hwnd, first, last, PM_REMOVE, true);
    if (msg) *msg = m;
    return m.message != WM_QUIT;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeFlags) {
    MSG m{};
    if (!fetch(&m, hwnd, first, last, removeFlags, false)) return FALSE;
    if (msg) *msg = m;
    return TRUE;
}

namespace {
w16::DispatchObserver g_dispatchObserver;
}

void w16::setDispatchObserver(DispatchObserver observer) { g_dispatchObserver = std::move(observer); }

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        TIMERPROC proc = (TIMERPROC)(intptr_t)msg->lParam;
        proc(msg->hwnd, WM_TIMER, msg->wParam, now());
        return 0;
    }
    WindowRef w(msg->hwnd);
    if (!w) return 0;
    if (g_dispatchObserver) g_dispatchObserver(*msg);
    LRESULT r = send(w, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A window procedure that left its update region alone gets it painted by default,
        // so the queue does not return the same WM_PAINT forever.
        if (!w.gone() && needsPaint(w)) {
            ValidateRect(msg->hwnd, nullptr);
            w->erase = false;
            w->internalPaint = false;
        }
    }
    return r;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ensureStarted();
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : topLevelWindows()) g_posted.push_back(MSG{h, message, wParam, lParam, now(), cursorPos()});
        return TRUE;
    }
    if (const RemoteWindows* remote = lookup(hwnd).remote)
        return remote->postMessage(hwnd, message, wParam, lParam);
    if (hwnd && !win(hwnd)) return FALSE;
    g_posted.push_back(MSG{hwnd, message, wParam, lParam, now(), cursorPos()});
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ensureStarted();
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : topLevelWindows())
            if (Window* w = win(h)) send(w, message, wParam, lParam);
        return 0;
    }
    return send(win(hwnd), message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    g_quit = true;
    g_quitCode = exitCode;
}

BOOL WaitMessage() {
    ensureStarted();
    for (;;) {
        if (!g_posted.empty() || !g_input.empty() || g_quit) return TRUE;
        if (convertHostEvent()) continue;
        if (findPaint(desktop(), 0)) return TRUE;
        long wait = nextTimerWait();
        if (wait == 0) return TRUE;
        idleWait();
        if (nextTimerWait() == 0) return TRUE;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc(hwnd, message, wParam, lParam);   // 0 from a handle naming no procedure
}

BOOL InSendMessage() { return inRemoteRequest(); }

DWORD GetMessagePos() { return lastMessagePos(); }

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc) {
    ensureStarted();
    if (hwnd && !win(hwnd)) return 0;
    if (!hwnd) {
        // A timer without a window is named by the system.
        for (;;) {
            id = g_nextFreeTimerId++;
            if (g_nextFreeTimerId == 0) g_nextFreeTimerId = 1;
            bool taken = false;
            for (const Timer& t : g_timers)
                if (!t.system && !t.hwnd && t.id == id) taken = true;
            if (!taken && id) break;
        }
    }
    for (Timer& t : g_timers) {
        if (!t.system && t.hwnd == hwnd && t.id == id) {
            t.elapse = std::max<UINT>(elapseMs, 1);
            t.due = now() + t.elapse;
            t.proc = proc;
            return hwnd ? 1 : id;
        }
    }
    Timer t;
    t.hwnd = hwnd;
    t.id = id;
    t.elapse = std::max<UINT>(elapseMs, 1);
    t.due = now() + t.elapse;
    t.proc = proc;
    g_timers.push_back(t);
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto before = g_timers.size();
    g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(),
                                  [&](const Timer& t) { return !t.system && t.hwnd == hwnd && t.id == id; }),
                   g_timers.end());
    return g_timers.size() != before;
}

void Yield() {
    // Other programs run on their own; what this one owes them is an answer on its sockets.
    w16host::waitEvents(0);
}

void MessageBeep(UINT type) { w16host::beep(type); }
