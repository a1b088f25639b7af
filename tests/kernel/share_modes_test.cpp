// Share modes hold against a second process, as they do between programs on DOS.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "testroot.h"
#include "windows.h"

namespace {

// Runs fn in a forked child and gives its result (0..255) as the child's exit code.
int inChild(const std::function<int()>& fn) {
    pid_t pid = fork();
    // _exit ends the child here: a plain return would carry on with the remaining tests in a
    // second process, and exit would flush stdio buffers copied from the parent.
    if (pid == 0) _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives 255, which matches neither 0 nor 32, so a crash can't pass
    // for an expected result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// 0 when the child's open succeeds, else its nErrCode.
int childOpens(const char* name, UINT style) {
    return inChild([=] {
        OFSTRUCT of;
        HFILE h = OpenFile(name, &of, style);
        if (h == HFILE_ERROR) return (int)of.nErrCode;
        _lclose(h);
        return 0;
    });
}

struct ShareCase {
    UINT mine;
    UINT theirs;
    int expected;   // 0 opens, 32 sharing violation
};

}  // namespace

TEST(KernelShareModes, SecondProcessMeetsTheFirstOnesShareMode) {
    w16test::freshRoot();
    // Denial works both ways: a held OF_SHARE_DENY_WRITE refuses a later OF_WRITE, and a held
    // OF_READWRITE refuses a newcomer asking for OF_SHARE_DENY_WRITE, since the write access it
    // would deny is already in use.
    const ShareCase cases[] = {
        {OF_READ | OF_SHARE_DENY_WRITE, OF_WRITE, 32},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_READWRITE | OF_SHARE_DENY_NONE, 32},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_READ, 0},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_READ | OF_SHARE_DENY_WRITE, 0},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_CREATE | OF_READWRITE, 32},
        {OF_READ | OF_SHARE_EXCLUSIVE, OF_READ, 32},
        {OF_READ | OF_SHARE_EXCLUSIVE, OF_EXIST, 32},
        {OF_WRITE | OF_SHARE_DENY_READ, OF_READ, 32},
        {OF_WRITE | OF_SHARE_DENY_READ, OF_WRITE, 0},
        {OF_READWRITE | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_DENY_WRITE, 32},
        {OF_READWRITE | OF_SHARE_DENY_NONE, OF_READ | OF_SHARE_EXCLUSIVE, 32},
        {OF_READ | OF_SHARE_DENY_NONE, OF_READWRITE | OF_SHARE_DENY_NONE, 0},
        {OF_READ, OF_READWRITE, 0},
    };
    for (const ShareCase& k : cases) {
        // Written anew for each case, because the OF_CREATE row empties the file once its second
        // open succeeds, and the next row expects the text again.
        w16test::writeFile(w16test::driveC() + "/shared.dat", "keep me");
        OFSTRUCT of;
        HFILE h = OpenFile("C:\\SHARED.DAT", &of, k.mine);
        ASSERT_NE(h, HFILE_ERROR) << k.mine;
        // The parent keeps h open until the child has exited, so the two opens overlap.
        EXPECT_EQ(childOpens("C:\\SHARED.DAT", k.theirs), k.expected)
            << "mine " << std::hex << k.mine << " theirs " << k.theirs;
        if (k.expected) {
            EXPECT_EQ(w16test::readFile(w16test::driveC() + "/shared.dat"), "keep me")
                << "a refused open changes nothing";
        }
        _lclose(h);
        // The same flags now succeed, which pins the earlier 32 on the open handle rather than on
        // the flags or the file.
        EXPECT_EQ(childOpens("C:\\SHARED.DAT", k.theirs), 0) << "free again once closed";
    }
}

TEST(KernelShareModes, DenialHoldsBetweenHandlesOfOneProgramToo) {
    w16test::freshRoot();
    w16test::writeFile(w16test::driveC() + "/one.dat", "x");
    HFILE a = _lopen("C:\\ONE.DAT", READ | OF_SHARE_EXCLUSIVE);
    ASSERT_NE(a, HFILE_ERROR);
    // A lock owned by the process as a whole would let this second open through; the denial has to
    // belong to the handle.
    EXPECT_EQ(_lopen("C:\\ONE.DAT", READ), HFILE_ERROR);
    _lclose(a);
    HFILE b = _lopen("C:\\ONE.DAT", READ);
    EXPECT_NE(b, HFILE_ERROR);
    _lclose(b);
}
