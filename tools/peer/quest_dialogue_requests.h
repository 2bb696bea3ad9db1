#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "peer/byte_reader.h"

// The strict readers of the quest dialogue's and the quest log's requests. Each answers null,
// with `fault` saying why, for a request that breaks its layout: a wrong length or size field,
// another type, a byte the request leaves unused that is not zero, a value out of its range.
namespace peer {

inline constexpr uint16_t kMsgFindQuest = 10079;

// MSG_NPC_QUESTVIEW, 12 bytes: the quest at 8.
std::optional<int32_t> ReadQuestViewRequest(const ByteReader& request, std::string* fault);
// MSG_NPC_ACCEPTQUEST, 232 bytes: the quest at 12 and four empty reward items from 72.
std::optional<int32_t> ReadAcceptQuestRequest(const ByteReader& request, std::string* fault);

struct QuestHandIn {
    int32_t quest = 0;
    int32_t reward = -1;  // 0 to 3, or -1 for a quest without a reward
};
// MSG_NPC_COMPLETEQUEST, 16 bytes: the quest at 8, the chosen reward at 12.
std::optional<QuestHandIn> ReadCompleteQuestRequest(const ByteReader& request, std::string* fault);
// MSG_NPCCANCELQUEST, 20 bytes: the quest at 12.
std::optional<int32_t> ReadCancelQuestRequest(const ByteReader& request, std::string* fault);
// MSG_FindQuest, 8 bytes: nothing but the header.
bool ReadFindQuestRequest(const ByteReader& request, std::string* fault);

}  // namespace peer
