// Whether another instance of this module runs on the same root: hPrevInstance.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "kernel/kernel.h"
#include "user/core/core_internal.h"

namespace w16user {

// Every running instance holds a shared lock on the module's lock file for its whole life; a
// newcomer that can take it exclusively is the only one. A second lock file serialises the
// test-and-take, so that two programs started at the same moment never both come out first.
HINSTANCE decidePrevInstance() {
    static bool decided = false;
    static HINSTANCE prev = 0;
    if (decided) return prev;
    decided = true;
    const std::string base = w16::runtimeDir() + "/instance-" + w16::moduleName();
    int guard = open((base + ".guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    int alive = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (guard < 0 || alive < 0) {
        if (guard >= 0) close(guard);
        if (alive >= 0) close(alive);
        return prev;
    }
    while (flock(guard, LOCK_EX) != 0) {
    }
    bool first = flock(alive, LOCK_EX | LOCK_NB) == 0;
    // Holding the guard, the exclusive lock can become a shared one without a gap others see.
    flock(alive, LOCK_SH);
    flock(guard, LOCK_UN);
    close(guard);
    // alive stays open: the shared lock goes when the process does.
    prev = first ? 0 : (w16::programInstance() ? w16::programInstance() : (HINSTANCE)1);
    return prev;
}

}  // namespace w16user
