/*
 * Follows a font installation from building the paths to the entry in WIN.INI. prepareFontInstall
 * fills in the FOT and TTF paths and clears away an old FOT if the user agrees; its result of 1
 * means that installFont may go on with those two paths. BoxRecorder plays the user, and a
 * listener window collects the broadcasts in heard. That list is shared by the tests, so each test
 * that checks it clears it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "font_install.h"
#include "testroot.h"

namespace fs = std::filesystem;

namespace {

// This font has to be present on the host; fs::copy_file throws when it is missing, which fails
// the tests that copy it.
const char* const chineseFont = "/usr/share/fonts/truetype/arphic-bsmi00lp/bsmi00lp.ttf";

// What the top-level windows were told, in order.
std::vector<std::string> heard;

// Notes the two broadcasts and passes every message on, since window creation itself depends on
// the answers of DefWindowProc. The lParam of WM_WININICHANGE names the changed section and may be
// null.
LRESULT listenerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_FONTCHANGE) heard.push_back("fontchange");
    if (message == WM_WININICHANGE)
        heard.push_back(std::string("wininichange ") + (lParam ? (const char*)lParam : "(null)"));
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The window has no parent, which makes it top-level and so a receiver of broadcasts. It needn't
// be shown for that.
HWND makeListener() {
    WNDCLASS wc = {};
    wc.lpfnWndProc = listenerProc;
    wc.hInstance = GetModuleHandle(NULL);
    wc.lpszClassName = "fontListener";
    RegisterClass(&wc);
    return CreateWindow("fontListener", "listener", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0,
                        wc.hInstance, NULL);
}

// The font installed by hand: its TTF in C:\HANSHELL, and an older FOT when asked for.
std::string placeFont(bool withOldFot) {
    std::string c = w16test::driveC();
    fs::create_directories(c + "/HANSHELL");
    fs::copy_file(chineseFont, c + "/HANSHELL/hansh.TTF", fs::copy_options::overwrite_existing);
    // Plain text is enough here, as the tests only need a file to be present under that name.
    if (withOldFot) w16test::writeFile(c + "/WINDOWS/SYSTEM/hansh.FOT", "an old font resource");
    return c;
}

// The result is 1 when no file has the built path and 0 when one does; the path is filled in
// either way. A missing backslash is added, leading blanks are dropped, inner blanks and tabs
// become underscores, and name and extension are cut to 8 and 3 bytes: "a b\tc" with "TTFX" gives
// a_b_c.TTF.
TEST(FontFilePath, BuildsDirectoryNameAndExtension) {
    std::string c = w16test::driveC();
    // Stored in capitals but asked for as "there", so the last case also shows that the lookup
    // ignores case.
    w16test::writeFile(c + "/WINDOWS/SYSTEM/THERE.FOT", "x");
    struct Case { const char* directory; const char* name; const char* extension;
                  const char* path; int missing; };
    const Case cases[] = {
        {"C:\\WINDOWS\\SYSTEM", "hansh", "FOT", "C:\\WINDOWS\\SYSTEM\\hansh.FOT", 1},
        {"C:\\WINDOWS\\SYSTEM\\", "hansh", "FOT", "C:\\WINDOWS\\SYSTEM\\hansh.FOT", 1},
        {"C:\\HANSHELL\\", "   hansh", "TTF", "C:\\HANSHELL\\hansh.TTF", 1},
        {"C:\\F", "longfontname", "TTF", "C:\\F\\longfont.TTF", 1},
        {"C:\\F", "a b\tc", "TTFX", "C:\\F\\a_b_c.TTF", 1},
        {"C:\\F", "\xa4\xa4\xa4\xe5" /* 中文 */, "TTF", "C:\\F\\\xa4\xa4\xa4\xe5.TTF", 1},
        {"C:\\WINDOWS\\SYSTEM", "there", "FOT", "C:\\WINDOWS\\SYSTEM\\there.FOT", 0},
    };
    for (const Case& k : cases) {
        char path[100] = {};
        EXPECT_EQ(fontFilePath(path, k.directory, k.name, k.extension), k.missing) << k.path;
        EXPECT_STREQ(path, k.path);
    }
}

TEST(PrepareFontInstall, WithoutAnOldFotAsksAndTellsNothing) {
    placeFont(false);
    BoxRecorder rec;
    makeListener();
    heard.clear();
    char fot[100], ttf[100];
    EXPECT_EQ(prepareFontInstall("C:\\HANSHELL\\", fot, ttf, "hansh"), 1);
    EXPECT_STREQ(fot, "C:\\WINDOWS\\SYSTEM\\hansh.FOT");
    EXPECT_STREQ(ttf, "C:\\HANSHELL\\hansh.TTF");
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(heard.empty());
}

// A No gives 0, which tells the caller to stop: the FOT stays and no window is told.
TEST(PrepareFontInstall, AnOldFotIsKeptWhenTheUserSaysNo) {
    std::string c = placeFont(true);
    BoxRecorder rec;
    rec.answer = IDNO;
    makeListener();
    heard.clear();
    char fot[100], ttf[100];
    EXPECT_EQ(prepareFontInstall("C:\\HANSHELL\\", fot, ttf, "hansh"), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "delete existing hansh");
    EXPECT_EQ(rec.boxes[0].caption, "Question");
    EXPECT_TRUE(fs::exists(c + "/WINDOWS/SYSTEM/hansh.FOT"));
    EXPECT_TRUE(heard.empty());
}

// The recorder answers Yes by default. The result is still 1 although removing the resource fails,
// because only the old file stands in the way of the new one.
TEST(PrepareFontInstall, AnOldFotIsTakenAwayWhenTheUserSaysYes) {
    std::string c = placeFont(true);
    BoxRecorder rec;
    makeListener();
    heard.clear();
    char fot[100], ttf[100];
    EXPECT_EQ(prepareFontInstall("C:\\HANSHELL\\", fot, ttf, "hansh"), 1);
    EXPECT_FALSE(fs::exists(c + "/WINDOWS/SYSTEM/hansh.FOT"));
    // The old resource was never added, so removing it fails; that is reported and passed by.
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].text, "delete existing hansh");
    EXPECT_EQ(rec.boxes[1].text, "can't remove fot res");
    EXPECT_EQ(rec.boxes[1].style, MB_OK | MB_ICONHAND);
    EXPECT_EQ(heard, (std::vector<std::string>{"fontchange", "wininichange fonts"}));
}

TEST(InstallFont, MakesAndAddsTheResourceAndRecordsItInWinIni) {
    std::string c = placeFont(false);
    BoxRecorder rec;
    makeListener();
    char fot[100], ttf[100];
    ASSERT_EQ(prepareFontInstall("C:\\HANSHELL\\", fot, ttf, "hansh"), 1);
    // Drops what was heard so far, so that the check below sees the broadcasts of installFont
    // alone.
    heard.clear();
    EXPECT_EQ(installFont(fot, ttf, "hansh"), 1);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(fs::exists(c + "/WINDOWS/SYSTEM/hansh.FOT"));
    char value[100] = {};
    // The key is the font name with " (TrueType)" added, and the value is the full path of the
    // FOT.
    GetProfileString("fonts", "hansh (TrueType)", "", value, sizeof value);
    EXPECT_STREQ(value, "C:\\WINDOWS\\SYSTEM\\hansh.FOT");
    EXPECT_EQ(heard, (std::vector<std::string>{"fontchange", "wininichange fonts"}));
    // Installed, it can be taken away again.
    EXPECT_TRUE(RemoveFontResource(fot));
}

// "hanshell font" is cut to its first 8 characters for both files, so the TTF must already lie
// there as hanshell.TTF, while the WIN.INI key keeps the full name.
TEST(InstallFont, ALongNameIsCutInTheFilesButKeptInTheKey) {
    std::string c = w16test::driveC();
    fs::create_directories(c + "/FONTS");
    fs::copy_file(chineseFont, c + "/FONTS/hanshell.TTF");
    BoxRecorder rec;
    char fot[100], ttf[100];
    ASSERT_EQ(prepareFontInstall("C:\\FONTS", fot, ttf, "hanshell font"), 1);
    EXPECT_STREQ(ttf, "C:\\FONTS\\hanshell.TTF");
    EXPECT_EQ(installFont(fot, ttf, "hanshell font"), 1);
    char value[100] = {};
    GetProfileString("fonts", "hanshell font (TrueType)", "", value, sizeof value);
    EXPECT_STREQ(value, "C:\\WINDOWS\\SYSTEM\\hanshell.FOT");
}

// When the FOT can't be made, installFont returns 0 before it touches WIN.INI or tells any window.
TEST(InstallFont, AMissingTtfIsReportedWithBothPaths) {
    std::string c = w16test::driveC();
    BoxRecorder rec;
    makeListener();
    heard.clear();
    EXPECT_EQ(installFont("C:\\WINDOWS\\SYSTEM\\hansh.FOT", "C:\\NOWHERE\\hansh.TTF", "hansh"), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text,
              "can't make font res. <C:\\WINDOWS\\SYSTEM\\hansh.FOT> <C:\\NOWHERE\\hansh.TTF>");
    EXPECT_EQ(rec.boxes[0].style, MB_OK | MB_ICONHAND);
    char value[100] = {};
    // The default "none" comes back only if the key is absent, so it proves that nothing was
    // recorded.
    GetProfileString("fonts", "hansh (TrueType)", "none", value, sizeof value);
    EXPECT_STREQ(value, "none");
    EXPECT_TRUE(heard.empty());
}

}  // namespace
