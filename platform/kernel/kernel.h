// What the kernel room offers the other rooms of the platform (never the programs).
#pragma once

#include <string>

#include "windows.h"

namespace w16 {

// The platform root folder (W16_ROOT, else a per-user data folder), laid out on first use with
// drive C, C:\WINDOWS, C:\WINDOWS\SYSTEM and WIN.INI, and the drive map.
const std::string& platformRoot();
// A per-root folder for sockets and locks, short enough for socket paths; programs with
// different roots never see each other.
const std::string& runtimeDir();
// A host file of this process (a socket, a temporary file) that goes when the process ends,
// also when a signal ends it; forgetAtExit when it has been renamed or removed.
void removeAtExit(const std::string& hostPath);
void forgetAtExit(const std::string& hostPath);

// DOS path (absolute, drive-relative or relative to the current folder) to a host path; names
// are matched case-insensitively against what exists. False when the drive is not mapped.
bool dosToHost(const char* dosPath, std::string& hostPath);
// Host path to a DOS path on a mapped drive; empty when it lies under no drive.
std::string hostToDos(const std::string& hostPath);
// Maps a drive letter to a host folder (absolute, or relative to the root) and keeps it in the
// drive map, so other programs on the same root see it. False for a bad letter or no folder.
bool mapDrive(char letter, const std::string& hostPath);
// Makes a drive report this much free space (KiB) instead of the host's; negative removes it.
bool setDriveFreeKiB(char letter, long long kib);

// DOS path pieces in Big5 bytes: a 0x5C that is the trail byte of a double-byte character
// (許 is B3 5C) belongs to that character and never separates folders.
// The position of the last byte of seps in path that is no trail byte; npos when none.
size_t lastDosSeparator(const std::string& path, const char* seps = "\\/");
// The path without its last component ("" for a bare name); what follows it.
std::string dosFolderOf(const std::string& path);
std::string dosFileOf(const std::string& path);   // after the last '\\', '/' or ':'
bool hasDosFolder(const std::string& path);        // any '\\', '/' or ':' in it
bool endsWithDosSeparator(const std::string& path);
// folder + '\\' + name, the backslash left out when folder is empty or ends with one.
std::string dosJoin(const std::string& folder, const std::string& name);

HINSTANCE programInstance();
const std::string& moduleDosPath();    // C:\DIR\NAME.EXE of the running executable
const std::string& moduleName();       // NAME, upper case, no extension

}  // namespace w16
