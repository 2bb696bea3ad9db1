/*
 * Checks the static lookups that turn engine format codes, usage bits and lock bits into their
 * Direct3D 9 values, and usage bits back again.
 */
#include "v3d/d3d9/d3d9_tools.h"

#include <gtest/gtest.h>

namespace {

using v3d::D3D9Tools;

TEST(D3D9Tools, PixelFormatCodesAndTheCodesStandingInForMissingOnes) {
    // Columns are the code asked for, the code used in its place and that code's format: 7 is
    // replaced by 6, which maps to R5G6B5.
    const std::tuple<uint32_t, uint32_t, D3DFORMAT> cases[] = {
        {12, 12, D3DFMT_A8R8G8B8}, {7, 6, D3DFMT_R5G6B5},          {11, 10, D3DFMT_R8G8B8},
        {14, 12, D3DFMT_A8R8G8B8}, {22, 23, D3DFMT_A16B16G16R16F}, {24, 25, D3DFMT_A32B32G32R32F},
        {0, 12, D3DFMT_A8R8G8B8},  {28, 12, D3DFMT_A8R8G8B8},      {29, 12, D3DFMT_A8R8G8B8},
        {34, 12, D3DFMT_A8R8G8B8}, {17, 17, D3DFMT_DXT1},          {33, 33, D3DFMT_R32F},
    };
    for (auto [code, closest, format] : cases) {
        EXPECT_EQ(D3D9Tools::closest_supported_format(code), closest) << code;
        EXPECT_EQ(D3D9Tools::to_d3d_format(closest), format) << code;
    }
    // Code 7 has no format of its own, so callers must pass it through closest_supported_format
    // first.
    EXPECT_EQ(D3D9Tools::to_d3d_format(7), D3DFMT_UNKNOWN);
}

TEST(D3D9Tools, UsageAndLockBitsKeepOnlyWhatTheDeviceKnows) {
    EXPECT_EQ(
        D3D9Tools::to_d3d_usage(v3d::BBUSAGE_DYNAMIC | v3d::BBUSAGE_WRITEONLY | v3d::BBUSAGE_DISCARDABLE),
        D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
    // The render target bit has no engine counterpart in the result and is dropped.
    EXPECT_EQ(D3D9Tools::from_d3d_usage(D3DUSAGE_DYNAMIC | D3DUSAGE_RENDERTARGET), v3d::BBUSAGE_DYNAMIC);
    EXPECT_EQ(D3D9Tools::to_d3d_lock_options(v3d::BBLOCK_DISCARD | v3d::BBLOCK_READONLY | 1 | 16),
              D3DLOCK_DISCARD | D3DLOCK_READONLY);
    EXPECT_EQ(D3D9Tools::to_d3d_lock_options(v3d::BBLOCK_NOOVERWRITE), D3DLOCK_NOOVERWRITE);
}

}  // namespace
