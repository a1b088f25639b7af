// Program Manager's groups and items, and what the execute commands do to them.
#pragma once

#include <string>
#include <vector>

#include "commands.h"

namespace progman {

struct Item {
    std::string name;
    std::string commandLine;
    std::string iconPath;
    int iconIndex = 0;
    bool hasPosition = false;
    int x = 0, y = 0;
    std::string directory;   // the folder it starts in; empty: the program's own
    int hotKey = 0;
    bool minimize = false;
    bool operator==(const Item&) const = default;
};

struct Group {
    std::string name;
    std::string file;        // C:\WINDOWS\NAME.GRP; empty until the group is first saved
    std::vector<Item> items;
    bool operator==(const Group&) const = default;
};

struct Groups {
    std::vector<Group> list;   // in the order they are shown
    int current = -1;          // the group AddItem and ReplaceItem work on
    // Where ReplaceItem took an item out, for the next AddItem in that group.
    int replaceGroup = -1, replaceAt = -1;
    bool exitRequested = false;

    int find(const std::string& groupName) const;   // -1 when there is none
};

// The name with its ASCII letters in capitals (never a double-byte character's trail byte), as
// names are compared and keyed.
std::string upperName(const std::string& s);
// Same name, ignoring the case of ASCII letters (never of a double-byte character's trail byte).
bool sameName(const std::string& a, const std::string& b);

// Runs the commands on a copy of the groups and keeps the result only when every one of them
// succeeded: a refused command leaves the groups as they were.
bool runCommands(Groups& groups, const std::vector<Command>& commands);

}  // namespace progman
