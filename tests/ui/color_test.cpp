/*
 * Pins how Color turns floats into bytes and bytes back into floats.
 */
#include "ui/color.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorTest, BytesFromFloatsAreTruncatedAndKeepTheirLowEightBits) {
    struct Case {
        float value;
        uint8_t byte;
    };
    // The scale is 255: 0.5 gives 127.5, cut to 127; 1.5 gives 382.5, cut to 382, whose low eight
    // bits are 126; -0.001 gives -0.255, cut to 0.
    for (Case c : {Case{1.0f, 255}, Case{0.5f, 127}, Case{0.999f, 254}, Case{0.0f, 0}, Case{1.5f, 126},
                   Case{-0.001f, 0}}) {
        Color color(c.value, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(color.r, c.byte) << c.value;
        // The float stays as given, even outside 0 to 1.
        EXPECT_FLOAT_EQ(color.fr, c.value);
    }
}

TEST(ColorTest, FromBytesKeepsTheBytesAndDerivesTheFloats) {
    Color color(1.0f, 1.0f, 1.0f, 1.0f);
    color.FromBytes(10, 128, 255, 0);
    EXPECT_EQ(color.r, 10);
    EXPECT_EQ(color.g, 128);
    EXPECT_EQ(color.b, 255);
    EXPECT_EQ(color.a, 0);
    EXPECT_FLOAT_EQ(color.fr, 10 / 255.0f);
    EXPECT_FLOAT_EQ(color.fg, 128 / 255.0f);
    EXPECT_FLOAT_EQ(color.fb, 1.0f);
    EXPECT_FLOAT_EQ(color.fa, 0.0f);
}

}  // namespace
