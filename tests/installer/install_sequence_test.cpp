// The Install button's sequence on real folders of the platform's drives: the destinations it
// refuses before anything is made, what a No does, and what the status line says at the end.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "globals.h"
#include "install_sequence.h"
#include "installer_test.h"
#include "kernel/kernel.h"
#include "progress.h"
#include "setup_window.h"
#include "w16res.h"

using namespace insttest;
namespace fs = std::filesystem;

namespace {

const w16res::Resources strings = {
    .strings = {{96, "disk full"},
                {152, "Please select directory"},
                {153, "Copy file %s..."},
                {155, "Install completed!"},
                {156, "Installation stopped."},
                {157, "%d file(s) not installed."},
                {158, "Stopped. Installed in %s: %s."},
                {159, "Stopped. Nothing installed in %s."}},
};

// The disk: C:\DISK\SYSTEM, with a marker line sending its last entry to the "system" folder.
const char kScript[] = "readme.wri\n"
                       "first.txt\n"
                       "tarvolex.exe tarvolex.ex_\n"
                       "last.txt\n"
                       " \\\n"
                       "sys.drv\n";
const char kSource[] = "C:\\DISK\\SYSTEM\\";

class InstallSequence : public InstallerTest {
protected:
    void SetUp() override {
        InstallerTest::SetUp();
        boxes.clear();
        yesNoAnswer = IDYES;
        w16res::registerResources(&strings);
        c = w16test::driveC();
        disk = c + "/disk/system";
        fs::remove_all(c + "/disk");
        fs::remove_all(c + "/dest");
        w16test::writeFile(disk + "/setup.ini", kScript);
        for (const char* name : {"readme.wri", "first.txt", "last.txt", "sys.drv"})
            w16test::writeFile(disk + "/" + name, std::string("bytes of ") + name);
        w16test::writeFile(disk + "/tarvolex.ex_", compressWithTool(sampleBinary(30000, 4)));

        setupWindow = CreateWindow("static", "Setup", WS_POPUP, 0, 0, 380, 264, 0, 0, 0, nullptr);
        ASSERT_NE(setupWindow, 0);
        for (int id : {CONTROL_SOURCE, CONTROL_DEST})
            CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 80, 110 + id, 140, 28, setupWindow,
                         (HMENU)(intptr_t)id, 0, nullptr);
        CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 20, 186, 200, 24, setupWindow,
                     (HMENU)203, 0, nullptr);
        progressControl = CreateWindow("static", "", WS_CHILD | WS_VISIBLE, 32, 238, 326, 14,
                                       setupWindow, (HMENU)CONTROL_PROGRESS, 0, nullptr);
        CreateWindow("button", "Exit", WS_CHILD | WS_VISIBLE, 252, 186, 90, 28, setupWindow,
                     (HMENU)CMD_EXIT, 0, nullptr);
        SetDlgItemText(setupWindow, 203, "Please select directory");
    }
    void TearDown() override {
        DestroyWindow(setupWindow);
        setupWindow = 0;
        progressControl = 0;
    }

    // Presses Install with these two fields.
    void install(const std::string& to, const std::string& from = kSource) {
        SetDlgItemText(setupWindow, CONTROL_SOURCE, from.c_str());
        SetDlgItemText(setupWindow, CONTROL_DEST, to.c_str());
        runInstallation(setupWindow);
    }
    // The boxes of the installation itself: the fixture's disk has no font, which the last box says.
    std::vector<std::string> reports() {
        std::vector<std::string> out;
        for (const auto& box : boxes)
            if (box.text.rfind("can't make font res.", 0) != 0) out.push_back(box.text);
        return out;
    }
    std::string status() {
        char text[300] = {};
        GetDlgItemText(setupWindow, 203, text, sizeof text);
        return text;
    }
    // The exit code the program would end with, or -1 when it was not asked to quit.
    int quitCode() {
        MSG msg;
        return PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) ? (int)msg.wParam : -1;
    }
    // Every host file and folder under drive C, with its size.
    std::map<std::string, uintmax_t> driveContents() {
        std::map<std::string, uintmax_t> out;
        for (auto& e : fs::recursive_directory_iterator(c))
            out[e.path().string()] = e.is_regular_file() ? e.file_size() : 0;
        return out;
    }
    std::string c, disk;
};

// Each destination is refused with one box naming the fault, before any folder is made or any
// file written: the disk's files and every other file of drive C stay as they were.
TEST_F(InstallSequence, DestinationsThatCantBeRefusedBeforeAnythingIsWritten) {
    ASSERT_TRUE(w16::mapDrive('D', disk));
    ASSERT_TRUE(w16::mapDrive('E', c + "/disk"));
    fs::create_directory_symlink(disk, c + "/link");
    std::string deep(62, 'x');
    struct Case {
        std::string to;
        const char* says;
    } cases[] = {
        {"9INST", "does not begin at a drive's root"},
        {"hanshell\\", "does not begin at a drive's root"},
        {"\\hanshell", "does not begin at a drive's root"},
        {"c:hanshell", "does not begin at a drive's root"},
        {"C:\\DISK\\SYSTEM", "is the folder the files are installed from"},
        {"c:\\disk\\system\\", "is the folder the files are installed from"},
        {"C:\\.\\DISK\\SYSTEM\\.\\", "is the folder the files are installed from"},
        {"C:\\DISK\\..\\DISK\\SYSTEM", "is the folder the files are installed from"},
        {"d:\\", "is the folder the files are installed from"},
        {"D:\\.\\", "is the folder the files are installed from"},
        {"E:\\SYSTEM", "is the folder the files are installed from"},
        {"C:\\LINK\\", "is the folder the files are installed from"},   // a host link to it
        // its "system" subfolder would be the disk
        {"C:\\DISK", "is the folder the files are installed from"},
        {"e:\\", "is the folder the files are installed from"},
        // with system\sys.drv behind it, 80 characters
        {"C:\\" + deep + "\\", "is too long for the files to install"},
        {"C:\\" + deep + "x", "is too long for the files to install"},
        // characters no DOS name holds
        {"c:\\my \"dict\"\\", "holds a character that no DOS name holds"},
        {"c:\\a<b", "holds a character that no DOS name holds"},
        {"c:\\a>b", "holds a character that no DOS name holds"},
        {"c:\\a|b", "holds a character that no DOS name holds"},
        {"c:\\tab\there", "holds a character that no DOS name holds"},
        {"c:\\line\nend", "holds a character that no DOS name holds"},
        {"c:\\del\x7f", "holds a character that no DOS name holds"},
    };
    auto before = driveContents();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.to);
        boxes.clear();
        install(k.to);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(k.says), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONHAND);
        EXPECT_EQ(status(), "Please select directory");
        EXPECT_EQ(driveContents(), before) << "something was made or written";
        EXPECT_EQ(GetFocus(), GetDlgItem(setupWindow, CONTROL_DEST));
    }
    // 功 (A5 7C) ends in the byte of a |: a name like any other
    boxes.clear();
    install("C:\\\xa5\x7c\\");
    EXPECT_EQ(status(), "Install completed!");
    // the longest that fits: 79 characters
    boxes.clear();
    install("C:\\" + deep.substr(1));
    EXPECT_EQ(status(), "Install completed!");
    EXPECT_EQ(reports(), std::vector<std::string>{});
}

// The system folder is made with the destination's levels, and the entries behind the marker
// arrive in it.
TEST_F(InstallSequence, TheSystemFolderIsMadeWithTheDestination) {
    install("C:\\new\\deep");
    EXPECT_EQ(reports(), std::vector<std::string>{});
    EXPECT_EQ(w16test::readFile(c + "/new/deep/system/sys.drv"), "bytes of sys.drv");
    EXPECT_EQ(w16test::readFile(c + "/new/deep/last.txt"), "bytes of last.txt");
    EXPECT_TRUE(w16test::readFile(c + "/new/deep/tarvolex.exe") == sampleBinary(30000, 4));
    EXPECT_EQ(status(), "Install completed!");
    EXPECT_EQ(quitCode(), -1);
}

// What was not installed is counted, the person having chosen to go on each time; the status
// line says so instead of "Install completed!", and the rest runs.
TEST_F(InstallSequence, FilesNotInstalledAreCountedOnTheStatusLine) {
    struct Case {
        const char* name;
        std::function<void(const std::string& disk)> damage;
        int notInstalled;
    } cases[] = {
        {"nothing", [](const std::string&) {}, 0},
        {"a missing copy", [](const std::string& disk) { fs::remove(disk + "/first.txt"); }, 1},
        {"a cut compressed file",
         [](const std::string& disk) { fs::resize_file(disk + "/tarvolex.ex_", 400); }, 1},
        {"a refused name and a missing copy",
         [](const std::string& disk) {
             w16test::writeFile(disk + "/setup.ini", std::string("..\\up.txt\n") + kScript);
             fs::remove(disk + "/last.txt");
         },
         2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        k.damage(disk);
        install("C:\\dest\\");
        EXPECT_EQ(status(), k.notInstalled ? std::to_string(k.notInstalled) + " file(s) not installed."
                                           : "Install completed!");
        EXPECT_EQ(quitCode(), -1);
        EXPECT_EQ(w16test::readFile(c + "/dest/system/sys.drv"), "bytes of sys.drv")
            << "the files behind a failure are installed";
    }
}

// A No stops the installation at once: no later file, no font; the status line says so, and
// a box names what was installed, shown while no quit request is pending (a box's loop would
// end at once); the program is asked to quit with 123 once it is read.
TEST_F(InstallSequence, NoStopsAtOnceAndSaysWhatWasInstalled) {
    struct Case {
        const char* name;
        std::function<void(const std::string& disk)> damage;
        std::vector<const char*> installed;
        const char* stopBox;
    } cases[] = {
        {"a missing first file", [](const std::string& disk) { fs::remove(disk + "/readme.wri"); },
         {}, "Stopped. Nothing installed in C:\\dest\\."},
        {"a cut compressed file",
         [](const std::string& disk) { fs::resize_file(disk + "/tarvolex.ex_", 400); },
         {"readme.wri", "first.txt"}, "Stopped. Installed in C:\\dest\\: readme.wri, first.txt."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        k.damage(disk);
        struct Seen {
            std::string text, status;
            UINT style;
            int quitPending;
        };
        std::vector<Seen> seen;
        w16::setMessageBoxAnswerer([&](const w16::MessageBoxCall& call) {
            seen.push_back({call.text, status(), call.style, quitCode()});
            return (call.style & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
        });
        install("C:\\dest\\");
        ASSERT_EQ(seen.size(), 2u) << "the No, then the stop";
        EXPECT_EQ(seen[0].text.rfind("[continue?]", 0), 0u) << seen[0].text;
        EXPECT_EQ(seen[1].text, k.stopBox);
        EXPECT_EQ(seen[1].status, "Installation stopped.") << "on the status line under the box";
        EXPECT_EQ(seen[1].style, MB_TASKMODAL | MB_ICONEXCLAMATION);
        EXPECT_EQ(seen[1].quitPending, -1) << "the box would end at once";
        EXPECT_EQ(status(), "Installation stopped.");
        EXPECT_EQ(quitCode(), 123);
        for (const char* name : {"readme.wri", "first.txt", "last.txt", "system/sys.drv"}) {
            bool expected = std::find_if(k.installed.begin(), k.installed.end(), [&](const char* n) {
                                return std::string(n) == name;
                            }) != k.installed.end();
            EXPECT_EQ(fs::exists(c + "/dest/" + name), expected) << name;
        }
        char font[80] = "";
        GetProfileString("fonts", "hansh (TrueType)", "", font, sizeof font);
        EXPECT_STREQ(font, "") << "no font after a No";
    }
}

// The bar's total is what the run counts: each copy twice its length, each expansion its
// started blocks of 16,384, a missing file nothing; at its end the count is the total.
TEST_F(InstallSequence, TheBarsTotalIsWhatTheRunCounts) {
    fs::remove(disk + "/last.txt");
    std::vector<DWORD> totals, dones;
    w16::setMessageBoxAnswerer([&](const w16::MessageBoxCall&) {
        totals.push_back(getProgressTotal());
        dones.push_back(getProgressDone());
        return IDYES;
    });
    install("C:\\dest\\");
    auto copy = [](const char* name) { return 2 * (DWORD)strlen(name); };
    DWORD expansion = 2 * 16384;   // 30,000 bytes: two blocks begun
    ASSERT_FALSE(totals.empty()) << "last.txt is reported missing";
    EXPECT_EQ(totals[0],
              copy("bytes of readme.wri") + copy("bytes of first.txt") + expansion + copy("bytes of sys.drv"));
    EXPECT_EQ(dones[0], copy("bytes of readme.wri") + copy("bytes of first.txt") + expansion)
        << "counted when last.txt is found missing";
    EXPECT_EQ(getProgressDone(), getProgressTotal());
}

}  // namespace
