// The execute commands:
//   CreateGroup(name[,file])            creates the group or opens it; it becomes the current one
//   ShowGroup(name,show[,common])       the group must exist; it becomes the current one
//   AddItem(cmdline[,name[,iconpath[,iconindex[,x,y[,dir[,hotkey[,minimize]]]]]]])
//                                       into the current group, where ReplaceItem took one out
//   ReplaceItem(name)                   takes the item out of the current group; refused when
//                                       the group has no such item
//   DeleteItem(name)                    takes the item out of the current group
//   DeleteGroup(name[,common])          the group must exist
//   ExitProgman([save])                 ends Program Manager
#include <cstdlib>

#include "dosrt.h"
#include "groups.h"
#include "program_path.h"
#include "w16cmdline.h"
#include "windows.h"

namespace progman {

namespace {

// An optional whole number: true with *out untouched when not given.
bool number(const std::vector<std::string>& args, size_t i, int* out) {
    if (i >= args.size() || args[i].empty()) return true;
    const char* s = args[i].c_str();
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    if (end == s || *end != 0 || v < -32768 || v > 65535) return false;
    *out = (int)v;
    return true;
}

bool given(const std::vector<std::string>& args, size_t i) { return i < args.size() && !args[i].empty(); }

int findItem(const Group& g, const std::string& name) {
    for (size_t i = 0; i < g.items.size(); ++i)
        if (sameName(g.items[i].name, name)) return (int)i;
    return -1;
}

// The name an item gets when none is given: its program's file name without the extension.
std::string defaultItemName(const std::string& commandLine) {
    std::string program, rest;
    w16::splitCommandLine(commandLine, program, rest);
    char name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(program.c_str(), nullptr, nullptr, name, ext);
    program = std::string(name) + ext;
    size_t dot = program.find('.');
    if (dot != std::string::npos && dot > 0) program = program.substr(0, dot);
    return program;
}

bool createGroup(Groups& g, const std::vector<std::string>& a) {
    if (a.empty() || a.size() > 2 || !given(a, 0)) return false;
    int i = g.find(a[0]);
    if (i < 0) {
        Group group;
        group.name = a[0];
        g.list.push_back(group);
        i = (int)g.list.size() - 1;
    }
    g.current = i;
    return true;
}

bool showGroup(Groups& g, const std::vector<std::string>& a) {
    int show = 0;
    if (a.size() < 2 || a.size() > 3 || !given(a, 0) || !given(a, 1) || !number(a, 1, &show)) return false;
    int i = g.find(a[0]);
    if (i < 0) return false;
    g.current = i;
    return true;
}

bool addItem(Groups& g, const std::vector<std::string>& a) {
    if (a.empty() || a.size() > 9 || !given(a, 0) || g.current < 0) return false;
    Item item;
    item.commandLine = quoteProgramPath(a[0]);
    // What can't be read would be guessed at when the item starts: refused instead.
    std::string program, rest;
    if (!w16::splitCommandLine(item.commandLine, program, rest) || program.empty()) return false;
    item.name = given(a, 1) ? a[1] : defaultItemName(item.commandLine);
    if (given(a, 2)) item.iconPath = a[2];
    if (!number(a, 3, &item.iconIndex)) return false;
    if (given(a, 4) != given(a, 5)) return false;   // a position is both or neither
    if (given(a, 4)) {
        if (!number(a, 4, &item.x) || !number(a, 5, &item.y)) return false;
        item.hasPosition = true;
    }
    if (given(a, 6)) item.directory = a[6];
    if (!number(a, 7, &item.hotKey)) return false;
    int minimize = 0;
    if (!number(a, 8, &minimize)) return false;
    item.minimize = minimize != 0;

    Group& group = g.list[g.current];
    size_t at = group.items.size();
    if (g.replaceGroup == g.current && g.replaceAt >= 0 && (size_t)g.replaceAt <= at) at = g.replaceAt;
    group.items.insert(group.items.begin() + at, item);
    g.replaceGroup = g.replaceAt = -1;
    return true;
}

bool removeItem(Groups& g, const std::vector<std::string>& a, bool remember) {
    if (a.size() != 1 || !given(a, 0) || g.current < 0) return false;
    Group& group = g.list[g.current];
    int i = findItem(group, a[0]);
    if (i < 0) return false;
    group.items.erase(group.items.begin() + i);
    if (remember) {
        g.replaceGroup = g.current;
        g.replaceAt = i;
    }
    return true;
}

bool deleteGroup(Groups& g, const std::vector<std::string>& a) {
    if (a.empty() || a.size() > 2 || !given(a, 0)) return false;
    int i = g.find(a[0]);
    if (i < 0) return false;
    g.list.erase(g.list.begin() + i);
    auto shift = [i](int& index) {
        if (index == i) index = -1;
        else if (index > i) --index;
    };
    shift(g.current);
    if (g.replaceGroup == i) g.replaceAt = -1;
    shift(g.replaceGroup);
    return true;
}

bool run(Groups& g, const Command& c) {
    std::string name = upperName(c.name);
    if (name == "CREATEGROUP") return createGroup(g, c.args);
    if (name == "SHOWGROUP") return showGroup(g, c.args);
    if (name == "ADDITEM") return addItem(g, c.args);
    if (name == "REPLACEITEM") return removeItem(g, c.args, true);
    if (name == "DELETEITEM") return removeItem(g, c.args, false);
    if (name == "DELETEGROUP") return deleteGroup(g, c.args);
    if (name == "EXITPROGMAN") {
        if (c.args.size() > 1) return false;
        g.exitRequested = true;
        return true;
    }
    return false;   // a command Program Manager does not know
}

}  // namespace

std::string upperName(const std::string& s) {
    std::string u = s;
    AnsiUpper(u.data());
    return u;
}

bool sameName(const std::string& a, const std::string& b) { return upperName(a) == upperName(b); }

int Groups::find(const std::string& groupName) const {
    for (size_t i = 0; i < list.size(); ++i)
        if (sameName(list[i].name, groupName)) return (int)i;
    return -1;
}

bool runCommands(Groups& groups, const std::vector<Command>& commands) {
    Groups work = groups;
    for (const Command& c : commands)
        if (!run(work, c)) return false;
    groups = std::move(work);
    return true;
}

}  // namespace progman
