// Shared between the kernel's own files: the drive table, DOS path resolution, the INI file
// model, host file locks and fresh pages of memory.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "kernel/big5.h"
#include "kernel/kernel.h"

namespace w16 {

// ---- start-up ----------------------------------------------------------------------------------
// Starts the platform with the executable's own path when nothing has started it yet.
void ensurePlatform();
std::recursive_mutex& kernelMutex();   // guards the drive table, current folders and handle tables
std::string rootFromEnvironment();
void setupRootFolders(const std::string& root);   // the root itself and its runtime folder
const std::string& rootFolderNoInit();
const std::string& runtimeFolderNoInit();
void loadDriveMap();             // (re)reads the drive map, laying it out when missing
// Holds the runtime folder (made when missing) for the life of the process; the last process
// to let go removes it.
bool holdRuntimeFolder(const std::string& folder);
// Removes a runtime folder (marked as one) that no program holds any more.
void removeAbandonedFolder(const std::string& folder);
// Removes what ended programs left: runtime folders beside ownFolder (their parent holds
// nothing else) that no program holds,
// sockets in ownFolder of processes that are gone, and profile writes' temporary files of such
// processes in the given folders.
void removeLeftovers(const std::string& ownFolder, const std::vector<std::string>& profileFolders);
void resetCurrentFolders(char drive, const std::vector<std::string>& parts);

// ---- the drive table -------------------------------------------------------------------------
// Host folder of a drive ('A'..'Z'), "" when the drive is not mapped.
std::string driveHostRoot(char letter);
// Free size given to the drive by the drive map, in KiB; false when the map gives none.
bool driveMappedFreeKiB(char letter, long long& kib);
char currentDriveLetter();
void setCurrentDriveLetter(char drive);
std::vector<std::string> currentFolderOf(char drive);   // components below the root
void setCurrentFolderOf(char drive, const std::vector<std::string>& parts);
std::vector<std::pair<char, std::string>> mappedDrives();
// The letter of the folder a program starts from, held for the process's life so that no other
// start is given it. A folder under no drive is given one and kept in the map: the first free
// one from D:, else one given to a program folder that is gone, else the least recently used of
// those; never one the user mapped, nor one a running program holds. The letter of a folder
// given one before becomes the most recently used. 0 when no letter can be given.
char holdLetterOfProgramFolder(const std::string& hostFolder);

// ---- DOS paths -------------------------------------------------------------------------------
// A name (one path component) as the host keeps it: UTF-8 when the Big5 name has a Unicode
// form, else its bytes; and back, a host name as the programs see it.
std::string hostNameOf(const std::string& dosName);
std::string dosNameOf(const std::string& hostName);
struct ResolvedPath {
    char drive = 0;
    std::vector<std::string> parts;   // components below the drive's root, names as they exist
    std::string dos;                  // C:\DIR\NAME
    std::string host;                 // the host path
    bool exists = false;              // the whole path exists
    bool parentExists = false;        // every folder above the last component exists
};
// False when the path is empty or names an unmapped drive.
bool resolveDosPath(const char* dosPath, ResolvedPath& out);
std::string joinDos(char drive, const std::vector<std::string>& parts);

// ---- INI files (WIN.INI, private profiles, the drive map) -------------------------------------
// The file as lines, without line ends; a missing file is an empty list.
std::vector<std::string> iniReadLines(const std::string& hostPath);
// Value of section/key; false when missing. Matching ignores case.
bool iniLookup(const std::vector<std::string>& lines, const std::string& section,
               const std::string& key, std::string& value);
// Keys of a section in file order (first spelling of each).
std::vector<std::string> iniKeys(const std::vector<std::string>& lines, const std::string& section);
std::vector<std::string> iniSections(const std::vector<std::string>& lines);
// Edits in memory: value null deletes the key, key null deletes the section.
void iniSet(std::vector<std::string>& lines, const char* section, const char* key,
            const char* value);
// Writes the lines with CR LF ends to a temporary file and renames it over the file.
bool iniReplaceFile(const std::string& hostPath, const std::vector<std::string>& lines);
// Read-modify-write of one key under the file's lock, replacing the file atomically.
bool iniWrite(const std::string& hostPath, const char* section, const char* key,
              const char* value);

// ---- whole files ---------------------------------------------------------------------------
// Replaces a file's bytes at once (a temporary file renamed over it): a link's target is
// replaced and the permissions kept; durable: on the disk before the rename.
bool replaceHostFile(const std::string& hostPath, const void* bytes, size_t size, bool durable);

// ---- host locks ------------------------------------------------------------------------------
// Holds an exclusive flock on a lock file while it lives.
class HostLock {
public:
    explicit HostLock(const std::string& lockPath);
    ~HostLock();
    HostLock(const HostLock&) = delete;
    HostLock& operator=(const HostLock&) = delete;

private:
    int fd_;
};
// Lock file path in the runtime folder for a given host file.
std::string lockPathFor(const std::string& hostPath);
std::string hashHex(const std::string& text);

// ---- memory ----------------------------------------------------------------------------------
// Fresh zero pages for length bytes (a whole number of pages), read-write; from 2 MiB on, on a
// 2 MiB boundary, and with hugePages marked for huge pages (fewer faults for tens of MiB, but the
// first one costs more than a small program spends on all its memory). Null when the host gives
// none.
char* mapPages(size_t length, bool hugePages);
// Moves the pages of a mapping from mapPages to a fresh place of newLength bytes (pages gained
// are zero) without copying them; the old range is left unmapped, so that a stale address faults
// instead of reading what was there. Null (the old mapping kept) when the host refuses.
// Pages gained are made present at once (see populatePages): a block grown is filled next.
char* movePages(char* data, size_t length, size_t newLength);
// Makes the pages of [start, start + length) of a read-write mapping present, zero, in one call
// instead of a fault a page as they are first written: for memory certain to be used soon. Where
// the host can't, they come a fault at a time as before.
void populatePages(char* start, size_t length);

}  // namespace w16
