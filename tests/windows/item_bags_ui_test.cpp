#include "windows/item_bags_ui.h"

#include <gtest/gtest.h>

#include "core/scene_registry.h"
#include "data/item_base.h"
#include "msg/fake_net_client.h"
#include "msg/message_pump.h"
#include "world/player.h"

namespace {

class AppearanceFlagTest : public ::testing::Test {
protected:
    FakeNetClient client;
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

}  // namespace
