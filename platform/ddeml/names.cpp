// Finding servers: the socket files that server instances publish in the runtime folder, with
// those of ended processes removed.
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ddeml/ddeml_internal.h"
#include "kernel/big5.h"
#include "kernel/kernel.h"

namespace w16dde {

namespace {
constexpr size_t kMaxEncoded = 40;   // keeps socket paths well inside their limit
}

// Servers build their socket names with this function and clients search with it, so both sides
// must get the same result. "My App" becomes "MY%20APP"; a dash is escaped too, which leaves bare
// dashes free to separate the parts of the file name.
std::string encodedService(const std::string& service) {
    std::string out, name = w16::dosUpper(service);
    for (size_t i = 0; i < name.size() && out.size() < kMaxEncoded;) {
        size_t length = w16::big5CharLength(&name[i], name.size() - i);
        for (size_t k = 0; k < length; ++k) {
            unsigned char c = (unsigned char)name[i + k];
            bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            // The second byte of a Big5 character can look like a plain letter, so both bytes of a
            // pair are escaped: A4 41 gives %A4%41.
            if (plain && length == 1) {
                out += (char)c;
            } else {
                char hex[4];
                snprintf(hex, sizeof hex, "%%%02X", c);
                out += hex;
            }
        }
        i += length;
    }
    // The loop may overshoot: 39 plain characters and a space make 42, cut here to 40. Long names
    // can therefore share a prefix, which the server settles by comparing the full name on
    // connect.
    return out.substr(0, kMaxEncoded);
}

std::vector<std::string> serverSockets(const std::string& service) {
    std::vector<std::string> out;
    const std::string& dir = w16::runtimeDir();
    // The closing dash keeps a search for MAIL from matching MAILBOX. An empty service matches the
    // sockets of all services.
    std::string prefix = service.empty() ? "dde-" : "dde-" + encodedService(service) + "-";
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    std::vector<std::pair<long, std::string>> found;   // pid, path
    while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        const std::string suffix = ".sock";
        // Requiring the suffix at the very end also passes over the ".sock.new" names that
        // registerService uses before a socket listens.
        if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // ...-<pid>-<instance>.sock
        std::string stem = name.substr(0, name.size() - suffix.size());
        // Parsed from the right: in "dde-MAIL-120-3" the last dash precedes instance 3 and the one
        // before it precedes pid 120.
        size_t instDash = stem.rfind('-');
        if (instDash == std::string::npos || instDash == 0) continue;
        size_t pidDash = stem.rfind('-', instDash - 1);
        if (pidDash == std::string::npos || pidDash + 1 >= instDash) continue;
        // The dash before the pid must lie beyond the "dde-" prefix; in "dde-120-3" it is at 3, so
        // there is no service part.
        if (service.empty() && pidDash < 4) continue;
        long pid = strtol(stem.c_str() + pidDash + 1, nullptr, 10);
        std::string path = dir + "/" + name;
        // Signal 0 only tests whether the process exists, and a failure other than ESRCH, such as
        // lacking permission, still means it does. Values of 0 or less are caught first because
        // kill would take them for process groups.
        if (pid <= 0 || (kill((pid_t)pid, 0) != 0 && errno == ESRCH)) {
            unlink(path.c_str());   // its process has ended
            continue;
        }
        found.push_back({pid, path});
    }
    closedir(d);
    // This process's own servers first, then the others in a steady order.
    const long self = getpid();
    // readdir gives no fixed order, so the paths decide among the other processes' sockets.
    std::sort(found.begin(), found.end(), [self](const auto& a, const auto& b) {
        if ((a.first == self) != (b.first == self)) return a.first == self;
        return a.second < b.second;
    });
    for (auto& f : found) out.push_back(f.second);
    return out;
}

}  // namespace w16dde
