// Other programs on the same root: the previous instance decided under a lock, and a second
// process that finds the first one's window and brings it up there, over a real socket.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core_spy.h"
#include "kernel/kernel.h"
#include "user/core/core_internal.h"
#include "w16hooks.h"

namespace {

TEST(CoreInstances, OnlyOneOfManyStartedTogetherIsFirst) {
    w16test::freshRoot();
    constexpr int kCount = 6;
    int go[2], results[2], done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(results), 0);
    ASSERT_EQ(pipe(done), 0);
    std::vector<pid_t> kids;
    for (int i = 0; i < kCount; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(go[1]);
            close(done[1]);
            char c;
            if (read(go[0], &c, 1) != 1) _exit(2);   // all start at the same moment
            char first = w16user::decidePrevInstance() == 0 ? '1' : '0';
            if (write(results[1], &first, 1) != 1) _exit(3);
            // Stay alive (holding the lock) until the parent has every answer.
            if (read(done[0], &c, 1) < 0) _exit(4);
            _exit(0);
        }
        kids.push_back(pid);
    }
    close(go[0]);
    close(results[1]);
    close(done[0]);
    std::string start(kCount, 'g');
    ASSERT_EQ(write(go[1], start.data(), start.size()), (ssize_t)start.size());
    std::string answers;
    char c;
    while ((int)answers.size() < kCount && read(results[0], &c, 1) == 1) answers.push_back(c);
    close(go[1]);
    close(done[1]);   // lets the children end
    for (pid_t p : kids) waitpid(p, nullptr, 0);
    ASSERT_EQ((int)answers.size(), kCount);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), '1'), 1) << answers;
    // Every one of them has ended: the next start is the first again.
    EXPECT_EQ(w16user::decidePrevInstance(), 0);
}

// The second program, run as its own process by the test below (not on its own).
TEST(CoreInstancesSecond, FindsAndRaisesTheFirstProgramsWindow) {
    if (!getenv("W16_CORE_SECOND")) GTEST_SKIP() << "runs as the second program of CoreInstances";
    w16::initPlatform("/proc/self/exe");   // the first program's root, from W16_ROOT
    // Any title: the top window of the class, hidden ones included.
    HWND any = FindWindow("firstprog", nullptr);
    if (!any) _exit(10);
    char title[64];
    GetWindowText(any, title, sizeof title);
    if (std::string(title) != "Hidden") _exit(16);
    HWND main = FindWindow("firstprog", "First");
    if (!main) _exit(17);
    if (FindWindow("firstprog", "no such title")) _exit(11);
    GetWindowText(main, title, sizeof title);
    if (std::string(title) != "First") _exit(12);
    if (!IsWindow(main)) _exit(13);
    HWND popup = GetLastActivePopup(main);
    GetWindowText(popup, title, sizeof title);
    if (std::string(title) != "Popup") _exit(14);
    BringWindowToTop(main);
    HWND hidden = FindWindow("firstprog", "Hidden");
    if (!hidden) _exit(15);
    SetWindowPos(hidden, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    _exit(0);
}

TEST(CoreInstances, ASecondProgramFindsTheWindowAndBringsItUpHere) {
    spy::start();
    WNDCLASS wc{};
    wc.lpfnWndProc = spy::proc;
    wc.hInstance = 0x100;
    wc.lpszClassName = "firstprog";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND main = CreateWindow("firstprog", "First", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0x100, nullptr);
    HWND popup = CreateWindow("firstprog", "Popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 100, 100, main, 0, 0x100, nullptr);
    HWND hidden = CreateWindow("firstprog", "Hidden", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0x100, nullptr);
    HWND other = spy::top("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 200);
    ASSERT_EQ(GetActiveWindow(), other);
    ASSERT_EQ(GetLastActivePopup(main), popup);
    spy::pump();

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("W16_CORE_SECOND", "1", 1);
        execl("/proc/self/exe", "test_user",
              "--gtest_filter=CoreInstancesSecond.FindsAndRaisesTheFirstProgramsWindow", (char*)nullptr);
        _exit(99);
    }
    // Keep answering while the second program asks.
    int status = -1;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        spy::pump();
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    spy::pump();
    ASSERT_TRUE(WIFEXITED(status)) << "the second program did not finish";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "it failed at step " << WEXITSTATUS(status);
    EXPECT_EQ(GetActiveWindow(), main) << "BringWindowToTop activates it in its own program";
    EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), main) << "just below its popup";
    EXPECT_EQ(GetWindow(main, GW_HWNDNEXT), other);
    EXPECT_TRUE(IsWindowVisible(hidden));
}

}  // namespace
