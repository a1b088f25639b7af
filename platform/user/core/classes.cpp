// Window classes: the program's own, registered per instance, and the system's (instance 0),
// which GetClassInfo(NULL, name) describes for superclassing. Names ignore case.
#include <algorithm>
#include <cstring>
#include <list>

#include "gdi/gdi_internal.h"
#include "core_internal.h"

namespace w16user {

namespace {

std::list<Class>& classes() {
    static std::list<Class> list;   // stable addresses: windows point at their class
    return list;
}

bool sameName(const std::string& a, LPCSTR b) { return lstrcmpi(a.c_str(), b) == 0; }

// Class names may be atoms in a pointer's low word; this platform only knows names.
bool validName(LPCSTR name) { return name && !IS_INTRESOURCE(name) && *name; }

// exact: the class of exactly that instance. Otherwise the instance's own class, then the
// system's, then (leniently, as a global class would be) any program's of that name.
Class* lookup(LPCSTR name, HINSTANCE instance, bool exact) {
    if (!validName(name)) return nullptr;
    for (Class& c : classes())
        if (c.instance == instance && sameName(c.name, name)) return &c;
    if (exact) return nullptr;
    for (Class& c : classes())
        if (c.instance == 0 && sameName(c.name, name)) return &c;
    for (Class& c : classes())
        if (sameName(c.name, name)) return &c;
    return nullptr;
}

Class* add(const WNDCLASS& wc) {
    Class c;
    c.name = wc.lpszClassName;
    c.style = wc.style;
    c.proc = wc.lpfnWndProc;
    c.clsExtra = wc.cbClsExtra > 0 ? wc.cbClsExtra : 0;
    c.wndExtra = wc.cbWndExtra > 0 ? wc.cbWndExtra : 0;
    c.instance = wc.hInstance;
    c.icon = wc.hIcon;
    c.cursor = wc.hCursor;
    c.background = wc.hbrBackground;
    if (wc.lpszMenuName && IS_INTRESOURCE(wc.lpszMenuName))
        c.menuId = LOWORD((uintptr_t)wc.lpszMenuName);
    else if (wc.lpszMenuName)
        c.menuName = wc.lpszMenuName;
    c.extra.assign(c.clsExtra, 0);
    classes().push_back(std::move(c));
    return &classes().back();
}

// GetClassInfo hands out the menu name as a pointer: it must outlive the call.
LPCSTR menuNameOf(const Class& c) {
    if (c.menuId >= 0) return MAKEINTRESOURCE(c.menuId);
    return c.menuName.empty() ? nullptr : c.menuName.c_str();
}

}  // namespace

Class* findClass(LPCSTR name, HINSTANCE instance) { return lookup(name, instance, false); }

Class* registerInternalClass(const WNDCLASS& wc) {
    if (Class* c = lookup(wc.lpszClassName, wc.hInstance, true)) return c;
    return add(wc);
}

HBRUSH brushOf(HBRUSH background) {
    if (background >= 1 && background <= COLOR_BTNHIGHLIGHT + 1)
        return w16gdi::sysColorBrush(background - 1);
    return background;
}

}  // namespace w16user

using namespace w16user;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !validName(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
    if (lookup(wc->lpszClassName, wc->hInstance, true)) return 0;   // already there
    add(*wc);
    // An atom: any non-zero value tells success; keep it stable per class.
    return (ATOM)(0xC000 + (classes().size() & 0x3FFF));
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance) {
    auto& list = classes();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!validName(className) || !sameName(it->name, className)) continue;
        if (it->instance != hInstance) continue;
        if (it->windows > 0) return FALSE;   // windows of the class still exist
        list.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* out) {
    Class* c = hInstance ? lookup(className, hInstance, true) : lookup(className, 0, true);
    if (!c && hInstance) c = lookup(className, 0, true);
    if (!c || !out) return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->clsExtra;
    out->cbWndExtra = c->wndExtra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    out->lpszMenuName = menuNameOf(*c);
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR out, int size) {
    Window* w = win(hwnd);
    if (!w || !out || size <= 0) return 0;
    int n = std::min((int)w->cls->name.size(), size - 1);
    memcpy(out, w->cls->name.data(), n);
    out[n] = 0;
    return n;
}

static bool classExtraSlot(Class* c, int index, int bytes) {
    return index >= 0 && index + bytes <= (int)c->extra.size();
}

WORD GetClassWord(HWND hwnd, int index) {
    Window* w = win(hwnd);
    if (!w) return 0;
    Class* c = w->cls;
    switch (index) {
    case GCW_HBRBACKGROUND: return c->background;
    case GCW_HCURSOR: return c->cursor;
    case GCW_HICON: return c->icon;
    case GCW_HMODULE: return c->instance;
    case GCW_CBWNDEXTRA: return (WORD)c->wndExtra;
    case GCW_CBCLSEXTRA: return (WORD)c->clsExtra;
    case GCW_STYLE: return c->style;
    default:
        if (!classExtraSlot(c, index, 2)) return 0;
        return (WORD)(c->extra[index] | (c->extra[index + 1] << 8));
    }
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
    Window* w = win(hwnd);
    if (!w) return 0;
    Class* c = w->cls;
    WORD old = GetClassWord(hwnd, index);
    switch (index) {
    case GCW_HBRBACKGROUND: c->background = value; break;
    case GCW_HCURSOR: c->cursor = value; break;
    case GCW_HICON: c->icon = value; break;
    case GCW_STYLE: c->style = value; break;
    case GCW_HMODULE: case GCW_CBWNDEXTRA: case GCW_CBCLSEXTRA: return 0;
    default:
        if (!classExtraSlot(c, index, 2)) return 0;
        c->extra[index] = value & 0xFF;
        c->extra[index + 1] = value >> 8;
    }
    return old;
}

LONG GetClassLong(HWND hwnd, int index) {
    Window* w = win(hwnd);
    if (!w) return 0;
    Class* c = w->cls;
    if (index == GCL_WNDPROC) return (LONG)c->proc;
    if (index < 0) return GetClassWord(hwnd, index);
    if (!classExtraSlot(c, index, 4)) return 0;
    return (LONG)(c->extra[index] | (c->extra[index + 1] << 8) | (c->extra[index + 2] << 16) |
                  ((uint32_t)c->extra[index + 3] << 24));
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
    Window* w = win(hwnd);
    if (!w) return 0;
    Class* c = w->cls;
    LONG old = GetClassLong(hwnd, index);
    if (index == GCL_WNDPROC) {
        // Windows made from now on get the new procedure; a value naming none is refused.
        if (!ProcFunctionOf((DWORD)value)) return 0;
        c->proc = WNDPROC(value);
        return old;
    }
    if (index < 0) return SetClassWord(hwnd, index, (WORD)value);
    if (!classExtraSlot(c, index, 4)) return 0;
    for (int i = 0; i < 4; ++i) c->extra[index + i] = (uint8_t)((uint32_t)value >> (8 * i));
    return old;
}
