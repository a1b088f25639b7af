// How a program declares its resources: one resources file per program fills a Resources set
// and registers it with a static Registrar. LoadString, LoadMenu, CreateDialog, DialogBox,
// LoadAccelerators, LoadBitmap and LoadIcon read from it.
#pragma once

#include <vector>

#include "windows.h"

namespace w16res {

// A resource name: a number (MAKEINTRESOURCE, or "#5") or a text matched without regard to case.
struct Name {
    int id = -1;
    const char* text = nullptr;
    Name(int i) : id(i) {}
    Name(const char* t) : text(t) {}
    bool matches(LPCSTR name) const;
};

struct MenuItem {
    const char* text;                  // null for a separator; "&" marks the mnemonic, "\t" the key
    UINT id = 0;
    UINT flags = 0;                    // MF_SEPARATOR, MF_CHECKED, MF_GRAYED ...
    std::vector<MenuItem> popup = {};  // non-empty: a popup (MF_POPUP)
};
struct Menu {
    Name name;
    std::vector<MenuItem> items;
};

// Dialog units: x and cx in quarters, y and cy in eighths of the system font's character cell.
struct DialogControl {
    const char* className;   // "button", "edit", "static" or a program's class
    const char* text;        // for SS_ICON: the icon's name
    int id;
    DWORD style;             // WS_CHILD | WS_VISIBLE are added
    int x, y, cx, cy;
};
struct Dialog {
    Name name;
    DWORD style;
    int x, y, cx, cy;
    const char* caption;
    const char* className = nullptr;   // a window class whose procedure serves the dialog
    const char* fontFace = nullptr;
    int pointSize = 0;
    std::vector<DialogControl> controls = {};
};

struct String {
    UINT id;
    const char* text;
};

struct Accelerators {
    Name name;
    std::vector<ACCEL> entries;
};

// Pictures embedded at build time: the bytes of a BMP file (bitmaps and icons alike).
struct Image {
    Name name;
    enum Kind { Bitmap, Icon } kind;
    const unsigned char* data;
    size_t size;
};

// What a module-definition file declares of a program: its name, the description the linker
// writes into the executable's header, and the sizes of its local heap and stack.
struct Module {
    const char* name = nullptr;
    const char* description = nullptr;
    unsigned heapSize = 0, stackSize = 0;
};

struct Resources {
    std::vector<Menu> menus;
    std::vector<Dialog> dialogs;
    std::vector<String> strings;
    std::vector<Accelerators> accelerators;
    std::vector<Image> images;
    Module module;
};

// The program's own set; a test may register one of its own.
void registerResources(const Resources* resources);
const Resources* programResources();

struct Registrar {
    explicit Registrar(const Resources* r) { registerResources(r); }
};

}  // namespace w16res
