#pragma once
#include <gtest/gtest.h>

#include <filesystem>

namespace testsupport {

// The folder of real files that nobody here wrote, read in place: ../shared/testdata beside the
// project, or wherever CLIENT_TESTDATA_DIR (in the environment, else as set for CMake) says.
std::filesystem::path TestdataDir();

// Success when that folder is there; else a failure whose one line names it. A test that reads
// the folder starts with ASSERT_TRUE(testsupport::TestdataFound()), so that a machine without
// it fails there instead of skipping or failing later on empty files.
::testing::AssertionResult TestdataFound();

}  // namespace testsupport
