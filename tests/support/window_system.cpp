// The system control classes registered once for an in-process test program, as the program
// entry registers them before WinMain. The rest of the window system (desktop, instance socket)
// starts at its first use, on the root the test has made by then.
#include <gtest/gtest.h>

#include "controls/controls.h"

namespace {

class SystemClasses : public ::testing::Environment {
public:
    void SetUp() override { w16controls::registerSystemClasses(); }
};

const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new SystemClasses);

}  // namespace
