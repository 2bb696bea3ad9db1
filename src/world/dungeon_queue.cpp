/*
 * Keeps a countdown as its start and length and works out the rest from the calendar clock at each
 * call.
 */
#include "world/dungeon_queue.h"

#include <algorithm>

#include "platform/win/clock.h"

void DungeonQueue::StartCountdown(int32_t seconds) {
    countdown = SecondsInterval{seconds, platform::CalendarTime()};
}

int32_t DungeonQueue::SecondsLeft() const {
    if (countdown.start == 0) return 0;
    const int64_t left = countdown.start + countdown.seconds - platform::CalendarTime();
    // Started at 1000 for 30 seconds, it gives 18 at 1012. A clock set back cannot give more than
    // the length, and a negative length counts as 0.
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::max(countdown.seconds, 0)));
}
