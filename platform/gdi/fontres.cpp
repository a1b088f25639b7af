// The font table: font resource files that name a TrueType file by its DOS path, and adding
// and removing the faces they bring for this program. What WIN.INI's [fonts] section lists is
// added on first use, so a font installed once is there for every program started later.
//
// A font resource file of this platform is text:
//   W16 FONT RESOURCE 1
//   TTF=C:\HANSHELL\HANSH.TTF
//   FAMILY=AR PL Mingti2L Big5
//   HIDDEN=0
// Only TTF= matters when it is read; FAMILY= says what the font is called, for a person.
#include <strings.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gdi/fonts.h"
#include "kernel/kernel.h"

namespace {

const char kMagic[] = "W16 FONT RESOURCE 1";

bool isRegularFile(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The key a resource is known by: its host path, made absolute and tidy.
std::string keyOf(const std::string& host) {
    std::error_code ec;
    auto p = std::filesystem::weakly_canonical(host, ec);
    return ec ? host : p.string();
}

bool absoluteDos(const std::string& p) {
    return (p.size() >= 2 && p[1] == ':') || (!p.empty() && (p[0] == '\\' || p[0] == '/'));
}

// The TrueType file a resource names, as a host path; empty when it is not one of ours.
std::string fontFileOf(const std::string& hostResource) {
    std::ifstream in(hostResource, std::ios::binary);
    std::string line;
    if (!std::getline(in, line)) return "";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kMagic) return "";
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 4, "TTF=") == 0) {
            std::string host;
            if (!w16::dosToHost(line.c_str() + 4, host)) return "";
            return host;
        }
    }
    return "";
}

// Adds what a resource (or a TrueType file itself) holds, under the resource's key.
int addResource(const std::string& host) {
    if (!isRegularFile(host)) return 0;
    std::string font = fontFileOf(host);
    if (font.empty()) font = host;
    if (!isRegularFile(font)) return 0;
    std::string key = keyOf(host);
    w16gdi::removeFontFile(key);   // added again: once is enough
    return w16gdi::addFontFile(key, font);
}

}  // namespace

void w16gdi::loadInstalledFonts() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    std::vector<char> keys(8192);
    GetProfileString("fonts", nullptr, "", keys.data(), (int)keys.size());
    char system[160] = {};
    GetSystemDirectory(system, sizeof system);
    for (const char* k = keys.data(); *k; k += strlen(k) + 1) {
        char value[260] = {};
        GetProfileString("fonts", k, "", value, sizeof value);
        std::string dos = value;
        if (dos.empty()) continue;
        // A bare file name lies in the system folder. Raster fonts (.FON) are not for us.
        if (!w16::hasDosFolder(dos)) dos = w16::dosJoin(system, dos);
        if (dos.size() > 4 && strcasecmp(dos.c_str() + dos.size() - 4, ".FON") == 0) continue;
        std::string host;
        if (w16::dosToHost(dos.c_str(), host)) addResource(host);
    }
}

// currentPath, when given, is the folder of a font file named without one. The resource always
// records the full DOS path of the font file.
BOOL CreateScalableFontResource(UINT hidden, LPCSTR resourceFile, LPCSTR fontFile,
                                LPCSTR currentPath) {
    if (!resourceFile || !fontFile || !*resourceFile || !*fontFile) return FALSE;
    std::string dos = fontFile;
    if (currentPath && *currentPath && !absoluteDos(dos)) dos = w16::dosJoin(currentPath, dos);
    std::string hostFont;
    if (!w16::dosToHost(dos.c_str(), hostFont) || !isRegularFile(hostFont)) return FALSE;
    std::string family = w16gdi::fontFamilyOf(hostFont);
    if (family.empty()) return FALSE;   // not a font FreeType can read
    // The folder's DOS path and the file's own name: the file itself may be a link elsewhere.
    std::filesystem::path hp(hostFont);
    std::string folder = w16::hostToDos(hp.parent_path().string());
    std::string full = folder.empty() ? dos : w16::dosJoin(folder, hp.filename().string());

    std::string hostResource;
    if (!w16::dosToHost(resourceFile, hostResource)) return FALSE;
    // As on Windows, a file that is there already is kept and the call fails.
    int fd = open(hostResource.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return FALSE;
    std::string text = std::string(kMagic) + "\r\n" + "TTF=" + full + "\r\n" + "FAMILY=" + family +
                       "\r\n" + "HIDDEN=" + (hidden ? "1" : "0") + "\r\n";
    bool written = write(fd, text.data(), text.size()) == (ssize_t)text.size();
    if (close(fd) != 0) written = false;
    if (!written) unlink(hostResource.c_str());
    return written ? TRUE : FALSE;
}

// A font resource of ours, or a TrueType file itself. Returns the number of faces added.
int AddFontResource(LPCSTR file) {
    if (!file || !*file) return 0;
    w16gdi::loadInstalledFonts();
    std::string host;
    if (!w16::dosToHost(file, host)) return 0;
    return addResource(host);
}

BOOL RemoveFontResource(LPCSTR file) {
    if (!file || !*file) return FALSE;
    w16gdi::loadInstalledFonts();
    std::string host;
    if (!w16::dosToHost(file, host)) return FALSE;
    return w16gdi::removeFontFile(keyOf(host)) ? TRUE : FALSE;
}
