/*
 * Drives the platform clocks from a hand-set source to check exact values, then checks the real
 * source only for order and sign.
 */
#include "platform/win/clock.h"

#include <gtest/gtest.h>

namespace {

class ClockTest : public ::testing::Test {
protected:
    platform::ManualClock manual;
    // The installed source is a fixture member, so it is removed before the fixture goes.
    void TearDown() override { platform::SetClockSource(nullptr); }
};

TEST_F(ClockTest, MillisecondClocksWrapAt32Bits) {
    platform::SetClockSource(&manual);
    manual.Set(0xFFFFFFF0ull);
    EXPECT_EQ(platform::timeGetTime(), 0xFFFFFFF0u);
    uint32_t start = platform::GetTickCount();
    manual.Advance(0x20);
    // 0xFFFFFFF0 + 0x20 = 0x100000010, whose low 32 bits are 0x10.
    EXPECT_EQ(platform::timeGetTime(), 0x10u);
    // Differences taken in 32 bits stay right across the wrap, as callers rely on.
    EXPECT_EQ(platform::GetTickCount() - start, 0x20u);
}

TEST_F(ClockTest, WinClockCountsFromWhenTheSourceWasInstalled) {
    manual.Set(5000);
    platform::SetClockSource(&manual);
    manual.Advance(250);
    EXPECT_EQ(platform::WinClock(), 5250);
}

TEST_F(ClockTest, SystemClockNeverGoesBackwards) {
    uint32_t a = platform::timeGetTime();
    uint32_t b = platform::timeGetTime();
    // Unsigned, so a backward step would wrap to a huge difference and fail.
    EXPECT_LE(b - a, 1000u);
    EXPECT_GE(platform::WinClock(), 0);
    EXPECT_GT(platform::QueryPerformanceFrequency(), 0);
    int64_t first = platform::QueryPerformanceCounter();
    int64_t second = platform::QueryPerformanceCounter();
    EXPECT_LE(first, second);
}

}  // namespace
