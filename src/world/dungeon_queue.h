#pragma once
#include <cstdint>
#include <string>

#include "state/seconds_interval.h"

// The dungeon queue as the main player follows it: the state its window shows, the dungeon it
// names, an invitation's text, the players waiting, the fight's score and the countdown of an
// entry offer, an invitation or a reset. The queue messages set it; the queue window shows it,
// and the window's buttons and a lapsed offer end it.
struct DungeonQueue {
    // None, waiting in the queue, entry offered, scores, invitation, reset.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kWaiting = 1;
    static constexpr int32_t kEntryOffered = 2;
    static constexpr int32_t kScores = 3;
    static constexpr int32_t kInvited = 4;
    static constexpr int32_t kReset = 5;

    // The fight's time and counts, by kind (1 a single score, 2 the full one).
    struct Score {
        int32_t seconds = 0;
        int32_t first = 0;
        int32_t kind = 0;
        int32_t second = 0;
        int32_t third = 0;
        int32_t fourth = 0;
    };

    int32_t state = kNone;
    // The dungeon the queue's windows name.
    int32_t regionId = 0;
    // The invitation's text, in the system code page.
    std::string inviteText;
    int32_t waiting = 0;
    Score score;
    SecondsInterval countdown;

    // The countdown of an offer, an invitation or a reset, from now.
    void StartCountdown(int32_t seconds);
    // Whole seconds left of the countdown, 0 to its length; 0 when none was started.
    int32_t SecondsLeft() const;
};
