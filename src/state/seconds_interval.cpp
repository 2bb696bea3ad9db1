/*
 * Reads the calendar clock once and counts the exact end second as elapsed.
 */
#include "state/seconds_interval.h"

#include "platform/win/clock.h"

bool IsIntervalElapsed(const SecondsInterval& interval) {
    return platform::CalendarTime() >= interval.start + static_cast<int64_t>(interval.seconds);
}
