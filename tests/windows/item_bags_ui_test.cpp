/*
 * Checks two requests the bags window sends to the server: the flag that shows or hides a worn
 * appearance item, and the use of a potion that a script found. The fixture swaps the global net
 * client and main player for its own, and the fake client records what is sent, so the tests
 * compare packets byte by byte.
 */
#include "windows/items/item_bags_ui.h"

#include <gtest/gtest.h>

#include "data/item_base.h"
#include "effects/spell_manager.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/scene_registry.h"
#include "ui/script_game.h"
#include "world/player.h"

namespace {

class AppearanceFlagTest : public ::testing::Test {
protected:
    FakeNetClient client;
    // Read while the fixture is constructed, before SetUp replaces the globals, so TearDown can
    // put the earlier values back.
    INetClient* keptClient = g_pNetClient;
    CPlayer* keptPlayer = MainPlayer;
    CPlayer player;
    ItemBase stylish{};

    void SetUp() override {
        g_pNetClient = &client;
        MainPlayer = &player;
    }
    void TearDown() override {
        g_pNetClient = keptClient;
        MainPlayer = keptPlayer;
        ItemBagsUI::DestroyInstance();
    }
};

TEST_F(AppearanceFlagTest, TheFlagHidesOnlyAWornAppearanceItemWhoseBoxIsTicked) {
    struct Case {
        bool wearing;
        bool boxTicked;
        uint8_t flag;
    };
    const Case cases[] = {{false, false, 1}, {false, true, 1}, {true, false, 1}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wearing " << c.wearing << " ticked " << c.boxTicked);
        client.sent.clear();
        player.GetEquipment(EQUIP_STYLISH)->base = c.wearing ? &stylish : nullptr;
        ItemBagsUI::GetInstance()->SetAppearanceHidden(c.boxTicked);
        ItemBagsUI::GetInstance()->SendAppearanceFlag();
        ASSERT_EQ(client.sent.size(), 1u);
        // Length 12, then the message number low byte first (0xB5, 0x27 is 10165), four zero
        // bytes, and the flag at offset 8.
        const std::vector<unsigned char> expected = {12, 0, 0xB5, 0x27, 0, 0, 0, 0, c.flag, 0, 0, 0};
        EXPECT_EQ(client.sent[0], expected);
    }
    player.GetEquipment(EQUIP_STYLISH)->base = nullptr;
}

TEST_F(AppearanceFlagTest, WithoutAMainPlayerTheItemCountsAsShown) {
    MainPlayer = nullptr;
    ItemBagsUI::GetInstance()->SetAppearanceHidden(true);
    ItemBagsUI::GetInstance()->SendAppearanceFlag();
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0][8], 1);
}

// The scripts' potions: found over the owned bags by item id, used through the bag window's use,
// which locks the item and asks the server.
TEST_F(AppearanceFlagTest, ScriptsFindAndUsePotionsInTheOwnedBags) {
    ItemBase potion{};
    potion.id = 4002;
    potion.use = true;
    potion.skill = 9001;
    potion.overlap = 99;
    potion.slotType = EquipSlotConsumeItem;
    ItemBase ore{};
    ore.id = 4010;
    player.SetBagCount(2);
    player.bags[3].slots[0].base = &potion;  // a bag not owned
    UI::IScriptBags* bags = BagsScriptPiece();
    ItemBagsUI::GetInstance();
    EXPECT_EQ(bags->FindItemByType(4000, 4030), -1);
    player.bags[1].slots[3].base = &potion;
    player.bags[1].slots[5].base = &ore;
    // A script index is bag * 24 + slot, so bag 1, slot 3 is 27. The ore's id 4010 lies in this
    // range too, but the potion in the earlier slot is returned.
    EXPECT_EQ(bags->FindItemByType(4000, 4030), 24 + 3);
    EXPECT_EQ(bags->FindItemByType(4010, 4011), 24 + 5);
    EXPECT_EQ(bags->FindItemByType(4030, 4060), -1);

    // 96 would be bag 4, slot 0 and 72 is bag 3, slot 0, with only two bags owned; 29 holds the
    // ore and 28 nothing.
    for (int32_t index : {-1, 96, 72, 24 + 5, 24 + 4}) bags->UseRemedy(index);
    EXPECT_TRUE(client.sent.empty()) << "outside, not owned, no skill, empty";
    player.state = STATE_CAST;
    bags->UseRemedy(24 + 3);
    EXPECT_TRUE(client.sent.empty()) << "not while casting";
    player.state = STATE_STAND;

    bags->UseRemedy(24 + 3);
    ASSERT_EQ(client.sent.size(), 1u);
    std::vector<unsigned char> expected(80, 0);
    expected[0] = 80;
    expected[2] = 0x3C;  // 10044
    expected[3] = 0x27;
    // The index is sent split up again: 27 gives bag 1 here and slot 3 at offset 10.
    expected[8] = 1;
    expected[10] = 3;
    EXPECT_EQ(client.sent[0], expected);
    EXPECT_EQ(player.bags[1].slots[3].state, ITEM_USE_WAITING);
    EXPECT_EQ(ItemBagsUI::GetInstance()->GetRefreshCount(), 1);
    bags->UseRemedy(24 + 3);
    EXPECT_EQ(client.sent.size(), 1u) << "a locked item waits for its answer";
    SpellManager::Release();
}

}  // namespace
