#include "effects/cool_downs.h"

#include <gtest/gtest.h>

namespace {

// Records of one skill and duration begun between two updates end together; one begun after an
// update keeps its own time, and every record counts.
TEST(CoolDownsTest, RecordsBegunTogetherEndTogetherAndEachCounts) {
    CoolDowns coolDowns;
    coolDowns.Add(7, 3);
    coolDowns.Add(8, 3);
    coolDowns.Add(7, 3);
    coolDowns.Add(7, 5);
    EXPECT_EQ(coolDowns.Count(), 4u);
    coolDowns.Update(1.0f);
    coolDowns.Add(7, 3);
    EXPECT_EQ(coolDowns.Count(), 5u);

    coolDowns.Update(2.0f);
    EXPECT_EQ(coolDowns.Count(), 2u) << "both early 7s and the 8 ended";
    EXPECT_TRUE(coolDowns.IsOver(8));
    EXPECT_FALSE(coolDowns.IsOver(7));
    coolDowns.Update(1.0f);
    EXPECT_EQ(coolDowns.Count(), 1u) << "the later 7 of 3 seconds ended";
    EXPECT_FALSE(coolDowns.IsOver(7));
    coolDowns.Update(1.0f);
    EXPECT_EQ(coolDowns.Count(), 0u);
    EXPECT_TRUE(coolDowns.IsOver(7));

    coolDowns.Add(9, 0);
    coolDowns.Add(9, 0);
    EXPECT_FALSE(coolDowns.IsOver(9)) << "until the next update";
    coolDowns.Update(0.0f);
    EXPECT_TRUE(coolDowns.IsOver(9));
    coolDowns.Add(9, 4);
    coolDowns.Add(9, 4);
    coolDowns.Clear();
    EXPECT_EQ(coolDowns.Count(), 0u);
    EXPECT_TRUE(coolDowns.IsOver(9));
    coolDowns.Add(9, 4);
    EXPECT_EQ(coolDowns.Count(), 1u) << "a record after a clear is counted afresh";
}

}  // namespace
