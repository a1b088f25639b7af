// OpenFile and the _l calls. Handles are small numbers as DOS gives them (from 5). Share modes
// hold between handles and between processes: each open marks what it does and what it denies
// with shared byte-range locks (open file description locks, far beyond any data) on a second
// descriptor of the file, and checks the marks of the others first.
//
// _lwrite gathers a program's small writes (16 KiB is usual) into larger ones, a system call
// each: the bytes wait in the handle's buffer until it is full, or until any other call on the
// handle (read, seek, close, a write of nothing) or the process's end. A write that can't be
// made there fails the call that makes it, and the bytes it held are dropped, so a full disk is
// told once, by the call that met it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "kernel_internal.h"

namespace {

const int kFirstHandle = 5;   // 0-4 are DOS's own standard handles
const int kMaxHandles = 255;

// DOS error codes in OFSTRUCT.nErrCode.
const UINT kFileNotFound = 2;
const UINT kPathNotFound = 3;
const UINT kTooManyOpen = 4;
const UINT kAccessDenied = 5;
const UINT kSharingViolation = 32;

struct HostHandle {
    int fd = -1;
    int lockFd = -1;
    // Only these calls move the descriptor's pointer, so it is known without asking the host
    // (an lseek each call was a third of the calls a copy makes). It counts the bytes waiting.
    off_t position = 0;
    char* pending = nullptr;   // the write-behind buffer, made at the first write
    size_t waiting = 0;        // bytes in it, to be written at position - waiting
    bool writes = false;       // opened for writing: a write to any other handle fails at once
    bool lost = false;         // bytes of it could not be written by another handle's call
    dev_t device = 0;          // the file, for the other handles of it in this process
    ino_t inode = 0;
};

const size_t kWriteBehind = 256 * 1024;
// Handles with bytes waiting: while only the one in use has any, no other needs a look.
std::atomic<int> g_handlesWaiting{0};
std::atomic<int> g_handlesUsed{kFirstHandle};   // above the highest handle ever given

HostHandle g_handles[kMaxHandles];

// The file pointer is a 32-bit signed number: the calls reach no byte beyond this one.
const off_t kLastPosition = 0x7FFFFFFF;

// How much of a transfer of `bytes` from `at` stays within the 32-bit positions.
UINT withinReach(off_t at, UINT bytes) {
    if (at < 0 || at >= kLastPosition) return 0;
    return kLastPosition - at < (off_t)bytes ? (UINT)(kLastPosition - at) : bytes;
}
std::mutex g_mutex;

// The marks: what an open does (reads, writes) and what it denies to others.
const off_t kMarkBase = (off_t)1 << 62;
enum Mark { kReads = 0, kWrites = 1, kDeniesRead = 2, kDeniesWrite = 3 };

// A lock of the given type on the one byte that stands for a mark.
struct flock markLock(short type, Mark m) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = kMarkBase + m;
    l.l_len = 1;
    return l;
}

bool markHeld(int fd, Mark m) {
    struct flock q = markLock(F_WRLCK, m);
    if (fcntl(fd, F_OFD_GETLK, &q) != 0) return false;
    return q.l_type != F_UNLCK;
}

bool setMark(int fd, Mark m) {
    struct flock l = markLock(F_RDLCK, m);
    return fcntl(fd, F_OFD_SETLK, &l) == 0;
}

// Checks the share marks of other opens and sets this one's; -1 with a sharing violation.
int claimShare(const std::string& host, bool reads, bool writes, UINT share) {
    int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -2;   // unreadable: nothing to share with
    bool denyRead = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_READ;
    bool denyWrite = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_WRITE;
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    bool conflict = (reads && markHeld(fd, kDeniesRead)) || (writes && markHeld(fd, kDeniesWrite)) ||
                    (denyRead && markHeld(fd, kReads)) || (denyWrite && markHeld(fd, kWrites));
    if (!conflict) {
        if (reads) setMark(fd, kReads);
        if (writes) setMark(fd, kWrites);
        if (denyRead) setMark(fd, kDeniesRead);
        if (denyWrite) setMark(fd, kDeniesWrite);
    }
    flock(fd, LOCK_UN);
    if (conflict) {
        close(fd);
        return -1;
    }
    return fd;
}

bool readOnlyFile(const struct stat& st) { return (st.st_mode & 0222) == 0; }

UINT errnoToDos(int e, bool parentExists) {
    switch (e) {
        case ENOENT: return parentExists ? kFileNotFound : kPathNotFound;
        case ENOTDIR: return kPathNotFound;
        case EMFILE:
        case ENFILE: return kTooManyOpen;
        default: return kAccessDenied;
    }
}

HFILE addHandle(int fd, int lockFd, bool writes) {
    struct stat st {};
    fstat(fd, &st);
    std::lock_guard<std::mutex> lock(g_mutex);
    for (int h = kFirstHandle; h < kMaxHandles; ++h) {
        if (g_handles[h].fd < 0) {
            g_handles[h] = HostHandle();
            g_handles[h].fd = fd;
            g_handles[h].lockFd = lockFd;
            g_handles[h].writes = writes;
            g_handles[h].device = st.st_dev;
            g_handles[h].inode = st.st_ino;
            if (h >= g_handlesUsed) g_handlesUsed = h + 1;
            return h;
        }
    }
    return HFILE_ERROR;
}

// The open handle's slot, or null. A slot stays put; a handle is used by one caller at a time,
// as under DOS, so its pointer is read and moved without the table's lock.
HostHandle* openHandle(HFILE h) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (h < kFirstHandle || h >= kMaxHandles || g_handles[h].fd < 0) return nullptr;
    return &g_handles[h];
}

int hostFd(HFILE h) {
    HostHandle* hh = openHandle(h);
    return hh ? hh->fd : -1;
}

// Writes all of `bytes`; how many were written before the host refused.
size_t writeAll(int fd, const char* bytes, size_t count, bool& failed) {
    size_t done = 0;
    failed = false;
    while (done < count) {
        ssize_t n = write(fd, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = true;
            break;
        }
        done += (size_t)n;
    }
    return done;
}

// Writes what waits. False when not all of it could be written: the rest is dropped and the
// pointer stands behind what the file holds.
bool flushPending(HostHandle& hh) {
    if (!hh.waiting) return true;
    bool failed;
    size_t done = writeAll(hh.fd, hh.pending, hh.waiting, failed);
    hh.position -= (off_t)(hh.waiting - done);
    bool whole = done == hh.waiting;
    hh.waiting = 0;
    g_handlesWaiting--;
    return whole;
}

// Another handle of the same file sees what this process wrote through any of them, as DOS's
// shared buffers let it: what waits on the others is written before this one is used. (The
// others are rarely there: a copy's source and destination are two files.)
void flushOthers(const HostHandle& hh) {
    if (g_handlesWaiting == (hh.waiting ? 1 : 0)) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (int h = kFirstHandle; h < g_handlesUsed; h++) {
        HostHandle& other = g_handles[h];
        if (&other != &hh && other.waiting && other.inode == hh.inode && other.device == hh.device)
            if (!flushPending(other)) other.lost = true;
    }
}

// Before any call on the handle but a write that waits: every byte given before it is in the
// file, or the call fails (and says so for the bytes another handle's call could not write).
bool settle(HostHandle& hh) {
    flushOthers(hh);
    bool written = flushPending(hh) && !hh.lost;
    hh.lost = false;
    return written;
}

// Nothing written is lost when a program ends without closing its files.
struct FlushAtExit {
    ~FlushAtExit() {
        for (HostHandle& hh : g_handles)
            if (hh.fd >= 0) flushPending(hh);
    }
} g_flushAtExit;

// Opens a resolved path: access 0 read, 1 write, 2 both; `create` makes or empties the file.
HFILE openResolved(const w16::ResolvedPath& r, int access, UINT share, bool create, UINT& err) {
    bool reads = access != OF_WRITE;
    bool writes = access != OF_READ || create;
    if (create) reads = true;
    struct stat st {};
    bool exists = r.exists && stat(r.host.c_str(), &st) == 0;
    if (!exists && !create) {
        err = r.parentExists ? kFileNotFound : kPathNotFound;
        return HFILE_ERROR;
    }
    if (!exists && !r.parentExists) {
        err = kPathNotFound;
        return HFILE_ERROR;
    }
    if (exists && (S_ISDIR(st.st_mode) || (writes && readOnlyFile(st)))) {
        err = kAccessDenied;
        return HFILE_ERROR;
    }
    int flags = O_CLOEXEC | (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY);
    // An existing file is emptied by its open (O_TRUNC), as any program empties one, and only
    // once the share marks allow it: emptying it afterwards (ftruncate) makes ext4 write the
    // whole new file out at its close.
    int lockFd = -2;
    if (create && exists) {
        lockFd = claimShare(r.host, reads, writes, share);
        if (lockFd == -1) {
            err = kSharingViolation;
            return HFILE_ERROR;
        }
    }
    if (create) flags |= O_CREAT | O_TRUNC;
    int fd = open(r.host.c_str(), flags, 0666);
    if (fd < 0) {
        if (lockFd >= 0) close(lockFd);
        err = errnoToDos(errno, r.parentExists);
        return HFILE_ERROR;
    }
    if (!(create && exists)) lockFd = claimShare(r.host, reads, writes, share);
    if (lockFd == -1) {
        close(fd);
        err = kSharingViolation;
        return HFILE_ERROR;
    }
    HFILE h = addHandle(fd, lockFd < 0 ? -1 : lockFd, writes);
    if (h == HFILE_ERROR) {
        if (lockFd >= 0) close(lockFd);
        close(fd);
        err = kTooManyOpen;
    }
    return h;
}

void fillOfstruct(OFSTRUCT* of, const std::string& dos, UINT err) {
    if (!of) return;
    of->cBytes = (BYTE)sizeof(OFSTRUCT);
    of->fFixedDisk = 1;
    of->nErrCode = err;
    size_t n = dos.size() < OFS_MAXPATHNAME - 1 ? dos.size() : OFS_MAXPATHNAME - 1;
    memcpy(of->szPathName, dos.data(), n);
    of->szPathName[n] = 0;
}

}  // namespace

HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* of, UINT style) {
    std::string name;
    if (style & OF_REOPEN) {
        if (of) name = of->szPathName;
    } else if (lpFileName) {
        name = lpFileName;
    }
    w16::ResolvedPath r;
    bool mapped = w16::resolveDosPath(name.c_str(), r);
    // A bare name of a file to open is also looked for where Windows looks: its own folders
    // and the program's folder.
    if (!(style & (OF_PARSE | OF_CREATE)) && mapped && !r.exists &&
        !w16::hasDosFolder(name)) {
        const std::string& module = w16::moduleDosPath();
        std::string places[] = {"C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", w16::dosFolderOf(module)};
        for (const std::string& place : places) {
            w16::ResolvedPath there;
            if (w16::resolveDosPath(w16::dosJoin(place, name).c_str(), there) && there.exists) {
                r = there;
                break;
            }
        }
    }
    if (style & OF_PARSE) {
        fillOfstruct(of, r.dos, 0);
        return r.dos.empty() ? HFILE_ERROR : 0;
    }
    if (!mapped) {
        fillOfstruct(of, r.dos, kPathNotFound);
        return HFILE_ERROR;
    }
    if (style & OF_DELETE) {
        UINT err = 0;
        if (!r.exists) err = r.parentExists ? kFileNotFound : kPathNotFound;
        else if (unlink(r.host.c_str()) != 0) err = errnoToDos(errno, r.parentExists);
        fillOfstruct(of, r.dos, err);
        return err ? HFILE_ERROR : 1;
    }
    UINT err = 0;
    bool create = (style & OF_CREATE) != 0;
    int access = style & 3;
    if (style & OF_EXIST) {
        create = false;
        access = OF_READ;
    }
    HFILE h = openResolved(r, access, style & 0x70, create, err);
    fillOfstruct(of, r.dos, h == HFILE_ERROR ? err : 0);
    if (h != HFILE_ERROR && (style & OF_EXIST)) _lclose(h);
    return h;
}

HFILE _lopen(LPCSTR lpPathName, int readWrite) {
    w16::ResolvedPath r;
    if (!w16::resolveDosPath(lpPathName, r)) return HFILE_ERROR;
    UINT err = 0;
    return openResolved(r, readWrite & 3, (UINT)readWrite & 0x70, false, err);
}

HFILE _lcreat(LPCSTR lpPathName, int attribute) {
    w16::ResolvedPath r;
    if (!w16::resolveDosPath(lpPathName, r)) return HFILE_ERROR;
    UINT err = 0;
    HFILE h = openResolved(r, OF_READWRITE, 0, true, err);
    if (h != HFILE_ERROR && (attribute & 1)) fchmod(hostFd(h), 0444);   // read-only attribute
    return h;
}

UINT _lread(HFILE hFile, void* buffer, UINT bytes) {
    HostHandle* hh = openHandle(hFile);
    if (!hh || (!buffer && bytes)) return (UINT)HFILE_ERROR;
    if (!settle(*hh)) return (UINT)HFILE_ERROR;
    bytes = withinReach(hh->position, bytes);
    size_t done = 0;
    bool failed = false;
    while (done < bytes) {
        ssize_t n = read(hh->fd, (char*)buffer + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        done += (size_t)n;
    }
    hh->position += (off_t)done;
    return failed && !done ? (UINT)HFILE_ERROR : (UINT)done;
}

UINT _lwrite(HFILE hFile, const void* buffer, UINT bytes) {
    HostHandle* hh = openHandle(hFile);
    if (!hh || !hh->writes) return (UINT)HFILE_ERROR;
    flushOthers(*hh);
    if (hh->lost) {
        hh->lost = false;
        return (UINT)HFILE_ERROR;
    }
    if (bytes == 0) {
        // As DOS: a write of nothing ends the file where the pointer stands.
        if (!flushPending(*hh) || ftruncate(hh->fd, hh->position) != 0) return (UINT)HFILE_ERROR;
        return 0;
    }
    if (!buffer) return (UINT)HFILE_ERROR;
    bytes = withinReach(hh->position, bytes);
    if (bytes == 0) {
        flushPending(*hh);
        return (UINT)HFILE_ERROR;
    }
    if (hh->waiting + bytes > kWriteBehind) {
        // what waits was given as written: when it can't be, this call says so
        if (!flushPending(*hh)) return (UINT)HFILE_ERROR;
    }
    if (bytes < kWriteBehind) {
        if (!hh->pending && !(hh->pending = (char*)malloc(kWriteBehind))) return (UINT)HFILE_ERROR;
        memcpy(hh->pending + hh->waiting, buffer, bytes);
        if (!hh->waiting) g_handlesWaiting++;
        hh->waiting += bytes;
        hh->position += (off_t)bytes;
        return bytes;
    }
    bool failed;
    size_t done = writeAll(hh->fd, (const char*)buffer, bytes, failed);
    hh->position += (off_t)done;
    return failed && !done ? (UINT)HFILE_ERROR : (UINT)done;
}

LONG _llseek(HFILE hFile, LONG offset, int origin) {
    HostHandle* hh = openHandle(hFile);
    if (!hh || origin < 0 || origin > 2) return HFILE_ERROR;
    if (!settle(*hh)) return HFILE_ERROR;
    static const int whence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t at = origin == 1 ? hh->position + offset : lseek(hh->fd, (off_t)offset, whence[origin]);
    // A position the 32-bit result can't carry, or one before the file's start, is refused,
    // and the pointer stays where it was.
    if (at < 0 || at > kLastPosition) {
        lseek(hh->fd, hh->position, SEEK_SET);
        return HFILE_ERROR;
    }
    if (origin == 1 && lseek(hh->fd, at, SEEK_SET) < 0) return HFILE_ERROR;
    hh->position = at;
    return (LONG)at;
}

HFILE _lclose(HFILE hFile) {
    HostHandle hh;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (hFile < kFirstHandle || hFile >= kMaxHandles || g_handles[hFile].fd < 0)
            return HFILE_ERROR;
        hh = g_handles[hFile];
        g_handles[hFile] = HostHandle();
    }
    bool written = settle(hh);
    free(hh.pending);
    if (hh.lockFd >= 0) close(hh.lockFd);
    return close(hh.fd) == 0 && written ? 0 : HFILE_ERROR;
}
