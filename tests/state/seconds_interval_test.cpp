/*
 * Checks the moment at which an interval turns elapsed, with a hand-set clock in place of the real
 * one.
 */
#include "state/seconds_interval.h"

#include <gtest/gtest.h>

#include "platform/win/clock.h"

namespace {

TEST(SecondsInterval, IsElapsedFromTheStartPlusItsSecondsOnTheCalendarClock) {
    platform::ManualClock clock;
    platform::SetClockSource(&clock);
    struct Case {
        int32_t seconds;
        int64_t start;
        // Milliseconds, unlike the two fields above: start 10 plus 3 seconds elapses exactly at
        // 13000, not at 12999.
        uint64_t nowMs;
        bool elapsed;
    } cases[] = {
        {3, 10, 12999, false},
        {3, 10, 13000, true},
        {15, 100, 114000, false},
        {15, 100, 115000, true},
        // A negative interval counts back from the start.
        {-1, 10, 9000, true},
        {0, 5000000000, 5000000000000, true},
    };
    for (const Case& c : cases) {
        clock.Set(c.nowMs);
        EXPECT_EQ(IsIntervalElapsed(SecondsInterval{c.seconds, c.start}), c.elapsed)
            << c.seconds << " " << c.nowMs;
    }
    // The clock is a local, so the source must stop pointing to it here.
    platform::SetClockSource(nullptr);
}

}  // namespace
