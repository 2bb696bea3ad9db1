#pragma once
#include <cstddef>
#include <cstdint>

#include "data/item_data.h"
#include "platform/net/message_header.h"

// The quest dialogue's and the quest log's requests. Bytes a request does not use stay zero.
#pragma pack(push, 1)
// Takes on the quest (MSG_NPC_ACCEPTQUEST). The server's answer uses the same shape and fills
// what the request leaves empty: the NPCs, the quest block and the reward items.
struct MsgAcceptQuest {
    MessageHeader header;
    uint8_t unused[8];
    int32_t questId;
    uint8_t block[56];
    uint8_t rewards[4 * sizeof(ItemData)];  // four ItemData, always empty
};
// Hands in a finished quest with the chosen reward, -1 for a quest without one
// (MSG_NPC_COMPLETEQUEST).
struct MsgCompleteQuest {
    MessageHeader header;
    uint8_t unused[4];
    int32_t questId;
    int32_t reward;
};
// Asks which quests the player could take (MSG_FindQuest).
struct MsgFindQuest {
    MessageHeader header;
    uint8_t unused[4];
};
#pragma pack(pop)
static_assert(sizeof(MsgAcceptQuest) == 232 && offsetof(MsgAcceptQuest, questId) == 12 &&
              offsetof(MsgAcceptQuest, rewards) == 72);
static_assert(sizeof(MsgCompleteQuest) == 16 && offsetof(MsgCompleteQuest, questId) == 8 &&
              offsetof(MsgCompleteQuest, reward) == 12);
static_assert(sizeof(MsgFindQuest) == 8);
