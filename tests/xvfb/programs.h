// The programs' folders on the test's own root, laid out as a person installs them.
#pragma once

#include <filesystem>
#include <string>

#include "../e2e/tarvolex_support.h"
#include "testroot.h"
#include "windows.h"

namespace xvfbtest {

// tarvolex with its sample data in C:\DICT, the panel placed clear of the table's first rows.
struct Dictionary {
    std::string root, folder, work;
    Dictionary() {
        root = w16test::freshRoot();
        folder = w16test::driveC() + "/DICT";
        work = root + "/work";
        namespace fs = std::filesystem;
        fs::create_directories(folder);
        fs::create_directories(work);
        for (const auto& entry : fs::directory_iterator(W16_BIN_DIR)) {
            std::string name = entry.path().filename().string();
            if (name == "tarvolex" || name == "index.txt" || entry.path().extension() == ".tvl")
                fs::copy_file(entry.path(), folder + "/" + name, fs::copy_options::overwrite_existing);
        }
        tve2e::placePanel(330, 360, 300, 110);
    }
};

// brindle's installation disk as the build made it, copied into C:\SETUP; made is false when
// the build has no disk.
struct SetupDisk {
    std::string root, folder;
    bool made = false;
    SetupDisk() {
        namespace fs = std::filesystem;
        root = w16test::freshRoot();
        folder = w16test::driveC() + "/SETUP";
        std::string disk = std::string(W16_BUILD_DIR) + "/disk";
        if (!fs::exists(disk + "/setup.ini")) return;
        fs::create_directories(folder);
        fs::copy(disk, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        made = true;
    }
};

}  // namespace xvfbtest
