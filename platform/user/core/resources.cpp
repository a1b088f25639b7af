// The program's resources: the registered sets, name matching, and the string table.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "gdi/gdi_internal.h"
#include "resources_internal.h"

namespace w16res {

namespace {

std::vector<const Resources*>& sets() {
    static std::vector<const Resources*> s;
    return s;
}

// "#5" names the number 5; any other text is a name.
bool numberOf(const char* text, int& id) {
    if (!text || text[0] != '#' || !isdigit((unsigned char)text[1])) return false;
    char* end = nullptr;
    long n = strtol(text + 1, &end, 10);
    if (*end != 0 || n < 0 || n > 0xFFFF) return false;
    id = (int)n;
    return true;
}

}  // namespace

bool Name::matches(LPCSTR name) const {
    int wanted = -1;
    if (IS_INTRESOURCE(name)) {
        if (!name) return false;
        wanted = LOWORD((uintptr_t)name);
    } else if (!numberOf(name, wanted)) {
        return text && !numberOf(text, wanted) && strcasecmp(text, name) == 0;
    }
    int mine = id;
    if (text && !numberOf(text, mine)) return false;
    return mine >= 0 && mine == wanted;
}

void registerResources(const Resources* resources) {
    if (!resources) return;
    auto& s = sets();
    for (auto it = s.begin(); it != s.end(); ++it)
        if (*it == resources) {
            s.erase(it);
            break;
        }
    s.push_back(resources);
}

const Resources* programResources() { return sets().empty() ? nullptr : sets().back(); }

// Newest set first, so that a test's own set shadows the program's.
void forEachSet(const std::function<bool(const Resources&)>& visit) {
    auto& s = sets();
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (visit(**it)) return;
}

// The first entry of one list that fits, looking through the sets as forEachSet does.
template <class T, class Fits>
const T* findIn(const std::vector<T> Resources::*list, Fits fits) {
    const T* found = nullptr;
    forEachSet([&](const Resources& r) {
        for (auto& entry : r.*list)
            if (fits(entry)) return (found = &entry), true;
        return false;
    });
    return found;
}

const Menu* findMenu(LPCSTR name) {
    return findIn(&Resources::menus, [&](const Menu& m) { return m.name.matches(name); });
}

const Dialog* findDialog(LPCSTR name) {
    return findIn(&Resources::dialogs, [&](const Dialog& d) { return d.name.matches(name); });
}

const Accelerators* findAccelerators(LPCSTR name) {
    return findIn(&Resources::accelerators,
                  [&](const Accelerators& a) { return a.name.matches(name); });
}

const Image* findImage(LPCSTR name, Image::Kind kind) {
    return findIn(&Resources::images,
                  [&](const Image& i) { return i.kind == kind && i.name.matches(name); });
}

const char* findString(UINT id) {
    const String* found = findIn(&Resources::strings, [&](const String& s) { return s.id == id; });
    return found ? found->text : nullptr;
}

}  // namespace w16res

int LoadString(HINSTANCE hInstance, UINT id, LPSTR out, int size) {
    if (!out || size <= 0) return 0;
    const char* text = w16res::findString(id);
    if (!text) {
        out[0] = 0;
        return 0;
    }
    size_t n = strlen(text);
    if (n > (size_t)size - 1) n = (size_t)size - 1;
    memcpy(out, text, n);
    out[n] = 0;
    return (int)n;
}

// A program's icon is made once and kept, as a loaded resource is on the real platform; its
// bitmaps are made afresh for each call, because the caller deletes them.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR name) {
    if (!hInstance)
        return name && IS_INTRESOURCE(name) ? w16gdi::stockIcon(LOWORD((uintptr_t)name)) : 0;
    const w16res::Image* image = w16res::findImage(name, w16res::Image::Icon);
    if (!image) return 0;
    static std::map<const w16res::Image*, HICON> made;
    auto it = made.find(image);
    if (it != made.end()) return it->second;
    HICON icon = w16gdi::iconFromBmp(image->data, image->size);
    if (icon) made[image] = icon;
    return icon;
}

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR name) {
    if (!hInstance) return 0;
    const w16res::Image* image = w16res::findImage(name, w16res::Image::Bitmap);
    return image ? w16gdi::bitmapFromBmp(image->data, image->size) : 0;
}
