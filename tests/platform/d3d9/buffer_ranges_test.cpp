#include <gtest/gtest.h>

#include "platform/d3d9/gl/gl_buffer_arena.h"

namespace {

using platform::d3d9::gl::RangeAllocator;

// Ranges start at multiples of the alignment asked for, in the first free space that holds them.
TEST(RangeAllocatorTest, RangesStartAtTheirAlignment) {
    RangeAllocator ranges(1000);
    const struct {
        size_t size, alignment, expected;
    } cases[] = {{10, 4, 0}, {7, 20, 20}, {3, 1, 10}, {24, 36, 36}, {1, 0, 13}};
    for (const auto& c : cases) {
        size_t offset = ~size_t(0);
        ASSERT_TRUE(ranges.Allocate(c.size, c.alignment, &offset)) << c.size << " at " << c.alignment;
        EXPECT_EQ(offset, c.expected) << c.size << " at " << c.alignment;
    }
}

// Given-back ranges merge with their free neighbours: the whole span is one range again.
TEST(RangeAllocatorTest, FreedRangesMergeIntoTheWholeSpan) {
    RangeAllocator ranges(96);
    size_t a = 0, b = 0, c = 0, none = 0;
    ASSERT_TRUE(ranges.Allocate(32, 1, &a));
    ASSERT_TRUE(ranges.Allocate(32, 1, &b));
    ASSERT_TRUE(ranges.Allocate(32, 1, &c));
    EXPECT_FALSE(ranges.Allocate(1, 1, &none)) << "full";
    // Freed out of order: the middle one last joins both neighbours.
    ranges.Free(a, 32);
    ranges.Free(c, 32);
    EXPECT_FALSE(ranges.Allocate(64, 1, &none)) << "two apart";
    EXPECT_FALSE(ranges.Empty());
    ranges.Free(b, 32);
    EXPECT_TRUE(ranges.Empty());
    size_t whole = 1;
    ASSERT_TRUE(ranges.Allocate(96, 1, &whole));
    EXPECT_EQ(whole, 0u);
}

// A range that fits only past an alignment gap is found further on; the gap stays free.
TEST(RangeAllocatorTest, TheGapBeforeAnAlignedRangeStaysFree) {
    RangeAllocator ranges(64);
    size_t first = 0, aligned = 0, gap = 0;
    ASSERT_TRUE(ranges.Allocate(5, 1, &first));
    ASSERT_TRUE(ranges.Allocate(16, 16, &aligned));
    EXPECT_EQ(aligned, 16u);
    ASSERT_TRUE(ranges.Allocate(11, 1, &gap));
    EXPECT_EQ(gap, 5u);
    size_t tooBig = 0;
    EXPECT_FALSE(ranges.Allocate(40, 8, &tooBig));
}

}  // namespace
