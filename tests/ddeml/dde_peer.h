// A DDE server for the tests: in this process, or in a forked process that runs a message loop.
// Its callback accepts the topic "TOPIC" and answers execute strings by what they say:
//   "[ok]..."      DDE_FACK
//   "[refuse]"     DDE_FNOTPROCESSED
//   "[busy]"       DDE_FBUSY
//   "[sleep N]"    sleeps N ms, then DDE_FACK (a server that does not answer in time)
//   "[die]"        the server process kills itself (kill -9) before answering
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ddeml.h"
#include "host/host.h"
#include "windows.h"

namespace ddetest {

struct ServerLog {
    std::vector<std::string> executed;   // the strings as received, terminator included
    int confirms = 0, disconnects = 0;
};
inline ServerLog& serverLog() {
    static ServerLog log;
    return log;
}
inline DWORD& serverInstance() {
    static DWORD id = 0;
    return id;
}

inline HDDEDATA serverCallback(UINT type, UINT fmt, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                               DWORD, DWORD) {
    switch (type) {
    case XTYP_CONNECT: {
        char topic[64] = "";
        DdeQueryString(serverInstance(), hsz1, topic, sizeof topic, CP_WINANSI);
        return strcmp(topic, "TOPIC") == 0 ? 1 : 0;
    }
    case XTYP_CONNECT_CONFIRM: ++serverLog().confirms; return 0;
    case XTYP_DISCONNECT: ++serverLog().disconnects; return 0;
    case XTYP_EXECUTE: {
        DWORD size = 0;
        LPBYTE bytes = DdeAccessData(data, &size);
        std::string text((const char*)bytes, size);
        DdeUnaccessData(data);
        serverLog().executed.push_back(text);
        if (text.rfind("[refuse]", 0) == 0) return DDE_FNOTPROCESSED;
        if (text.rfind("[busy]", 0) == 0) return DDE_FBUSY;
        if (text.rfind("[sleep ", 0) == 0) usleep(1000 * atoi(text.c_str() + 7));
        if (text.rfind("[die]", 0) == 0) kill(getpid(), SIGKILL);
        return DDE_FACK;
    }
    default: return 0;
    }
}

// Starts serving the service in this process; the instance id.
inline DWORD serveHere(const char* service) {
    DWORD& id = serverInstance();
    if (DdeInitialize(&id, serverCallback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR) return 0;
    HSZ name = DdeCreateStringHandle(id, service, CP_WINANSI);
    if (!DdeNameService(id, name, 0, DNS_REGISTER)) return 0;
    DdeFreeStringHandle(id, name);
    return id;
}

// A child process serving the service from its message loop until it is killed.
struct ServerProcess {
    pid_t pid = -1;
    explicit ServerProcess(const char* service) {
        pid = fork();
        if (pid == 0) {
            if (!serveHere(service)) _exit(3);
            MSG msg;
            while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
            _exit(0);
        }
    }
    ~ServerProcess() { stop(); }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// The client's side: an instance and a conversation with the service on the topic, tried until
// the server has published its name.
struct Client {
    DWORD inst = 0;
    HSZ service = 0, topic = 0;
    HCONV conv = 0;
    explicit Client(const char* serviceName, int triesMs = 5000, const char* topicName = "TOPIC") {
        DdeInitialize(&inst, [](UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) -> HDDEDATA { return 0; },
                      APPCMD_CLIENTONLY, 0);
        service = DdeCreateStringHandle(inst, serviceName, CP_WINANSI);
        topic = DdeCreateStringHandle(inst, topicName, CP_WINANSI);
        // Between tries this program's messages are served, as other programs may be asking
        // it something (FindWindow) before they publish their names.
        for (DWORD start = GetTickCount(); !conv;) {
            conv = DdeConnect(inst, service, topic, nullptr);
            if (conv || GetTickCount() - start > (DWORD)triesMs) break;
            MSG msg;
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            w16host::waitEvents(20);
        }
    }
    ~Client() {
        if (conv) DdeDisconnect(conv);
        DdeFreeStringHandle(inst, service);
        DdeFreeStringHandle(inst, topic);
        DdeUninitialize(inst);
    }
    HDDEDATA execute(const std::string& command, DWORD timeoutMs = 2000, DWORD* result = nullptr) {
        return DdeClientTransaction((LPBYTE)command.c_str(), (DWORD)command.size() + 1, conv, 0,
                                    CF_TEXT, XTYP_EXECUTE, timeoutMs, result);
    }
};

}  // namespace ddetest
