#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// A player's money or bijou after a change the server's amounts decide: held to what an int32
// carries, so that a hostile price or offer cannot wrap a purse around.
inline int32_t ChangedPurse(int32_t purse, int64_t change) {
    const int64_t sum = static_cast<int64_t>(purse) + change;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
