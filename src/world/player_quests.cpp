/*
 * Keeps the player's list of quests: entries come in through LoadQuests or AcceptQuest, gain
 * counts through UpdateQuestKillOrCast, change state on failure or completion, and leave through
 * CancelQuest or RewardQuest. Each entry points to a record obtained from the quest manager, which
 * holds the objectives and rewards, while the entry holds the state and counters. Entries are
 * stored by value in one contiguous list, so a QuestEntry pointer handed out here is good only
 * until the list next grows or shrinks.
 */
#include <algorithm>
#include <cstring>
#include <limits>

#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "sbase/byte_cursor.h"
#include "sbase/log.h"
#include "world/player.h"
#include "world/purse.h"

namespace {

// Where the entry list message's record keeps its fields.
constexpr size_t kListQuestId = 0;
constexpr size_t kListValue = 12;
constexpr size_t kListRewardValues = 16;
constexpr size_t kListKillTargets = 32;
constexpr size_t kListUseTargets = 40;
constexpr size_t kListKillsRequired = 48;
constexpr size_t kListUsesRequired = 56;
constexpr size_t kListExplorerFlags = 64;
constexpr size_t kListKnown = 68;
constexpr size_t kListState = 69;
constexpr size_t kListSecondValue = 70;
constexpr size_t kListKills = 72;
constexpr size_t kListUses = 80;
constexpr size_t kListRewards = 88;
constexpr int kExplorerFlags = 4;
// Ties the offsets to the record size, so a change in the size of ItemData stops the build instead
// of shifting the fields read.
static_assert(kListRewards + QuestRecord::kRewardItems * sizeof(ItemData) == CPlayer::kQuestListRecordSize);

constexpr int32_t kStateRewarded = 2;
constexpr int32_t kStateComplete = 3;
constexpr int32_t kStateInProgress = 4;
constexpr int32_t kStateFailed = 5;

// The money and bijou among the record's four reward values.
constexpr int kMoneyReward = 2;
constexpr int kBijouReward = 3;

// The entry shares the quest's explorer points with the quest's record, so a place reached shows
// in both.
void ShareExplorerPoints(QuestEntry& entry, int32_t questId) {
    // Only plain pointers are collected; the points remain owned by the quest's info, which must
    // outlive the entry. Without an info both lists end up empty. The entry's record has to be set
    // before the call.
    entry.explorerPoints.clear();
    if (QuestInfo* info = QuestManager::Instance()->GetQuestInfo(questId))
        for (const auto& point : info->explorerPoints) entry.explorerPoints.push_back(point.get());
    entry.record->explorerPoints = entry.explorerPoints;
}

}  // namespace

// Gives the first objective with this target, or -1. If two objectives name the same target, only
// the first is ever found.
int QuestTargetIndex(const QuestRecord& record, int32_t targetId, bool use) {
    const QuestRecord::Objective* targets = use ? record.itemObjectives : record.monsterObjectives;
    for (int k = 0; k < QuestRecord::kObjectives; ++k)
        if (targets[k].key == targetId) return k;
    return -1;
}

// Reads one record of the server's list, which must hold at least kQuestListRecordSize bytes, as
// no length is checked here. Both refusals come before anything is written to the shared quest
// record.
bool CPlayer::LoadQuests(const uint8_t* record) {
    const int32_t questId = sbase::ReadAt<int32_t>(record, kListQuestId);
    if (FindQuest(questId) != nullptr) {
        // The server's own list names a quest twice: a fault of its, told in the log.
        sbase::LogMsg("quest error: %d ID. accept quest error", questId);
        return false;
    }
    // The number is checked before the table is asked, since it comes straight from the message.
    QuestRecord* quest =
        QuestManager::IsQuestId(questId) ? QuestManager::Instance()->GetQuest(questId) : nullptr;
    if (quest == nullptr) {
        sbase::LogMsg("quest list: quest %d is outside the quest table; dropped", questId);
        return false;
    }
    quest->questId = questId;
    quest->details[0] = sbase::ReadAt<int32_t>(record, kListValue);
    for (int i = 0; i < 4; ++i)
        quest->rewardValues[i] = sbase::ReadAt<int32_t>(record, kListRewardValues + 4 * i);
    QuestEntry entry;
    entry.record = quest;
    entry.state = sbase::ReadAt<int8_t>(record, kListState);
    entry.secondValue = sbase::ReadAt<int8_t>(record, kListSecondValue);
    for (int k = 0; k < QuestRecord::kObjectives; ++k) {
        // The four lists hold 16-bit values, so objective k lies 2 * k bytes in: the third one at
        // offset 4.
        const size_t at = 2 * static_cast<size_t>(k);
        quest->monsterObjectives[k] = {sbase::ReadAt<uint16_t>(record, kListKillTargets + at),
                                       sbase::ReadAt<uint16_t>(record, kListKillsRequired + at)};
        quest->itemObjectives[k] = {sbase::ReadAt<uint16_t>(record, kListUseTargets + at),
                                    sbase::ReadAt<uint16_t>(record, kListUsesRequired + at)};
        // The required counts must be read first, as the counters are held to them here: 12 kills
        // sent for a requirement of 10 are stored as 10. Kills fill the counters from 0, uses from
        // kUseCounters.
        entry.counters[k] =
            std::min(sbase::ReadAt<uint16_t>(record, kListKills + at), quest->monsterObjectives[k].count);
        entry.counters[QuestEntry::kUseCounters + k] =
            std::min(sbase::ReadAt<uint16_t>(record, kListUses + at), quest->itemObjectives[k].count);
    }
    quest->known = sbase::ReadAt<uint8_t>(record, kListKnown);
    // The bytes are copied as they are, so ItemData must keep the layout of the message.
    std::memcpy(quest->rewardItems, record + kListRewards, sizeof quest->rewardItems);
    ShareExplorerPoints(entry, questId);
    // The message has only four flags; points beyond the fourth keep the value they had.
    for (size_t i = 0; i < entry.explorerPoints.size() && i < kExplorerFlags; ++i)
        entry.explorerPoints[i]->explored = record[kListExplorerFlags + i];
    quests.push_back(std::move(entry));
    return true;
}

// Returns null for a quest already in the list or outside the table. The new entry is in progress
// and its record is no longer marked as offered.
QuestEntry* CPlayer::AcceptQuest(int32_t questId) {
    if (FindQuest(questId) != nullptr) {
        sbase::LogMsg("quest error: %d ID. AcceptQuest(int id) accept quest error", questId);
        return nullptr;
    }
    QuestRecord* quest =
        QuestManager::IsQuestId(questId) ? QuestManager::Instance()->GetQuest(questId) : nullptr;
    if (quest == nullptr) return nullptr;
    quest->offered = 0;
    QuestEntry entry;
    entry.record = quest;
    entry.state = kStateInProgress;
    ShareExplorerPoints(entry, questId);
    quests.push_back(std::move(entry));
    return &quests.back();
}

void CPlayer::CancelQuest(int32_t questId, uint8_t status) {
    auto entry = std::find_if(quests.begin(), quests.end(), [&](const QuestEntry& quest) {
        return quest.record != nullptr && quest.record->questId == questId;
    });
    if (entry == quests.end()) return;
    // The record pointer is taken out first, because erasing the entry makes the iterator invalid;
    // the record itself is not part of the list and can still be given its new offered status.
    QuestRecord* quest = entry->record;
    quests.erase(entry);
    quest->offered = status;
}

QuestEntry* CPlayer::FailQuest(int32_t questId) {
    QuestEntry* entry = FindQuest(questId);
    if (entry != nullptr) entry->state = kStateFailed;
    return entry;
}

QuestEntry* CPlayer::CompleteQuest(int32_t questId) {
    QuestEntry* entry = FindQuest(questId);
    if (entry != nullptr) entry->state = kStateComplete;
    return entry;
}

// Pays out and removes the entry. An index outside the reward items, such as -1, skips the item
// but still pays money and bijou. An item that cannot be stored is logged and does not hold back
// the rest.
void CPlayer::RewardQuest(int32_t rewardIndex, int32_t questId) {
    QuestEntry* entry = FindQuest(questId);
    if (entry == nullptr) return;
    // This refers to the record and not to the list entry, so changes to the list do not disturb
    // it.
    const QuestRecord& quest = *entry->record;
    if (rewardIndex >= 0 && rewardIndex < QuestRecord::kRewardItems) {
        ItemRecord item;
        ItemManager::Instance()->CreateItem(&quest.rewardItems[rewardIndex], &item);
        // A reward of no units would sit in the bags as an item nobody holds.
        if (item.base == nullptr || item.count < 1 || !AddItemToBags(item))
            sbase::LogMsg("quest %d: reward %d could not go into the bags", questId, rewardIndex);
    }
    money = ChangedPurse(money, quest.rewardValues[kMoneyReward]);
    bijou = ChangedPurse(bijou, quest.rewardValues[kBijouReward]);
    entry->state = kStateRewarded;
    // The distance from the start of the list turns the pointer into an index for erase; the third
    // entry gives 2. The pointer must not be used afterwards.
    quests.erase(quests.begin() + (entry - quests.data()));
}

// Returns the index of the objective counted, or -1 when the quest or target is unknown. The index
// is relative to its own kind, so a use needs kUseCounters added to find its counter.
int32_t CPlayer::UpdateQuestKillOrCast(int32_t questId, int32_t targetId, bool use) {
    QuestEntry* entry = FindQuest(questId);
    if (entry == nullptr) return -1;
    const int k = QuestTargetIndex(*entry->record, targetId, use);
    if (k < 0) return -1;
    uint16_t& counter = entry->counters[(use ? QuestEntry::kUseCounters : 0) + k];
    // Counts are not held to the required ones; only to what the counter can carry.
    if (counter < std::numeric_limits<uint16_t>::max()) ++counter;
    return k;
}
