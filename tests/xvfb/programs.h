// The programs' folders on the test's own root, laid out as a person installs them.
#pragma once

#include <filesystem>
#include <string>

#include "../e2e/brindle_support.h"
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

// The installation disk of the build copied to C:\SETUP, as a person copies a floppy; a file
// taken from the copy is the fault of a damaged floppy.
struct SetupDisk {
    std::string root, folder, work;
    SetupDisk() {
        namespace fs = std::filesystem;
        root = w16test::freshRoot();
        folder = w16test::driveC() + "/SETUP";
        work = root + "/work";
        fs::create_directories(folder);
        fs::create_directories(work);
        if (fs::exists(bre2e::diskFolder() + "/setup.ini"))
            fs::copy(bre2e::diskFolder(), folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    bool made() const { return std::filesystem::exists(folder + "/setup.ini"); }
    // What the bar counts for the whole run from this disk, and before the entry named so.
    uint64_t countBefore(const std::string& onDisk = "") const {
        uint64_t done = 0;
        for (const bre2e::DiskEntry& e : bre2e::diskEntries()) {
            if (e.onDisk == onDisk) break;
            done += bre2e::progressCountOf(folder, e);
        }
        return done;
    }
};

}  // namespace xvfbtest
