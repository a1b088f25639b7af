// What the automation channel asks of the window system: the window tree as JSON (with the menus
// as the menus write them), and where on the screen a control named by id, by text, or by class
// and id lies.
#include <algorithm>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "host/host.h"
#include "kernel/kernel.h"
#include "links_internal.h"
#include "user/core/core_internal.h"
#include "user/menus/menu_internal.h"
#include "w16res.h"

namespace w16user {

namespace {

// Key order as written, so that a dump reads in the order of its fields.
using Json = nlohmann::ordered_json;

Json text(const std::string& big5) { return w16host::big5ToUtf8(big5); }

Json rectJson(const RECT& r) { return Json::array({r.left, r.top, r.right, r.bottom}); }

bool isButton(Window* w) {
    std::string name = w->cls->name;
    for (char& c : name) c = (char)tolower((unsigned char)c);
    return name.find("button") != std::string::npos;
}

// The system's edit and its superclasses (a program's own "tvEdit").
bool isEdit(Window* w) {
    std::string name = w->cls->name;
    for (char& c : name) c = (char)tolower((unsigned char)c);
    return name.find("edit") != std::string::npos;
}

bool buttonWithCheck(Window* w) {
    if (!isButton(w)) return false;
    switch (w->style & 0x0F) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON: case BS_3STATE:
    case BS_AUTO3STATE: case BS_AUTORADIOBUTTON: return true;
    }
    return false;
}

}  // namespace

std::string shownText(Window* window) {
    WindowRef w(window);
    int length = (int)send(w, WM_GETTEXTLENGTH, 0, 0);
    if (w.gone()) return std::string();
    if (length <= 0) return std::string();   // an edit emptied keeps its first text as window text
    std::string text((size_t)std::min(length, 0xFFFE) + 1, '\0');
    int got = (int)send(w, WM_GETTEXT, (WPARAM)text.size(), (LPARAM)text.data());
    text.resize((size_t)std::clamp(got, 0, (int)text.size() - 1));
    return text;
}

namespace {

// A window that destroys itself while it is asked its text or check is left out (null).
Json windowJson(Window* window, int z) {
    WindowRef w(window);
    // What the window says of itself first: it may go away while it answers.
    std::string shown = shownText(w);
    if (w.gone()) return nullptr;
    // A push button is never checked.
    int checked = isButton(w) && buttonWithCheck(w) ? (int)send(w, BM_GETCHECK, 0, 0) : 0;
    if (w.gone()) return nullptr;
    DWORD selection = isEdit(w) ? (DWORD)send(w, EM_GETSEL, 0, 0) : 0;
    if (w.gone()) return nullptr;
    Json j;
    j["hwnd"] = (unsigned)w->hwnd;
    j["class"] = text(w->cls->name);
    j["id"] = (w->style & WS_CHILD) ? (int)(short)w->id : 0;
    j["text"] = text(shown);
    j["rect"] = rectJson(w->rect);
    j["client"] = rectJson(w->client);
    j["visible"] = reallyVisible(w);
    j["enabled"] = !(w->style & WS_DISABLED);
    if (isButton(w)) j["checked"] = checked;
    if (isEdit(w)) {
        // What the input method is composing there, shown at the caret and not yet in the
        // text; and the selection, caret last.
        j["composition"] = text(compositionShownBy(w->hwnd));
        j["selection"] = Json::array({LOWORD(selection), HIWORD(selection)});
    }
    j["topmost"] = (w->exStyle & WS_EX_TOPMOST) != 0;
    j["focus"] = focusWindow() == w->hwnd;
    j["active"] = activeWindow() == w->hwnd;
    j["z"] = z;
    j["style"] = (unsigned)w->style;
    j["exstyle"] = (unsigned)w->exStyle;
    if (!(w->style & WS_CHILD) && w->id) j["menu"] = Json::parse(w16menu::menuJson(w->id));
    if (w->style & WS_VSCROLL) j["vscroll"] = Json::array({w->vbar.min, w->vbar.max, w->vbar.pos});
    if (w->style & WS_HSCROLL) j["hscroll"] = Json::array({w->hbar.min, w->hbar.max, w->hbar.pos});
    Json children = Json::array();
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->hwnd);
    for (HWND k : kids)
        if (Window* c = win(k))
            if (Json child = windowJson(c, (int)children.size()); !child.is_null())
                children.push_back(std::move(child));
    j["children"] = std::move(children);
    return j;
}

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
    if (!found) return false;
    std::vector<RECT> vis = visibleRegion(found, false);
    POINT centre{(found->rect.left + found->rect.right) / 2, (found->rect.top + found->rect.bottom) / 2};
    for (const RECT& r : vis)
        if (PtInRect(&r, centre)) {
            x = centre.x;
            y = centre.y;
            return true;
        }
    if (!vis.empty()) {
        x = (vis[0].left + vis[0].right) / 2;
        y = (vis[0].top + vis[0].bottom) / 2;
        return true;
    }
    x = centre.x;
    y = centre.y;
    return true;
}

bool findControl(int id, const std::string& text, int& x, int& y) {
    return pointOf(findIn(desktop(), id, text), x, y);
}

}  // namespace

std::string dumpTreeJson() {
    const w16host::Surface& s = w16host::screen();
    Json j;
    j["screen"] = Json::array({s.width, s.height});
    j["focus"] = (unsigned)GetFocus();
    j["active"] = (unsigned)GetActiveWindow();
    j["capture"] = (unsigned)GetCapture();
    // Where the caret is, shown or not (a host input method puts its candidates by it), and the
    // beeps so far: what the person sees and hears beside the windows.
    HWND caretWindow = 0;
    RECT caret{};
    if (caretOnScreen(&caretWindow, &caret))
        j["caret"] = {{"hwnd", (unsigned)caretWindow}, {"rect", rectJson(caret)}};
    j["beeps"] = w16host::beepCount();
    // the declared module, as an executable's header names it
    const w16res::Resources* r = w16res::programResources();
    const w16res::Module none;
    const w16res::Module& m = r ? r->module : none;
    j["module"] = {{"name", text(w16::moduleName())},
                   {"description", text(m.description ? m.description : "")}};
    Json windows = Json::array();
    for (HWND h : topLevelWindows())
        if (Window* w = win(h))
            if (Json top = windowJson(w, (int)windows.size()); !top.is_null())
                windows.push_back(std::move(top));
    j["windows"] = std::move(windows);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void registerAutomation() {
    w16host::AutomationHooks hooks;
    hooks.dumpTree = [] { return dumpTreeJson(); };
    hooks.findControl = [](int id, const std::string& text, int& x, int& y) {
        return findControl(id, text, x, y);
    };
    hooks.findControlOfClass = [](const std::string& cls, int id, int& x, int& y) {
        return pointOf(findOfClass(desktop(), w16host::utf8ToBig5(cls), id), x, y);
    };
    hooks.setClipboard = [](const std::string& utf8) { putClipboardText(utf8); };
    w16host::setAutomationHooks(hooks);
}

}  // namespace w16user
