// A file replaced whole: the new bytes go to a temporary file beside it, which is renamed over
// it, so a reader sees the old file or the new one and never half of either. What the old file
// was to its owner stays: a link keeps pointing at the file it named (its target is replaced),
// and the permissions stay as they were.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "kernel_internal.h"

namespace w16 {

namespace {

// The file a chain of links ends at; "" for a chain that does not end.
std::string linkTarget(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char target[PATH_MAX];
        ssize_t n = readlink(p.c_str(), target, sizeof target - 1);
        if (n <= 0) return p;
        std::string t(target, (size_t)n);
        size_t slash = p.rfind('/');
        p = t[0] == '/' || slash == std::string::npos ? t : p.substr(0, slash + 1) + t;
    }
    return "";
}

}  // namespace

bool replaceHostFile(const std::string& path, const void* bytes, size_t size, bool durable) {
    std::string hostPath = linkTarget(path);
    if (hostPath.empty()) return false;
    size_t slash = hostPath.rfind('/');
    std::string dir = slash == std::string::npos ? "." : hostPath.substr(0, slash);
    std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    std::string tmp = dir + "/." + name + "." + std::to_string(getpid()) + ".tmp";
    // an interrupted write leaves no temporary file behind
    removeAtExit(tmp);
    // Made anew, never through whatever already has its name (a link left there by someone
    // else would send the bytes elsewhere).
    unlink(tmp.c_str());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    bool ok = fd >= 0;
    struct stat old {};
    if (ok && stat(hostPath.c_str(), &old) == 0) ok = fchmod(fd, old.st_mode & 07777) == 0;
    const char* p = (const char*)bytes;
    for (size_t done = 0; ok && done < size;) {
        ssize_t n = write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += (size_t)n;
    }
    if (ok && durable) ok = fsync(fd) == 0;
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (ok) ok = rename(tmp.c_str(), hostPath.c_str()) == 0;
    if (!ok) unlink(tmp.c_str());
    forgetAtExit(tmp);
    return ok;
}

}  // namespace w16
