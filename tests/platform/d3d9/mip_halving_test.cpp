/*
 * Fills sources of seven sizes with pseudo-random bytes, halves each and recomputes every
 * destination byte separately, so the result does not rest on the halving code's own arithmetic.
 */
#include "platform/d3d9/mip_halving.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Halving against the box filter written out with clamped coordinates, for sides even, odd and
// of one texel, between rows padded past their texels (the padding stays as it was).
TEST(MipHalving, EachByteIsTheRoundedMeanOfTheFourTexelsBelow) {
    struct {
        UINT width, height;
    } const sizes[] = {{1, 1}, {1, 5}, {6, 1}, {2, 2}, {5, 3}, {8, 6}, {7, 7}};
    // The xorshift generator below would stay at zero from a zero seed; a fixed one makes a
    // failure repeat.
    uint32_t seed = 88172645u;
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        const size_t pitch = size.width * 4 + 12;
        std::vector<uint8_t> source(pitch * size.height);
        for (uint8_t& byte : source) {
            seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
            byte = static_cast<uint8_t>(seed >> 24);
        }
        const UINT w = std::max(1u, size.width / 2), h = std::max(1u, size.height / 2);
        const size_t dest_pitch = w * 4 + 4;
        std::vector<uint8_t> dest(dest_pitch * h, 0xAB);
        platform::d3d9::HalveTexels32(source.data(), size.width, size.height, pitch, dest.data(), dest_pitch);
        for (UINT y = 0; y < h; ++y) {
            for (UINT x = 0; x < w; ++x) {
                for (UINT c = 0; c < 4; ++c) {
                    UINT sum = 0;
                    // With a width of 5 the destination has 2 columns, reading source columns 0-1
                    // and 2-3, so column 4 goes unused; with a width of 1 both samples clamp to
                    // column 0.
                    for (UINT dy = 0; dy < 2; ++dy)
                        for (UINT dx = 0; dx < 2; ++dx)
                            sum += source[std::min(size.height - 1, 2 * y + dy) * pitch +
                                          std::min(size.width - 1, 2 * x + dx) * 4 + c];
                    // Adding 2 rounds to nearest: a sum of 5 gives 1, a sum of 6 gives 2.
                    EXPECT_EQ(dest[y * dest_pitch + x * 4 + c], (sum + 2) / 4)
                        << x << "," << y << " byte " << c;
                }
            }
            for (size_t pad = w * 4; pad < dest_pitch; ++pad) EXPECT_EQ(dest[y * dest_pitch + pad], 0xAB);
        }
    }
}

}  // namespace
