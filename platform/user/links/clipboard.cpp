// The clipboard: one owner at a time, data as global memory handles that the clipboard owns once
// they are set. With a display, CF_TEXT is bridged to the host clipboard (Big5 here, UTF-8 with
// LF line ends there); headless, the process keeps its own.
#include <cstring>
#include <map>
#include <string>

#include "host/host.h"
#include "user/core/core_internal.h"
#include "windows.h"

namespace {

struct Clipboard {
    bool open = false;
    HWND openedBy = 0;
    HWND owner = 0;
    std::map<UINT, HANDLE> data;
    bool sentToHost = false;   // what we last put on the host clipboard, to tell it from others'
    std::string hostText;
};

Clipboard& board() {
    static Clipboard c;
    return c;
}

void freeData(UINT format, HANDLE h) {
    if (!h) return;
    if (format == CF_BITMAP) DeleteObject(h);
    else GlobalFree(h);
}

void dropFormat(UINT format) {
    Clipboard& c = board();
    auto it = c.data.find(format);
    if (it == c.data.end()) return;
    freeData(it->first, it->second);
    c.data.erase(it);
}

std::string textOf(HANDLE h) {
    const char* p = (const char*)GlobalLock(h);
    if (!p) return {};
    std::string s(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
    return s;
}

HGLOBAL globalText(const std::string& s) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (DWORD)s.size() + 1);
    char* p = h ? (char*)GlobalLock(h) : nullptr;
    if (!p) {
        if (h) GlobalFree(h);
        return 0;
    }
    memcpy(p, s.data(), s.size());
    p[s.size()] = 0;
    GlobalUnlock(h);
    return h;
}

// CR LF here, LF on the host.
std::string toHostLines(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
    return out;
}

std::string fromHostLines(const std::string& s) {
    std::string out;
    out.reserve(s.size() + s.size() / 16);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) out += '\r';
        out += s[i];
    }
    return out;
}

// Takes the host clipboard's text when someone else put it there since we last did.
void pullFromHost() {
    if (!w16host::hasDisplay()) return;
    std::string utf8;
    if (!w16host::getHostClipboard(utf8)) return;
    Clipboard& c = board();
    if (c.sentToHost && utf8 == c.hostText) return;
    c.sentToHost = true;
    c.hostText = utf8;
    dropFormat(CF_TEXT);
    if (utf8.empty()) return;
    int dropped = 0;
    HGLOBAL h = globalText(fromHostLines(w16host::hostTextToBig5(w16host::hostTextPrefix(utf8), &dropped)));
    if (dropped) MessageBeep(0);
    if (h) c.data[CF_TEXT] = h;
}

void pushToHost(HANDLE h) {
    if (!w16host::hasDisplay()) return;
    Clipboard& c = board();
    c.hostText = w16host::big5ToUtf8(toHostLines(textOf(h)));
    c.sentToHost = w16host::setHostClipboard(c.hostText);
}

}  // namespace

BOOL OpenClipboard(HWND hwnd) {
    Clipboard& c = board();
    if (c.open) return FALSE;
    c.open = true;
    c.openedBy = hwnd;
    return TRUE;
}

BOOL CloseClipboard() {
    Clipboard& c = board();
    if (!c.open) return FALSE;
    c.open = false;
    c.openedBy = 0;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = board();
    if (!c.open) return FALSE;
    for (auto& [format, h] : c.data) freeData(format, h);
    c.data.clear();
    c.owner = c.openedBy;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Clipboard& c = board();
    if (!c.open || !data) return 0;   // rendering on request is not offered
    dropFormat(format);
    c.data[format] = data;
    if (format == CF_TEXT) pushToHost(data);
    return data;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& c = board();
    if (!c.open) return 0;
    if (format == CF_TEXT) pullFromHost();
    auto it = c.data.find(format);
    return it == c.data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format == CF_TEXT) pullFromHost();
    return board().data.count(format) != 0;
}

namespace w16user {

void putClipboardText(const std::string& utf8) {
    Clipboard& c = board();
    dropFormat(CF_TEXT);
    int dropped = 0;
    HGLOBAL h = globalText(fromHostLines(w16host::hostTextToBig5(w16host::hostTextPrefix(utf8), &dropped)));
    if (dropped) MessageBeep(0);
    if (h) c.data[CF_TEXT] = h;
    c.owner = 0;
}

}  // namespace w16user
