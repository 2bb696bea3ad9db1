// The avatar as the player sees it take up a weapon: standing bare-handed in the world, then
// holding a two-hand blade once the use answer has put it on from the bags.
#include <gtest/gtest.h>

#include <cstdint>

#include "data/item_base.h"
#include "e2e/client_fixture.h"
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

}  // namespace
