// The bags window of the content's layout, icons and atlas, drawn through the engine on the
// OpenGL device: stacks with their counts, two locked slots, a worn ring and the positions a
// held one-handed sword fits marked.

#include "data/item_base.h"
#include "state/scene_registry.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/items/item_bags_ui.h"
#include "windows/services/hand_ui.h"
#include "world/player.h"

namespace {

class ItemBagsGl : public windowstest::ContentScreenGl {
protected:
    void TearDown() override {
        ItemBagsUI::DestroyInstance();
        HandUI::DestroyInstance();
        MainPlayer = nullptr;
        windowstest::ContentScreenGl::TearDown();
    }
    CPlayer player;
};

TEST_F(ItemBagsGl, BagsWithLockedSlotsAndTheHeldSwordsPositionsMarked) {
    ItemBase potion{};
    potion.id = 4002;
    potion.overlap = 99;
    potion.slotType = EquipSlotConsumeItem;
    potion.texture = "Icon\\consume.rvo";
    ItemBase sword{};
    sword.id = 1001;
    sword.equip = true;
    sword.slotType = EquipSlotWeapon;
    sword.hand = 0;
    sword.icon[0] = 72.0f;
    sword.texture = "Icon\\weapon1.rvo";
    ItemBase ring = sword;
    ring.slotType = EquipSlotRing;
    ring.icon[1] = 36.0f;
    ring.texture = "Icon\\jewel.rvo";

    MainPlayer = &player;
    player.SetBagCount(2);
    player.money = 123456789;
    player.bijou = 520;
    for (int32_t slot = 0; slot < 9; ++slot) {
        ItemRecord& item = player.bags[0].slots[slot];
        item.base = &potion;
        item.count = slot * 3 + 1;
    }
    player.bags[0].slots[2].state = ITEM_MOVE_WAITING;
    player.bags[0].slots[7].state = ITEM_FOR_SALE;
    player.bags[0].slots[10].base = &sword;
    player.GetEquipment(EQUIP_RING1)->base = &ring;

    ASSERT_TRUE(HandUI::GetInstance()->Init());
    ItemBagsUI* bags = ItemBagsUI::GetInstance();
    ASSERT_TRUE(bags->Init());
    bags->Show(true);
    HandUI::Find()->PickItem(10, HandUI::BagItem, &player.bags[0].slots[10], 0);
    // The held sword's picture hangs off the screen, out of the picture.
    HandUI::Find()->Follow(-100, -100);
    bags->HighlightEquipSlot();
    // The picture shows the screen's upper left: the window goes up so that the equipment's last
    // row, the bag and the money come into it.
    bags->GetFrame()->SetPosition(10, -100);
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/item_bags.png", Frame(), 8));
}

}  // namespace
