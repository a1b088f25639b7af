// Input: the host's key, text and mouse events become the program's input messages, routed as
// Windows routes them (keys to the focus, the mouse to the window under it or the capture),
// with the key state, the cursor, double clicks, TranslateMessage and the stock cursors.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "host/host.h"
#include "core_internal.h"

namespace w16user {

namespace {

KeyObserver g_keyObserver = nullptr;

BYTE g_keys[256];          // 0x80 held, 0x01 toggled
POINT g_cursor{0, 0};
MSG g_last{};
HCURSOR g_cursorShape = 0;
// A host reports typing twice: the key, then the text it typed (in the host's layout, with its
// Caps Lock). The text is kept with the key, and TranslateMessage gives it as the characters.
std::map<int, std::string> g_keyText;
// Alt went down and came up with nothing pressed meanwhile: that opens the menu bar.
bool g_altAlone = false;
bool g_altTapped = false;

struct Click {
    HWND hwnd = 0;
    UINT message = 0;
    DWORD time = 0;
    POINT pt{0, 0};
};
Click g_lastClick;

bool held(int vk) { return (g_keys[vk & 0xFF] & 0x80) != 0; }

void syncModifiers(unsigned mods) {
    setKeyDown(VK_SHIFT, (mods & w16host::ModShift) != 0);
    setKeyDown(VK_CONTROL, (mods & w16host::ModCtrl) != 0);
    setKeyDown(VK_MENU, (mods & w16host::ModAlt) != 0);
}

// The character of a key as a US keyboard types it; -1 for none.
int charOf(int vk, bool shift, bool ctrl, bool caps) {
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return vk - 'A' + 1;
        bool upper = shift != caps;
        return upper ? vk : vk - 'A' + 'a';
    }
    if (ctrl) {
        switch (vk) {
        case VK_RETURN: return 10;
        case VK_BACK: return 127;
        case VK_SPACE: return ' ';
        case 0xDB: return 27;   // [
        case 0xDC: return 28;   // backslash
        case 0xDD: return 29;   // ]
        case VK_ESCAPE: return 27;
        case VK_TAB: return -1;
        }
        return -1;
    }
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return 13;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    case VK_BACK: return 8;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case 0xBA: return shift ? ':' : ';';
    case 0xBB: return shift ? '+' : '=';
    case 0xBC: return shift ? '<' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? '>' : '.';
    case 0xBF: return shift ? '?' : '/';
    case 0xC0: return shift ? '~' : '`';
    case 0xDB: return shift ? '{' : '[';
    case 0xDC: return shift ? '|' : '\\';
    case 0xDD: return shift ? '}' : ']';
    case 0xDE: return shift ? '"' : '\'';
    }
    return -1;
}

LPARAM keyLParam(int vk, bool down, bool wasDown, bool alt) {
    DWORD l = 1 | ((DWORD)(vk & 0xFF) << 16);
    if (alt) l |= 1u << 29;
    if (!down || wasDown) l |= 1u << 30;
    if (!down) l |= 1u << 31;
    return (LPARAM)l;
}

void keyEvent(const w16host::Event& e) {
    bool down = e.kind == w16host::EventKind::KeyDown;
    int vk = e.vk & 0xFF;
    bool wasDown = held(vk);
    if (down && vk == VK_MENU) {
        if (!wasDown) g_altAlone = true;
    } else if (down) {
        g_altAlone = false;
    } else if (vk == VK_MENU) {
        g_altTapped = g_altAlone && !e.lostKeyboard;
        g_altAlone = false;
    }
    if (down && !wasDown) g_keys[vk] ^= 0x01;
    setKeyDown(vk, down);
    syncModifiers(e.mods);
    bool alt = held(VK_MENU), ctrl = held(VK_CONTROL);
    if (down) g_keyText.erase(vk);
    HWND target = focusWindow();
    bool sys;
    if (!target || !win(target)) {
        target = activeWindow();
        sys = true;
    } else {
        sys = (alt && !ctrl) || vk == VK_F10 || vk == VK_MENU;
    }
    if (!win(target)) return;
    // Ctrl+Esc is the system's: the Task List of the active window, whatever has the focus.
    if (vk == VK_ESCAPE && ctrl && !alt && win(activeWindow())) {
        if (down) postInput(MSG{activeWindow(), WM_SYSCOMMAND, SC_TASKLIST, 0, now(), g_cursor});
        return;
    }
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    postInput(MSG{target, msg, (WPARAM)vk, keyLParam(vk, down, wasDown, alt), now(), g_cursor});
}

// Host text as the program takes it; a character with no Big5 form is left out, with a beep.
std::string typedBig5(const std::string& utf8) {
    int dropped = 0;
    std::string big5 = w16host::hostTextToBig5(utf8, &dropped);
    if (dropped) MessageBeep(0);
    return big5;
}

void textEvent(const w16host::Event& e) {
    // A commit ends the composition it replaces.
    endComposition(false);
    std::string big5 = typedBig5(e.text);
    HWND target = focusWindow();
    if (!win(target)) target = activeWindow();
    if (!win(target)) return;
    for (unsigned char b : big5) postInput(MSG{target, WM_CHAR, (WPARAM)b, 1, now(), g_cursor});
}

WPARAM mouseKeys() {
    WPARAM k = 0;
    if (held(VK_LBUTTON)) k |= MK_LBUTTON;
    if (held(VK_RBUTTON)) k |= MK_RBUTTON;
    if (held(VK_MBUTTON)) k |= MK_MBUTTON;
    if (held(VK_SHIFT)) k |= MK_SHIFT;
    if (held(VK_CONTROL)) k |= MK_CONTROL;
    return k;
}

// The deepest visible window at a screen point; *disabled is set when the way down met a
// disabled window (the result is then that window).
// The deepest window at a point, passing over the windows in skip (those that answered
// HTTRANSPARENT) so that what lies beneath them gets the mouse, as Windows does.
Window* windowAt(POINT pt, bool* disabled, const std::vector<HWND>& skip, Window* top = nullptr) {
    *disabled = false;
    Window* w = desktop();
    // The host window the pointer is over says whose window it is, whatever our stacking says.
    if (top && (top->style & WS_VISIBLE) && PtInRect(&top->rect, pt) &&
        std::find(skip.begin(), skip.end(), top->hwnd) == skip.end()) {
        if (top->style & WS_DISABLED) {
            *disabled = true;
            return top;
        }
        w = top;
    }
    for (;;) {
        Window* hit = nullptr;
        if (w == desktop() || PtInRect(&w->client, pt)) {
            for (Window* c : w->children) {
                if ((c->style & WS_VISIBLE) && PtInRect(&c->rect, pt) &&
                    std::find(skip.begin(), skip.end(), c->hwnd) == skip.end()) {
                    hit = c;
                    break;
                }
            }
        }
        if (!hit) return w;
        if (hit->style & WS_DISABLED) {
            *disabled = true;
            return hit;
        }
        w = hit;
    }
}

UINT buttonMessage(int button, bool down) {
    switch (button) {
    case 1: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 2: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case 3: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return 0;
}

int buttonKey(int button) { return button == 1 ? VK_LBUTTON : button == 2 ? VK_RBUTTON : VK_MBUTTON; }

constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

void mouseEvent(const w16host::Event& e) {
    using K = w16host::EventKind;
    g_cursor = {e.x, e.y};
    syncModifiers(e.mods);
    bool down = e.kind == K::ButtonDown, up = e.kind == K::ButtonUp;
    if ((down || up) && (e.button < 1 || e.button > 3)) return;
    if (down || up) setKeyDown(buttonKey(e.button), down);
    if (down) g_altAlone = false;
    UINT msg = (down || up) ? buttonMessage(e.button, down) : WM_MOUSEMOVE;
    POINT pt = g_cursor;
    // Every press ends a double click in the making, also one that no window takes.
    const Click last = g_lastClick;
    if (down) g_lastClick = Click{};

    WindowRef target;
    int hit = HTCLIENT;
    HWND cap = captureWindow();
    if (win(cap)) {
        target = win(cap);
    } else {
        std::vector<HWND> transparent;
        HWND th = 0;
        for (int guard = 0;; ++guard) {
            bool disabled = false;
            Window* over = win((HWND)e.window);
            target = windowAt(pt, &disabled, transparent, over && isTopLevel(over) ? over : nullptr);
            if (disabled) {
                // A disabled window takes no input; a click on a disabled top-level window
                // brings its active popup (a modal dialog) forward instead.
                if (down) {
                    Window* top = topLevelOf(target);
                    if (top == target) {
                        MessageBeep(0);
                        HWND popup = GetLastActivePopup(top->hwnd);
                        if (popup && popup != top->hwnd && IsWindowEnabled(popup))
                            activate(popup, WA_CLICKACTIVE);
                    } else if (top->hwnd != activeWindow() && IsWindowEnabled(top->hwnd)) {
                        // A greyed control still lies in its window: the click brings that
                        // window forward, though the control itself hears nothing.
                        activate(top->hwnd, WA_CLICKACTIVE);
                    }
                }
                return;
            }
            if (target == desktop()) return;
            th = target->hwnd;
            hit = (int)(short)send(target, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
            if (target.gone()) return;
            if (hit != HTTRANSPARENT) break;
            if (guard >= 32) return;
            transparent.push_back(th);
        }
        send(target, WM_SETCURSOR, th, MAKELPARAM(hit, msg));
        if (target.gone()) return;
        if (down) {
            WindowRef top = topLevelOf(target);
            if (top && top->hwnd != activeWindow()) {
                HWND topHandle = top->hwnd;
                LRESULT ma = send(target, WM_MOUSEACTIVATE, topHandle, MAKELPARAM(hit, msg));
                if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) && !top.gone() &&
                    IsWindowEnabled(topHandle))
                    activate(topHandle, WA_CLICKACTIVE);
                if (ma == MA_ACTIVATEANDEAT || ma == 4 /* no activate, eat */) return;
                if (target.gone()) return;
            }
            if (hit == HTERROR) {
                MessageBeep(0);
                return;
            }
        }
    }

    bool client = hit == HTCLIENT;
    if (down) {
        bool dbl = last.hwnd == target->hwnd && last.message == msg &&
                   now() - last.time <= 500 &&
                   std::abs(pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                   std::abs(pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
        if (dbl && (!client || (target->cls->style & CS_DBLCLKS))) {
            msg += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
            g_lastClick = Click{};
        } else {
            g_lastClick = Click{target->hwnd, msg, now(), pt};
        }
    }
    MSG m{target->hwnd, msg, 0, 0, now(), pt};
    if (client) {
        m.wParam = mouseKeys();
        m.lParam = MAKELPARAM((short)(pt.x - target->client.left), (short)(pt.y - target->client.top));
    } else {
        m.message -= kNonClientOffset;
        m.wParam = (WPARAM)hit;
        m.lParam = MAKELPARAM(pt.x, pt.y);
    }
    if (m.message == WM_MOUSEMOVE && coalesceMove(m)) return;
    postInput(m);
}

void closeEvent() {
    // As if the user closed each of the program's windows, the top one first.
    for (HWND h : topLevelWindows()) {
        Window* w = win(h);
        if (w && (w->style & WS_VISIBLE) && !w->destroying) SendMessage(h, WM_CLOSE, 0, 0);
    }
}

void convert(const w16host::Event& e) {
    using K = w16host::EventKind;
    switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: keyEvent(e); break;
    case K::Text: textEvent(e); break;
    case K::Composition: compositionEvent(e); break;
    case K::MouseMove:
    case K::ButtonDown:
    case K::ButtonUp: mouseEvent(e); break;
    case K::Close:
        if (e.window) hostWindowEvent(e);
        else closeEvent();
        break;
    case K::Activate:
    case K::Minimize:
    case K::Restore:
    case K::Move: hostWindowEvent(e); break;
    }
}

}  // namespace

bool convertHostEvent() {
    // An event looked at behind a key, not yet turned into messages.
    static std::optional<w16host::Event> held;
    w16host::Event e;
    if (held) {
        e = std::move(*held);
        held.reset();
    } else if (!w16host::pollEvent(e)) {
        return false;
    }
    bool key = e.kind == w16host::EventKind::KeyDown || e.kind == w16host::EventKind::KeyUp;
    if (key && g_keyObserver && g_keyObserver(e)) {
        // A screen reader took the key for itself: the text it typed goes with it.
        w16host::Event next;
        if (e.kind == w16host::EventKind::KeyDown && w16host::pollEvent(next) &&
            next.kind != w16host::EventKind::Text)
            held = std::move(next);
        return true;
    }
    convert(e);
    if (e.kind != w16host::EventKind::KeyDown) return true;
    // The text a key typed comes right behind it.
    w16host::Event next;
    if (!w16host::pollEvent(next)) return true;
    if (next.kind == w16host::EventKind::Text && !(g_keys[VK_CONTROL] & 0x80) && !(g_keys[VK_MENU] & 0x80)) {
        g_keyText[e.vk & 0xFF] = typedBig5(next.text);
        return true;
    }
    held = std::move(next);
    return true;
}

void setKeyObserver(KeyObserver observer) { g_keyObserver = observer; }

void setKeyDown(int vk, bool down) {
    if (down) g_keys[vk & 0xFF] |= 0x80;
    else g_keys[vk & 0xFF] &= ~0x80;
}

POINT cursorPos() { return g_cursor; }

bool altTapped() { return g_altTapped; }

DWORD lastMessagePos() { return (DWORD)MAKELONG(g_last.pt.x, g_last.pt.y); }

void setLastMessage(const MSG& msg) { g_last = msg; }

HCURSOR stockCursor(LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return 0;
    int id = LOWORD((uintptr_t)name);
    if (id >= 32512 && id <= 32516) return (HCURSOR)(0x7F00 + id - 32512);
    if (id >= 32640 && id <= 32650) return (HCURSOR)(0x7F10 + id - 32640);
    return 0;
}

HCURSOR classCursorOr(Window* w, HCURSOR fallback) {
    return (w && w->cls->cursor) ? w->cls->cursor : fallback;
}

}  // namespace w16user

using namespace w16user;

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    int vk = msg->wParam & 0xFF;
    bool alt = (msg->lParam >> 29) & 1;
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    bool caps = GetKeyState(VK_CAPITAL) & 1;
    if (msg->message == WM_SYSKEYDOWN) {
        if (!alt) return FALSE;   // F10 and the like make no character
        int ch = charOf(vk, shift, false, caps);
        if (ch < 0) return FALSE;
        PostMessage(msg->hwnd, WM_SYSCHAR, (WPARAM)ch, msg->lParam);
        return TRUE;
    }
    auto kept = g_keyText.find(vk);
    if (kept != g_keyText.end()) {
        std::string text = kept->second;
        g_keyText.erase(kept);
        for (unsigned char b : text) PostMessage(msg->hwnd, WM_CHAR, (WPARAM)b, msg->lParam);
        return !text.empty();
    }
    int ch = charOf(vk, shift, ctrl, caps);
    if (ch < 0) return FALSE;
    PostMessage(msg->hwnd, WM_CHAR, (WPARAM)ch, msg->lParam);
    return TRUE;
}

LONG GetMessageTime() { return (LONG)g_last.time; }

int GetKeyState(int vk) {
    BYTE s = g_keys[vk & 0xFF];
    return (int)(short)(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

int GetAsyncKeyState(int vk) { return (g_keys[vk & 0xFF] & 0x80) ? (int)(short)0x8000 : 0; }

void GetCursorPos(POINT* pt) {
    if (pt) *pt = g_cursor;
}

void SetCursorPos(int x, int y) { g_cursor = {x, y}; }

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = g_cursorShape;
    g_cursorShape = cursor;
    return old;
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name) {
    // The program's own resources hold no cursors: the stock ones are all there is.
    return stockCursor(name);
}
