// _lwrite's writes that wait to be gathered into larger ones, on disks that fill up: the call
// that meets the full disk fails, the file holds exactly the first bytes given, and every byte
// given before a call that succeeds (read, seek, close) is in the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "kernel/kernel.h"
#include "small_disk.h"
#include "testroot.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

std::string pattern(size_t n, unsigned seed) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; i++) s[i] = (char)((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    return s;
}

}  // namespace

// A copy's 16 KiB writes onto a disk with room for less: the first call that fails is the last
// made, no later call (the close) fails again, and the file is the first bytes given, cut
// where the disk was full.
TEST(WriteBehind, AFullFileSystemFailsOneWriteAndKeepsTheFirstBytesWhole) {
    w16test::freshRoot();
    w16test::SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    ASSERT_TRUE(w16::mapDrive('D', disk.folder()));
    // a file already there takes part of the room, so the disk fills in the middle of a buffer
    w16test::writeFile(disk.folder() + "/other.bin", pattern(300000, 9));
    const std::string data = pattern(2 << 20, 1);
    HFILE h = _lcreat("D:\\copy.bin", 0);
    ASSERT_NE(h, HFILE_ERROR);
    size_t given = 0;
    UINT result = 0;
    while (given < data.size()) {
        result = _lwrite(h, data.data() + given, 16384);
        if (result != 16384) break;
        given += 16384;
    }
    EXPECT_EQ(result, (UINT)HFILE_ERROR) << "the disk has room for less than 2 MiB";
    EXPECT_EQ(_lclose(h), 0) << "the full disk is told once";
    std::string kept = w16test::readFile(disk.folder() + "/copy.bin");
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LE(kept.size(), given);
    EXPECT_TRUE(data.compare(0, kept.size(), kept) == 0) << "the bytes kept are the first given";
}

// On a device that takes nothing (/dev/full), whichever call writes what waits fails: the
// write that finds the buffer full, a seek, a read, a write of nothing, the close.
TEST(WriteBehind, TheCallThatWritesWhatWaitsFailsOnADeviceThatTakesNothing) {
    w16test::freshRoot();
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(w16::mapDrive('D', "/dev"));
    const std::string chunk = pattern(16384, 2);
    struct Case {
        const char* name;
        std::function<bool(HFILE)> failingCall;   // true when it failed
    } cases[] = {
        {"a write that finds the buffer full",
         [&](HFILE h) {
             for (int i = 0; i < 64; i++)
                 if (_lwrite(h, chunk.data(), 16384) == (UINT)HFILE_ERROR) return true;
             return false;
         }},
        {"a seek", [](HFILE h) { return _llseek(h, 0, 0) == HFILE_ERROR; }},
        {"a read",
         [](HFILE h) {
             char b[4];
             return _lread(h, b, 4) == (UINT)HFILE_ERROR;
         }},
        {"a write of nothing", [](HFILE h) { return _lwrite(h, "", 0) == (UINT)HFILE_ERROR; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HFILE h = _lopen("D:\\FULL", OF_READWRITE);
        ASSERT_NE(h, HFILE_ERROR);
        ASSERT_EQ(_lwrite(h, chunk.data(), 16384), 16384u) << "it waits";
        EXPECT_TRUE(k.failingCall(h));
        EXPECT_EQ(_lclose(h), 0) << "what failed was told once";
    }
    HFILE h = _lopen("D:\\FULL", OF_READWRITE);
    ASSERT_NE(h, HFILE_ERROR);
    ASSERT_EQ(_lwrite(h, chunk.data(), 100), 100u);
    EXPECT_EQ(_lclose(h), HFILE_ERROR) << "the close that writes it";
}

// A program that ends without closing its file still leaves every byte it wrote.
TEST(WriteBehind, WhatWaitsIsWrittenWhenTheProgramEnds) {
    w16test::freshRoot();
    const std::string data = pattern(100000, 3);
    pid_t pid = fork();
    if (pid == 0) {
        HFILE h = _lcreat("C:\\left.bin", 0);
        bool ok = h != HFILE_ERROR && _lwrite(h, data.data(), 60000) == 60000 &&
                  _lwrite(h, data.data() + 60000, 40000) == 40000;
        exit(ok ? 0 : 1);   // as a program returns from WinMain: no _lclose
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(w16test::readFile(w16test::driveC() + "/left.bin") == data);
}
