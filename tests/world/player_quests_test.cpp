/*
 * Feeds quest records to the main player and checks what ends up in the quest list and in the
 * shared quest records. Load() builds a one-quest message and passes its record to LoadQuests,
 * while other tests use AcceptQuest and CancelQuest directly. A list entry holds the player's own
 * state and counters and points to the record in QuestManager, which outlives the test. The
 * teardown therefore empties the list and then resets the records used.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/quest_manager.h"
#include "peer/npc_quest_messages.h"
#include "world/creature_fixture.h"
#include "world/player.h"

// The main player's quest list, fed the quest records of the entry list message as the peer
// builds them.
namespace {

// Holds each quest number that the tests manage to list or cancel. A test that uses another one
// must add it here, or its record stays changed for later tests.
constexpr int32_t kQuests[] = {0, 1, 7, 12};

class PlayerQuestsTest : public creaturetest::CreatureTest {
protected:
    void TearDown() override {
        main->quests.clear();
        for (int32_t quest : kQuests) QuestManager::Instance()->GetQuest(quest)->Reset();
        CreatureTest::TearDown();
    }

    // Loads one record of the list message.
    bool Load(const peer::PlayerQuest& quest) {
        const std::vector<uint8_t> message = peer::PlayerAcceptQuests({quest});
        // The quest record starts 8 bytes into the message, and LoadQuests is given only that
        // part.
        return main->LoadQuests(message.data() + 8);
    }
    std::vector<int32_t> Listed() const {
        std::vector<int32_t> ids;
        for (const QuestEntry& entry : main->quests) ids.push_back(entry.record->questId);
        return ids;
    }
};

TEST_F(PlayerQuestsTest, AListRecordFillsTheQuestAndHoldsTheCountsToTheRequiredOnes) {
    peer::PlayerQuest quest;
    quest.quest = 7;
    quest.value = 44;
    quest.rewardValues = {1, 2, 30, 4};
    quest.killTargets = {101, 102, 0, 0};
    // The first kill count, 7, is above its required 5 and is cut to 5; the second, 3 of 5, stays
    // as it is.
    quest.killsRequired = {5, 5, 0, 0};
    quest.kills = {7, 3, 0, 0};
    quest.useTargets = {201, 0, 0, 0};
    quest.usesRequired = {2, 0, 0, 0};
    quest.uses = {2, 0, 0, 0};
    quest.state = peer::kQuestComplete;
    quest.second = 6;
    quest.rewards[2].itemId = 4101;
    ASSERT_TRUE(Load(quest));
    const QuestEntry* entry = main->FindQuest(7);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->counters[0], 5) << "7 kills of 5";
    EXPECT_EQ(entry->counters[1], 3);
    // Kills and uses share one counter array, with the uses starting at kUseCounters.
    EXPECT_EQ(entry->counters[QuestEntry::kUseCounters], 2);
    EXPECT_EQ(entry->state, peer::kQuestComplete);
    EXPECT_EQ(entry->secondValue, 6);
    const QuestRecord& record = *entry->record;
    EXPECT_EQ(record.details[0], 44);
    EXPECT_EQ(record.rewardValues[2], 30);
    EXPECT_EQ(record.monsterObjectives[1].key, 102);
    EXPECT_EQ(record.itemObjectives[0].key, 201);
    EXPECT_EQ(record.itemObjectives[0].count, 2);
    EXPECT_EQ(record.known, 1);
    EXPECT_EQ(record.rewardItems[2].itemId, 4101);
}

TEST_F(PlayerQuestsTest, AQuestListedTwiceOrOutsideTheTableIsRefused) {
    peer::PlayerQuest quest;
    quest.quest = 12;
    ASSERT_TRUE(Load(quest));
    // 12 is already listed, while 2000 and -1 lie outside the quest table. Both ways of adding a
    // quest must refuse all three.
    for (int32_t id : {12, 2000, -1}) {
        quest.quest = id;
        quest.state = peer::kQuestFailed;
        EXPECT_FALSE(Load(quest)) << id;
        EXPECT_EQ(main->AcceptQuest(id), nullptr) << id;
    }
    EXPECT_EQ(Listed(), std::vector<int32_t>{12});
    // The refused record carried the failed state, so the old state shows that a duplicate does
    // not overwrite the entry.
    EXPECT_EQ(main->quests[0].state, peer::kQuestInProgress);
}

TEST_F(PlayerQuestsTest, OnlyTheFirstMatchingTargetCounts) {
    peer::PlayerQuest quest;
    quest.quest = 12;
    // 101 stands twice among the kill targets and once among the use targets, so one kill could
    // match three counters. Only kill slot 0 may count, and its index is the return value; -1
    // means no match.
    quest.killTargets = {101, 101, 0, 0};
    quest.useTargets = {101, 0, 0, 0};
    ASSERT_TRUE(Load(quest));
    EXPECT_EQ(main->UpdateQuestKillOrCast(12, 101, false), 0);
    EXPECT_EQ(main->UpdateQuestKillOrCast(12, 101, false), 0);
    EXPECT_EQ(main->UpdateQuestKillOrCast(12, 999, false), -1);
    EXPECT_EQ(main->UpdateQuestKillOrCast(1, 101, false), -1) << "not listed";
    const QuestEntry& entry = main->quests[0];
    EXPECT_EQ(entry.counters[0], 2) << "no upper limit";
    EXPECT_EQ(entry.counters[1], 0);
    EXPECT_EQ(entry.counters[QuestEntry::kUseCounters], 0) << "a kill is no use";
}

TEST_F(PlayerQuestsTest, CancellingTheMiddleOfThreeKeepsTheOthersInOrder) {
    for (int32_t id : {0, 1, 12}) ASSERT_NE(main->AcceptQuest(id), nullptr);
    main->CancelQuest(1, 1);
    EXPECT_EQ(Listed(), (std::vector<int32_t>{0, 12}));
    // The second argument ends up in the record's offered flag. Quest 7 below is not in the list,
    // so its flag stays 0 although 1 was passed.
    EXPECT_EQ(QuestManager::Instance()->GetQuest(1)->offered, 1);
    main->CancelQuest(7, 1);
    EXPECT_EQ(Listed(), (std::vector<int32_t>{0, 12}));
    EXPECT_EQ(QuestManager::Instance()->GetQuest(7)->offered, 0) << "an unlisted quest is left alone";
}

}  // namespace
