#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/hostile_fight_messages.h"
#include "peer/item_messages.h"

// The game server's NPC and quest messages, built byte by byte at their offsets, and the strict
// reader of the client's NPC data request.
namespace peer {

inline constexpr uint16_t kMsgNpcDataRequest = 10058;
inline constexpr uint16_t kMsgLuaFullWin = 10060;
inline constexpr uint16_t kMsgNpcItemData = 10061;
inline constexpr uint16_t kMsgNpcStorageData = 10062;
inline constexpr uint16_t kMsgNpcSell = 10063;
inline constexpr uint16_t kMsgNpcQuest = 10065;
inline constexpr uint16_t kMsgNpcNextQuest = 10066;
inline constexpr uint16_t kMsgNpcQuests = 10067;
inline constexpr uint16_t kMsgNpcQuestsAvailable = 10068;
inline constexpr uint16_t kMsgNpcQuestsUnavailable = 10069;
inline constexpr uint16_t kMsgNpcQuestReward = 10070;
inline constexpr uint16_t kMsgNpcQuestView = 10071;
inline constexpr uint16_t kMsgNpcAcceptQuest = 10072;
inline constexpr uint16_t kMsgNpcCancelQuest = 10073;
inline constexpr uint16_t kMsgNpcCompleteQuest = 10074;
inline constexpr uint16_t kMsgNpcQuestFailed = 10075;
inline constexpr uint16_t kMsgNpcRewardQuest = 10076;
inline constexpr uint16_t kMsgNpcQuestKillOrCast = 10077;
inline constexpr uint16_t kMsgPlayerAcceptQuests = 10078;
inline constexpr uint16_t kMsgFindQuestResult = 10080;
inline constexpr uint16_t kMsgNpcQuestExplorerResult = 10151;

// The quest states of the player's quest list.
inline constexpr int8_t kQuestRewarded = 2;
inline constexpr int8_t kQuestComplete = 3;
inline constexpr int8_t kQuestInProgress = 4;
inline constexpr int8_t kQuestFailed = 5;

// MSG_TALK_NPC answer: the NPC at 4, its two values at 8 and 12, the greeting's text key from 16
// with its terminator.
std::vector<uint8_t> TalkNpcAnswer(int32_t npc, int32_t first, int32_t second,
                                   const std::string& greetingKey);

// MSG_NPC_DATA_REQUEST, 8 bytes: the NPC's id at 4. The id, or null with `fault` saying why.
std::optional<int32_t> ReadNpcDataRequest(const ByteReader& request, std::string* fault);

// MSG_LUA_FULL_WIN, 93 bytes: NPC 4, function 8, twenty option values from 12 (0: no option),
// the flag at 92.
std::vector<uint8_t> LuaFullWin(int32_t npc, int32_t function, const std::array<int32_t, 20>& options,
                                uint8_t flag);

// One 28-byte goods entry of an NPC's shop page.
struct NpcGoods {
    int32_t itemId = 0;
    uint8_t appendLevel = 0;
    uint8_t level = 1;
    uint8_t bind = 0;
    uint8_t count = 1;
    uint8_t pageKey = 0;
    std::array<uint8_t, 3> priceKinds{};  // 1 binding gold, 2 money, 3 bijou
    std::array<int32_t, 3> prices{};
    uint8_t priceCount = 0;
};
// MSG_NPC_ITEMDATA, 12 + 28n bytes: NPC 4, page 8, the count at 10 (the entries' unless
// `claimed` says otherwise), the entries from 12.
std::vector<uint8_t> NpcItemData(int32_t npc, uint8_t page, const std::vector<NpcGoods>& goods,
                                 std::optional<uint8_t> claimed = std::nullopt);
// MSG_NPC_STORAGEDATA, 12 bytes: NPC 4, the first warehouse's slot count at 8.
std::vector<uint8_t> NpcStorageData(int32_t npc, int32_t slots);
// MSG_NPC_SELL, 20 bytes: a purchase granted: NPC 4, page 8, index 12, count 16.
std::vector<uint8_t> NpcSell(int32_t npc, int32_t page, int32_t index, int32_t count);

// MSG_NPC_QUEST, 16 bytes: NPC 4, quest 8, the availability flag at 12.
std::vector<uint8_t> NpcQuest(int32_t npc, int32_t quest, uint8_t available);

// One quest offered by an NPC.
struct OfferedQuest {
    int32_t quest = 0;
    uint8_t available = 1;
};
// MSG_NPC_QUESTS, 12 + 8n bytes: NPC 4, the count at 8 (the entries' unless `claimed` says
// otherwise), {quest, flag, 3 spare bytes} from 12.
std::vector<uint8_t> NpcQuests(int32_t npc, const std::vector<OfferedQuest>& quests,
                               std::optional<int32_t> claimed = std::nullopt);

// One NPC and quest pair of the availability lists.
struct NpcQuestPair {
    int32_t npc = 0;
    int32_t quest = 0;
};
// MSG_NPC_QUESTSAVAILABLE (or, `available` false, MSG_NPC_QUESTSUNAVAILABLE), 648 bytes: the
// count at 4 (the pairs' unless `claimed` says otherwise), 80 NPC ids from 8, 80 quest ids from
// 328. At most 80 pairs are written.
std::vector<uint8_t> NpcQuestsAvailability(bool available, const std::vector<NpcQuestPair>& pairs,
                                           std::optional<int32_t> claimed = std::nullopt);

// MSG_NPC_QUESTREWARD, 12 + 4n bytes: NPC 4, the count at 8 (the ids' unless `claimed` says
// otherwise), the quests the NPC takes back from 12.
std::vector<uint8_t> NpcQuestReward(int32_t npc, const std::vector<int32_t>& quests,
                                    std::optional<int32_t> claimed = std::nullopt);

// One quest's data as the quest dialogue messages carry them from their block start b: the two
// values at b and b+4, item targets b+8, monster targets b+16, required item counts b+24,
// required monster counts b+32, the four further values (the third money, the fourth bijou) at
// b+40, and the four 40-byte reward items at 72.
struct QuestBlock {
    int32_t first = 0;
    int32_t second = 0;
    std::array<uint16_t, 4> itemTargets{};
    std::array<uint16_t, 4> monsterTargets{};
    std::array<uint16_t, 4> itemCounts{};
    std::array<uint16_t, 4> monsterCounts{};
    std::array<int32_t, 4> values{};
    std::array<ItemDesc, 4> rewards{};
};
// MSG_NPC_NEXTQUEST and MSG_NPC_QUESTVIEW, 232 bytes: NPC 4, quest 8, the block from 12.
std::vector<uint8_t> NpcNextQuest(int32_t npc, int32_t quest, const QuestBlock& block);
std::vector<uint8_t> NpcQuestView(int32_t npc, int32_t quest, const QuestBlock& block);
// MSG_NPC_ACCEPTQUEST, 232 bytes: the giving NPC 4, the second NPC 8, quest 12, the block from 16.
std::vector<uint8_t> NpcAcceptQuest(int32_t npc, int32_t secondNpc, int32_t quest, const QuestBlock& block);

// MSG_NPCCANCELQUEST, 20 bytes: NPCs 4 and 8, quest 12, the quest's new status byte at 16.
std::vector<uint8_t> NpcCancelQuest(int32_t npc, int32_t secondNpc, int32_t quest, uint8_t status);
// MSG_NPC_COMPLETEQUEST and MSG_NPC_QUESTFAILD, 12 bytes: NPC 4, quest 8.
std::vector<uint8_t> NpcCompleteQuest(int32_t npc, int32_t quest);
std::vector<uint8_t> NpcQuestFailed(int32_t npc, int32_t quest);
// MSG_NPCREWARDQUEST, 36 bytes: NPCs 4 and 8, quest 12, the chosen reward at 16 (negative:
// none), the new experience at 28 and skill points at 32.
std::vector<uint8_t> NpcRewardQuest(int32_t npc, int32_t secondNpc, int32_t quest, int32_t reward,
                                    int32_t experience, int32_t skillPoints);
// MSG_NPC_QUESTKILLORCAST, 20 bytes: quest 4, the kind at 12 (1 a monster killed, 0 an item
// gained or used), the target at 16.
std::vector<uint8_t> NpcQuestKillOrCast(int32_t quest, uint8_t killed, int32_t target);
// MSG_NPC_QUESTEXPLORERRESULT, 16 bytes: quest 4, the place index at 12.
std::vector<uint8_t> NpcQuestExplorerResult(int32_t quest, int32_t place);
// MSG_FindQuestResult, 8 + 4n bytes: the count at 4 (the ids' unless `claimed` says otherwise),
// the quest ids from 8.
std::vector<uint8_t> FindQuestResult(const std::vector<int32_t>& quests,
                                     std::optional<int32_t> claimed = std::nullopt);

// One quest of the player's list at entry, 248 bytes: quest 0, value 12, the four reward values
// 16 (third money, fourth bijou), kill targets 32, use targets 40, required kills 48, required
// uses 56, one explorer flag per place 64, the known flag 68, the state 69, the second value 70,
// current kills 72, current uses 80, the four reward items 88.
struct PlayerQuest {
    int32_t quest = 0;
    int32_t value = 0;
    std::array<int32_t, 4> rewardValues{};
    std::array<uint16_t, 4> killTargets{};
    std::array<uint16_t, 4> useTargets{};
    std::array<uint16_t, 4> killsRequired{};
    std::array<uint16_t, 4> usesRequired{};
    std::array<uint8_t, 4> explored{};
    int8_t known = 1;
    int8_t state = kQuestInProgress;
    int8_t second = 0;
    std::array<uint16_t, 4> kills{};
    std::array<uint16_t, 4> uses{};
    std::array<ItemDesc, 4> rewards{};
};
// MSG_PLAYER_ACCEPTQUESTS, 8 + 248n bytes: the count at 4 (the records' unless `claimed` says
// otherwise), the records from 8.
std::vector<uint8_t> PlayerAcceptQuests(const std::vector<PlayerQuest>& quests,
                                        std::optional<int32_t> claimed = std::nullopt);

// The NPC and quest messages in forms a client must log and drop with nothing changed, naming
// the NPC `npc` and the held quest `quest`: each type one byte short of its size; counts one past
// what the message or the client's lists hold; quest ids -1 and 2000; reward 4; a greeting key
// that ends nowhere.
std::vector<HostileMessage> HostileNpcQuestMessages(int32_t npc, int32_t quest);

}  // namespace peer
