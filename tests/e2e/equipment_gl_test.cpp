// The avatar as the player sees it take up a weapon: standing bare-handed in the world, then
// holding a two-hand blade once the use answer has put it on from the bags; the sword the server
// equips shows in its hand; and every weapon and armour of the sample data that the avatar
// dresses for changes its figure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "e2e/client_fixture.h"
#include "peer/item_messages.h"
#include "peer/item_scenario.h"
#include "state/scene_registry.h"
#include "support/golden_image.h"
#include "world/player.h"

namespace {

// Long enough for the avatar to fade in completely (36 steps of 40 ms).
constexpr int kFadeInFrames = 120;
// The blade of the sample avatar parts, held in both hands.
constexpr int32_t kGreatBlade = 1102;

// The part of the picture around the avatar, which stands at the middle of the window.
testsupport::Image AroundTheAvatar(const testsupport::Image& whole) {
    constexpr int32_t kLeft = 448, kTop = 264, kSize = 128;
    testsupport::Image part;
    if (whole.width < kLeft + kSize || whole.height < kTop + kSize) return part;
    part.width = kSize;
    part.height = kSize;
    for (int32_t y = kTop; y < kTop + kSize; ++y)
        for (int32_t x = kLeft; x < kLeft + kSize; ++x) part.pixels.push_back(whole.At(x, y));
    return part;
}

// The pixels of two pictures of one size that differ in any colour channel by more than a few
// levels.
int ChangedPixels(const testsupport::Image& a, const testsupport::Image& b) {
    int changed = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int left = static_cast<int>((a.pixels[i] >> shift) & 0xFF);
            const int right = static_cast<int>((b.pixels[i] >> shift) & 0xFF);
            if (std::abs(left - right) > 4) {
                ++changed;
                break;
            }
        }
    return changed;
}

// Whether the avatar dresses for the item at its equipment position: weapons and shields in the
// hands, head gear worn over the hair, gloves, body armour and clothes, cuffs, shoes and leggins.
// The other positions (amulet, girdle, rings, appearance item, tool, pet) and head items not worn
// over the hair show nothing.
bool DressesFor(const ItemBase& item) {
    switch (item.slotType) {
        case EquipSlotHead:
            return item.hair;
        case EquipSlotWeapon:
        case EquipSlotShield:
        case EquipSlotGlove:
        case EquipSlotArmor:
        case EquipSlotCloth:
        case EquipSlotCuff:
        case EquipSlotShoes:
        case EquipSlotLeggins:
            return item.equip;
        default:
            return false;
    }
}

// Enough changed pixels that a part, however small, was drawn: a glove or a boot changes more.
constexpr int kPartShown = 20;

class EquipmentTest : public e2e::ClientFixture {};

TEST_F(EquipmentTest, TheAvatarTakesUpATwoHandBlade) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(PeerDefaults()));
    ASSERT_NE(MainPlayer, nullptr);
    // Turned sideways to the camera, so that a blade held forward shows its length.
    MainPlayer->heading = 1.5708f;
    Frames(kFadeInFrames);
    EXPECT_TRUE(
        testsupport::MatchesGolden("e2e/golden/avatar_bare_handed.png", AroundTheAvatar(Capture()), 8));

    // The blade came in the bags at entry; the server's answer to using it, as its handler
    // applies it.
    const ItemRecord* blade = MainPlayer->GetBagItem(0, 1);
    ASSERT_TRUE(blade != nullptr && blade->base != nullptr && blade->base->id == kGreatBlade);
    EXPECT_EQ(MainPlayer->CountItemById(4001), 20);
    ASSERT_TRUE(MainPlayer->EquipFromBag(0, 1));
    EXPECT_EQ(MainPlayer->GetBagItem(0, 1)->base, nullptr) << "nothing was held to change places with";
    EXPECT_EQ(MainPlayer->animationPrefix, "twohands");
    Frames(10);
    EXPECT_TRUE(
        testsupport::MatchesGolden("e2e/golden/avatar_two_hand_blade.png", AroundTheAvatar(Capture()), 8));
    EXPECT_TRUE(boxes.boxes.empty());
}

// The server's answer to the right click that wears the sword from the bags puts it into the hand
// the camera sees: in one pose held still, the figure with the sword differs from the figure once
// it is taken off again, a frame apart with the clock held.
TEST_F(EquipmentTest, TheSwordTheServerEquipsShowsInTheHand) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithFilledBags());
    MainPlayer->heading = 1.5708f;
    Frames(kFadeInFrames);
    PushMessage(
        peer::UseOrEquipItem({.player = static_cast<uint32_t>(MainPlayer->GetID()), .bag = 0, .slot = 2}));
    ASSERT_TRUE(WaitUntil("the sword worn", [] {
        const ItemRecord* worn = MainPlayer->GetEquipment(EQUIP_MAIN_HAND);
        return worn->base != nullptr && worn->base->id == peer::ItemScenario::kSword;
    }));
    HoldTheClock(true);
    Frame();
    const testsupport::Image armed = AroundTheAvatar(Capture());
    MainPlayer->RemoveEquipment(EQUIP_MAIN_HAND);
    Frame();
    EXPECT_GE(ChangedPixels(armed, AroundTheAvatar(Capture())), kPartShown);
}

// Each item put on alone changes the figure from what it is once the item is taken off again, the
// pictures a frame apart with the clock held.
TEST_F(EquipmentTest, EveryWornWeaponAndArmourOfTheSampleDataShowsOnTheAvatar) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorld(PeerDefaults()));
    MainPlayer->heading = 1.5708f;
    Frames(kFadeInFrames);
    // The role enters wearing head gear and armour: each item is tried on the bare figure.
    auto takeOffAll = [] {
        for (int32_t position = 0; position < kEquipPositions; ++position)
            if (MainPlayer->GetEquipment(position)->base != nullptr) MainPlayer->RemoveEquipment(position);
    };
    takeOffAll();
    HoldTheClock(true);
    int tried = 0;
    for (const ItemBase& base : ItemManager::Instance()->GetItemBases()) {
        if (!DressesFor(base)) continue;
        SCOPED_TRACE(testing::Message() << "item " << base.id);
        ++tried;
        ItemData data;
        data.itemId = base.id;
        data.level = 1;
        data.appendLevel = 1;
        data.count = 1;
        ItemRecord record;
        ItemManager::Instance()->CreateItem(&data, &record);
        ASSERT_TRUE(MainPlayer->EquipItem(record));
        Frame();
        const testsupport::Image worn = AroundTheAvatar(Capture());
        takeOffAll();
        Frame();
        EXPECT_GE(ChangedPixels(worn, AroundTheAvatar(Capture())), kPartShown);
    }
    EXPECT_GE(tried, 30) << "the sample data's weapons and armours";
    EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
