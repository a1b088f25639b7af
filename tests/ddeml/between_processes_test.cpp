// A server in another process: transactions accepted and refused, a server that answers too
// late, a server killed in the middle of a transaction, and the client's own messages served
// while it waits.
#include <gtest/gtest.h>

#include "dde_peer.h"
#include "testroot.h"

using namespace ddetest;

namespace {

struct Spy {
    std::vector<UINT> seen;
    bool duringTransaction = false;
};
Spy g_spy;
bool g_inTransaction = false;

LRESULT spyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER + 7) {
        g_spy.seen.push_back(msg);
        g_spy.duringTransaction = g_inTransaction;
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND spyWindow() {
    WNDCLASS wc{};
    wc.lpfnWndProc = spyProc;
    wc.lpszClassName = "DdeSpy";
    RegisterClass(&wc);
    return CreateWindow("DdeSpy", "spy", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
}

}  // namespace

TEST(DdeBetweenProcesses, TransactionsAreAcceptedAndRefusedByTheOtherProgram) {
    w16test::freshRoot();
    ServerProcess server("REMOTESVC");
    Client client("REMOTESVC");
    ASSERT_NE(client.conv, 0u);
    DWORD status = 0;
    EXPECT_EQ(client.execute("[ok]", 2000, &status), (HDDEDATA)TRUE);
    EXPECT_EQ(status, (DWORD)DDE_FACK);
    EXPECT_EQ(client.execute("[refuse]", 2000, &status), 0u);
    EXPECT_EQ(status, (DWORD)DDE_FNOTPROCESSED);
    EXPECT_EQ(DdeGetLastError(client.inst), (UINT)DMLERR_NOTPROCESSED);
    // A command larger than a socket's buffer still arrives whole.
    std::string big = "[ok]" + std::string(300000, 'x');
    EXPECT_EQ(client.execute(big, 5000), (HDDEDATA)TRUE);
}

TEST(DdeBetweenProcesses, AServerTooSlowToAnswerTimesOutAndItsLateAnswerIsIgnored) {
    w16test::freshRoot();
    ServerProcess server("REMOTESVC");
    Client client("REMOTESVC");
    ASSERT_NE(client.conv, 0u);
    EXPECT_EQ(client.execute("[sleep 700]", 150), 0u);
    EXPECT_EQ(DdeGetLastError(client.inst), (UINT)DMLERR_EXECACKTIMEOUT);
    // The conversation goes on: the next answer is the next transaction's, not the late one.
    DWORD status = 0;
    EXPECT_EQ(client.execute("[refuse]", 3000, &status), 0u);
    EXPECT_EQ(DdeGetLastError(client.inst), (UINT)DMLERR_NOTPROCESSED);
    EXPECT_EQ(client.execute("[ok]", 3000, &status), (HDDEDATA)TRUE);
}

TEST(DdeBetweenProcesses, AServerKilledMidTransactionEndsTheWaitWithServerDied) {
    w16test::freshRoot();
    ServerProcess server("REMOTESVC");
    Client client("REMOTESVC");
    ASSERT_NE(client.conv, 0u);
    // A long timeout: only the server's death can end this wait with this error.
    EXPECT_EQ(client.execute("[die]", 60000), 0u);
    EXPECT_EQ(DdeGetLastError(client.inst), (UINT)DMLERR_SERVER_DIED);
    EXPECT_EQ(client.execute("[ok]", 1000), 0u);
    EXPECT_EQ(DdeGetLastError(client.inst), (UINT)DMLERR_NO_CONV_ESTABLISHED);
    // And once it has gone, nobody serves the name.
    server.stop();
    Client again("REMOTESVC", 0);
    EXPECT_EQ(again.conv, 0u);
}

TEST(DdeBetweenProcesses, TheClientsWindowsAreServedWhileItWaits) {
    w16test::freshRoot();
    ServerProcess server("REMOTESVC");
    Client client("REMOTESVC");
    ASSERT_NE(client.conv, 0u);
    HWND hwnd = spyWindow();
    ASSERT_NE(hwnd, 0);
    PostMessage(hwnd, WM_USER + 7, 0, 0);
    // A quit request met during the wait is kept for the program's own loop.
    PostQuitMessage(5);
    g_inTransaction = true;
    EXPECT_EQ(client.execute("[sleep 300]", 5000), (HDDEDATA)TRUE);
    g_inTransaction = false;
    ASSERT_EQ(g_spy.seen.size(), 1u);
    EXPECT_TRUE(g_spy.duringTransaction);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 5);
}

TEST(DdeBetweenProcesses, ServersOfTheSameNameInTwoProgramsEachTakeAConversation) {
    w16test::freshRoot();
    ServerProcess first("REMOTESVC");
    Client a("REMOTESVC");
    ASSERT_NE(a.conv, 0u);
    ServerProcess second("REMOTESVC");
    first.stop();
    // The first one's name is left behind; the live one is found.
    Client b("REMOTESVC");
    ASSERT_NE(b.conv, 0u);
    EXPECT_EQ(b.execute("[ok]"), (HDDEDATA)TRUE);
}
