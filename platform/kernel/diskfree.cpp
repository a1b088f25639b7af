// Free space of a drive, in 64 bits: the host's own figure (statvfs), or the size the drive map
// gives the drive.
#include <sys/statvfs.h>

#include <climits>

#include "dosrt.h"
#include "kernel_internal.h"

namespace {

char driveLetter(unsigned drive) {
    if (drive == 0) return w16::currentDriveLetter();
    if (drive > 26) return 0;
    return (char)('A' + drive - 1);
}

bool driveSpace(unsigned drive, unsigned long long& freeBytes, unsigned long long& totalBytes) {
    char letter = driveLetter(drive);
    if (!letter) return false;
    std::string root = w16::driveHostRoot(letter);
    if (root.empty()) return false;
    struct statvfs sv;
    bool host = statvfs(root.c_str(), &sv) == 0;
    long long kib;
    if (w16::driveMappedFreeKiB(letter, kib)) {
        freeBytes = kib > 0 ? (unsigned long long)kib * 1024ull : 0;
        totalBytes = host ? (unsigned long long)sv.f_blocks * sv.f_frsize : freeBytes;
        if (totalBytes < freeBytes) totalBytes = freeBytes;
        return true;
    }
    if (!host) return false;
    freeBytes = (unsigned long long)sv.f_bavail * sv.f_frsize;
    totalBytes = (unsigned long long)sv.f_blocks * sv.f_frsize;
    return true;
}

}  // namespace

long long dos_freebytes(unsigned drive) {
    unsigned long long freeBytes, totalBytes;
    if (!driveSpace(drive, freeBytes, totalBytes)) return -1;
    return freeBytes > (unsigned long long)LLONG_MAX ? LLONG_MAX : (long long)freeBytes;
}

unsigned _dos_getdiskfree(unsigned drive, diskfree_t* out) {
    unsigned long long freeBytes, totalBytes;
    if (!out || !driveSpace(drive, freeBytes, totalBytes)) return 15;   // invalid drive
    // The free figure is the one that must come out right: clusters grow only until the free
    // count fits its field, so the product is the byte count wherever the sizes divide evenly.
    // The total is only clamped.
    unsigned long long sector = freeBytes % 512 ? 1 : 512;
    unsigned long long perCluster = 1;
    while ((freeBytes / sector) / perCluster > UINT_MAX && perCluster < (1ull << 31))
        perCluster *= 2;
    unsigned long long avail = freeBytes / sector / perCluster;
    unsigned long long total = totalBytes / sector / perCluster;
    if (total < avail) total = avail;
    out->bytes_per_sector = (unsigned)sector;
    out->sectors_per_cluster = (unsigned)perCluster;
    out->avail_clusters = avail > UINT_MAX ? UINT_MAX : (unsigned)avail;
    out->total_clusters = total > UINT_MAX ? UINT_MAX : (unsigned)total;
    return 0;
}
