// ExtractIcon: the icons a program carries. A program of this platform is an ELF executable
// whose icons the build placed, in order, in its "w16icons" section (cmake/embed.cmake), each
// a whole BMP file as its resources hold it; the section is read from the file, so any program
// can show another's icons without starting it. Write and Windows Help, which the shell stands
// in for, have icons of the shell's own.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "kernel/kernel.h"
#include "shell/shell_internal.h"

extern const unsigned char w16img_write[];
extern const size_t w16img_write_size;
extern const unsigned char w16img_winhelp[];
extern const size_t w16img_winhelp_size;

namespace w16shell {

namespace {

uint64_t little(const unsigned char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

bool readAt(FILE* f, uint64_t offset, void* into, size_t n) {
    return fseek(f, (long)offset, SEEK_SET) == 0 && fread(into, 1, n, f) == n;
}

// The bytes of the named section of a 64-bit little-endian ELF file; false when the file is no
// such executable, true with nothing in bytes when it has no such section.
bool elfSection(const std::string& hostPath, const char* name, std::string& bytes) {
    FILE* f = fopen(hostPath.c_str(), "rb");
    if (!f) return false;
    unsigned char h[64];
    bool elf = readAt(f, 0, h, sizeof h) && memcmp(h, "\x7f" "ELF", 4) == 0 && h[4] == 2 && h[5] == 1;
    if (!elf) {
        fclose(f);
        return false;
    }
    uint64_t shoff = little(h + 0x28, 8);
    unsigned shentsize = (unsigned)little(h + 0x3A, 2), shnum = (unsigned)little(h + 0x3C, 2),
             shstrndx = (unsigned)little(h + 0x3E, 2);
    std::vector<unsigned char> table((size_t)shentsize * shnum);
    if (shentsize < 0x28 || shstrndx >= shnum || !readAt(f, shoff, table.data(), table.size())) {
        fclose(f);
        return true;
    }
    auto field = [&](unsigned i, int at, int n) { return little(&table[(size_t)i * shentsize + at], n); };
    std::string names(field(shstrndx, 0x20, 8), '\0');
    readAt(f, field(shstrndx, 0x18, 8), &names[0], names.size());
    for (unsigned i = 0; i < shnum; ++i) {
        uint64_t at = field(i, 0, 4);
        if (at >= names.size() || strcmp(names.c_str() + at, name) != 0) continue;
        uint64_t size = field(i, 0x20, 8);
        if (size > (16u << 20)) break;
        bytes.assign(size, '\0');
        if (!readAt(f, field(i, 0x18, 8), &bytes[0], size)) bytes.clear();
        break;
    }
    fclose(f);
    return true;
}

struct Picture {
    const unsigned char* data;
    size_t size;
};

// The BMP files one after another, with the linker's zero padding between them.
std::vector<Picture> picturesIn(const std::string& section) {
    std::vector<Picture> out;
    const unsigned char* p = (const unsigned char*)section.data();
    size_t at = 0, n = section.size();
    while (at + 6 <= n) {
        if (p[at] == 0) {
            ++at;
            continue;
        }
        size_t size = (size_t)little(p + at + 2, 4);
        if (p[at] != 'B' || p[at + 1] != 'M' || size < 6 || at + size > n) break;
        out.push_back({p + at, size});
        at += size;
    }
    return out;
}

}  // namespace

}  // namespace w16shell

using namespace w16shell;

// The index-th icon (from 0) of the program; (UINT)-1 asks how many it has. 0 when it has
// none (or not that many), 1 when the file is not a program.
HICON ExtractIcon(HINSTANCE, LPCSTR file, UINT index) {
    if (!file || !*file) return 0;
    std::vector<Picture> icons;
    std::string section, dosPath, hostPath;
    if (findFile(file, dosPath, hostPath)) {
        if (!elfSection(hostPath, "w16icons", section)) return (HICON)1;
        icons = picturesIn(section);
    } else {
        std::string name = w16::dosFileOf(file);
        AnsiUpper(&name[0]);
        if (name == "WRITE.EXE" || name == "WRITE") icons.push_back({w16img_write, w16img_write_size});
        else if (name == "WINHELP.EXE" || name == "WINHELP") icons.push_back({w16img_winhelp, w16img_winhelp_size});
        else return 0;
    }
    if (index == (UINT)-1) return (HICON)(uintptr_t)icons.size();
    if (index >= icons.size()) return 0;
    // Each call makes the icon anew, as on Windows; the caller keeps or deletes it.
    return w16gdi::iconFromBmp(icons[index].data, icons[index].size);
}
