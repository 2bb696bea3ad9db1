/*
 * Checks the quest dialogue's and quest log's requests byte for byte before taking a value from
 * them. Each reader runs a chain: Framed settles the length, size field and type, Zero covers
 * bytes the layout leaves unused, and QuestId bounds the number where there is one. The chain
 * stops at its first failure, so `fault` gets one reason, and the fixed offsets are read only from
 * a request of the full length.
 */
#include "peer/quest_dialogue_requests.h"

#include "peer/npc_quest_messages.h"

namespace peer {

namespace {

// The layout's frame: the length, the size field and the type; the message's name for `fault`.
bool Framed(const ByteReader& request, const char* name, size_t size, uint16_t type, std::string* fault) {
    std::string why;
    // The length is tested before the two header fields, so a request of the wrong length is
    // refused without reading them.
    if (request.Size() != size)
        why = std::string(name) + " is " + std::to_string(request.Size()) + " bytes, not " +
              std::to_string(size);
    else if (request.SizeField() != size)
        why = std::string(name) + "'s size field is not " + std::to_string(size);
    else if (request.Type() != type)
        why = std::string("not ") + name;
    if (why.empty()) return true;
    if (fault != nullptr) *fault = why;
    return false;
}

// The range is half-open: 4 to 8 means bytes 4, 5, 6 and 7. It must lie inside the length that
// Framed has settled, and the fault names the first offending byte.
bool Zero(const ByteReader& request, const char* name, size_t from, size_t to, std::string* fault) {
    for (size_t at = from; at < to; ++at) {
        if (request.U8(at) == 0) continue;
        if (fault != nullptr) *fault = std::string(name) + ": byte " + std::to_string(at) + " is not zero";
        return false;
    }
    return true;
}

bool Refuse(const std::string& why, std::string* fault) {
    if (fault != nullptr) *fault = why;
    return false;
}

// Zero is a valid quest number: 0 and 1999 pass, -1 and 2000 do not.
bool QuestId(int32_t quest, const char* name, std::string* fault) {
    if (quest >= 0 && quest < 2000) return true;
    return Refuse(std::string(name) + ": quest " + std::to_string(quest) + " is outside 0 to 1999", fault);
}

// An empty reward item: item id and the five appends -1, everything else 0.
bool EmptyItem(const ByteReader& request, size_t at, std::string* fault) {
    const char* name = "MSG_NPC_ACCEPTQUEST";
    if (request.I32(at) != -1) return Refuse(std::string(name) + ": a reward item is not empty", fault);
    if (!Zero(request, name, at + 4, at + 8, fault)) return false;
    // The appends take four bytes each from offset 8 of the 40-byte item, so the last starts at 24
    // and the zero tail begins at 28.
    for (size_t append = 0; append < 5; ++append)
        if (request.I32(at + 8 + 4 * append) != -1)
            return Refuse(std::string(name) + ": a reward item's append is not -1", fault);
    return Zero(request, name, at + 28, at + 40, fault);
}

}  // namespace

std::optional<int32_t> ReadQuestViewRequest(const ByteReader& request, std::string* fault) {
    const char* name = "MSG_NPC_QUESTVIEW";
    // A failure returns null and not false, because false would convert to an optional holding 0,
    // which is a valid quest.
    if (!Framed(request, name, 12, kMsgNpcQuestView, fault) || !Zero(request, name, 4, 8, fault) ||
        !QuestId(request.I32(8), name, fault))
        return std::nullopt;
    return request.I32(8);
}

std::optional<int32_t> ReadAcceptQuestRequest(const ByteReader& request, std::string* fault) {
    const char* name = "MSG_NPC_ACCEPTQUEST";
    if (!Framed(request, name, 232, kMsgNpcAcceptQuest, fault) || !Zero(request, name, 4, 12, fault) ||
        !Zero(request, name, 16, 72, fault) || !QuestId(request.I32(12), name, fault))
        return std::nullopt;
    // The items start at 72, 112, 152 and 192, and the last ends at 232, the length Framed
    // required.
    for (size_t item = 0; item < 4; ++item)
        if (!EmptyItem(request, 72 + 40 * item, fault)) return std::nullopt;
    return request.I32(12);
}

std::optional<QuestHandIn> ReadCompleteQuestRequest(const ByteReader& request, std::string* fault) {
    const char* name = "MSG_NPC_COMPLETEQUEST";
    if (!Framed(request, name, 16, kMsgNpcCompleteQuest, fault) || !Zero(request, name, 4, 8, fault) ||
        !QuestId(request.I32(8), name, fault))
        return std::nullopt;
    const int32_t reward = request.I32(12);
    if (reward < -1 || reward > 3) {
        Refuse(std::string(name) + ": reward " + std::to_string(reward) + " is outside -1 to 3", fault);
        return std::nullopt;
    }
    return QuestHandIn{request.I32(8), reward};
}

std::optional<int32_t> ReadCancelQuestRequest(const ByteReader& request, std::string* fault) {
    const char* name = "MSG_NPCCANCELQUEST";
    // The quest stands at 12 here, not at 8, with unused bytes on both sides that must be zero.
    if (!Framed(request, name, 20, kMsgNpcCancelQuest, fault) || !Zero(request, name, 4, 12, fault) ||
        !Zero(request, name, 16, 20, fault) || !QuestId(request.I32(12), name, fault))
        return std::nullopt;
    return request.I32(12);
}

bool ReadFindQuestRequest(const ByteReader& request, std::string* fault) {
    const char* name = "MSG_FindQuest";
    return Framed(request, name, 8, kMsgFindQuest, fault) && Zero(request, name, 4, 8, fault);
}

}  // namespace peer
