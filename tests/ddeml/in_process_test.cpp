// Client and server in one program: connect by service and topic, execute transactions
// accepted and refused, the server's notifications, and names that were never or are no longer
// published.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <filesystem>

#include "dde_peer.h"
#include "host/host.h"
#include "kernel/kernel.h"
#include "testroot.h"

using namespace ddetest;
namespace fs = std::filesystem;

namespace {

// Runs the program's messages (and so the watched sockets) for a while.
void pump(int ms) {
    DWORD end = GetTickCount() + ms;
    MSG msg;
    while ((int32_t)(end - GetTickCount()) > 0) {
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        w16host::waitEvents(10);
    }
}

int socketFiles() {
    int n = 0;
    for (auto& e : fs::directory_iterator(w16::runtimeDir()))
        if (e.path().filename().string().rfind("dde-", 0) == 0) ++n;
    return n;
}

}  // namespace

TEST(DdeInProcess, ExecuteStringsReachTheServerAndItsAnswerIsTheResult) {
    w16test::freshRoot();
    ASSERT_NE(serveHere("TESTSVC"), 0u);
    Client client("testsvc", 0);   // the service's name matches without case
    ASSERT_NE(client.conv, 0u);
    EXPECT_EQ(serverLog().confirms, 1);

    struct Case {
        const char* command;
        bool accepted;
        DWORD status;
        UINT error;
    } cases[] = {
        {"[ok][CreateGroup(velmora)]", true, DDE_FACK, DMLERR_NO_ERROR},
        {"[refuse]", false, DDE_FNOTPROCESSED, DMLERR_NOTPROCESSED},
        {"[busy]", false, DDE_FBUSY, DMLERR_BUSY},
        {"[ok]again", true, DDE_FACK, DMLERR_NO_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        DWORD status = 0xDEAD;
        HDDEDATA r = client.execute(c.command, 1000, &status);
        EXPECT_EQ(r != 0, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(r, (HDDEDATA)TRUE);
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(DdeGetLastError(client.inst), c.error);
    }
    ASSERT_EQ(serverLog().executed.size(), 4u);
    // Sent with its terminating zero, as the client passed it.
    EXPECT_EQ(serverLog().executed[0], std::string("[ok][CreateGroup(velmora)]", 27));

    // The server learns of the end of the conversation when its loop next runs.
    DdeDisconnect(client.conv);
    client.conv = 0;
    pump(100);
    EXPECT_EQ(serverLog().disconnects, 1);
}

TEST(DdeInProcess, AConversationNeedsTheTopicTheServerAccepts) {
    w16test::freshRoot();
    ASSERT_NE(serveHere("TESTSVC"), 0u);
    DWORD inst = 0;
    ASSERT_EQ(DdeInitialize(&inst, nullptr, APPCMD_CLIENTONLY, 0), (UINT)DMLERR_NO_ERROR);
    HSZ service = DdeCreateStringHandle(inst, "TESTSVC", CP_WINANSI);
    HSZ wrongTopic = DdeCreateStringHandle(inst, "OTHER", CP_WINANSI);
    HSZ otherService = DdeCreateStringHandle(inst, "NOSUCH", CP_WINANSI);
    EXPECT_EQ(DdeConnect(inst, service, wrongTopic, nullptr), 0u);
    EXPECT_EQ(DdeGetLastError(inst), (UINT)DMLERR_NO_CONV_ESTABLISHED);
    EXPECT_EQ(DdeConnect(inst, otherService, wrongTopic, nullptr), 0u);
    EXPECT_EQ(DdeGetLastError(inst), (UINT)DMLERR_NO_CONV_ESTABLISHED);
    EXPECT_EQ(serverLog().confirms, 0);
}

TEST(DdeInProcess, AnUnpublishedNameIsNoLongerFoundAndItsSocketIsGone) {
    w16test::freshRoot();
    DWORD server = serveHere("TESTSVC");
    ASSERT_NE(server, 0u);
    EXPECT_EQ(socketFiles(), 1);
    {
        Client before("TESTSVC", 0);
        EXPECT_NE(before.conv, 0u);
    }
    HSZ name = DdeCreateStringHandle(server, "TESTSVC", CP_WINANSI);
    EXPECT_NE(DdeNameService(server, name, 0, DNS_UNREGISTER), 0u);
    EXPECT_EQ(socketFiles(), 0);
    Client after("TESTSVC", 0);
    EXPECT_EQ(after.conv, 0u);

    // Published again, then the whole instance ended.
    EXPECT_NE(DdeNameService(server, name, 0, DNS_REGISTER), 0u);
    EXPECT_EQ(socketFiles(), 1);
    EXPECT_TRUE(DdeUninitialize(server));
    EXPECT_EQ(socketFiles(), 0);
}

TEST(DdeInProcess, SocketFilesLeftByEndedServersAreRemovedWhenLookedFor) {
    w16test::freshRoot();
    const std::string dir = w16::runtimeDir();
    // One from a process that no longer exists, one whose socket nobody listens on.
    std::string deadPid = dir + "/dde-TESTSVC-999999999-1.sock";
    w16test::writeFile(deadPid, "");
    std::string unheard = dir + "/dde-TESTSVC-" + std::to_string(getpid()) + "-77.sock";
    {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        snprintf(addr.sun_path, sizeof addr.sun_path, "%s", unheard.c_str());
        ASSERT_EQ(bind(fd, (sockaddr*)&addr, sizeof addr), 0);
        close(fd);
    }
    Client client("TESTSVC", 0);
    EXPECT_EQ(client.conv, 0u);
    EXPECT_EQ(DdeGetLastError(client.inst), (UINT)DMLERR_NO_CONV_ESTABLISHED);
    EXPECT_FALSE(fs::exists(deadPid));
    EXPECT_FALSE(fs::exists(unheard));

    // A live server beside them is still found.
    ASSERT_NE(serveHere("TESTSVC"), 0u);
    w16test::writeFile(deadPid, "");
    Client later("TESTSVC", 0);
    EXPECT_NE(later.conv, 0u);
}

TEST(DdeInProcess, AServerThatFailsExecutesRefusesThemWithoutItsCallback) {
    w16test::freshRoot();
    DWORD server = serveHere("TESTSVC");
    ASSERT_EQ(DdeInitialize(&server, serverCallback, APPCLASS_STANDARD | CBF_FAIL_EXECUTES, 0),
              (UINT)DMLERR_NO_ERROR);
    Client client("TESTSVC", 0);
    ASSERT_NE(client.conv, 0u);
    EXPECT_EQ(client.execute("[ok]"), 0u);
    EXPECT_EQ(DdeGetLastError(client.inst), (UINT)DMLERR_NOTPROCESSED);
    EXPECT_TRUE(serverLog().executed.empty());
}
