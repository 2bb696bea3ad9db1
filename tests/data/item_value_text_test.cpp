/*
 * Checks that seconds are cut to whole ones before they become milliseconds, that NaN gives 0, and
 * that huge values stop at 2147483 whole seconds.
 */
#include "data/item_value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ItemValueTextTest, ATablesSecondsBecomeMillisecondsTheIntRangeHolds) {
    const struct {
        double seconds;
        int32_t ms;
    } cases[] = {
        {1.9, 1000},       {0.7, 0},           {-1.5, -1000},
        {std::nan(""), 0}, {1e30, 2147483000}, {-std::numeric_limits<double>::infinity(), -2147483000},
    };
    for (const auto& c : cases) EXPECT_EQ(itemtext::WholeSecondsInMs(c.seconds), c.ms) << c.seconds;
}

}  // namespace
