// The client end: connecting to a server found by its service name, and synchronous execute
// transactions that keep the program's own windows served while they wait.
#include <errno.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "ddeml/ddeml_internal.h"
#include "host/host.h"

namespace w16dde {

namespace {

constexpr DWORD kConnectTimeoutMs = 1000;   // per server tried
constexpr int kMessagesPerTurn = 64;        // then the socket is looked at again

// Reads the server's answers; when the server has gone, the conversation ends and the client
// is told (XTYP_DISCONNECT).
void readAnswers(HCONV h) {
    ConversationPtr conv = conversation(h);
    if (!conv || conv->gone) return;
    bool open = conv->channel->readAvailable();
    Frame f;
    while (conv->channel->nextFrame(f)) {
        if (f.type == kConnectAnswer && !f.payload.empty()) {
            conv->answered = true;
            conv->accepted = f.payload[0] == 1;
        } else if (f.type == kExecuteAnswer && f.payload.size() >= 6) {
            conv->replies.push_back(Reply{getU32(f.payload, 0), getU16(f.payload, 4)});
        }
    }
    if (open && conv->channel->open()) return;
    conv->gone = true;
    w16host::unwatchFd(conv->channel->fd());
    if (!conv->accepted) return;   // still connecting, or refused: DdeConnect goes on
    // The handle stays until DdeDisconnect, so that its transactions say why they fail.
    conv->channel->close();
    if (Instance* inst = instance(conv->inst))
        notify(*inst, XTYP_DISCONNECT, 0, h, 0, 0, 0, 0, conv->sameInstance);
}

// Serves the program's messages until done() or the time is up; false on time out. A WM_QUIT
// met on the way is posted again afterwards, for the program's own loop.
template <class Done>
bool waitServing(ConversationPtr conv, DWORD timeoutMs, Done done) {
    const DWORD start = GetTickCount();
    bool quit = false;
    int quitCode = 0;
    bool finished = false;
    for (;;) {
        if (conv->channel && !conv->gone) conv->channel->flush();
        readAnswers(conv->handle);
        if ((finished = done())) break;
        MSG msg;
        for (int i = 0; i < kMessagesPerTurn && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = (int)msg.wParam;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            if (done()) break;
        }
        if ((finished = done())) break;
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) break;
        // Short sleeps: timers and output still to write are looked at between them.
        int slice = (conv->channel && conv->channel->pendingOutput()) ? 1 : 10;
        w16host::waitEvents((int)std::min<DWORD>(timeoutMs - elapsed, (DWORD)slice));
    }
    if (quit) PostQuitMessage(quitCode);
    return finished;
}

int connectSocket(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return -1;
    snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, (sockaddr*)&addr, sizeof addr) == 0) return fd;
    int err = errno;
    close(fd);
    // Nobody listens there any more: the file is left from a server that has gone.
    if (err == ECONNREFUSED) unlink(path.c_str());
    return -1;
}

// One server tried: its answer to the connect request, while the program's messages are served.
HCONV tryServer(Instance& inst, const std::string& path, const std::string& service,
                const std::string& topic) {
    int fd = connectSocket(path);
    if (fd < 0) return 0;
    auto conv = std::make_shared<Conversation>();
    conv->inst = inst.id;
    conv->client = true;
    conv->channel = std::make_unique<Channel>(fd);
    std::string request;
    putU32(request, (uint32_t)getpid());
    putU32(request, inst.id);
    request += service;
    request += '\0';
    request += topic;
    request += '\0';
    conv->channel->queueFrame(kConnect, request);
    HCONV h = addConversation(conv);
    w16host::watchFd(fd, [h] { readAnswers(h); });
    bool answered = waitServing(conv, kConnectTimeoutMs, [&] { return conv->answered || conv->gone; });
    if (!answered || !conv->accepted || conv->gone) {
        dropConversation(h);
        return 0;
    }
    return h;
}

}  // namespace

}  // namespace w16dde

using namespace w16dde;

HCONV DdeConnect(DWORD idInst, HSZ service, HSZ topic, CONVCONTEXT* context) {
    Instance* inst = instance(idInst);
    if (!inst) return 0;
    if ((service && !validString(service)) || (topic && !validString(topic))) {
        inst->lastError = DMLERR_INVALIDPARAMETER;
        return 0;
    }
    std::string serviceName = stringOf(service), topicName = stringOf(topic);
    DWORD id = inst->id;
    for (const std::string& path : serverSockets(serviceName)) {
        inst = instance(id);   // messages served while waiting may have ended it
        if (!inst) return 0;
        HCONV h = tryServer(*inst, path, serviceName, topicName);
        if (!h) continue;
        ConversationPtr conv = conversation(h);
        conv->service = service ? internString(serviceName) : 0;
        conv->topic = topic ? internString(topicName) : 0;
        return h;
    }
    setError(id, DMLERR_NO_CONV_ESTABLISHED);
    return 0;
}

HDDEDATA DdeClientTransaction(LPBYTE data, DWORD length, HCONV hconv, HSZ item, UINT fmt, UINT type,
                              DWORD timeoutMs, DWORD* result) {
    if (result) *result = 0;
    ConversationPtr conv = conversation(hconv);
    if (!conv || !conv->client) return 0;
    Instance* inst = instance(conv->inst);
    if (!inst) return 0;
    // With length -1, data is a data handle, freed here unless the program owns it.
    std::string bytes;
    if (length == 0xFFFFFFFFu) {
        HDDEDATA h = (HDDEDATA)(uintptr_t)data;
        std::vector<uint8_t>* v = dataBytes(h);
        if (!v) {
            inst->lastError = DMLERR_INVALIDPARAMETER;
            return 0;
        }
        bytes.assign(v->begin(), v->end());
        if (!dataAppOwned(h)) DdeFreeDataHandle(h);
    } else if (data) {
        bytes.assign((const char*)data, length);
    }
    if (type != XTYP_EXECUTE || timeoutMs == TIMEOUT_ASYNC) {
        // Only synchronous execute transactions are offered.
        inst->lastError = DMLERR_INVALIDPARAMETER;
        return 0;
    }
    if (inst->inTransaction) {
        inst->lastError = DMLERR_REENTRANCY;
        return 0;
    }
    if (conv->gone) {
        inst->lastError = DMLERR_NO_CONV_ESTABLISHED;
        return 0;
    }

    uint32_t number = conv->nextTransaction++;
    std::string request;
    putU32(request, number);
    putU16(request, fmt);
    request += bytes;
    conv->channel->queueFrame(kExecute, request);

    DWORD id = inst->id;
    inst->inTransaction = true;
    bool replied = false;
    UINT status = 0;
    auto answered = [&] {
        for (const Reply& r : conv->replies)
            if (r.transaction == number) {
                replied = true;
                status = r.status;
            }
        return replied || conv->gone;
    };
    bool done = waitServing(conv, timeoutMs, answered);
    inst = instance(id);
    if (!inst) return 0;
    inst->inTransaction = false;

    if (!done) {
        inst->lastError = DMLERR_EXECACKTIMEOUT;
        return 0;
    }
    if (!replied) {
        inst->lastError = DMLERR_SERVER_DIED;
        return 0;
    }
    conv->replies.clear();   // older answers are of transactions given up on
    if (result) *result = status;
    if (status & DDE_FACK) return TRUE;
    inst->lastError = (status & DDE_FBUSY) ? DMLERR_BUSY : DMLERR_NOTPROCESSED;
    return 0;
}
