#pragma once
#include <cstdint>

// One friend or enemy as the relation lists carry it, in messages and in the relation window.
#pragma pack(push, 1)
struct RelationRecord {
    static constexpr int kNameSize = 18;

    char name[kNameSize];
    uint8_t online;  // 0 offline
    uint8_t unused;
    uint16_t shownValues[3];
    uint16_t sortKey;
};
#pragma pack(pop)
static_assert(sizeof(RelationRecord) == 28);
