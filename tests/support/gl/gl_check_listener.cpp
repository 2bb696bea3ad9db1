#include <gtest/gtest.h>

#include "platform/d3d9/device/device_control.h"

namespace {

// Every test of a program that opens GL contexts runs with the gl backend's checks on and fails
// when it leaves a GL error or a state cache that disagrees with OpenGL. Failures added here
// still belong to the test: its end is reported after this listener has run.
class GlCheckListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        platform::d3d9::SetGlChecks(true);
        platform::d3d9::GlChecks() = {};
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        const platform::d3d9::GlCheckResults& found = platform::d3d9::GlChecks();
        EXPECT_EQ(found.errors, 0u) << "GL errors; the latest: " << found.last;
        EXPECT_EQ(found.cacheMismatches, 0u) << "state cache differs from OpenGL; the latest: " << found.last;
    }
};

const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new GlCheckListener);
    return true;
}();

}  // namespace
