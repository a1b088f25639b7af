/*
 * Installs a font in two calls: prepareFontInstall works out both paths and clears away an older
 * FOT file, then installFont makes a new one from those paths and registers it. Other programs
 * learn of each change through broadcast messages.
 */
#include "font_install.h"

#include <cctype>

#include "fileio.h"
#include "report.h"

namespace {

void broadcastFontChange() {
    SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, (LPARAM) "fonts");
}

}  // namespace

// path needs room for the directory and 14 bytes more. For example C:\FONTS, "My Font Bold" and
// TTF give C:\FONTS\My_Font_.TTF; leading blanks are skipped before the cut to 8.
int fontFilePath(char* path, const char* directory, const char* name, const char* extension) {
    lstrcpy(path, directory);
    int length = lstrlen(path);
    if (length == 0 || path[length - 1] != '\\') path[length++] = '\\';
    while (*name == ' ') name++;
    for (int i = 0; i < 8 && name[i]; i++) {
        unsigned char c = (unsigned char)name[i];
        path[length++] = (c < 0x80 && isspace(c)) ? '_' : (char)c;
    }
    path[length++] = '.';
    for (int i = 0; i < 3 && extension[i]; i++) path[length++] = extension[i];
    path[length] = 0;
    OFSTRUCT of;
    return OpenFile(path, &of, OF_EXIST | OF_SHARE_DENY_NONE) == HFILE_ERROR ? 1 : 0;
}

int prepareFontInstall(const char* ttfDirectory, char* fotPath, char* ttfPath, const char* name) {
    static char systemDirectory[80];
    GetSystemDirectory(systemDirectory, sizeof systemDirectory);
    fontFilePath(ttfPath, ttfDirectory, name, "TTF");
    if (fontFilePath(fotPath, systemDirectory, name, "FOT")) return 1;
    if (!askYesNo("delete existing %s", name)) return 0;
    // The resource leaves the font table before its file is deleted; a failed removal is reported,
    // and the deletion is still tried.
    if (!RemoveFontResource(fotPath)) errorIf(1, "can't remove fot res");
    broadcastFontChange();
    fileDelete(fotPath);
    // The old [fonts] entry stays: installFont writes the same key again.
    return 1;
}

int installFont(const char* fotPath, const char* ttfPath, const char* name) {
    // A null current path makes the resource record the TTF's full path.
    if (!CreateScalableFontResource(0, fotPath, ttfPath, NULL)) {
        errorIf(1, "can't make font res. <%s> <%s>", fotPath, ttfPath);
        return 0;
    }
    if (AddFontResource(fotPath) == 0) {
        errorIf(1, "can't add %s", fotPath);
        return 0;
    }
    // "%s (TrueType)" into 80 bytes; a name too long for it is cut rather than overrun.
    static const char suffix[] = " (TrueType)";
    // The suffix and its NUL take 12 bytes, so at most 68 characters of the name are kept: 68 + 12
    // = 80.
    char key[80];
    int length = 0;
    while (name[length] && length < (int)(sizeof key - sizeof suffix)) {
        key[length] = name[length];
        length++;
    }
    lstrcpy(key + length, suffix);
    WriteProfileString("fonts", key, fotPath);
    broadcastFontChange();
    MessageBeep(0xFFFF);
    return 1;
}
