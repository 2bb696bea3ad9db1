#pragma once
#include <cstdint>
#include <vector>

struct ExplorerPoint;
struct QuestRecord;

// One quest of the main player's quest list: the quest's shared record and the player's
// progress in it.
struct QuestEntry {
    static constexpr int kCounters = 8;
    // Counters 0 to 3 count the four kill targets, 4 to 7 the four use targets.
    static constexpr int kUseCounters = 4;

    QuestRecord* record = nullptr;  // owned by QuestManager
    int32_t state = 0;              // 4 in progress, 3 complete, 5 failed, 2 rewarded
    int32_t secondValue = 0;
    int32_t reserved = 0;
    uint16_t counters[kCounters] = {};  // 0 to 3 kills, 4 to 7 uses
    std::vector<ExplorerPoint*> explorerPoints;
};

// The first of the record's four kill targets (`use` false) or use targets (`use` true) equal to
// `targetId`, or -1 when none is.
int QuestTargetIndex(const QuestRecord& record, int32_t targetId, bool use);
