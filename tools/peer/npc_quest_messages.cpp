/*
 * Turns typed values into finished NPC and quest packets, and reads one client request back into
 * an NPC id. A builder gives ByteWriter the type and full length up front, puts its fields at
 * fixed offsets from 4 on, and takes the bytes out last. List builders count their entries
 * themselves unless a claimed count is passed, which changes the count field alone and leaves
 * length and records as they were. The closing function relies on that, on shortened messages and
 * on out-of-range ids to assemble bad input for a client. No state is kept between calls.
 */
#include "peer/npc_quest_messages.h"

#include <algorithm>
#include <string>

#include "peer/byte_writer.h"
#include "peer/message_ids.h"
#include "peer/object_messages.h"

namespace peer {

namespace {

// Stride between shop entries. The last field, priceCount, sits at 24, so bytes 25 to 27 of an
// entry receive no value.
constexpr size_t kGoodsSize = 28;
constexpr size_t kOfferedSize = 8;
// The four reward items start at 88 and end the record: 88 + 4 * 40 = 248.
constexpr size_t kPlayerQuestSize = 248;
constexpr size_t kItemDescSize = 40;
// 72 + 4 * 40 = 232, whether the head takes 12 or 16 bytes, because the reward items do not move
// with the head.
constexpr size_t kQuestDialogueSize = 232;
// Counted from the start of the message, not of the block. The block's numbers take 56 bytes, so
// after a 16-byte head they end exactly here, while after a 12-byte head they end at 68 and leave
// a four-byte gap.
constexpr size_t kRewardItemsAt = 72;
// An 8-byte head and two arrays of 80 four-byte ids: 8 + 320 + 320 = 648.
constexpr size_t kAvailabilitySize = 648;
constexpr size_t kAvailabilityPairs = 80;

// Fills one 40-byte item slot starting at `at`. The level, append level and count keep only their
// low eight bits, and bytes 5 to 7 and 31 to 39 of the slot are not written here.
void WriteItem(ByteWriter& message, size_t at, const ItemDesc& item) {
    message.I32(at, item.itemId).U8(at + 4, static_cast<uint8_t>(item.level));
    // From 8 up to the append level at 28 there is room for five values; a sixth would collide
    // with the bytes written next.
    for (size_t slot = 0; slot < item.appends.size(); ++slot)
        message.I32(at + 8 + 4 * slot, item.appends[slot]);
    message.U8(at + 28, static_cast<uint8_t>(item.appendLevel))
        .U8(at + 29, item.bind)
        .U8(at + 30, static_cast<uint8_t>(item.count));
}

// Four values take eight bytes, which is why consecutive calls step their offset by 8.
void WriteU16s(ByteWriter& message, size_t at, const std::array<uint16_t, 4>& values) {
    for (size_t i = 0; i < values.size(); ++i) message.U16(at + 2 * i, values[i]);
}

// Items follow one another without a gap: from 72 they start at 72, 112, 152 and 192.
void WriteRewards(ByteWriter& message, size_t at, const std::array<ItemDesc, 4>& rewards) {
    for (size_t i = 0; i < rewards.size(); ++i) WriteItem(message, at + kItemDescSize * i, rewards[i]);
}

// Completes a dialogue message whose head the caller has already written. The writer is taken by
// value, so callers move theirs in and must not use it afterwards. `headSize` is where the block
// starts, and it shifts the numbers but not the reward items.
std::vector<uint8_t> QuestDialogue(size_t headSize, const QuestBlock& block, ByteWriter message) {
    const size_t b = headSize;
    message.I32(b, block.first).I32(b + 4, block.second);
    WriteU16s(message, b + 8, block.itemTargets);
    WriteU16s(message, b + 16, block.monsterTargets);
    WriteU16s(message, b + 24, block.itemCounts);
    WriteU16s(message, b + 32, block.monsterCounts);
    for (size_t i = 0; i < block.values.size(); ++i) message.I32(b + 40 + 4 * i, block.values[i]);
    WriteRewards(message, kRewardItemsAt, block.rewards);
    return message.Take();
}

// Shared body of the two 12-byte messages that differ only in their type.
std::vector<uint8_t> NpcQuestPair32(uint16_t type, int32_t npc, int32_t quest) {
    return ByteWriter(type, 12).I32(4, npc).I32(8, quest).Take();
}

// Shortens a finished message for the hostile list. The size is narrowed to 16 bits, which loses
// nothing for the lengths used below, at most 231.
std::vector<uint8_t> Cut(std::vector<uint8_t> message, size_t size) {
    return CutTo(std::move(message), static_cast<uint16_t>(size));
}

}  // namespace

std::vector<uint8_t> TalkNpcAnswer(int32_t npc, int32_t first, int32_t second,
                                   const std::string& greetingKey) {
    // The extra byte is the key's terminator: the key "k" makes 18 bytes, and an empty key still
    // makes 17.
    ByteWriter message(kTalkNpc, 16 + greetingKey.size() + 1);
    message.I32(4, npc).I32(8, first).I32(12, second).Text(16, greetingKey.size() + 1, greetingKey);
    return message.Take();
}

std::optional<int32_t> ReadNpcDataRequest(const ByteReader& request, std::string* fault) {
    // Gives both results of a refusal in one step; a caller that does not want the reason may pass
    // a null `fault`.
    auto refuse = [&](const std::string& why) -> std::optional<int32_t> {
        if (fault != nullptr) *fault = why;
        return std::nullopt;
    };
    // The real length is tested before the fields are looked at, so the id read from bytes 4 to 7
    // lies within the message.
    if (request.Size() != 8)
        return refuse("MSG_NPC_DATA_REQUEST is " + std::to_string(request.Size()) + " bytes, not 8");
    // The length the message states about itself must agree with the bytes that arrived, so this
    // is a separate test from the one above.
    if (request.SizeField() != 8) return refuse("MSG_NPC_DATA_REQUEST's size field is not 8");
    if (request.Type() != kMsgNpcDataRequest) return refuse("not MSG_NPC_DATA_REQUEST");
    return request.I32(4);
}

std::vector<uint8_t> LuaFullWin(int32_t npc, int32_t function, const std::array<int32_t, 20>& options,
                                uint8_t flag) {
    // Twenty options from 12 end at 12 + 4 * 20 = 92, and the flag byte there makes 93.
    ByteWriter message(kMsgLuaFullWin, 93);
    message.I32(4, npc).I32(8, function).U8(92, flag);
    for (size_t i = 0; i < options.size(); ++i) message.I32(12 + 4 * i, options[i]);
    return message.Take();
}

std::vector<uint8_t> NpcItemData(int32_t npc, uint8_t page, const std::vector<NpcGoods>& goods,
                                 std::optional<uint8_t> claimed) {
    ByteWriter message(kMsgNpcItemData, 12 + kGoodsSize * goods.size());
    // The count field is one byte, so a list of 256 entries would state 0. A claimed count does
    // not add entries: one entry with 2 claimed is still 40 bytes long.
    message.I32(4, npc).U8(8, page).U8(10, claimed.value_or(static_cast<uint8_t>(goods.size())));
    for (size_t i = 0; i < goods.size(); ++i) {
        const NpcGoods& entry = goods[i];
        const size_t at = 12 + kGoodsSize * i;
        message.I32(at, entry.itemId)
            .U8(at + 4, entry.appendLevel)
            .U8(at + 5, entry.level)
            .U8(at + 6, entry.bind)
            .U8(at + 7, entry.count)
            .U8(at + 8, entry.pageKey)
            .U8(at + 24, entry.priceCount);
        // A price is split over two arrays sharing index k: the kinds are single bytes at 9 to 11,
        // the amounts four bytes each at 12, 16 and 20, which ends right before priceCount at 24.
        for (size_t k = 0; k < 3; ++k)
            message.U8(at + 9 + k, entry.priceKinds[k]).I32(at + 12 + 4 * k, entry.prices[k]);
    }
    return message.Take();
}

std::vector<uint8_t> NpcStorageData(int32_t npc, int32_t slots) {
    return ByteWriter(kMsgNpcStorageData, 12).I32(4, npc).I32(8, slots).Take();
}

std::vector<uint8_t> NpcSell(int32_t npc, int32_t page, int32_t index, int32_t count) {
    return ByteWriter(kMsgNpcSell, 20).I32(4, npc).I32(8, page).I32(12, index).I32(16, count).Take();
}

std::vector<uint8_t> NpcQuest(int32_t npc, int32_t quest, uint8_t available) {
    return ByteWriter(kMsgNpcQuest, 16).I32(4, npc).I32(8, quest).U8(12, available).Take();
}

std::vector<uint8_t> NpcQuests(int32_t npc, const std::vector<OfferedQuest>& quests,
                               std::optional<int32_t> claimed) {
    ByteWriter message(kMsgNpcQuests, 12 + kOfferedSize * quests.size());
    message.I32(4, npc).I32(8, claimed.value_or(static_cast<int32_t>(quests.size())));
    // The flag lies four bytes after its quest id, so the second entry has its id at 20 and its
    // flag at 24.
    for (size_t i = 0; i < quests.size(); ++i)
        message.I32(12 + kOfferedSize * i, quests[i].quest).U8(16 + kOfferedSize * i, quests[i].available);
    return message.Take();
}

std::vector<uint8_t> NpcQuestsAvailability(bool available, const std::vector<NpcQuestPair>& pairs,
                                           std::optional<int32_t> claimed) {
    // The length is fixed whatever the number of pairs; only the type tells the two lists apart.
    ByteWriter message(available ? kMsgNpcQuestsAvailable : kMsgNpcQuestsUnavailable, kAvailabilitySize);
    // This is the full number of pairs, not the number written: 81 pairs without a claimed count
    // state 81 while 80 go out.
    message.I32(4, claimed.value_or(static_cast<int32_t>(pairs.size())));
    // Pair i is split between the arrays, its NPC at 8 + 4i and its quest at 328 + 4i. The cap
    // keeps NPC ids out of the quest array and quest ids inside the message: the last pair uses
    // 324 and 644.
    for (size_t i = 0; i < std::min(pairs.size(), kAvailabilityPairs); ++i)
        message.I32(8 + 4 * i, pairs[i].npc).I32(8 + 4 * kAvailabilityPairs + 4 * i, pairs[i].quest);
    return message.Take();
}

std::vector<uint8_t> NpcQuestReward(int32_t npc, const std::vector<int32_t>& quests,
                                    std::optional<int32_t> claimed) {
    // An empty list is a valid call and gives 12 bytes with a count of 0.
    ByteWriter message(kMsgNpcQuestReward, 12 + 4 * quests.size());
    message.I32(4, npc).I32(8, claimed.value_or(static_cast<int32_t>(quests.size())));
    for (size_t i = 0; i < quests.size(); ++i) message.I32(12 + 4 * i, quests[i]);
    return message.Take();
}

std::vector<uint8_t> NpcNextQuest(int32_t npc, int32_t quest, const QuestBlock& block) {
    ByteWriter message(kMsgNpcNextQuest, kQuestDialogueSize);
    message.I32(4, npc).I32(8, quest);
    return QuestDialogue(12, block, std::move(message));
}

// Same bytes as NpcNextQuest for the same arguments, apart from the type.
std::vector<uint8_t> NpcQuestView(int32_t npc, int32_t quest, const QuestBlock& block) {
    ByteWriter message(kMsgNpcQuestView, kQuestDialogueSize);
    message.I32(4, npc).I32(8, quest);
    return QuestDialogue(12, block, std::move(message));
}

// The second NPC id makes the head four bytes longer than in the other two dialogue messages, so
// the block starts at 16 while the total length stays the same.
std::vector<uint8_t> NpcAcceptQuest(int32_t npc, int32_t secondNpc, int32_t quest, const QuestBlock& block) {
    ByteWriter message(kMsgNpcAcceptQuest, kQuestDialogueSize);
    message.I32(4, npc).I32(8, secondNpc).I32(12, quest);
    return QuestDialogue(16, block, std::move(message));
}

std::vector<uint8_t> NpcCancelQuest(int32_t npc, int32_t secondNpc, int32_t quest, uint8_t status) {
    return ByteWriter(kMsgNpcCancelQuest, 20)
        .I32(4, npc)
        .I32(8, secondNpc)
        .I32(12, quest)
        .U8(16, status)
        .Take();
}

std::vector<uint8_t> NpcCompleteQuest(int32_t npc, int32_t quest) {
    return NpcQuestPair32(kMsgNpcCompleteQuest, npc, quest);
}

std::vector<uint8_t> NpcQuestFailed(int32_t npc, int32_t quest) {
    return NpcQuestPair32(kMsgNpcQuestFailed, npc, quest);
}

// The offsets jump from 16 to 28: bytes 20 to 27 are given no value here.
std::vector<uint8_t> NpcRewardQuest(int32_t npc, int32_t secondNpc, int32_t quest, int32_t reward,
                                    int32_t experience, int32_t skillPoints) {
    return ByteWriter(kMsgNpcRewardQuest, 36)
        .I32(4, npc)
        .I32(8, secondNpc)
        .I32(12, quest)
        .I32(16, reward)
        .I32(28, experience)
        .I32(32, skillPoints)
        .Take();
}

// Bytes 8 to 11, between the quest and the kind, are given no value here.
std::vector<uint8_t> NpcQuestKillOrCast(int32_t quest, uint8_t killed, int32_t target) {
    return ByteWriter(kMsgNpcQuestKillOrCast, 20).I32(4, quest).U8(12, killed).I32(16, target).Take();
}

std::vector<uint8_t> NpcQuestExplorerResult(int32_t quest, int32_t place) {
    return ByteWriter(kMsgNpcQuestExplorerResult, 16).I32(4, quest).I32(12, place).Take();
}

// There is no NPC id in this message, so count and ids sit four bytes earlier than in
// NpcQuestReward.
std::vector<uint8_t> FindQuestResult(const std::vector<int32_t>& quests, std::optional<int32_t> claimed) {
    ByteWriter message(kMsgFindQuestResult, 8 + 4 * quests.size());
    message.I32(4, claimed.value_or(static_cast<int32_t>(quests.size())));
    for (size_t i = 0; i < quests.size(); ++i) message.I32(8 + 4 * i, quests[i]);
    return message.Take();
}

std::vector<uint8_t> PlayerAcceptQuests(const std::vector<PlayerQuest>& quests,
                                        std::optional<int32_t> claimed) {
    ByteWriter message(kMsgPlayerAcceptQuests, 8 + kPlayerQuestSize * quests.size());
    message.I32(4, claimed.value_or(static_cast<int32_t>(quests.size())));
    for (size_t i = 0; i < quests.size(); ++i) {
        const PlayerQuest& quest = quests[i];
        // Record offsets are relative to this: the second record starts at 256, its reward items
        // at 344.
        const size_t at = 8 + kPlayerQuestSize * i;
        // Bytes 4 to 11 of the record, between the two values, are not written.
        message.I32(at, quest.quest).I32(at + 12, quest.value);
        for (size_t k = 0; k < 4; ++k) message.I32(at + 16 + 4 * k, quest.rewardValues[k]);
        WriteU16s(message, at + 32, quest.killTargets);
        WriteU16s(message, at + 40, quest.useTargets);
        WriteU16s(message, at + 48, quest.killsRequired);
        WriteU16s(message, at + 56, quest.usesRequired);
        for (size_t k = 0; k < 4; ++k) message.U8(at + 64 + k, quest.explored[k]);
        // These three are signed, and the casts keep their bit pattern, so -1 goes out as 255.
        message.U8(at + 68, static_cast<uint8_t>(quest.known))
            .U8(at + 69, static_cast<uint8_t>(quest.state))
            .U8(at + 70, static_cast<uint8_t>(quest.second));
        WriteU16s(message, at + 72, quest.kills);
        WriteU16s(message, at + 80, quest.uses);
        WriteRewards(message, at + 88, quest.rewards);
    }
    return message.Take();
}

// Expects `quest` to be held by the client and `quest` + 1 not to be, since the "not held" entries
// are built from that neighbour. The "held" entries are well formed and wrong only because the
// client has the quest already.
std::vector<HostileMessage> HostileNpcQuestMessages(int32_t npc, int32_t quest) {
    // Default values throughout, so a dialogue entry is wrong only in the way its label says.
    const QuestBlock block;
    PlayerQuest held;
    held.quest = quest;
    // Each label names the one thing wrong. "greeting" makes 25 bytes, so cutting to 24 removes
    // just its terminator; a claimed count of 2 over one offered quest leaves 20 bytes where 28
    // are announced; reward 4 is the first index past the four slots 0 to 3.
    std::vector<HostileMessage> hostile = {
        {"talk answer short", Cut(TalkNpcAnswer(npc, 1, 2, "k"), 15)},
        {"talk answer key unterminated", Cut(TalkNpcAnswer(npc, 1, 2, "greeting"), 16 + 8)},
        {"function page short", Cut(LuaFullWin(npc, 1, {1}, 0), 92)},
        {"goods count 33", NpcItemData(npc, 0, std::vector<NpcGoods>(33))},
        {"goods count past the message", NpcItemData(npc, 0, std::vector<NpcGoods>(1), 2)},
        {"goods page 4", NpcItemData(npc, 4, std::vector<NpcGoods>(1))},
        {"storage short", Cut(NpcStorageData(npc, 12), 11)},
        {"storage slots 129", NpcStorageData(npc, 129)},
        {"sale short", Cut(NpcSell(npc, 0, 0, 1), 19)},
        {"sale page 4", NpcSell(npc, 4, 0, 1)},
        {"sale index past the page", NpcSell(npc, 0, 32, 1)},
        {"quest flag quest 2000", NpcQuest(npc, 2000, 1)},
        {"quest flag quest -1", NpcQuest(npc, -1, 1)},
        {"next quest short", Cut(NpcNextQuest(npc, quest, block), 231)},
        {"next quest 2000", NpcNextQuest(npc, 2000, block)},
        {"offered count 21", NpcQuests(npc, std::vector<OfferedQuest>(21, OfferedQuest{quest, 1}))},
        {"offered count past the message", NpcQuests(npc, {{quest, 1}}, 2)},
        {"offered quest 2000", NpcQuests(npc, {{2000, 1}})},
        {"available count 81", NpcQuestsAvailability(true, {{npc, quest}}, 81)},
        {"available quest -1", NpcQuestsAvailability(true, {{npc, -1}})},
        {"unavailable count -1", NpcQuestsAvailability(false, {{npc, quest}}, -1)},
        {"finish count 21", NpcQuestReward(npc, std::vector<int32_t>(21, quest))},
        {"finish count past the message", NpcQuestReward(npc, {quest}, 2)},
        {"finish quest 2000", NpcQuestReward(npc, {2000})},
        {"quest view 2000", NpcQuestView(npc, 2000, block)},
        {"quest view -1", NpcQuestView(npc, -1, block)},
        {"accept short", Cut(NpcAcceptQuest(npc, npc, quest + 1, block), 231)},
        {"accept 2000", NpcAcceptQuest(npc, npc, 2000, block)},
        {"accept -1", NpcAcceptQuest(npc, npc, -1, block)},
        {"accept held", NpcAcceptQuest(npc, npc, quest, block)},
        {"cancel short", Cut(NpcCancelQuest(npc, npc, quest, 1), 16)},
        {"cancel 2000", NpcCancelQuest(npc, npc, 2000, 1)},
        {"complete short", Cut(NpcCompleteQuest(npc, quest), 11)},
        {"complete 2000", NpcCompleteQuest(npc, 2000)},
        {"failed -1", NpcQuestFailed(npc, -1)},
        {"reward short", Cut(NpcRewardQuest(npc, npc, quest, 0, 1, 1), 35)},
        {"reward 4", NpcRewardQuest(npc, npc, quest, 4, 1, 1)},
        {"reward -2", NpcRewardQuest(npc, npc, quest, -2, 1, 1)},
        {"reward quest 2000", NpcRewardQuest(npc, npc, 2000, 0, 1, 1)},
        {"kill short", Cut(NpcQuestKillOrCast(quest, 1, 1), 19)},
        {"kill quest not held", NpcQuestKillOrCast(quest + 1, 1, 1)},
        {"kill quest 2000", NpcQuestKillOrCast(2000, 1, 1)},
        {"explorer short", Cut(NpcQuestExplorerResult(quest, 0), 15)},
        {"explorer place 4", NpcQuestExplorerResult(quest, 4)},
        {"explorer place -1", NpcQuestExplorerResult(quest, -1)},
        {"explorer quest not held", NpcQuestExplorerResult(quest + 1, 0)},
        {"quest list count past the message", PlayerAcceptQuests({held}, 2)},
        {"quest list count -1", PlayerAcceptQuests({held}, -1)},
        {"quest list quest 2000", PlayerAcceptQuests({PlayerQuest{.quest = 2000}})},
        {"quest list quest -1", PlayerAcceptQuests({PlayerQuest{.quest = -1}})},
        {"quest list held twice", PlayerAcceptQuests({held})},
        {"found count past the message", FindQuestResult({quest}, 2)},
        {"found count -1", FindQuestResult({quest}, -1)},
        {"found quest 2000", FindQuestResult({2000})},
    };
    return hostile;
}

}  // namespace peer
