// The window system registered once for an in-process test program (the system control classes,
// the menus, the links), as the program entry registers it before WinMain. The rest (desktop,
// instance socket) starts at its first use, on the root the test has made by then.
#include <gtest/gtest.h>

#include "w16hooks.h"

namespace {

class SystemClasses : public ::testing::Environment {
public:
    void SetUp() override { w16::registerWindowSystem(); }
};

const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new SystemClasses);

}  // namespace
