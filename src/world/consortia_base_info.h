#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/net/message_header.h"
#include "world/consortia.h"

// The guild's base information and the altar table as this client and its peer lay them out:
// the server's own placement of these values is not known, so the fields follow the guild
// record's order, each at a fixed offset. Texts are in the system code page, zero-terminated in
// their fields.

// The buildings one message carries at most. The guild data file describes a handful of
// buildings; sixteen leaves room for more while keeping the message small and the count a
// server can claim bounded.
constexpr int32_t kMaxGuildBuildings = 16;

#pragma pack(push, 1)
struct GuildBuilding {
    int32_t buildingId;
    int32_t value;  // the building's level, or the player's offerings in the altar table
};
// MSG_CONSORTIA_BASE_INFO: the main player's guild values and its buildings.
struct MsgConsortiaBaseInfo {
    MessageHeader header;
    char guildName[Consortia::kNameSize];
    // The proclamation messages' width: 127 characters and the terminator.
    char proclamation[128];
    int32_t funds;
    int32_t bijou;
    uint8_t level;
    uint8_t unused[3];
    int32_t values[2];
    int32_t memberLimit;
    int32_t fundsLimit;
    int32_t bijouLimit;
    int32_t altarLimit;  // the most buildings the guild may have
    int32_t altarValue;
    float worshipBonus;  // added to every player's share of a building's worship effects
    int32_t buildingCount;
    GuildBuilding buildings[kMaxGuildBuildings];
};
// MSG_ALTAR_INFO: the main player's offerings by building; `count` pairs follow the count, the
// message ending after the last.
struct MsgAltarInfoHead {
    MessageHeader header;
    int32_t count;
};
#pragma pack(pop)
static_assert(sizeof(GuildBuilding) == 8);
static_assert(sizeof(MsgConsortiaBaseInfo) == 372 && offsetof(MsgConsortiaBaseInfo, proclamation) == 68 &&
              offsetof(MsgConsortiaBaseInfo, funds) == 196 && offsetof(MsgConsortiaBaseInfo, level) == 204 &&
              offsetof(MsgConsortiaBaseInfo, values) == 208 &&
              offsetof(MsgConsortiaBaseInfo, memberLimit) == 216 &&
              offsetof(MsgConsortiaBaseInfo, worshipBonus) == 236 &&
              offsetof(MsgConsortiaBaseInfo, buildingCount) == 240 &&
              offsetof(MsgConsortiaBaseInfo, buildings) == 244);
static_assert(sizeof(MsgAltarInfoHead) == 8);
