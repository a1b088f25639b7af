// The font table: a font resource file names a TrueType file by its DOS path; adding it makes
// the face usable by name in this program, removing it takes the face away again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "gdi/fonts.h"
#include "testroot.h"

namespace fs = std::filesystem;

namespace {

const char kBsmi[] = "/usr/share/fonts/truetype/arphic-bsmi00lp/bsmi00lp.ttf";
const char kFamily[] = "AR PL Mingti2L Big5";

LOGFONT logFont(const char* face) {
    LOGFONT lf{};
    lf.lfHeight = 20;
    lf.lfWeight = FW_NORMAL;
    strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

class FontTable : public ::testing::Test {
protected:
    void SetUp() override {
        w16test::freshRoot();
        if (!fs::exists(kBsmi)) GTEST_SKIP() << "fonts-arphic-bsmi00lp is not installed";
        // The font lies in the destination folder as an installation leaves it.
        fs::create_directories(w16test::driveC() + "/hanshell");
        ttfHost = w16test::driveC() + "/hanshell/hansh.TTF";
        fs::create_symlink(kBsmi, ttfHost);
        fs::create_directories(w16test::driveC() + "/WINDOWS/SYSTEM");
        fotHost = w16test::driveC() + "/WINDOWS/SYSTEM/hansh.FOT";
    }
    std::string ttfHost, fotHost;
};

TEST_F(FontTable, ResourceFileRoundTrip) {
    ASSERT_TRUE(CreateScalableFontResource(0, "C:\\WINDOWS\\SYSTEM\\hansh.FOT",
                                           "c:\\hanshell\\hansh.TTF", nullptr));
    std::string fot = w16test::readFile(fotHost);
    // It names the font file by its full DOS path.
    EXPECT_NE(fot.find("TTF=C:\\hanshell\\hansh.TTF"), std::string::npos) << fot;
    EXPECT_NE(fot.find(kFamily), std::string::npos) << fot;

    // Before it is added, the name is fontconfig's business; afterwards it is our file's.
    EXPECT_NE(w16gdi::matchedFile(logFont(kFamily)), ttfHost);
    EXPECT_EQ(AddFontResource("C:\\WINDOWS\\SYSTEM\\HANSH.FOT"), 1);
    EXPECT_EQ(w16gdi::matchedFamily(logFont(kFamily)), kFamily);
    EXPECT_EQ(w16gdi::matchedFile(logFont(kFamily)), ttfHost);
    EXPECT_EQ(w16gdi::matchedFile(logFont("ar pl mingti2l big5")), ttfHost);

    // A font made from it draws Chinese with it.
    HDC dc = CreateCompatibleDC(0);
    LOGFONT lf = logFont(kFamily);
    HFONT f = CreateFontIndirect(&lf);
    SelectObject(dc, f);
    EXPECT_GT(LOWORD(GetTextExtent(dc, "\xa4\xa4\xa4\xe5" /* 中文 */, 4)), 20);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
    DeleteDC(dc);

    EXPECT_TRUE(RemoveFontResource("C:\\WINDOWS\\SYSTEM\\hansh.FOT"));
    EXPECT_NE(w16gdi::matchedFile(logFont(kFamily)), ttfHost);
    EXPECT_FALSE(RemoveFontResource("C:\\WINDOWS\\SYSTEM\\hansh.FOT"));
}

TEST_F(FontTable, AFolderForAFontNamedWithoutOne) {
    ASSERT_TRUE(CreateScalableFontResource(0, "C:\\WINDOWS\\SYSTEM\\hansh.FOT", "hansh.TTF",
                                           "C:\\HANSHELL"));
    EXPECT_NE(w16test::readFile(fotHost).find("TTF=C:\\hanshell\\hansh.TTF"), std::string::npos);
    EXPECT_EQ(AddFontResource("C:\\WINDOWS\\SYSTEM\\hansh.FOT"), 1);
}

// An installation of an earlier run left the resource and its [fonts] entry: as when Windows
// starts, the font is there without adding it, and removing it succeeds.
TEST_F(FontTable, FontsRecordedInWinIniArePresentFromTheStart) {
    ASSERT_TRUE(CreateScalableFontResource(0, "C:\\WINDOWS\\SYSTEM\\hansh.FOT",
                                           "C:\\HANSHELL\\hansh.TTF", nullptr));
    ASSERT_TRUE(WriteProfileString("fonts", "hansh (TrueType)", "C:\\WINDOWS\\SYSTEM\\hansh.FOT"));
    EXPECT_EQ(w16gdi::matchedFile(logFont(kFamily)), ttfHost);
    EXPECT_TRUE(RemoveFontResource("C:\\WINDOWS\\SYSTEM\\hansh.FOT"));
    EXPECT_NE(w16gdi::matchedFile(logFont(kFamily)), ttfHost);
}

TEST_F(FontTable, ABareNameInWinIniMeansTheSystemFolder) {
    ASSERT_TRUE(CreateScalableFontResource(0, "C:\\WINDOWS\\SYSTEM\\hansh.FOT",
                                           "C:\\HANSHELL\\hansh.TTF", nullptr));
    WriteProfileString("fonts", "hansh (TrueType)", "HANSH.FOT");
    WriteProfileString("fonts", "Gone (TrueType)", "C:\\NOWHERE\\GONE.FOT");
    EXPECT_TRUE(RemoveFontResource("C:\\WINDOWS\\SYSTEM\\hansh.FOT"));
}

TEST_F(FontTable, Failures) {
    // No such TrueType file: nothing is written.
    EXPECT_FALSE(CreateScalableFontResource(0, "C:\\WINDOWS\\SYSTEM\\hansh.FOT",
                                            "C:\\HANSHELL\\MISSING.TTF", nullptr));
    EXPECT_FALSE(fs::exists(fotHost));
    // A file that is not a font.
    w16test::writeFile(w16test::driveC() + "/hanshell/readme.txt", "not a font");
    EXPECT_FALSE(CreateScalableFontResource(0, "C:\\WINDOWS\\SYSTEM\\hansh.FOT",
                                            "C:\\HANSHELL\\README.TXT", nullptr));
    // A resource file that cannot be written: its folder does not exist.
    EXPECT_FALSE(CreateScalableFontResource(0, "C:\\NOWHERE\\hansh.FOT", "C:\\HANSHELL\\hansh.TTF",
                                            nullptr));
    EXPECT_FALSE(CreateScalableFontResource(0, nullptr, "C:\\HANSHELL\\hansh.TTF", nullptr));

    EXPECT_EQ(AddFontResource("C:\\WINDOWS\\SYSTEM\\NONE.FOT"), 0);
    EXPECT_EQ(AddFontResource("C:\\HANSHELL\\README.TXT"), 0);
    EXPECT_EQ(AddFontResource(nullptr), 0);
    EXPECT_FALSE(RemoveFontResource("C:\\WINDOWS\\SYSTEM\\NONE.FOT"));

    // A resource whose font file has gone since.
    ASSERT_TRUE(CreateScalableFontResource(0, "C:\\WINDOWS\\SYSTEM\\hansh.FOT",
                                           "C:\\HANSHELL\\hansh.TTF", nullptr));
    fs::remove(ttfHost);
    EXPECT_EQ(AddFontResource("C:\\WINDOWS\\SYSTEM\\hansh.FOT"), 0);
}

}  // namespace

namespace {

// Windows fails rather than overwrite a resource file that is there: an installer that was
// told to keep the old font keeps it.
TEST_F(FontTable, AnExistingResourceFileIsKept) {
    w16test::writeFile(fotHost, "the old resource");
    EXPECT_FALSE(CreateScalableFontResource(0, "C:\\WINDOWS\\SYSTEM\\hansh.FOT",
                                            "C:\\HANSHELL\\hansh.TTF", nullptr));
    EXPECT_EQ(w16test::readFile(fotHost), "the old resource");
    fs::remove(fotHost);
    EXPECT_TRUE(CreateScalableFontResource(0, "C:\\WINDOWS\\SYSTEM\\hansh.FOT",
                                           "C:\\HANSHELL\\hansh.TTF", nullptr));
}

// Big5 folder names whose trail byte is 0x5C ('\\'): 許 is B3 5C, 功 A5 5C, 蓋 BB 5C. The
// folder holds the font, names it without a closing backslash as a current path, or both.
TEST_F(FontTable, AFolderWhoseTrailByteIsABackslash) {
    const std::string folder = "\xb3\x5c\xa5\x5c\xbb\x5c";   // 許功蓋
    fs::create_directories(w16test::driveC() + "/" + folder);
    fs::create_symlink(kBsmi, w16test::driveC() + "/" + folder + "/hansh.TTF");
    struct Case {
        std::string font, currentPath;
    } cases[] = {
        {"C:\\" + folder + "\\hansh.TTF", ""},
        {"hansh.TTF", "C:\\" + folder},
        {"hansh.TTF", "C:\\" + folder + "\\"},
    };
    for (const Case& c : cases) {
        fs::remove(fotHost);
        ASSERT_TRUE(CreateScalableFontResource(0, "C:\\WINDOWS\\SYSTEM\\hansh.FOT", c.font.c_str(),
                                               c.currentPath.empty() ? nullptr : c.currentPath.c_str()))
            << c.font << " in " << c.currentPath;
        EXPECT_NE(w16test::readFile(fotHost).find("TTF=C:\\" + folder + "\\hansh.TTF\r\n"),
                  std::string::npos)
            << w16test::readFile(fotHost);
        EXPECT_EQ(AddFontResource("C:\\WINDOWS\\SYSTEM\\hansh.FOT"), 1) << c.font << " in " << c.currentPath;
        EXPECT_EQ(w16gdi::matchedFile(logFont(kFamily)), w16test::driveC() + "/" + folder + "/hansh.TTF");
        EXPECT_TRUE(RemoveFontResource("C:\\WINDOWS\\SYSTEM\\hansh.FOT"));
    }
}

}  // namespace
