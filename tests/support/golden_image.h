#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/render_target_pixels.h"

namespace testsupport {

// The pixels of a render target read back from the device as 0xAARRGGBB words, top row first.
using Image = platform::d3d9::RenderTargetPixels;

// The current render target of the device, read as the client reads it; empty when it can't be
// read.
inline Image ReadRenderTarget(IDirect3DDevice9* device) { return platform::d3d9::ReadRenderTarget(device); }

// Compares with the reference PNG tests/<relative>, each colour channel within tolerance (alpha
// is not compared: the window keeps none). A missing reference fails; a differing image is
// written beside the temporary folder to be looked at. With CLIENT_UPDATE_GOLDEN=1 the
// reference is written instead.
::testing::AssertionResult MatchesGolden(const std::string& relative, const Image& image, int tolerance = 3);

// The reference PNG tests/<relative> as an image; empty when it can't be read.
Image ReadGolden(const std::string& relative);

}  // namespace testsupport
