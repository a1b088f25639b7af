// Starting an item. Its command line is a program's (WinExec runs it), or a document's: then
// the program the extension names in WIN.INI [Extensions] (as "write.exe ^.wri") opens it, or,
// without such an entry, Write for .WRI, Notepad for .TXT and .INI, and Help for .HLP. The
// same program gives the item its icon.
#include <cctype>
#include <string>

#include "dosrt.h"
#include "program_path.h"
#include "view.h"
#include "w16cmdline.h"

namespace progman {

namespace {

constexpr UINT kFileNotFound = 2, kBadFormat = 11;

// The extension in lower case, "" when none; _splitpath keeps a Big5 name whose trail byte is
// a backslash whole.
std::string extensionOf(const std::string& file) {
    char ext[_MAX_EXT] = "";
    _splitpath(file.c_str(), nullptr, nullptr, nullptr, ext);
    std::string e = ext[0] == '.' ? ext + 1 : ext;
    AnsiLower(&e[0]);
    return e;
}

// The command line for opening a document, "" when nothing opens it.
std::string documentCommand(const std::string& file, const std::string& ext) {
    char entry[260] = "";
    GetProfileString("Extensions", ext.c_str(), "", entry, sizeof entry);
    std::string program = entry;
    if (program.empty()) {
        if (ext == "wri") program = "write.exe ^.wri";
        else if (ext == "txt" || ext == "ini") program = "notepad.exe ^." + ext;
        else return "";
    }
    // "^" stands for the document's name without its extension.
    size_t caret = program.find('^');
    if (caret == std::string::npos) return program + " " + file;
    std::string stem = file.substr(0, file.size() - ext.size() - 1);
    size_t dotExt = program.find('.', caret);
    size_t end = program.find(' ', caret);
    if (dotExt != std::string::npos && (end == std::string::npos || dotExt < end))
        return program.substr(0, caret) + stem + program.substr(dotExt);
    return program.substr(0, caret) + file + program.substr(caret + 1);
}

std::string firstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

bool isProgram(const std::string& ext) { return ext.empty() || ext == "exe" || ext == "com" || ext == "bat"; }

}  // namespace

std::string iconFileOf(const Item& item) {
    if (!item.iconPath.empty()) return item.iconPath;
    std::string file, rest;
    w16::splitCommandLine(item.commandLine, file, rest);
    std::string ext = extensionOf(file);
    if (isProgram(ext)) return file;
    if (ext == "hlp") return "winhelp.exe";
    return firstWord(documentCommand(file, ext));
}

UINT startItem(HWND owner, const Item& item) {
    // The item's folder becomes the current one, its drive the current drive.
    const std::string& dir = item.directory;
    if (dir.size() >= 2 && dir[1] == ':' && isalpha((unsigned char)dir[0]))
        dos_setdrive(toupper((unsigned char)dir[0]) - 'A' + 1);
    if (!dir.empty()) dos_chdir(dir.c_str());
    UINT show = item.minimize ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL;
    UINT r = WinExec(item.commandLine.c_str(), show);
    if (r > 32 || (r != kFileNotFound && r != kBadFormat)) return r;
    std::string file, rest;
    if (!w16::splitCommandLine(item.commandLine, file, rest)) return r;
    std::string ext = extensionOf(file);
    if (ext == "hlp") return WinHelp(owner, file.c_str(), HELP_INDEX, 0) ? 33 : r;
    std::string command = ext.empty() || ext == "exe" ? "" : documentCommand(file, ext);
    return command.empty() ? r : WinExec(command.c_str(), show);
}

}  // namespace progman
