// The window system registered once for an in-process test program (the system control classes,
// the menus, the links), as the program entry registers it before WinMain. The rest (desktop,
// instance socket) starts at its first use, on the root the test has made by then.
#include <gtest/gtest.h>

#include <cstdlib>

#include "w16hooks.h"

namespace {

class SystemClasses : public ::testing::Environment {
public:
    void SetUp() override {
        // Tests and the programs they start stay off the desktop's accessibility bus; the
        // tests of the bridge give their programs buses of their own.
        setenv("NO_AT_BRIDGE", "1", 1);
        w16::registerWindowSystem();
    }
};

const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new SystemClasses);

}  // namespace
