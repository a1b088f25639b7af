// A tmpfs of 1 MiB mounted in the test's drive C for as long as the object lives: a real file
// system that fills up. Mounting needs root; without it (or when the mount fails) mounted() is
// false and why() says why, for the test to skip.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "testroot.h"

namespace w16test {

class SmallDisk {
public:
    SmallDisk() {
        if (geteuid() != 0) {
            why_ = "mounting a tmpfs needs root";
            return;
        }
        folder_ = driveC() + "/small";
        std::filesystem::create_directories(folder_);
        if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=1m") != 0) {
            why_ = std::string("mount: ") + strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& folder() const { return folder_; }   // host path; C:\SMALL

private:
    std::string folder_, why_;
    bool mounted_ = false;
};

}  // namespace w16test
