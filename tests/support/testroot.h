// Every test runs on a platform root folder of its own, made fresh in a temporary folder.
#pragma once

#include <string>

namespace w16test {

// Makes a new empty root, points W16_ROOT at it and starts the platform on it. Returns the
// root's host path. Call once per test process (each test runs in its own process).
std::string freshRoot();

// Host path of drive C of the current root.
std::string driveC();

// Writes bytes to a host file, making its folders.
void writeFile(const std::string& hostPath, const std::string& bytes);
std::string readFile(const std::string& hostPath);

}  // namespace w16test
