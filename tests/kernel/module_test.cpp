// The running program as a module: DOS path, name, instance, and the drive of its folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "dosrt.h"
#include "kernel/kernel.h"
#include "testroot.h"
#include "w16hooks.h"
#include "windows.h"

namespace fs = std::filesystem;

namespace {

std::string exePath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, (size_t)n) : "";
}

// The folder part of a DOS file path: "D:\\" for a file in the root.
std::string folderOf(const std::string& dos) {
    size_t slash = dos.rfind('\\');
    return slash == 2 ? dos.substr(0, 3) : dos.substr(0, slash);
}

}  // namespace

TEST(KernelModule, ModulePathNamesTheExecutableOnAMappedDrive) {
    std::string root = w16test::freshRoot();
    char path[200];
    int n = GetModuleFileName(w16::programInstance(), path, sizeof path);
    ASSERT_GT(n, 0);
    EXPECT_EQ(n, (int)strlen(path));
    std::string dos = path;
    // The build folder lies under no drive: it got the first free letter from D:.
    EXPECT_EQ(dos.substr(0, 3), "D:\\");
    EXPECT_EQ(dos.substr(dos.size() - 16), "\\test_kernel.EXE");
    EXPECT_EQ(w16::moduleDosPath(), dos);
    EXPECT_EQ(w16::moduleName(), "TEST_KERNEL");
    EXPECT_EQ(w16::hostToDos(fs::path(exePath()).parent_path()), folderOf(dos));
    std::string back;
    ASSERT_TRUE(w16::dosToHost(path, back));
    EXPECT_EQ(back, exePath()) << "NAME.EXE finds the executable again";
    EXPECT_NE(w16test::readFile(root + "/drives.ini").find("D=" + fs::path(exePath()).parent_path().string()),
              std::string::npos)
        << "kept for the programs it starts";

    char small[6];
    EXPECT_EQ(GetModuleFileName(0, small, sizeof small), 5);
    EXPECT_STREQ(small, dos.substr(0, 5).c_str());
    EXPECT_EQ(GetModuleFileName(0x7777, path, sizeof path), 0) << "not our instance";
}

TEST(KernelModule, InstanceHandleAndCurrentFolderStartAtTheModule) {
    w16test::freshRoot();
    HINSTANCE inst = w16::programInstance();
    EXPECT_NE(inst, 0);
    EXPECT_EQ(w16::programInstance(), inst);
    EXPECT_EQ(GetModuleHandle(nullptr), inst);
    EXPECT_EQ(GetModuleHandle("test_kernel"), inst);
    EXPECT_EQ(GetModuleHandle("TEST_KERNEL.EXE"), inst);
    EXPECT_EQ(GetModuleHandle("OTHER"), 0);

    char cwd[_MAX_PATH];
    std::string dos = w16::moduleDosPath();
    EXPECT_EQ(std::string(dos_getcwd(cwd, sizeof cwd)), folderOf(dos));
    EXPECT_EQ(dos_getdrive(), dos[0] - 'A' + 1);

    // Starting again on the same root changes nothing.
    ASSERT_EQ(dos_setdrive(3), 0);
    ASSERT_EQ(dos_chdir("C:\\WINDOWS"), 0);
    w16::initPlatform("/proc/self/exe");
    EXPECT_STREQ(dos_getcwd(cwd, sizeof cwd), "C:\\WINDOWS");
    EXPECT_EQ(w16::moduleDosPath(), dos);
}

TEST(KernelModule, ASecondProgramFromTheSameFolderGetsTheSameLetter) {
    std::string root = w16test::freshRoot();
    std::string report = w16test::driveC() + "/child.txt";
    pid_t pid = fork();
    if (pid == 0) {
        // A new program on the same root: exec ourselves, asking only for the helper below.
        setenv("W16_KERNEL_MODULE_REPORT", report.c_str(), 1);
        execl("/proc/self/exe", "test_kernel", "--gtest_also_run_disabled_tests",
              "--gtest_filter=KernelModule.DISABLED_ReportModulePath", (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(w16test::readFile(report), w16::moduleDosPath());
    std::string map = w16test::readFile(root + "/drives.ini");
    EXPECT_EQ(map.find("E="), std::string::npos) << map;
}

// Run by the test above in a child program.
TEST(KernelModule, DISABLED_ReportModulePath) {
    const char* report = getenv("W16_KERNEL_MODULE_REPORT");
    ASSERT_NE(report, nullptr);
    w16::initPlatform("test_kernel");
    w16test::writeFile(report, w16::moduleDosPath());
}
