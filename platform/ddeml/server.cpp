// The server end: a listening socket per published service name, watched by the host so that
// requests are read when the program's message loop is idle (inside GetMessage), and the
// callback's answers sent back.
#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <list>

#include "ddeml/ddeml_internal.h"
#include "host/host.h"
#include "kernel/kernel.h"

namespace w16dde {

namespace {

struct Listener {
    DWORD inst = 0;
    HSZ service = 0;
    int fd = -1;
    std::string path;
};
std::list<Listener> g_listeners;

// A client that has connected its socket but not yet been answered.
struct Pending {
    DWORD inst = 0;
    HSZ service = 0;
    std::unique_ptr<Channel> channel;
};
std::list<Pending> g_pending;


constexpr int kAnswerTimeoutMs = 1000;

void serveConversation(HCONV h);
void servePending(Channel* channel);

void acceptClients(int listenFd) {
    auto it = std::find_if(g_listeners.begin(), g_listeners.end(),
                           [&](const Listener& l) { return l.fd == listenFd; });
    if (it == g_listeners.end()) return;
    for (;;) {
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        Pending p;
        p.inst = it->inst;
        p.service = it->service;
        p.channel = std::make_unique<Channel>(fd);
        Channel* ch = p.channel.get();
        g_pending.push_back(std::move(p));
        w16host::watchFd(fd, [ch] { servePending(ch); });
    }
}

void dropPending(Channel* ch) {
    auto it = std::find_if(g_pending.begin(), g_pending.end(),
                           [&](const Pending& p) { return p.channel.get() == ch; });
    if (it == g_pending.end()) return;
    w16host::unwatchFd(ch->fd());
    g_pending.erase(it);   // closes the socket
}

// The first frame of a new client: a connect request, answered through the callback.
void servePending(Channel* ch) {
    auto it = std::find_if(g_pending.begin(), g_pending.end(),
                           [&](const Pending& p) { return p.channel.get() == ch; });
    if (it == g_pending.end()) return;
    bool open = ch->readAvailable();
    Frame f;
    if (!ch->nextFrame(f)) {
        if (!open || !ch->open()) dropPending(ch);
        return;
    }
    // Out of the list and unwatched while the callback runs: it may end the instance, or run a
    // message loop of its own in which this socket must not be served again.
    w16host::unwatchFd(ch->fd());
    Pending pending = std::move(*it);
    g_pending.erase(it);

    Instance* inst = instance(pending.inst);
    const std::string& p = f.payload;
    size_t serviceEnd = p.find('\0', 8);
    size_t topicEnd = serviceEnd == std::string::npos ? serviceEnd : p.find('\0', serviceEnd + 1);
    if (!inst || f.type != kConnect || topicEnd == std::string::npos) return;   // closes it
    uint32_t clientPid = getU32(p, 0), clientInst = getU32(p, 4);
    std::string service = p.substr(8, serviceEnd - 8);
    std::string topic = p.substr(serviceEnd + 1, topicEnd - serviceEnd - 1);
    bool self = clientPid == (uint32_t)getpid() && clientInst == inst->id;

    bool accept = sameName(service, stringOf(pending.service)) &&
                  !(inst->flags & CBF_FAIL_CONNECTIONS) &&
                  !(self && (inst->flags & CBF_FAIL_SELFCONNECTIONS));
    HSZ topicHsz = topic.empty() ? 0 : internString(topic);
    HSZ serviceHsz = internString(stringOf(pending.service));
    if (accept) {
        accept = notify(*inst, XTYP_CONNECT, 0, 0, topicHsz, serviceHsz, 0, 0, self) != 0;
        inst = instance(pending.inst);   // the callback may have ended the instance
        accept = accept && inst;
    }
    std::string answer(1, accept ? '\1' : '\0');
    ch->queueFrame(kConnectAnswer, answer);
    bool sent = ch->flushAll(kAnswerTimeoutMs);
    if (!accept || !sent) {
        releaseString(topicHsz);
        releaseString(serviceHsz);
        return;
    }
    auto conv = std::make_shared<Conversation>();
    conv->inst = inst->id;
    conv->client = false;
    conv->service = serviceHsz;
    conv->topic = topicHsz;
    conv->sameInstance = self;
    conv->channel = std::move(pending.channel);
    int fd = conv->channel->fd();
    HCONV h = addConversation(conv);
    w16host::watchFd(fd, [h] { serveConversation(h); });
    notify(*inst, XTYP_CONNECT_CONFIRM, 0, h, topicHsz, serviceHsz, 0, 0, self);
    serveConversation(h);   // a request may have come with the connect
}

UINT statusOf(HDDEDATA r) { return (UINT)(r & (DDE_FACK | DDE_FBUSY | DDE_FAPPSTATUS)); }

// Runs the requests that have arrived, one at a time, in order.
void serveConversation(HCONV h) {
    ConversationPtr conv = conversation(h);
    if (!conv || conv->busy) return;
    // Unwatched while a callback runs, for the same reason as above.
    int fd = conv->channel->fd();
    conv->busy = true;
    w16host::unwatchFd(fd);
    bool open = conv->channel->readAvailable();
    Frame f;
    while (conversation(h) && conv->channel->nextFrame(f)) {
        Instance* inst = instance(conv->inst);
        if (!inst) break;
        if (f.type != kExecute || f.payload.size() < 6) continue;   // nothing else is served
        uint32_t number = getU32(f.payload, 0);
        UINT fmt = getU16(f.payload, 4);
        UINT status = DDE_FNOTPROCESSED;
        if (!(inst->flags & CBF_FAIL_EXECUTES)) {
            HDDEDATA data =
                makeData((const uint8_t*)f.payload.data() + 6, f.payload.size() - 6, fmt, false);
            HDDEDATA r = notify(*inst, XTYP_EXECUTE, fmt, h, conv->topic, 0, data, 0, 0);
            DdeFreeDataHandle(data);
            status = statusOf(r);
        }
        if (!conversation(h)) return;   // the callback disconnected
        std::string answer;
        putU32(answer, number);
        putU16(answer, (uint16_t)status);
        conv->channel->queueFrame(kExecuteAnswer, answer);
        if (!conv->channel->flushAll(kAnswerTimeoutMs)) open = false;
        open = conv->channel->readAvailable() && open;
    }
    conv->busy = false;
    if (!conversation(h)) return;
    if (open && conv->channel->open()) {
        w16host::watchFd(fd, [h] { serveConversation(h); });
        return;
    }
    DWORD instId = conv->inst;
    bool self = conv->sameInstance;
    dropConversation(h);
    if (Instance* inst = instance(instId)) notify(*inst, XTYP_DISCONNECT, 0, h, 0, 0, 0, 0, self);
}

std::string socketPath(const Instance& inst, const std::string& service) {
    return w16::runtimeDir() + "/dde-" + encodedService(service) + "-" + std::to_string(getpid()) +
           "-" + std::to_string(inst.id) + ".sock";
}

}  // namespace

bool registerService(Instance& inst, HSZ service) {
    for (const Listener& l : g_listeners)
        if (l.inst == inst.id && DdeCmpStringHandles(l.service, service) == 0) return true;
    std::string name = stringOf(service);
    std::string path = socketPath(inst, name);
    // Bound under a temporary name and renamed once listening, so that a client never finds a
    // socket nobody listens on yet (and takes it for a dead one).
    std::string temp = path + ".new";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (temp.size() >= sizeof addr.sun_path) {
        fprintf(stderr, "w16: DDE socket path too long: %s\n", temp.c_str());
        return false;
    }
    snprintf(addr.sun_path, sizeof addr.sun_path, "%s", temp.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    unlink(temp.c_str());
    if (bind(fd, (sockaddr*)&addr, sizeof addr) != 0 || listen(fd, 16) != 0 ||
        rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        close(fd);
        return false;
    }
    w16::removeAtExit(path);   // also when a signal ends the process
    Listener l;
    l.inst = inst.id;
    l.service = internString(name);
    l.fd = fd;
    l.path = path;
    g_listeners.push_back(l);
    w16host::watchFd(fd, [fd] { acceptClients(fd); });
    return true;
}

bool unregisterService(Instance& inst, HSZ service) {
    bool found = false;
    for (auto it = g_listeners.begin(); it != g_listeners.end();) {
        if (it->inst != inst.id || (service && DdeCmpStringHandles(it->service, service) != 0)) {
            ++it;
            continue;
        }
        w16host::unwatchFd(it->fd);
        close(it->fd);
        unlink(it->path.c_str());
        w16::forgetAtExit(it->path);
        releaseString(it->service);
        it = g_listeners.erase(it);
        found = true;
    }
    // Clients not yet answered on those names are refused by closing.
    for (auto it = g_pending.begin(); it != g_pending.end();) {
        if (it->inst == inst.id && (!service || DdeCmpStringHandles(it->service, service) == 0)) {
            w16host::unwatchFd(it->channel->fd());
            it = g_pending.erase(it);
        } else {
            ++it;
        }
    }
    return found || !service;
}

}  // namespace w16dde

using namespace w16dde;

HDDEDATA DdeNameService(DWORD idInst, HSZ service, HSZ reserved, UINT command) {
    Instance* inst = instance(idInst);
    if (!inst) return 0;
    if (inst->flags & APPCMD_CLIENTONLY) {
        inst->lastError = DMLERR_DLL_USAGE;
        return 0;
    }
    if (command & DNS_REGISTER) {
        if (!validString(service)) {
            inst->lastError = DMLERR_INVALIDPARAMETER;
            return 0;
        }
        if (!registerService(*inst, service)) {
            inst->lastError = DMLERR_SYS_ERROR;
            return 0;
        }
        return 1;
    }
    if (command & DNS_UNREGISTER) {
        if (service && !validString(service)) {
            inst->lastError = DMLERR_INVALIDPARAMETER;
            return 0;
        }
        if (!unregisterService(*inst, service)) {
            inst->lastError = DMLERR_INVALIDPARAMETER;
            return 0;
        }
        return 1;
    }
    if (command & (DNS_FILTERON | DNS_FILTEROFF)) return 1;   // connects always name a service
    inst->lastError = DMLERR_INVALIDPARAMETER;
    return 0;
}
