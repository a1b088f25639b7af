// What the automation channel asks of the window system: the window tree as JSON, and where on
// the screen a control named by id, by text, or by class and id lies.
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/host.h"
#include "kernel/kernel.h"
#include "w16res.h"
#include "menu_internal.h"
#include "user_internal.h"

namespace w16user {

namespace {

// Bytes of 0x80 and above pass through unchanged, so the text must be UTF-8 already. Big5 text is
// converted before it comes here, because the second byte of a Big5 character can be a backslash
// and would be escaped by mistake.
std::string quoted(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out.push_back((char)c);
            }
        }
    }
    return out + "\"";
}

std::string rectJson(const RECT& r) {
    char buf[96];
    snprintf(buf, sizeof buf, "[%d,%d,%d,%d]", r.left, r.top, r.right, r.bottom);
    return buf;
}

// A substring test that ignores case, so a program's own class such as "MyButton" counts too, and
// gets BM_GETCHECK if its style says it has a check mark.
bool isButton(Window* w) {
    std::string name = w->cls->name;
    for (char& c : name) c = (char)tolower((unsigned char)c);
    return name.find("button") != std::string::npos;
}

// The low four bits of the style hold one button type, not separate flags, so they are compared as
// a whole number.
bool buttonWithCheck(Window* w) {
    if (!isButton(w)) return false;
    switch (w->style & 0x0F) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_3STATE:
    case BS_AUTO3STATE: case BS_AUTORADIOBUTTON: return true;
    }
    return false;
}

// The text as the window itself gives it: an edit control holds what was typed into it.
std::string shownText(Window* w) {
    HWND hwnd = w->hwnd;
    int length = (int)send(w, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0 || !(w = win(hwnd))) return w ? w->text : std::string();
    // One byte more than the text for the terminator: a length of 5 gives a buffer of 6. The cap
    // keeps the size within 0xFFFF, the most a 16-bit count can hold.
    std::string text((size_t)std::min(length, 0xFFFE) + 1, '\0');
    int got = (int)send(w, WM_GETTEXT, (WPARAM)text.size(), (LPARAM)text.data());
    // The reply comes from the window's own procedure and may be any number. With a buffer of 6, a
    // reply of 9 is cut to 5 and a negative one gives an empty string.
    text.resize((size_t)std::clamp(got, 0, (int)text.size() - 1));
    return text;
}

// Builds the object for w and, by recursion, for its descendants. z is the position among the
// siblings written, 0 on top. Texts and check marks are asked for by message, so window procedures
// run while the dump is being made.
std::string windowJson(Window* w, int z) {
    std::string j = "{";
    char buf[64];
    snprintf(buf, sizeof buf, "\"hwnd\":%u,", (unsigned)w->hwnd);
    j += buf;
    j += "\"class\":" + quoted(w16host::big5ToUtf8(w->cls->name)) + ",";
    // Only a child has a control id here; in other windows the same field holds the menu, so they
    // show 0. The cast keeps the sign: a stored 65535 is written as -1.
    snprintf(buf, sizeof buf, "\"id\":%d,", (w->style & WS_CHILD) ? (int)(short)w->id : 0);
    j += buf;
    j += "\"text\":" + quoted(w16host::big5ToUtf8(shownText(w))) + ",";
    j += "\"rect\":" + rectJson(w->rect) + ",\"client\":" + rectJson(w->client) + ",";
    j += std::string("\"visible\":") + (reallyVisible(w) ? "true" : "false") + ",";
    j += std::string("\"enabled\":") + ((w->style & WS_DISABLED) ? "false" : "true") + ",";
    if (isButton(w)) {
        // A push button is never checked.
        int checked = buttonWithCheck(w) ? (int)send(w, BM_GETCHECK, 0, 0) : 0;
        snprintf(buf, sizeof buf, "\"checked\":%d,", checked);
        j += buf;
    }
    j += std::string("\"topmost\":") + ((w->exStyle & WS_EX_TOPMOST) ? "true" : "false") + ",";
    j += std::string("\"focus\":") + (focusWindow() == w->hwnd ? "true" : "false") + ",";
    j += std::string("\"active\":") + (activeWindow() == w->hwnd ? "true" : "false") + ",";
    snprintf(buf, sizeof buf, "\"z\":%d,\"style\":%u,\"exstyle\":%u", z, (unsigned)w->style,
             (unsigned)w->exStyle);
    j += buf;
    // For a window that is not a child, a non-zero id is its menu handle.
    if (!(w->style & WS_CHILD) && w->id) j += ",\"menu\":" + w16menu::menuJson(w->id);
    if (w->style & WS_VSCROLL) {
        snprintf(buf, sizeof buf, ",\"vscroll\":[%d,%d,%d]", w->vbar.min, w->vbar.max, w->vbar.pos);
        j += buf;
    }
    if (w->style & WS_HSCROLL) {
        snprintf(buf, sizeof buf, ",\"hscroll\":[%d,%d,%d]", w->hbar.min, w->hbar.max, w->hbar.pos);
        j += buf;
    }
    j += ",\"children\":[";
    int i = 0;
    // The handles are copied first because the messages sent during the recursion may change
    // w->children. Each one is looked up again before use, and a window destroyed meanwhile is
    // left out.
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->hwnd);
    for (HWND k : kids) {
        Window* c = win(k);
        if (!c) continue;
        // i counts the children written, not those visited, so a skipped one leaves neither a
        // stray comma nor a gap in z.
        if (i) j += ",";
        j += windowJson(c, i++);
    }
    return j + "]}";
}

// "&File" becomes "File" and "A&&B" becomes "A&B"; a single '&' at the very end stays.
std::string withoutMnemonics(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            out.push_back(s[++i]);
            continue;
        }
        out.push_back(s[i]);
    }
    return out;
}

// Goes depth first in z-order, testing a window before its children. An id of 0 or more searches
// by id and ignores the text; a negative id searches by text, so "&OK" is found as "&OK" or "OK".
// A hidden window is passed over with its whole subtree. The stored text is compared, not the
// WM_GETTEXT answer, so this comparison sends no message.
Window* findIn(Window* w, int id, const std::string& text) {
    for (Window* c : w->children) {
        if (!reallyVisible(c)) continue;
        bool match = id >= 0 ? ((c->style & WS_CHILD) && (short)c->id == id)
                             : (w16host::big5ToUtf8(c->text) == text ||
                                withoutMnemonics(w16host::big5ToUtf8(c->text)) == text);
        if (match) return c;
        if (Window* deeper = findIn(c, id, text)) return deeper;
    }
    return nullptr;
}

// The same walk as findIn, but class and id must both match. cls must be in Big5, like the
// registered class names.
Window* findOfClass(Window* w, const std::string& cls, int id) {
    for (Window* c : w->children) {
        if (!reallyVisible(c)) continue;
        // The id as the dump shows it (-1) or as a word (65535).
        if ((c->style & WS_CHILD) && ((int)c->id == id || (short)c->id == id) &&
            lstrcmpi(c->cls->name.c_str(), cls.c_str()) == 0)
            return c;
        if (Window* deeper = findOfClass(c, cls, id)) return deeper;
    }
    return nullptr;
}

// A point of the window that shows, its centre when that is not covered.
bool pointOf(Window* found, int& x, int& y) {
    // Lets callers hand over a search result without testing it; x and y are then left untouched.
    if (!found) return false;
    std::vector<RECT> vis = visibleRegion(found, false);
    POINT centre{(found->rect.left + found->rect.right) / 2, (found->rect.top + found->rect.bottom) / 2};
    for (const RECT& r : vis)
        if (PtInRect(&r, centre)) {
            x = centre.x;
            y = centre.y;
            return true;
        }
    // The centre is covered, so the middle of the first visible piece serves instead.
    if (!vis.empty()) {
        x = (vis[0].left + vis[0].right) / 2;
        y = (vis[0].top + vis[0].bottom) / 2;
        return true;
    }
    // Nothing of the window shows, yet its centre is still given: false means only that no window
    // was found.
    x = centre.x;
    y = centre.y;
    return true;
}

// The search starts below the desktop, so the desktop itself is never the answer.
bool findControl(int id, const std::string& text, int& x, int& y) {
    return pointOf(findIn(desktop(), id, text), x, y);
}

}  // namespace

std::string dumpTreeJson() {
    std::string j = "{\"screen\":[";
    const w16host::Surface& s = w16host::screen();
    j += std::to_string(s.width) + "," + std::to_string(s.height) + "],";
    char buf[96];
    snprintf(buf, sizeof buf, "\"focus\":%u,\"active\":%u,\"capture\":%u,", (unsigned)GetFocus(),
             (unsigned)GetActiveWindow(), (unsigned)GetCapture());
    j += buf;
    // the declared module, as an executable's header names it
    const w16res::Resources* r = w16res::programResources();
    // Stands in when the program has no resources, so that the module entry is always written.
    const w16res::Module none;
    const w16res::Module& m = r ? r->module : none;
    j += "\"module\":{\"name\":" + quoted(w16::moduleName()) + ",\"description\":" +
         quoted(w16host::big5ToUtf8(m.description ? m.description : "")) + "},";
    j += "\"windows\":[";
    int i = 0;
    // These are handles, looked up one by one, since dumping one window may destroy a later one.
    for (HWND h : topLevelWindows()) {
        Window* w = win(h);
        if (!w) continue;
        if (i) j += ",";
        j += windowJson(w, i++);
    }
    return j + "]}";
}

void registerAutomation() {
    w16host::AutomationHooks hooks;
    hooks.dumpTree = [] { return dumpTreeJson(); };
    hooks.findControl = [](int id, const std::string& text, int& x, int& y) {
        return findControl(id, text, x, y);
    };
    // The class name is turned into Big5 for comparing with the registered names, while findIn
    // turns window texts into UTF-8 instead.
    hooks.findControlOfClass = [](const std::string& cls, int id, int& x, int& y) {
        return pointOf(findOfClass(desktop(), w16host::utf8ToBig5(cls), id), x, y);
    };
    hooks.setClipboard = [](const std::string& utf8) { putClipboardText(utf8); };
    w16host::setAutomationHooks(hooks);
}

}  // namespace w16user
