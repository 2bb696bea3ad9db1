/*
 * Checks on CLevelExp that a window singleton is made at first use, keeps its values between
 * calls, can be released twice, and starts again from zero when next asked for.
 */
#include "windows/window_singleton.h"

#include <gtest/gtest.h>

#include "windows/level_exp.h"

namespace {

TEST(WindowSingletonTest, AWindowReleasedWithTheGameScreenComesBackFresh) {
    EXPECT_FALSE(CLevelExp::HasInstance());
    CLevelExp::GetInstance()->SetExp(120, 400);
    EXPECT_TRUE(CLevelExp::HasInstance());
    EXPECT_EQ(CLevelExp::GetInstance()->GetNextExp(), 400u);

    CLevelExp::DestroyInstance();
    EXPECT_FALSE(CLevelExp::HasInstance());
    CLevelExp::DestroyInstance();  // a second release finds nothing to delete
    EXPECT_EQ(CLevelExp::GetInstance()->GetExp(), 0u);
    CLevelExp::DestroyInstance();
}

}  // namespace
