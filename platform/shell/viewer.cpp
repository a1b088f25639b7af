// The viewer: a window with a read-only edit control showing a file's text. It stands in for
// Windows Help, Write and Notepad, which this platform does not have. It lives in the program
// that opened it. As Write shows a text file, every line end of the file ends a paragraph:
// the window opens wide enough for the file's longest line (as far as the screen allows), so
// that lines already wrapped by their writer are never wrapped again; only a line wider than
// that flows on at the window's edge.
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "kernel/big5.h"
#include "kernel/kernel.h"
#include "shell/shell_internal.h"

namespace w16shell {

namespace {

const char kViewerClass[] = "W16Viewer";
constexpr int kTextId = 1;
constexpr size_t kMaxShown = 60000;   // an edit control holds at most 64 KiB
constexpr int kWidth = 480;           // the window's usual width

struct Viewer {
    ViewerKind kind;
    std::string dosPath;   // upper case, for finding the viewer of a file again
};
std::map<HWND, Viewer> g_viewers;


uint32_t word(const std::string& b, size_t at) {
    return (unsigned char)b[at] | ((unsigned char)b[at + 1] << 8);
}

// Printable characters and tabs; every line end becomes CR LF.
std::string cleanText(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = (unsigned char)s[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else if (c == '\t' || c >= 0x20) {
            out += (char)c;
        }
    }
    return out;
}

// The runs of at least four readable characters, one to a line.
std::string readableRuns(const std::string& s) {
    std::string out, run;
    int chars = 0;
    auto endRun = [&] {
        if (chars >= 4) out += run + "\r\n";
        run.clear();
        chars = 0;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = (unsigned char)s[i];
        if (w16::isBig5Lead(c) && i + 1 < s.size() && w16::isBig5Trail((unsigned char)s[i + 1])) {
            run += s.substr(i, 2);
            ++chars;
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            run += (char)c;
            ++chars;
        } else {
            endRun();
        }
    }
    endRun();
    return out;
}

// Cut to what an edit control holds, never inside a double-byte character.
std::string cut(const std::string& s) {
    if (s.size() <= kMaxShown) return s;
    size_t i = 0;
    while (i < kMaxShown) {
        size_t step = w16::big5CharLength(&s[i], s.size() - i);
        if (i + step > kMaxShown) break;
        i += step;
    }
    return s.substr(0, i);
}

// Upper case for ASCII letters only: a Big5 trail byte may be a letter's code.
std::string upper(std::string s) {
    AnsiUpper(&s[0]);
    return s;
}

std::string titleOf(ViewerKind kind, const std::string& dosPath) {
    const char* program = kind == ViewerKind::Help ? "Windows Help" : kind == ViewerKind::Write ? "Write" : "Notepad";
    std::string name = dosPath.empty() ? "(Untitled)" : upper(w16::dosFileOf(dosPath));
    return std::string(program) + " - " + name;
}

LRESULT viewerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        CreateWindow("edit", "",
                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                     0, 0, rc.right, rc.bottom, hwnd, (HMENU)kTextId, w16::programInstance(), nullptr);
        return 0;
    }
    case WM_SIZE:
        MoveWindow(GetDlgItem(hwnd, kTextId), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        SetFocus(GetDlgItem(hwnd, kTextId));
        return 0;
    case WM_DESTROY:
        g_viewers.erase(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool registerViewerClass() {
    WNDCLASS existing;
    if (GetClassInfo(w16::programInstance(), kViewerClass, &existing)) return true;
    WNDCLASS wc{};
    wc.lpfnWndProc = viewerProc;
    wc.hInstance = w16::programInstance();
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = kViewerClass;
    return RegisterClass(&wc) != 0;
}

std::string fileBytes(const std::string& hostPath) {
    std::string bytes;
    if (FILE* f = fopen(hostPath.c_str(), "rb")) {
        char buf[8192];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() < (1u << 24)) bytes.append(buf, n);
        fclose(f);
    }
    return bytes;
}

// The window's width and left edge that show every line of text in the edit unbroken, within
// the screen; never narrower than the usual width.
void fitToText(HWND hwnd, const std::string& text) {
    HWND edit = GetDlgItem(hwnd, kTextId);
    HDC dc = GetDC(edit);
    if (!dc) return;
    HFONT font = (HFONT)SendMessage(edit, WM_GETFONT, 0, 0);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    RECT need{0, 0, 1, 0};
    DrawText(dc, text.c_str(), (int)text.size(), &need, DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    RECT window, format{};
    GetWindowRect(hwnd, &window);
    SendMessage(edit, EM_GETRECT, 0, (LPARAM)&format);
    // What the frame, the scroll bar and the edit's margins take beside the text.
    int around = (window.right - window.left) - (format.right - format.left);
    int screen = GetSystemMetrics(SM_CXSCREEN);
    int width = std::min(screen, std::max(kWidth, (int)need.right + around + 1));
    int x = std::max(0, std::min((int)window.left, screen - width));
    if (width != window.right - window.left)
        SetWindowPos(hwnd, 0, x, window.top, width, window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

std::string viewerText(const std::string& bytes) {
    // A Write document: a 128-byte header, then its text up to the offset the header gives.
    if (bytes.size() >= 128 && (word(bytes, 0) == 0xBE31 || word(bytes, 0) == 0xBE32) &&
        word(bytes, 4) == 0xAB00) {
        uint32_t end = word(bytes, 14) | (word(bytes, 16) << 16);
        if (end > bytes.size()) end = (uint32_t)bytes.size();
        if (end < 128) end = 128;
        return cut(cleanText(bytes.substr(128, end - 128)));
    }
    std::string body = bytes;
    while (!body.empty() && body.back() == 0x1A) body.pop_back();   // the DOS end-of-file mark
    if (body.find('\0') == std::string::npos) return cut(cleanText(body));
    return cut(readableRuns(body));
}

HWND openViewer(ViewerKind kind, const std::string& dosPath, const std::string& hostPath,
                const std::string& missingName) {
    std::string key = upper(dosPath);
    if (kind == ViewerKind::Help && !key.empty()) {
        for (auto& [hwnd, v] : g_viewers) {
            if (v.kind == ViewerKind::Help && v.dosPath == key) {
                ShowWindow(hwnd, IsIconic(hwnd) ? SW_RESTORE : SW_SHOW);
                BringWindowToTop(hwnd);
                SetActiveWindow(hwnd);
                return hwnd;
            }
        }
    }
    if (!registerViewerClass()) return 0;
    std::string title = titleOf(kind, missingName.empty() ? dosPath : missingName);
    HWND hwnd = CreateWindow(kViewerClass, title.c_str(), WS_OVERLAPPEDWINDOW, 80, 48, kWidth, 360, 0, 0,
                             w16::programInstance(), nullptr);
    if (!hwnd) return 0;
    g_viewers[hwnd] = Viewer{kind, key};
    std::string text;
    if (!missingName.empty()) text = "Cannot find the file " + missingName + ".";
    else if (!hostPath.empty()) text = viewerText(fileBytes(hostPath));
    SetWindowText(GetDlgItem(hwnd, kTextId), text.c_str());
    fitToText(hwnd, text);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    return hwnd;
}

void closeHelpViewers() {
    std::vector<HWND> closing;
    for (auto& [hwnd, v] : g_viewers)
        if (v.kind == ViewerKind::Help) closing.push_back(hwnd);
    for (HWND hwnd : closing) DestroyWindow(hwnd);
}

}  // namespace w16shell
