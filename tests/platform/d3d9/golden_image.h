#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace testsupport {

// Pixels of a render target as 0xAARRGGBB words, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Image ReadRenderTarget(IDirect3DDevice9* device);

// Compares with tests/platform/d3d9/golden/<name>.png, each channel within tolerance (alpha not
// compared: the window keeps none). A missing reference fails. With CLIENT_UPDATE_GOLDEN=1 the
// reference is written instead.
::testing::AssertionResult MatchesGolden(const std::string& name, const Image& image, int tolerance = 3);

}  // namespace testsupport
