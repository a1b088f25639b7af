// The system control classes registered once for an in-process test program, as the program
// entry registers them before WinMain. The rest of the window system (desktop, instance socket)
// starts at its first use, on the root the test has made by then.
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/controls.h"

namespace {

class SystemClasses : public ::testing::Environment {
public:
    void SetUp() override {
        // Tests and the programs they start stay off the desktop's accessibility bus; the
        // tests of the bridge give their programs buses of their own.
        setenv("NO_AT_BRIDGE", "1", 1);
        w16controls::registerSystemClasses();
    }
};

const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new SystemClasses);

}  // namespace
