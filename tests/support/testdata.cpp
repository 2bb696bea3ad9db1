/*
 * Finds the shared test data folder, from the environment first and from the built-in default
 * otherwise, and turns its absence into a failure that names the path.
 */
#include "support/testdata.h"

#include <cstdlib>

namespace testsupport {

std::filesystem::path TestdataDir() {
    const char* value = std::getenv("CLIENT_TESTDATA_DIR");
    return value != nullptr ? std::filesystem::path(value)
                            : std::filesystem::path(CLIENT_TESTDATA_DIR_DEFAULT);
}

::testing::AssertionResult TestdataFound() {
    const std::filesystem::path dir = TestdataDir();
    // A plain file at that path counts as missing too.
    if (std::filesystem::is_directory(dir)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the shared test data folder " << dir.string()
                                         << " is missing (CLIENT_TESTDATA_DIR names where it is)";
}

}  // namespace testsupport
