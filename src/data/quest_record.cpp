/*
 * Clears a quest's state in place but leaves questId as well as the explorer list, so
 * QuestManager::Init sets the id itself.
 */
#include "data/quest_record.h"

#include <cstring>

void QuestRecord::Reset() {
    offered = 0;
    known = 0;
    std::memset(details, 0, sizeof details);
    std::memset(rewardValues, 0, sizeof rewardValues);
    for (Objective& objective : itemObjectives) objective = Objective{};
    for (Objective& objective : monsterObjectives) objective = Objective{};
    std::memset(static_cast<void*>(rewardItems), 0, sizeof rewardItems);
}
