// The host input method's composition: handed to the window with the focus as it changes, and
// ended when the input method commits, when the focus moves on (the input method then drops
// it too) or when that window goes.
#include <string>

#include "host/host.h"
#include "core_internal.h"
#include "w16ime.h"

namespace w16user {

namespace {

HWND g_target = 0;        // the window that was given the composition last
bool g_shown = false;     // and showed it
std::string g_text;       // Big5, as given

// The number of bytes that the first n characters of utf8 become.
unsigned big5Bytes(const std::string& utf8, int n) {
    size_t i = 0;
    for (int k = 0; k < n && i < utf8.size(); ++k) {
        unsigned char c = (unsigned char)utf8[i];
        i += c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    return (unsigned)w16host::hostTextToBig5(utf8.substr(0, std::min(i, utf8.size()))).size();
}

void give(HWND hwnd, const std::string& big5, unsigned cursor, unsigned selected) {
    W16COMPOSITION c{big5.c_str(), cursor, selected};
    Window* w = win(hwnd);
    g_shown = w && send(w, WM_W16_COMPOSITION, 0, (LPARAM)&c) != 0 && !big5.empty();
}

}  // namespace

void compositionEvent(const w16host::Event& e) {
    HWND target = focusWindow();
    if (g_target && g_target != target) endComposition(false);
    if (!win(target)) return;
    // Shown as it will be committed: made Traditional, the characters Big5 lacks left out.
    std::string big5 = w16host::hostTextToBig5(e.text);
    unsigned cursor = std::min(big5Bytes(e.text, e.cursor), (unsigned)big5.size());
    unsigned end = std::min(big5Bytes(e.text, e.cursor + e.selected), (unsigned)big5.size());
    g_target = big5.empty() ? 0 : target;
    g_text = big5;
    give(target, big5, cursor, end > cursor ? end - cursor : 0);
    if (big5.empty()) g_text.clear();
}

void endComposition(bool cancelHost) {
    HWND was = g_target;
    bool any = g_target != 0;
    g_target = 0;
    g_text.clear();
    g_shown = false;
    if (win(was)) give(was, std::string(), 0, 0);
    g_shown = false;
    if (any && cancelHost) w16host::cancelComposition();
}

std::string compositionShownBy(HWND hwnd) {
    return g_shown && hwnd == g_target && win(hwnd) ? g_text : std::string();
}

}  // namespace w16user
