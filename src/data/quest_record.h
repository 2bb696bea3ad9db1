#pragma once
#include <cstdint>
#include <vector>

#include "data/item_data.h"

struct ExplorerPoint;

// The player's state of one quest, filled by the game server's quest messages during play.
struct QuestRecord {
    static constexpr int kObjectives = 4;
    static constexpr int kRewardItems = 4;

    // An item or monster objective: its text key and how many are asked for.
    struct Objective {
        uint16_t key = 0;
        uint16_t count = 0;
    };

    uint8_t offered = 0;  // 1 while an NPC offers the quest
    uint8_t known = 0;    // not 0 once the quest's data have arrived
    int32_t questId = -1;
    // What the server sends with the offer.
    int32_t details[2] = {};
    int32_t rewardValues[4] = {};  // the third is the money, the fourth the bijou
    Objective itemObjectives[kObjectives];
    Objective monsterObjectives[kObjectives];
    ItemData rewardItems[kRewardItems];  // choices on completion; item id -1 is no reward
    // Copied from the quest's info when the player accepts it; not owned.
    std::vector<ExplorerPoint*> explorerPoints;

    // Back to "nothing offered, nothing known"; the explorer list is left as it is.
    void Reset();
};
