// Where the groups live: one file a group in the Windows folder (C:\WINDOWS\NAME.GRP, a text
// format of ours) and their list in PROGMAN.INI, [Groups] Group1=... and [Settings] Order=,
// as Windows 3.1 keeps them.
#pragma once

#include <string>

#include "groups.h"

namespace progman {

Groups loadGroups();
// Writes what changed between before and after: new and changed groups (a new one gets its
// file name here), removed groups' files deleted, and the list. False when a file could not be
// written.
bool saveChanges(const Groups& before, Groups& after);

// A group's file as text, and back; parseGroupFile is false for what is not a group file.
std::string formatGroupFile(const Group& g);
bool parseGroupFile(const std::string& text, Group& g);

}  // namespace progman
