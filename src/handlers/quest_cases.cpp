/*
 * Turns the server's quest messages into changes on quest records, scene NPCs and the main
 * player's quest list, then tells the rest of the client through world events, notices and chat
 * lines. A handler reads its fields at fixed offsets, logs the message and makes its checks before
 * it changes state; events follow the writes they report. Offered flags and details live in the
 * QuestManager's shared records, while progress lives in the player's QuestEntry, which points to
 * its record. Handlers of progress, cancelling, failing and completing first go through HeldQuest,
 * which also proves that MainPlayer exists.
 */
#include "handlers/quest_cases.h"

#include <string>
#include <vector>

#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "handlers/notice_text.h"
#include "handlers/npc_cases.h"
#include "handlers/social_notice.h"
#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/global_sound.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "world/item_notice_text.h"
#include "world/npc.h"
#include "world/player.h"
#include "world/quest_entry.h"
#include "world/world_events.h"

namespace {

// Offset of the first entry in MSG_NPC_QUESTS and MSG_NPC_QUESTREWARD. Only the former uses the
// 8-byte entry, a quest id with its offered flag 4 bytes in; the latter packs bare ids 4 bytes
// apart.
constexpr size_t kNpcQuestEntries = 12;
constexpr size_t kNpcQuestEntrySize = 8;
constexpr int32_t kNpcQuestLists = CNPC::kQuests;
// The pairs travel as two parallel arrays, not side by side: 80 NPC ids of 4 bytes from 8 end at
// 328, where the quest ids start. Pair i is therefore the i-th element of both, and the quest ids
// stay at 328 however few pairs are sent.
constexpr size_t kPairNpcs = 8;
constexpr size_t kPairQuests = 328;
constexpr int32_t kPairs = 80;
constexpr size_t kQuestListRecords = 8;
constexpr size_t kFoundQuests = 8;
constexpr size_t kRewardItems = 72;
constexpr int32_t kCompletionSound = 7;

// Asked by the handlers that deal in offers, NPC lists and search results. Those that change the
// player's own quests test MainPlayer instead, so they also work while another module is current.
bool QuestCaseInGame() { return g_nCurModuleID == MODULE_MAIN; }

// The record of a quest id the message names, or null (logged) for an id outside the table.
QuestRecord* QuestOf(const char* message, int32_t questId) {
    // The range test comes before GetQuest, so the manager is not asked for an id outside its
    // table.
    QuestRecord* quest =
        QuestManager::IsQuestId(questId) ? QuestManager::Instance()->GetQuest(questId) : nullptr;
    if (quest == nullptr) sbase::LogMsg("%s: quest %d is outside the quest table; dropped", message, questId);
    return quest;
}

// The main player's entry of a quest the message names, or null (logged) when it holds none.
QuestEntry* HeldQuest(const char* message, int32_t questId) {
    // A missing main player and an id outside the table end in the same null as a quest not held.
    // A caller that gets an entry may therefore use MainPlayer without testing it again.
    QuestEntry* entry =
        MainPlayer != nullptr && QuestManager::IsQuestId(questId) ? MainPlayer->FindQuest(questId) : nullptr;
    if (entry == nullptr) sbase::LogMsg("%s: the player holds no quest %d; dropped", message, questId);
    return entry;
}

// A count of `size`-byte records from `offset` that must lie inside the message and within
// `capacity`; -1 (logged) otherwise.
int32_t QuestCheckedCount(const MessageReader& m, const char* message, int32_t count, size_t offset,
                          size_t size, int32_t capacity) {
    // The negative test must come first: cast to size_t, -1 would become a huge number. A count of
    // 3 with 8-byte records from offset 12 needs bytes 12 to 35 to be present. Zero is a valid
    // count, which is why failure is -1 and callers test for less than 0.
    if (count < 0 || count > capacity || !m.Has(offset, static_cast<size_t>(count) * size)) {
        sbase::LogMsg("%s: count %d beyond the message or its list of %d; dropped", message, count, capacity);
        return -1;
    }
    return count;
}

// Every one of `count` 32-bit quest ids from `offset`, `stride` bytes apart, names a quest.
bool AllQuestIds(const MessageReader& m, const char* message, int32_t count, size_t offset, size_t stride) {
    // Runs over the whole list before a caller writes anything, so one bad id drops the message
    // instead of leaving it half applied. The count must have passed QuestCheckedCount, since the
    // reads here are not measured against the message again.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t questId = m.I32(offset + stride * static_cast<size_t>(i));
        if (!QuestManager::IsQuestId(questId)) {
            sbase::LogMsg("%s: quest %d is outside the quest table; dropped", message, questId);
            return false;
        }
    }
    return true;
}

void RefreshMarks(int32_t npcId) {
    // Callers write the quest records and the NPC's lists before they come here, so that the
    // refresh works on the new values.
    if (CNPC* npc = FindSceneNPC(npcId)) npc->RefreshQuestMarks();
}

// The marks of the NPC that gave a quest and of the one that takes it back: one refresh when
// both are the same NPC, which a second would only repeat.
void RefreshMarks(int32_t giverId, int32_t takerId) {
    RefreshMarks(giverId);
    if (takerId != giverId) RefreshMarks(takerId);
}

// One quest's data from the block at b, the reward items at 72.
void WriteQuestBlock(QuestRecord& quest, const MessageReader& m, size_t b) {
    quest.details[0] = m.I32(b);
    quest.details[1] = m.I32(b + 4);
    // The two halves of an objective lie 16 bytes apart, in separate arrays of 16-bit values; the
    // reward values are 32-bit, hence the doubled step. With b = 12 and k = 1 the item objective
    // is read at 22 and 38, the monster objective at 30 and 46, and the reward value at 56.
    for (int k = 0; k < QuestRecord::kObjectives; ++k) {
        const size_t at = 2 * static_cast<size_t>(k);
        quest.itemObjectives[k] = {m.U16(b + 8 + at), m.U16(b + 24 + at)};
        quest.monsterObjectives[k] = {m.U16(b + 16 + at), m.U16(b + 32 + at)};
        quest.rewardValues[k] = m.I32(b + 40 + 2 * at);
    }
    // This offset counts from the start of the message and not from b, so it is the same for
    // blocks that start at 12 and at 16.
    m.Bytes(kRewardItems, sizeof quest.rewardItems, quest.rewardItems);
    // The quest's data have arrived: using its item no longer asks for them.
    quest.known = 1;
}

// The view points into the text table's own entry and owns nothing. A quest without text gives an
// empty view, so a notice is still posted, just without the name.
std::wstring_view QuestName(int32_t questId) {
    const QuestText* text = TextTable::Instance()->GetQuestText(questId);
    return text != nullptr ? std::wstring_view(text->title) : std::wstring_view();
}

const wchar_t* QuestMessageText(const char* key) { return TextTable::Instance()->GetMessage(key); }

// Shared body of the available and unavailable messages, which differ only in the flag written to
// each named quest.
void OnAvailability(const NetPacket& packet, const char* message, uint8_t available) {
    MessageReader m(packet);
    const int32_t claimed = m.I32(4);
    LogPrint("%s NPC=%d COUNT=%d", message, m.I32(kPairNpcs), claimed);
    if (!QuestCaseInGame()) return;
    // Measuring the quest ids covers the NPC ids as well, because that array lies in front of
    // them.
    const int32_t count = QuestCheckedCount(m, message, claimed, kPairQuests, 4, kPairs);
    if (count < 0 || !AllQuestIds(m, message, count, kPairQuests, 4)) return;
    for (int32_t i = 0; i < count; ++i) {
        QuestManager::Instance()->GetQuest(m.I32(kPairQuests + 4 * static_cast<size_t>(i)))->offered =
            available;
        // An NPC named by the next pair as well is refreshed after that pair, which decides its marks.
        const int32_t npcId = m.I32(kPairNpcs + 4 * static_cast<size_t>(i));
        // Only neighbouring pairs are compared: NPCs 5, 5, 9 give one refresh of 5 and one of 9,
        // while 5, 9, 5 refreshes 5 twice. The test for the last pair comes first, so the look
        // ahead never goes past the list.
        if (i + 1 == count || m.I32(kPairNpcs + 4 * static_cast<size_t>(i + 1)) != npcId) RefreshMarks(npcId);
    }
}

// The "[level name item]x count" the obtain notice names; empty without a reward item.
std::wstring RewardItemText(const QuestRecord& quest, int32_t reward) {
    // Minus one means that no item was chosen. The upper bound is the caller's duty:
    // OnNpcRewardQuest rejects an index beyond the reward items before it gets here.
    if (reward < 0) return {};
    ItemRecord item;
    ItemManager::Instance()->CreateItem(&quest.rewardItems[reward], &item);
    return item.base != nullptr && item.count > 0 ? NoticeItemText(item) : std::wstring();
}

}  // namespace

void OnNpcQuest(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t npcId = m.I32(4);
    const int32_t questId = m.I32(8);
    LogPrint("MSG_NPC_QUEST NPC=%d QUESTID=%d", npcId, questId);
    if (!QuestCaseInGame()) return;
    QuestRecord* quest = QuestOf("MSG_NPC_QUEST", questId);
    if (quest == nullptr) return;
    // The flag belongs to the quest's shared record, so it is stored even when the NPC is not in
    // the scene.
    quest->offered = m.U8(12);
    RefreshMarks(npcId);
}

void OnNpcNextQuest(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t npcId = m.I32(4);
    const int32_t questId = m.I32(8);
    LogPrint("MSG_NPC_NEXTQUEST NPC=%d QUESTID=%d", npcId, questId);
    if (!QuestCaseInGame()) return;
    QuestRecord* quest = QuestOf("MSG_NPC_NEXTQUEST", questId);
    if (quest == nullptr) return;
    // Unlike MSG_NPC_QUEST, this message carries no flag: its arrival is the offer, and the
    // quest's data start at 12, where the flag would be.
    quest->offered = 1;
    WriteQuestBlock(*quest, m, 12);
    // Raised after the block is written, so that listeners find the new details in the record.
    WorldEvents().Raise(QuestDetailsArrived{.quest = *quest});
    RefreshMarks(npcId);
}

void OnNpcQuests(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t npcId = m.I32(4);
    const int32_t claimed = m.I32(8);
    LogPrint("MSG_NPC_QUESTS NPC=%d COUNT=%d", npcId, claimed);
    if (!QuestCaseInGame()) return;
    const int32_t count =
        QuestCheckedCount(m, "MSG_NPC_QUESTS", claimed, kNpcQuestEntries, kNpcQuestEntrySize, kNpcQuestLists);
    if (count < 0 || !AllQuestIds(m, "MSG_NPC_QUESTS", count, kNpcQuestEntries, kNpcQuestEntrySize)) return;
    CNPC* npc = FindSceneNPC(npcId);
    // Walks the NPC's whole list and not just the entries sent, so quests from an earlier message
    // do not linger. With a count of 2, slots 0 and 1 take the ids at 12 and 20 with flags at 16
    // and 24, and the slots after them become -1. The flags are stored even if the NPC is not in
    // the scene.
    for (int32_t i = 0; i < kNpcQuestLists; ++i) {
        const size_t at = kNpcQuestEntries + kNpcQuestEntrySize * static_cast<size_t>(i);
        const int32_t questId = i < count ? m.I32(at) : -1;
        if (i < count) QuestManager::Instance()->GetQuest(questId)->offered = m.U8(at + 4);
        if (npc != nullptr) npc->offeredQuests[i] = questId;
    }
    if (npc != nullptr) npc->RefreshQuestMarks();
}

void OnNpcQuestsAvailable(const NetPacket& packet) { OnAvailability(packet, "MSG_NPC_QUESTSAVAILABLE", 1); }

void OnNpcQuestsUnavailable(const NetPacket& packet) {
    OnAvailability(packet, "MSG_NPC_QUESTSUNAVAILABLE", 0);
}

void OnNpcQuestReward(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t npcId = m.I32(4);
    const int32_t claimed = m.I32(8);
    LogPrint("MSG_NPC_QUESTREWARD NPC=%d COUNT=%d", npcId, claimed);
    if (!QuestCaseInGame()) return;
    const int32_t count =
        QuestCheckedCount(m, "MSG_NPC_QUESTREWARD", claimed, kNpcQuestEntries, 4, kNpcQuestLists);
    if (count < 0 || !AllQuestIds(m, "MSG_NPC_QUESTREWARD", count, kNpcQuestEntries, 4)) return;
    CNPC* npc = FindSceneNPC(npcId);
    // This message changes nothing but the NPC's own list, so without the NPC there is nothing
    // left to do.
    if (npc == nullptr) return;
    for (int32_t i = 0; i < kNpcQuestLists; ++i)
        npc->finishQuests[i] = i < count ? m.I32(kNpcQuestEntries + 4 * static_cast<size_t>(i)) : -1;
    npc->RefreshQuestMarks();
}

// Fills in the details only: the offered flag and the NPC's marks stay as they were.
void OnNpcQuestView(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t questId = m.I32(8);
    LogPrint("MSG_NPC_QUESTVIEW NPC=%d QUESTID=%d", m.I32(4), questId);
    QuestRecord* quest = QuestOf("MSG_NPC_QUESTVIEW", questId);
    if (quest == nullptr) return;
    WriteQuestBlock(*quest, m, 12);
    WorldEvents().Raise(QuestDetailsArrived{.quest = *quest});
}

void OnNpcAcceptQuest(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t questId = m.I32(12);
    LogPrint("MSG_NPC_ACCEPTQUEST ID=%d", questId);
    if (MainPlayer == nullptr) return;
    // AcceptQuest decides whether the id can be taken; null means it added no entry, and then
    // neither the record nor the marks are touched.
    QuestEntry* entry = MainPlayer->AcceptQuest(questId);
    if (entry == nullptr) {
        sbase::LogMsg("quest error: _MSG_NPCACCEPTQUEST error");
        return;
    }
    // Two NPC ids come before the quest id here, the giver's at 4 and the taker's at 8, which
    // moves the block from 12 to 16.
    WriteQuestBlock(*entry->record, m, 16);
    RefreshMarks(m.I32(4), m.I32(8));
    WorldEvents().Raise(QuestAccepted{.entry = *entry});
    // The text builder captures by reference, here and in the other notices, so it has to run
    // before the handler returns.
    PostSocialNotice(PERSONAL_MSG_QUEST, [&] {
        return JoinText({QuestMessageText("AcceptQuest"), QuestName(questId)});
    });
}

void OnNpcCancelQuest(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t questId = m.I32(12);
    LogPrint("MSG_NPCCANCELQUEST ID=%d", questId);
    QuestEntry* entry = HeldQuest("MSG_NPCCANCELQUEST", questId);
    if (entry == nullptr) return;
    // The entry served only to prove that the quest is held and is not used past this call. The
    // event below carries the id instead, as a cancelled quest has no entry to show.
    MainPlayer->CancelQuest(questId, m.U8(16));
    WorldEvents().Raise(QuestEnded{.questId = questId});
    RefreshMarks(m.I32(4), m.I32(8));
    PostSocialNotice(PERSONAL_MSG_QUEST, [&] {
        return JoinText({QuestMessageText("CancelQuest"), QuestName(questId)});
    });
}

void OnNpcCompleteQuest(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t questId = m.I32(8);
    LogPrint("MSG_NPC_COMPLETEQUEST ID=%d", questId);
    if (HeldQuest("MSG_NPC_COMPLETEQUEST", questId) == nullptr) return;
    // A completed quest still has its entry until it is rewarded, so this counts as progress and
    // not as an end. The dereference relies on CompleteQuest returning an entry for the quest
    // HeldQuest has just found.
    WorldEvents().Raise(QuestProgressed{.entry = *MainPlayer->CompleteQuest(questId)});
    PostSocialNotice(PERSONAL_MSG_QUEST, [&] {
        return JoinText({QuestName(questId), QuestMessageText("CompleteQuest")});
    });
    RefreshMarks(m.I32(4));
    if (g_bSoundEnabled) PlaySoundByIndex(kCompletionSound);
}

void OnNpcQuestFailed(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t questId = m.I32(8);
    LogPrint("MSG_NPC_QUESTFAILD ID=%d", questId);
    if (HeldQuest("MSG_NPC_QUESTFAILD", questId) == nullptr) return;
    MainPlayer->FailQuest(questId);
    // As with cancelling, listeners get the id and not an entry.
    WorldEvents().Raise(QuestEnded{.questId = questId});
    PostSocialNotice(PERSONAL_MSG_QUEST, [&] {
        return JoinText({QuestName(questId), QuestMessageText("QuestFaild")});
    });
    RefreshMarks(m.I32(4));
}

void OnNpcRewardQuest(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t questId = m.I32(12);
    const int32_t reward = m.I32(16);
    LogPrint("MSG_NPCREWARDQUEST ID=%d", questId);
    if (MainPlayer == nullptr) return;
    // Tested before anything changes, because the index later selects from the record's reward
    // items. Minus one passes: it stands for a reward without an item.
    if (reward < -1 || reward >= QuestRecord::kRewardItems) {
        sbase::LogMsg("MSG_NPCREWARDQUEST: reward %d of quest %d is none of -1 to 3; dropped", reward,
                      questId);
        return;
    }
    QuestRecord* quest = QuestOf("MSG_NPCREWARDQUEST", questId);
    if (quest == nullptr) return;
    // The server has already credited the reward: a quest the list does not hold (lost to an
    // earlier fault, or handed in elsewhere) still brings its experience, points and notices.
    if (MainPlayer->FindQuest(questId) == nullptr) {
        sbase::LogMsg("MSG_NPCREWARDQUEST: the player holds no quest %d; its experience and points are kept",
                      questId);
    } else {
        MainPlayer->RewardQuest(reward, questId);
        WorldEvents().Raise(QuestEnded{.questId = questId});
    }
    // The message brings new totals, not amounts to add. Storing them is therefore right whether
    // or not the quest was in the list, and a repeated message would not count twice.
    MainPlayer->experience = m.I32(28);
    MainPlayer->skillPoints = m.I32(32);
    WorldEvents().Raise(ExperienceChanged{});
    WorldEvents().Raise(SkillPointsChanged{.points = MainPlayer->skillPoints});
    WorldEvents().Raise(ValuesChanged{});
    WorldEvents().Raise(BagsChanged{});
    PostSocialNotice(PERSONAL_MSG_QUEST, [&] {
        return JoinText({QuestMessageText("RewardQuest"), QuestName(questId)});
    });
    // The obtain notice names the reward alone: the quest's words belong to its dialogue, and a
    // reward of no item obtains nothing to name.
    const std::wstring obtained = RewardItemText(*quest, reward);
    // The text comes from the quest's record and not from the player's entry, so the notice also
    // works for a quest the list did not hold.
    if (!obtained.empty())
        PostSocialNotice(PERSONAL_MSG_QUEST, [&] {
            return JoinText({QuestMessageText("ObtainItem"), obtained});
        });
    if (CNPC* giver = FindSceneNPC(m.I32(4))) {
        // Cleared before the refresh, so the giver's marks no longer count this quest as offered.
        quest->offered = 0;
        giver->RefreshQuestMarks();
    }
    // The giver's marks were just refreshed when it takes the quest back too.
    if (m.I32(8) != m.I32(4)) RefreshMarks(m.I32(8));
}

void OnNpcQuestKillOrCast(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t questId = m.I32(4);
    LogPrint("MSG_NPC_QUESTKILLORCAST ID=%d", questId);
    if (HeldQuest("MSG_NPC_QUESTKILLORCAST", questId) == nullptr) return;
    // A kind other than 0 is a kill: it counts the monster targets.
    const bool use = m.U8(12) == 0;
    const int32_t target = m.I32(16);
    // The result is the index of the objective that the target matched; a negative one means none
    // did, and the message ends without a line or an event.
    const int k = MainPlayer->UpdateQuestKillOrCast(questId, target, use);
    if (k < 0) return;
    const QuestEntry* entry = MainPlayer->FindQuest(questId);
    const QuestRecord::Objective& objective =
        use ? entry->record->itemObjectives[k] : entry->record->monsterObjectives[k];
    // Kills and item uses share one counter array, the uses starting at kUseCounters. For k = 1 a
    // kill reads counters[1] and a use reads counters[kUseCounters + 1]. The entry was looked up
    // after the update, so this is the new count.
    const uint16_t count = entry->counters[(use ? QuestEntry::kUseCounters : 0) + k];
    // Gives the target's name followed by progress, such as 3/10 for a count of 3 where 10 are
    // needed.
    PostSystemLine([&] {
        TextTable* texts = TextTable::Instance();
        return JoinText({use ? texts->GetQuestItem(target) : texts->GetQuestMonster(target), L" ",
                         WideNumber(count), L"/", WideNumber(objective.count)});
    });
    WorldEvents().Raise(QuestProgressed{.entry = *entry});
}

void OnPlayerAcceptQuests(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t claimed = m.I32(4);
    LogPrint("MSG_PLAYER_ACCEPTQUESTS COUNT=%d", claimed);
    if (MainPlayer == nullptr) return;
    const int32_t count = QuestCheckedCount(m, "MSG_PLAYER_ACCEPTQUESTS", claimed, kQuestListRecords,
                                            CPlayer::kQuestListRecordSize, QuestManager::kMaxQuests);
    if (count < 0) return;
    // LoadQuests gets a bare pointer without a length, so the count check above is what keeps each
    // record inside the packet. At 248 bytes each, the third record starts at 8 + 2 * 248 = 504.
    // The event waits until the last one is loaded.
    for (int32_t i = 0; i < count; ++i)
        MainPlayer->LoadQuests(packet.GetData() + kQuestListRecords +
                               CPlayer::kQuestListRecordSize * static_cast<size_t>(i));
    WorldEvents().Raise(QuestsListed{});
}

void OnFindQuestResult(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t claimed = m.I32(4);
    LogPrint("MSG_FindQuestResult COUNT=%d", claimed);
    if (!QuestCaseInGame()) return;
    const int32_t count =
        QuestCheckedCount(m, "MSG_FindQuestResult", claimed, kFoundQuests, 4, QuestManager::kMaxQuests);
    if (count < 0 || !AllQuestIds(m, "MSG_FindQuestResult", count, kFoundQuests, 4)) return;
    std::vector<int32_t> found(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        found[static_cast<size_t>(i)] = m.I32(kFoundQuests + 4 * static_cast<size_t>(i));
    // The vector ends with this handler, so the window must not keep the pointer. A search that
    // found nothing is passed on too, with a count of 0, so the window can drop earlier results.
    if (QuestInfoUI* log = QuestInfoUI::Find()) log->SetFindQuestList(found.data(), count);
}

void OnNpcQuestExplorerResult(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t questId = m.I32(4);
    const int32_t place = m.I32(12);
    LogPrint("MSG_NPC_QUESTEXPLORERRESULT ID=%d", questId);
    QuestEntry* entry = HeldQuest("MSG_NPC_QUESTEXPLORERRESULT", questId);
    if (entry == nullptr) return;
    // The negative test guards the cast, and the size is that of this quest's own list of places.
    if (place < 0 || static_cast<size_t>(place) >= entry->explorerPoints.size()) {
        sbase::LogMsg("MSG_NPC_QUESTEXPLORERRESULT: quest %d has no place %d; dropped", questId, place);
        return;
    }
    entry->explorerPoints[static_cast<size_t>(place)]->explored = 1;
    WorldEvents().Raise(QuestProgressed{.entry = *entry});
    // The status texts are indexed up to 3, while a quest may have more places. Place 5 of such a
    // quest is still marked and announced, but with nothing after the colon.
    PostSystemLine([&] {
        const QuestText* text = TextTable::Instance()->GetQuestText(questId);
        return JoinText({QuestMessageText("FindAPlace"), L" : ",
                         text != nullptr && place < 4 ? std::wstring_view(text->explorerStatus[place])
                                                      : std::wstring_view()});
    });
}
