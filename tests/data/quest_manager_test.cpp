/*
 * Checks how Quest.xml fills the quest slots 0 to 1999 and what the lookups give for ids outside
 * them. The manager reads the file when Instance is first called, so each test sets the
 * localization root before that, and TearDown releases the instance so that the next test loads
 * its own file. GetQuestInfo returns what the file says about a quest, GetQuest the record kept
 * beside it.
 */
#include "data/quest_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "support/temp_dir.h"

namespace {

class QuestManagerTest : public ::testing::Test {
protected:
    testsupport::ScopedTempDir dir;

    void TearDown() override { QuestManager::Release(); }

    // The file must be written and the root set before Instance runs. A second call within one
    // test would get the quests already loaded.
    QuestManager* LoadQuests(const std::string& elements) {
        dir.Write(
            "Localization/zh_cn/Settings/Sys/Quest.xml",
            "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n<QuestInfo>\n" + elements + "\n</QuestInfo>\n");
        sbase::SetLocalizationRoot("./Localization/zh_cn");
        return QuestManager::Instance();
    }
};

TEST_F(QuestManagerTest, SampleQuestsLoadAtTheFirstCall) {
    sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
    QuestManager* quests = QuestManager::Instance();
    const QuestInfo* first = quests->GetQuestInfo(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->minLevel, 5);
    EXPECT_EQ(first->maxLevel, 20);
    EXPECT_EQ(first->nameColor, 1);
    EXPECT_EQ(platform::AnsiToWideText(first->responderName), L"铁匠");
    EXPECT_EQ(first->items[1].x, 95.0f);
    EXPECT_EQ(quests->GetQuestInfo(1999)->category, 4);
    EXPECT_EQ(quests->GetQuestInfo(7)->creatures[3].y, 580.0f);
    EXPECT_EQ(quests->GetQuestInfo(3)->explorerPoints.size(), 2u);
    EXPECT_EQ(quests->GetQuestInfo(2)->minLevel, 0) << "a quest the file does not name keeps its defaults";
    EXPECT_EQ(quests->GetQuestInfo(2)->classValue, -1);
}

TEST_F(QuestManagerTest, RecordsAreIndexedByIdAndStartEmpty) {
    QuestManager* quests = LoadQuests("");
    for (int id : {0, 1, 1000, 1999}) {
        QuestRecord* record = quests->GetQuest(id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->questId, id);
        EXPECT_EQ(record->offered, 0);
        const unsigned char zeros[sizeof record->rewardItems] = {};
        EXPECT_EQ(std::memcmp(record->rewardItems, zeros, sizeof zeros), 0);
    }
    // The records lie in one array, so the distance between two pointers equals the difference of
    // their ids.
    EXPECT_EQ(quests->GetQuest(1999), quests->GetQuest(0) + 1999);
    // The last value is the smallest int, written as a difference because 2147483648 does not fit
    // an int.
    for (int id : {-1, 2000, -2147483647 - 1}) {
        EXPECT_EQ(quests->GetQuest(id), nullptr) << id;
        EXPECT_EQ(quests->GetQuestInfo(id), nullptr) << id;
    }
}

TEST_F(QuestManagerTest, AttributesFillTheQuestTheirIdSelects) {
    // Attributes are handled from left to right, and ID only switches the quest that the following
    // ones go to. In the first row MinLevel stands before ID and MaxLevel after it, so they end up
    // in different quests.
    QuestManager* quests = LoadQuests(R"(
        <Q MinLevel="9" ID="5" MaxLevel="15" Giver="100,250" Responder="7" GiverName="Ann" Item4="-3,4"
           Color="x" Belief="2abc" Unknown="1" />
        <Q ID="2000" MinLevel="77" />
        <Q ID="-1" MinLevel="78" />
        <Q ID="abc" MaxLevel="33" />)");
    const QuestInfo* quest = quests->GetQuestInfo(5);
    EXPECT_EQ(quests->GetQuestInfo(0)->minLevel, 9) << "attributes before ID go to quest 0";
    EXPECT_EQ(quest->minLevel, 0);
    EXPECT_EQ(quest->maxLevel, 15);
    EXPECT_EQ(quest->giver.x, 100.0f);
    EXPECT_EQ(quest->giver.y, 250.0f);
    // A single number fills x and leaves y at 0.
    EXPECT_EQ(quest->responder.x, 7.0f);
    EXPECT_EQ(quest->responder.y, 0.0f);
    EXPECT_EQ(quest->giverName, "Ann");
    EXPECT_EQ(quest->items[3].x, -3.0f);
    EXPECT_EQ(quest->nameColor, 0);
    EXPECT_EQ(quest->belief, 2);
    // Out-of-range ids are dropped; text reads as id 0.
    EXPECT_EQ(quests->GetQuestInfo(1999)->minLevel, 0);
    // This 33 comes from the row whose ID is "abc".
    EXPECT_EQ(quests->GetQuestInfo(0)->maxLevel, 33);
}

// ExplorerMapID creates one point for each map, and ExplorerMapPosition then fills the points that
// exist, two numbers at a time: 10,20 goes to the first and 30,40 to the second.
TEST_F(QuestManagerTest, ExplorerPointsTakeTheirPositionsInPairs) {
    QuestManager* quests = LoadQuests(R"(
        <Q ID="1" ExplorerMapID="5,7" ExplorerMapPosition="10,20,30,40" />
        <Q ID="2" ExplorerMapID="5,7" ExplorerMapPosition="10,20,30" />
        <Q ID="3" ExplorerMapPosition="1,2" ExplorerMapID="9" />
        <Q ID="4" ExplorerMapID="1" ExplorerMapPosition="1,2,3,4,5,6" />)");
    const auto& full = quests->GetQuestInfo(1)->explorerPoints;
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0]->mapId, 5);
    EXPECT_EQ(full[0]->x, 10);
    EXPECT_EQ(full[0]->y, 20);
    EXPECT_EQ(full[1]->mapId, 7);
    EXPECT_EQ(full[1]->x, 30);
    EXPECT_EQ(full[1]->y, 40);
    EXPECT_EQ(full[1]->explored, 0);

    const auto& cut = quests->GetQuestInfo(2)->explorerPoints;
    ASSERT_EQ(cut.size(), 2u);
    // With an odd count the last point still takes the 30 as its x.
    EXPECT_EQ(cut[1]->x, 30);

    const auto& early = quests->GetQuestInfo(3)->explorerPoints;
    ASSERT_EQ(early.size(), 1u) << "positions before the maps find no points";
    EXPECT_EQ(early[0]->x, 0);

    // Three pairs for one map add no further points.
    EXPECT_EQ(quests->GetQuestInfo(4)->explorerPoints.size(), 1u);
}

TEST_F(QuestManagerTest, MissingFileLeavesTheDefaults) {
    sbase::SetLocalizationRoot("./nowhere");
    // The capture has to start before Instance, since the load and its message happen inside that
    // call.
    testing::internal::CaptureStdout();
    QuestManager* quests = QuestManager::Instance();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("XML Load Failed"), std::string::npos);
    EXPECT_EQ(quests->GetQuestInfo(10)->faction, -1);
    EXPECT_EQ(quests->GetQuest(10)->questId, 10);
}

}  // namespace
