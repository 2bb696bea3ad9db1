#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace enginetest {

// A picture read back from the device: width * height pixels of four bytes in B, G, R, A order,
// top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

// Compares the picture with the reference PNG tests/<relative> (colour channels only, each
// within `tolerance`). A missing or different reference fails with a message; the picture is
// then written as <name>.actual.png into <temp>/client-test-pictures so it can be looked at, and
// with CLIENT_UPDATE_GOLDEN=1 set it becomes the new reference.
::testing::AssertionResult MatchesGolden(const Picture& picture, const std::string& relative, int tolerance);

}  // namespace enginetest
