// The sample texts against what the social, quest and dungeon handlers look up: a key missing
// from the tables shows the placeholder text in the player's notice instead of the sentence.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/quest_manager.h"
#include "data/text_table.h"
#include "sbase/data_root.h"
#include "support/temp_dir.h"

namespace {

// Every test gets a freshly loaded text table read from the content tree, and the tables and the
// localisation root are put back afterwards, so no test sees what another one loaded.
class SocialTextContent : public testing::Test {
protected:
    // The root has to be set before the load, which takes its files from there. A failed load ends
    // the set-up, so no key is then looked up in an empty table.
    void SetUp() override {
        sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
        ASSERT_TRUE(TextTable::Instance()->Load());
        placeholder_ = TextTable::Instance()->GetMessage("WStringNull");
    }
    void TearDown() override {
        delete TextTable::Instance();
        QuestManager::Release();
        sbase::SetLocalizationRoot(previousRoot_);
    }

    // Compares addresses, not characters: a key counts as missing when the table hands back the
    // very pointer it gives for "WStringNull", or kMissingText. Both sides must therefore come
    // from the same loaded table.
    bool Found(const wchar_t* text) const { return text != placeholder_ && text != TextTable::kMissingText; }

    // Initialised when the fixture is constructed, which is before SetUp changes the root, so it
    // holds the value TearDown has to restore.
    std::string previousRoot_ = sbase::GetLocalizationRoot();
    const wchar_t* placeholder_ = nullptr;
};

TEST_F(SocialTextContent, EveryNoticeKeyOfTheSocialAndQuestTrafficHasItsText) {
    const char* const keys[] = {
        // team and relations
        "TeamMsg", "TeamRequest", "NotThePeople", "IsYourFriend", "FriendItemFull", "RefuseRequest", "Had",
        "YourFriend",
        // the guild
        "System", "Createsucceed", "LevelNotEnough", "LevelNotEnough1", "MoneyNotEnough", "MoneyNotEnough1",
        "HadConsortia", "HadConsortia1", "HadConsortiaName", "HadConsortiaName1", "CannotCreate",
        "CannotCreate1", "InviteYouEnter", "Consortia", "ExitConsortia", "TransFormConsortia",
        "DismissConsortia_2", "DismissConsortia_3", "AppointTo", "G0", "G1", "G2", "G3", "G4", "G5", "G6",
        // quests
        "AcceptQuest", "CancelQuest", "CompleteQuest", "QuestFaild", "RewardQuest", "ObtainItem",
        "FindAPlace",
        // the dungeon queue
        "RepQueOk", "RepTimeOver", "RepCheckErr", "RepFull", "Separate", "RepLeader", "RepFail", "RepWin",
        "Get", "Silver", "Gold", "Prestige", "GroupIsFull"};
    TextTable* table = TextTable::Instance();
    // EXPECT rather than ASSERT lets the loop go on, so one run lists every missing key.
    for (const char* key : keys) EXPECT_TRUE(Found(table->GetMessage(key))) << key;
    EXPECT_TRUE(Found(table->GetErrorMessage("ERROR_0007")));
    EXPECT_TRUE(Found(table->GetNPCDescription("smith_greeting")));
}

TEST_F(SocialTextContent, QuestTwelveNamesItsTargetsPlaceAndTitlesHaveNames) {
    TextTable* table = TextTable::Instance();
    // Id -1 supplies the table's answer for an id without a name. The macro compares characters,
    // so a real name must read differently from that answer.
    EXPECT_STRNE(table->GetQuestMonster(101), table->GetQuestMonster(-1)) << "the wolf to kill";
    EXPECT_STRNE(table->GetQuestItem(201), table->GetQuestItem(-1)) << "the fang to use";
    for (int title : {1, 2}) EXPECT_STRNE(table->GetDesigName(title), table->GetDesigName(-1)) << title;

    const QuestText* text = table->GetQuestText(12);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->title.empty());
    EXPECT_FALSE(text->explorerStatus[0].empty()) << "the explored place's name";
    // One explorer place, and the kill and use targets placed on the smith's map.
    const QuestInfo* info = QuestManager::Instance()->GetQuestInfo(12);
    // Stops the test on a wrong count, because the next line reads element 0.
    ASSERT_EQ(info->explorerPoints.size(), 1u);
    EXPECT_EQ(info->explorerPoints[0]->mapId, 1);
    EXPECT_EQ(info->creatureMap, 1);
    EXPECT_EQ(info->itemMap, 1);
}

TEST(SocialSoundContent, TheQuestCompletionSoundIsThere) {
    EXPECT_TRUE(std::filesystem::is_regular_file(testsupport::ContentDir() / "sound/007.wav"));
}

}  // namespace
