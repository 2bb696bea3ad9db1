#pragma once
#include <cstdint>

// A span of seconds of the C calendar clock from a stored start: the login throttle and the
// login wait's time-out.
struct SecondsInterval {
    int32_t seconds = 0;
    int64_t start = 0;
};

// Whether now >= start + seconds (64-bit, the seconds sign-extended).
bool IsIntervalElapsed(const SecondsInterval& interval);
