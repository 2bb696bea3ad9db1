#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/item_manager.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "sbase/data_root.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "windows/notice_feed_fixture.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"

namespace possessionstest {

// Items of the sample item table the storage, trade, stall and forge tests handle.
constexpr int32_t kSword = 1001;        // a one-hand weapon that never stacks; forge row
constexpr int32_t kTownScroll = 4101;   // a consumable stacking to 20
constexpr int32_t kHealPotion = 4001;   // a consumable stacking to 99
constexpr int32_t kIronOre = 5001;      // a gem stacking to 50: the upgrade stone
constexpr int32_t kSilverOre = 5002;    // the level stone
constexpr int32_t kStarDust = 5003;     // the append-level stone
constexpr int32_t kFestivalHat = 8001;  // a stylish item

// The main player (id 7, "Hero") and another player (id 300, "Trader") in the scene, with all
// four bags, on the sample item and text tables, with the notice window made and the log in a
// scratch folder.
class PossessionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory("Log");
        sbase::SetLocalizationRoot((testsupport::ContentDir() / "Localization/zh_cn").string());
        testing::internal::CaptureStdout();
        ItemManager::Instance()->Load();
        TextTable::Instance()->Load();
        testing::internal::GetCapturedStdout();
        worldtest::MakeNoticeFeed();
        main = ListPlayer(7, "Hero");
        other = ListPlayer(300, "Trader");
        MainPlayer = main;
    }
    void TearDown() override {
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        worldtest::DropNoticeFeed();
        ReleaseShownTradeItems();
        delete TextTable::Instance();
        ItemManager::Release();
    }

    // A player come into the scene, as a trade partner must be; the scene owns him.
    static CPlayer* ListPlayer(int32_t id, const char* name) {
        CPlayer* player = GetMainModuleState().registry.AddPlayer(id, name, 0.0f, 0.0f, 1);
        player->SetBagCount(CPlayer::kBagCount);
        return player;
    }
    // A free, unbound record of the item table.
    static ItemRecord Item(int32_t id, int32_t count = 1, int32_t level = 1, int32_t appendLevel = 1) {
        ItemRecord record;
        CreateItemRecord(id, -1, -1, -1, -1, -1, static_cast<int8_t>(level), static_cast<int8_t>(appendLevel),
                         static_cast<int8_t>(count), &record);
        EXPECT_NE(record.base, nullptr) << id;
        return record;
    }
    // Fills every slot of the player's bags with a sword.
    static void FillBags(CPlayer& player) {
        for (int32_t bag = 0; bag < CPlayer::kBagCount; ++bag)
            for (int32_t slot = 0; slot < Bag::kSlots; ++slot) {
                const ItemRecord sword = Item(kSword);
                player.PutBagItem(bag, slot, &sword);
            }
    }
    static std::vector<std::wstring> Notices() { return worldtest::NoticeLines(); }
    static std::wstring Name(int32_t id) {
        return TextTable::Instance()->GetEquipName(
            ItemManager::Instance()->FindItemBase(id)->nameKey.c_str());
    }
    // Everything written to the log files so far.
    static std::string LoggedText() {
        std::string logged;
        for (const auto& entry : std::filesystem::directory_iterator("Log")) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            logged += text.str();
        }
        return logged;
    }

    testsupport::ScopedTempDir dir_;
    CPlayer* main = nullptr;
    CPlayer* other = nullptr;
};

}  // namespace possessionstest
